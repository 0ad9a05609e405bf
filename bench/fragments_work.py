"""The hot paths of the fragments module against plain C on the same memory
(bench/reference), and the row normal form against scipy.sparse; then the
cost per entry of the streaming and sorting kernels over n = 10^3 ... 10^7.

Each case lays out its stacks once (`pristine`); every timed call gets the
same arrays, with the parts that a call advances (fill pointers) put back
from the pristine copy first, untimed."""
import dataclasses
from typing import Callable, Dict, List

import numpy as np
import scipy.sparse

import _bench_reference as ref
import fragments
from harness import Row, Side, check, same_bytes

I32, I64, F64 = np.int32, np.longlong, np.float64
SENTINEL = {I32: 99999, I64: 99998, F64: 99997.0}


def stack(n, dtype):
    return np.full(n, SENTINEL[dtype], dtype=dtype)


@dataclasses.dataclass
class Case:
    """One workload: its arrays, the kernel side and the reference side
    (each a function of the arrays), and the arrays a call advances."""
    path: str
    entries: int
    pristine: Dict[str, np.ndarray]
    kernel: Callable
    reference: Callable
    advanced: List[str] = dataclasses.field(default_factory=list)

    def working(self):
        return {name: a.copy() for name, a in self.pristine.items()}

    def side(self, run, arrays):
        def prepare():
            for name in self.advanced:
                np.copyto(arrays[name], self.pristine[name])
            return (arrays,)
        return Side(run, prepare)

    def check(self):
        """The reference writes exactly what the kernel writes, every array."""
        a, b = self.working(), self.working()
        self.kernel(a)
        self.reference(b)
        for name in a:
            check(same_bytes(a[name], b[name]), f"{self.path}: '{name}' differs from the reference")

    def row(self, target):
        self.check()
        return Row(self.path, self.side(self.kernel, self.working()), self.side(self.reference, self.working()),
                   target)


# ---- contiguous fill and copy -------------------------------------------------

def fill_case(n):
    def run(module):
        return lambda s: module._c_closure_608(s["i32"], n, 0)
    return Case(f"_c_closure_608 int32 fill, {n} entries, vs wmemset", n, {"i32": np.zeros(n, I32)},
                run(fragments), run(ref))


def copy_case(n):
    def run(module):
        return lambda s: module._c_closure_380(n - 1, 0, s["ri32"], 0, s["wi32"])
    wi32 = np.arange(n, dtype=I32)
    return Case(f"_c_closure_380 int32 copy, {n} entries, vs memcpy", n, {"ri32": stack(n, I32), "wi32": wi32},
                run(fragments), run(ref))


# ---- n-ary weighted sum -------------------------------------------------------

TABLE = ("cconst", "code", "codeptr", "cof_base", "ncodeatom", "nelem", "nidxs_base", "ptr_base", "sp_base",
         "nnz", "w")


class OperandStack:
    """Operands placed one after another on the operand stack, with their
    operand-table columns."""

    def __init__(self, rng):
        self.rng = rng
        self.wi32, self.wi64, self.wf64 = [], [], []
        self.columns = {c: [] for c in TABLE}

    def put(self, part, values):
        at = sum(map(len, part))
        part.append(np.asarray(values))
        return at

    def add(self, ptr, weight, pattern=None, atoms_per_entry=0):
        """One operand with row pointer `ptr`; entries get random native
        indices and fixed terms, and with atoms_per_entry > 0 programs."""
        rng, nnz = self.rng, int(ptr[-1])
        c = self.columns
        c["ptr_base"].append(self.put(self.wi32, ptr.astype(I32)))
        c["nidxs_base"].append(self.put(self.wi64, rng.integers(1, 10**6, nnz).astype(I64)))
        c["cof_base"].append(self.put(self.wf64, rng.integers(-9, 10, nnz).astype(F64)))
        c["sp_base"].append(self.put(self.wi64, pattern.astype(I64)) if pattern is not None else 0)
        c["nelem"].append(len(ptr) - 1)
        c["nnz"].append(nnz)
        c["w"].append(weight)
        c["ncodeatom"].append(nnz * atoms_per_entry)
        if atoms_per_entry:
            c["codeptr"].append(self.put(self.wi32, np.arange(nnz + 1, dtype=I32) * atoms_per_entry))
            c["code"].append(self.put(self.wi32, np.full(nnz * atoms_per_entry, 1, I32)))
            c["cconst"].append(self.put(self.wf64, rng.integers(0, 50, nnz * atoms_per_entry).astype(F64)))
        else:
            c["codeptr"].append(0)
            c["code"].append(0)
            c["cconst"].append(0)

    def arrays(self, result_i32, result_i64, result_f64, scratch_i32=0):
        out = {name: np.array(values, dtype=F64 if name == "w" else I32) for name, values in self.columns.items()}
        out.update(wi32=np.concatenate(self.wi32).astype(I32), wi64=np.concatenate(self.wi64).astype(I64),
                   wf64=np.concatenate(self.wf64).astype(F64), ri32=stack(result_i32, I32),
                   ri64=stack(result_i64, I64), rf64=stack(result_f64, F64), xi32=stack(max(scratch_i32, 1), I32))
        return out


def summed_atoms(columns):
    return sum(a + 2 * z if a > 0 else z for a, z in zip(columns["ncodeatom"], columns["nnz"]))


def merge_case(n, programs):
    """Two sparse operands of n / 2 entries each, two entries per element,
    patterns drawn from [0, n) so that about half of the keys are shared."""
    rng = np.random.default_rng(523)
    t = OperandStack(rng)
    elements = max(n // 4, 1)
    for k in range(2):
        pattern = np.sort(rng.choice(n, elements, replace=False))
        t.add(np.arange(elements + 1) * 2, 1.5 - k, pattern, atoms_per_entry=1 if programs and k == 0 else 0)
    entries = sum(t.columns["nnz"])
    atoms = summed_atoms(t.columns) if programs else 0
    # Result layout: row pointer, then program pointer on ri32; pattern then
    # native indices on ri64; fixed terms then atom operands on rf64.
    rptr, rcodeptr, rcode = 0, 2 * elements + 1, 2 * elements + entries + 2
    rsp, rnidxs, rcof, rcconst = 0, 2 * elements, 0, entries
    pristine = t.arrays(rcode + atoms, rnidxs + entries, rcof + entries + atoms)

    def run(module):
        def call(s):
            module._c_closure_523(programs, s["cconst"], s["code"], s["codeptr"], s["cof_base"], 2, s["ncodeatom"],
                                  s["nelem"], s["nidxs_base"], s["ptr_base"], rcconst, rcode, rcodeptr, rcof,
                                  s["rf64"], s["ri32"], s["ri64"], rnidxs, rptr, rsp, s["sp_base"], s["w"],
                                  s["wf64"], s["wi32"], s["wi64"])
        return call
    label = "with programs" if programs else "without programs"
    return Case(f"_c_closure_523 k-way merge, 2 sparse operands, {entries} entries, {label}", entries, pristine,
                run(fragments), run(ref))


def dense_fill_case(n, programs):
    """One dense operand of n / 4 elements with 4 entries each; the fill
    pointers stand at the row starts, as after the count pass and prefix
    sums of a sum with this one operand."""
    rng = np.random.default_rng(521)
    t = OperandStack(rng)
    elements = max(n // 4, 1)
    t.add(np.arange(elements + 1) * 4, 0.5, atoms_per_entry=1 if programs else 0)
    entries = elements * 4
    atoms = summed_atoms(t.columns) if programs else 0
    rptr, rcodeptr = 0, elements + 1
    rcode, xcodeptr = rcodeptr + entries + 1, 0
    rnidxs, rcof, rcconst = 0, 0, entries
    pristine = t.arrays(rcode + atoms, entries, entries + atoms, elements + 1)
    pristine["ri32"][rptr:rptr + elements + 1] = np.arange(elements + 1) * 4
    pristine["xi32"][xcodeptr:xcodeptr + elements + 1] = np.arange(elements + 1) * (atoms // elements)

    def run(module):
        def call(s):
            module._c_closure_521(programs, s["cconst"], s["code"], s["codeptr"], s["cof_base"], 0, s["ncodeatom"],
                                  s["nelem"], s["nidxs_base"], s["ptr_base"], rcconst, rcode, rcodeptr, rcof,
                                  s["rf64"], s["ri32"], s["ri64"], rnidxs, rptr, s["w"], s["wf64"], s["wi32"],
                                  s["wi64"], xcodeptr, s["xi32"])
        return call
    label = "with programs" if programs else "without programs"
    return Case(f"_c_closure_521 dense fill, rows of 4, {entries} entries, {label}", entries, pristine,
                run(fragments), run(ref), advanced=["ri32", "xi32"])


# ---- row normal form ----------------------------------------------------------

ROW = 10


def row_data(n):
    """n entries in rows of 10: per row 8 native indices drawn from
    [0, 10^6) and 2 repeats of them (20 % duplicates), shuffled; fixed terms
    are small nonzero integers, so that every sum is exact in any order."""
    rng = np.random.default_rng(391)
    rows = max(n // ROW, 1)
    distinct = rng.integers(0, 10**6, (rows, ROW - 2))
    repeats = np.take_along_axis(distinct, rng.integers(0, ROW - 2, (rows, 2)), axis=1)
    keys = np.concatenate([distinct, repeats], axis=1)
    keys = np.take_along_axis(keys, np.argsort(rng.random((rows, ROW)), axis=1), axis=1).ravel()
    values = rng.integers(1, 10, rows * ROW).astype(F64)
    return rows, keys, values


def normal_form(module, nelem, nnz):
    """Sort, size and merge, as the caller strings them: operand parts at
    wi32[0] (row pointer), wi64[0], wf64[0]; permutation and sort scratch on
    xi32; result at 0 on the result stacks."""
    xbuf = nnz

    def call(s):
        module._c_closure_391(nelem, 0, 0, 0, s["wi32"], s["wi64"], xbuf, s["xi32"])
        _, rnnz = module._c_closure_396(0, 0, nelem, 0, 0, 0, 0, 0, s["wf64"], s["wi32"], s["wi64"], s["xi32"])
        module._c_closure_399(0, 0, 0, 0, 0, 0, nelem, 0, 0, 0, 0, 0, 0, 0, 0, s["rf64"], s["ri32"], s["ri64"], 0, 0,
                              0, s["wf64"], s["wi32"], s["wi64"], s["xi32"])
        return rnnz
    return call


def row_normal_case(n):
    rows, keys, values = row_data(n)
    nnz = rows * ROW
    pristine = {"wi32": (np.arange(rows + 1) * ROW).astype(I32), "wi64": keys.astype(I64), "wf64": values,
                "xi32": stack(nnz + 2 * ROW, I32), "ri32": stack(rows + 1, I32), "ri64": stack(nnz, I64),
                "rf64": stack(nnz, F64)}
    return Case(f"row normal form 391+396+399, {nnz} entries in rows of {ROW}, vs C insertion sort + merge", nnz,
                pristine, normal_form(fragments, rows, nnz), normal_form(ref, rows, nnz))


def scipy_row(n, target):
    """The same rows through scipy.sparse: csr_matrix.sum_duplicates sorts
    each row's indices and adds up the duplicates."""
    case = row_normal_case(n)
    rows, nnz = len(case.pristine["wi32"]) - 1, case.entries
    ptr, keys, values = case.pristine["wi32"], case.pristine["wi64"].astype(I32), case.pristine["wf64"]

    def matrix():
        return (scipy.sparse.csr_matrix((values.copy(), keys.copy(), ptr.copy()), shape=(rows, 10**6)),)

    ours = case.working()
    rnnz = case.kernel(ours)
    m = matrix()[0]
    m.sum_duplicates()
    check(same_bytes(m.indptr, ours["ri32"]) and same_bytes(m.indices, ours["ri64"][:rnnz].astype(I32))
          and same_bytes(m.data, ours["rf64"][:rnnz]), "row normal form differs from scipy's")
    return Row(f"row normal form 391+396+399, {nnz} entries in rows of {ROW}, vs scipy sum_duplicates",
               case.side(case.kernel, case.working()), Side(lambda m: m.sum_duplicates(), matrix), target)


def rows():
    n = 10**6
    return [
        merge_case(n, programs=False).row(1.10),
        merge_case(n, programs=True).row(1.10),
        dense_fill_case(n, programs=False).row(1.10),
        dense_fill_case(n, programs=True).row(1.10),
        fill_case(n).row(1.30),
        copy_case(n).row(1.30),
        row_normal_case(n).row(1.20),
        scipy_row(n, 0.99),
    ]


# ---- scaling ------------------------------------------------------------------

SCALED = {
    "_c_closure_608 fill": fill_case,
    "_c_closure_380 copy": copy_case,
    "_c_closure_523 merge": lambda n: merge_case(n, programs=False),
    "_c_closure_521 dense fill": lambda n: dense_fill_case(n, programs=False),
    "row normal form (sorts)": row_normal_case,
}


def print_scaling(quick):
    sizes = [10**k for k in range(3, 7 if quick else 8)]
    print("\nkernel cost per entry as n grows (a cost that grows faster than n shows as a rising row)")
    print(f"{'kernel':<26}" + "".join(f"{f'n = 10^{len(str(n)) - 1}':>12}" for n in sizes))
    for name, make in SCALED.items():
        cells = []
        for n in sizes:
            case = make(n)
            side = case.side(case.kernel, case.working())
            best = min(side.time_once() for _ in range(max(3, min(31, 10**7 // n))))
            cells.append(f"{best / case.entries:>9.2f} ns")
        print(f"{name:<26}" + "".join(f"{c:>12}" for c in cells))
    print("(ns per entry, minimum over repeats)")
