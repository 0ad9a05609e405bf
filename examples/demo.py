"""A linear program from model to solution, through both modules.

    minimise    -3 x1 - 5 x2 + x3 + 1
    subject to  x1 <= 4,  2 x2 <= 12,  3 x1 + 2 x2 <= 18,  x1 + x2 + x3 = 10,
                x1, x2, x3 >= 0

The constraint block M x - b and the objective c.x + c0 are built on the
work stacks with the kernels of `fragments` (push, constant-matrix
product, sum, row normal form), emitted as a row list and an objective
row, put into a `Task` of `_zrq`, optimized by the stand-in library, and
the solution is mapped back to the model's variables and rows by native
and constraint index. Native index 0, the constant term, is task column 0,
fixed at 1; the variables x1 .. x3 are columns 1 .. 3.

Worked by hand: x = (2, 6, 2) with objective -33; the rows' duals are
(0, -5/3, -4/3, 1) in the stand-in's convention (y = slc - suc).
"""
import math
import os
import pathlib
import sys
from array import array
from types import SimpleNamespace

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(pathlib.Path(os.environ.get("ZARQO_BUILD_DIR", ROOT / "build")).resolve() / "python"))

import _zrq  # noqa: E402
import fragments  # noqa: E402

# The model: M x <= b in rows 0 .. 2, = b in row 3; c.x + c0.
VARIABLES = [1, 2, 3]  # native indices of x1, x2, x3
M = [(0, 0, 1.0), (1, 1, 2.0), (2, 0, 3.0), (2, 1, 2.0), (3, 0, 1.0), (3, 1, 1.0), (3, 2, 1.0)]
B = [4.0, 12.0, 18.0, 10.0]
EQUALITY_ROWS = {3}
C = [-3.0, -5.0, 1.0]
C0 = 1.0

EXPECTED = SimpleNamespace(x=[2.0, 6.0, 2.0], objective=-33.0, rows=[-2.0, 0.0, 0.0, 0.0],
                           duals=[0.0, -5.0 / 3.0, -4.0 / 3.0, 1.0])

# The stand-in's enumerations (zarqo/include/zarqo.h).
BK_LO, BK_UP, BK_FX = 0, 1, 2
SOL_BAS = 1
STREAM_LOG = 0

# Sentinels of unused stack slots.
UNSET32, UNSET64, UNSETF = 99999, 99998, 99997.0


def kernel(number, names, **values):
    """_c_closure_<number> with its arguments in the order `names` lists."""
    return getattr(fragments, f"_c_closure_{number}")(*[values[n] for n in names.split()])


def stack(n=256):
    return SimpleNamespace(i32=array("i", [UNSET32] * n), i64=array("q", [UNSET64] * n),
                           f64=array("d", [UNSETF] * n))


# Where the parts lie on the build stack.
X, SHAPE, PRODUCT, PATTERN, CONSTANT, SUM = 0, 200, 20, 60, 80, 120


def affine_rows(triplets, nrows, constants):
    """The rows of T x + k, T a sparse nrows x len(x) matrix given by its
    triplets, in row normal form (ascending native index, the constant term
    first, equal indices merged) at position 0 of a stack of their own.
    Returns (that stack, its number of entries)."""
    s, out, scratch = stack(), stack(), array("i", [UNSET32] * 256)
    work = dict(rf64=s.f64, ri32=s.i32, ri64=s.i64, wf64=s.f64, wi32=s.i32, wi64=s.i64)
    n = len(VARIABLES)
    msubi, msubj = array("i", [t[0] for t in triplets]), array("i", [t[1] for t in triplets])
    mval = array("d", [t[2] for t in triplets])

    # x and the shape of the rows.
    kernel(146, "basevar_nativeidxs cof hassp nidxs nnz ptr rf64 ri32 ri64 sp sparsity",
           basevar_nativeidxs=array("q", VARIABLES), cof=X, hassp=False, nidxs=X, nnz=n, ptr=X, sp=0,
           sparsity=None, **work)
    kernel(401, "nd ri32 rshape shape", nd=1, ri32=s.i32, rshape=SHAPE, shape=array("i", [nrows]))

    # T x: sizing pass, then the fill (a sparse result: rows with entries).
    _, tx_nelem, tx_nnz = kernel(
        478, "codeptr d2 d0 walk mnnz msubi msubj ncodeatom nnz ptr rncodeatom rnelem rnnz wi32",
        codeptr=0, d2=1, d0=nrows, walk=True, mnnz=len(triplets), msubi=msubi, msubj=msubj, ncodeatom=0, nnz=n,
        ptr=X, rncodeatom=0, rnelem=0, rnnz=0, wi32=s.i32)
    s.i32[PRODUCT] = 0
    kernel(481, "cconst code codeatom codeptr cof d2 ielem mnnz mcur msubi msubj mval nidxs innz ptr rcconst "
                "rcode rcodeptr rcof rf64 ri32 ri64 rncodeatom rnidxs rptr rsp wf64 wi32 wi64",
           cconst=0, code=0, codeatom=0, codeptr=0, cof=X, d2=1, ielem=0, mnnz=len(triplets), mcur=0, msubi=msubi,
           msubj=msubj, mval=mval, nidxs=X, innz=0, ptr=X, rcconst=0, rcode=0, rcodeptr=0, rcof=PRODUCT,
           rncodeatom=0, rnidxs=PRODUCT, rptr=PRODUCT, rsp=PATTERN, **work)

    # k: one constant entry per nonzero element.
    s.i32[CONSTANT] = 0
    k_nnz = kernel(403, "bfix nelem nnz rcof rf64 ri32 ri64 rnidxs rptr", bfix=array("d", constants),
                   nelem=nrows, nnz=0, rcof=CONSTANT, rf64=s.f64, ri32=s.i32, ri64=s.i64, rnidxs=CONSTANT,
                   rptr=CONSTANT)

    # k + T x by the dense road of the n-ary sum: operand 0 dense, operand 1 sparse.
    table = dict(ptr_base=array("i", [CONSTANT, PRODUCT]), nidxs_base=array("i", [CONSTANT, PRODUCT]),
                 cof_base=array("i", [CONSTANT, PRODUCT]), sp_base=array("i", [0, PATTERN]), codeptr=None,
                 code=None, cconst=None, ncodeatom=array("i", [0, 0]), nelem=array("i", [nrows, tx_nelem]),
                 nnz=array("i", [k_nnz, tx_nnz]), shape_base=array("i", [SHAPE, SHAPE]), nd=array("i", [1, 1]),
                 w=array("d", [1.0, 1.0]))
    programs = kernel(510, "p n ncodeatom", p=False, n=2, **table)
    _, nnz = kernel(511, "p n ncodeatom nnz rncodeatom rnnz", p=programs, n=2, rncodeatom=0, rnnz=0, **table)
    sums = dict(p=programs, rptr=SUM, rnidxs=SUM, rcof=SUM, rcodeptr=0, rcode=0, rcconst=0, xcodeptr=0,
                xi32=scratch, **work, **table)
    kernel(514, "ri32 rnelem rptr", ri32=s.i32, rnelem=nrows, rptr=SUM)
    kernel(517, "p codeptr k ncodeatom nelem ptr_base ri32 rptr wi32 xcodeptr xi32", k=0, **sums)
    kernel(516, "p codeptr k ncodeatom nelem ptr_base ri32 rptr sp_base wi32 wi64 xcodeptr xi32", k=1, **sums)
    kernel(518, "ri32 rnelem rptr", ri32=s.i32, rnelem=nrows, rptr=SUM)
    fill = ("p cconst code codeptr cof_base k ncodeatom nelem nidxs_base ptr_base rcconst rcode rcodeptr rcof "
            "rf64 ri32 ri64 rnidxs rptr {}w wf64 wi32 wi64 xcodeptr xi32")
    kernel(521, fill.format(""), k=0, **sums)
    kernel(520, fill.format("sp_base "), k=1, **sums)
    kernel(522, "ri32 rnelem rptr", ri32=s.i32, rnelem=nrows, rptr=SUM)
    s.i32[SUM] = 0

    # Row normal form into the output stack.
    longest = kernel(390, "maxlen nelem ptr wi32", maxlen=0, nelem=nrows, ptr=SUM, wi32=s.i32)
    assert 2 * nnz + 2 * longest <= len(scratch)
    kernel(391, "nelem nidxs perm ptr wi32 wi64 xbuf xi32", nelem=nrows, nidxs=SUM, perm=0, ptr=SUM, wi32=s.i32,
           wi64=s.i64, xbuf=2 * nnz, xi32=scratch)
    normal = dict(cof=SUM, ncodeatom=0, nelem=nrows, nidxs=SUM, perm=0, ptr=SUM, wf64=s.f64, wi32=s.i32,
                  wi64=s.i64, xi32=scratch)
    _, merged = kernel(396, "cof ncodeatom nelem nidxs perm ptr rncodeatom rnnz wf64 wi32 wi64 xi32",
                       rncodeatom=0, rnnz=0, **normal)
    kernel(399, "cconst code codeatom codeptr cof ncodeatom nelem nidxs innz perm ptr rcconst rcode rcodeptr rcof "
                "rf64 ri32 ri64 rncodeatom rnidxs rptr wf64 wi32 wi64 xi32",
           cconst=0, code=0, codeatom=0, codeptr=0, innz=0, rcconst=0, rcode=0, rcodeptr=0, rcof=0, rf64=out.f64,
           ri32=out.i32, ri64=out.i64, rncodeatom=0, rnidxs=0, rptr=0, **normal)
    return out, merged


def row_list(rows, nrows):
    """The kept-constant row list of evaluated rows at position 0: sizing
    pass, then the fill (no PSD terms here, so no PSD term list)."""
    _, nkept, _ = fragments._c_closure_78(0, None, 0, nrows, 0, 0, rows.i32, rows.i64, 0)
    subj, cof, ptrb = array("i", [0] * nkept), array("d", [0.0] * nkept), array("q", [0] * (nrows + 1))
    fragments._c_closure_79(cof, 0, nrows, 0, 0, ptrb, rows.f64, rows.i32, rows.i64, subj)
    return subj, cof, ptrb


def objective_row(row, nnz):
    """The objective row of one evaluated row: column 0 for the constant."""
    nkept, ntriplet = fragments._c_closure_46(0, 0, nnz, 0, row.i64)
    assert ntriplet == 0
    subj, cof = array("i", [0] * nkept), array("d", [0.0] * nkept)
    fragments._c_closure_47(cof, 0, 0, nnz, row.f64, row.i64, subj)
    return subj, cof


def task_for(constraints, objective, log):
    """A task holding the model: column 0 fixed at 1 for the constant term."""
    t = _zrq.Task(None)
    t.set_Stream(STREAM_LOG, log)
    nrows, ncols = len(B), len(VARIABLES) + 1
    check(t.appendcons_i_2(nrows), t.appendvars_i_2(ncols))
    subj, cof, ptrb = constraints
    rows = memoryview(ptrb)
    check(t.putarowlist64_OOOOO_6(memoryview(array("i", range(nrows))), rows[:-1], rows[1:], memoryview(subj),
                                  memoryview(cof)))
    keys = [BK_FX if r in EQUALITY_ROWS else BK_UP for r in range(nrows)]
    lower = [0.0 if r in EQUALITY_ROWS else -math.inf for r in range(nrows)]
    check(t.putconboundslice_iiOOO_6(0, nrows, memoryview(array("i", keys)), memoryview(array("d", lower)),
                                     memoryview(array("d", [0.0] * nrows))))
    check(t.putvarboundslice_iiOOO_6(0, ncols, memoryview(array("i", [BK_FX] + [BK_LO] * (ncols - 1))),
                                     memoryview(array("d", [1.0] + [0.0] * (ncols - 1))),
                                     memoryview(array("d", [1.0] + [math.inf] * (ncols - 1)))))
    check(t.putclist_OO_3(*map(memoryview, objective)))
    return t


def check(*results):
    for code, _ in results:
        if code != 0:
            raise RuntimeError(f"the library answered {code}")


SOLUTION = [("skc", "i", "con"), ("skx", "i", "var"), ("skn", "i", None), ("xc", "d", "con"),
            ("xx", "d", "var"), ("y", "d", "con"), ("slc", "d", "con"), ("suc", "d", "con"),
            ("slx", "d", "var"), ("sux", "d", "var"), ("snx", "d", "var")]


def solution(t, sol):
    """(problem status, solution status) and the eleven arrays, by name."""
    counts = {"con": len(B), "var": len(VARIABLES) + 1, None: 0}
    arrays = {name: array(code, [0] * counts[kind]) for name, code, kind in SOLUTION}
    code, statuses = t.getsolution_iOOOOOOOOOOO_13(sol, *[memoryview(arrays[name]) for name, _, _ in SOLUTION])
    check((code, None))
    return statuses, arrays


def solve(log=lambda message: None):
    """Builds, emits, optimizes and maps back. Returns what the run gives:
    the model's values by native and constraint index, the objective, the
    statuses, and the emitted arrays and the solution for inspection."""
    rows, _ = affine_rows(M, len(B), [-b for b in B])
    objective, nnz = affine_rows([(0, j, c) for j, c in enumerate(C)], 1, [C0])
    emitted = SimpleNamespace(rows=row_list(rows, len(B)), objective=objective_row(objective, nnz))
    t = task_for(emitted.rows, emitted.objective, log)
    check(t.optimizetrm__1())
    statuses, s = solution(t, SOL_BAS)

    # Back to the model: x by native index, the rows by constraint index.
    n, m = len(VARIABLES), len(B)
    x, activities, duals = array("d", [0.0] * n), array("d", [0.0] * m), array("d", [0.0] * m)
    fragments._c_closure_17(n, array("q", VARIABLES), 0, x, s["xx"])
    rowidx = array("i", range(m))
    fragments._c_closure_15(None, None, None, None, None, m, rowidx, 0, activities, s["xc"])
    fragments._c_closure_16(None, None, None, None, None, m, rowidx, 0, duals, s["y"])
    return SimpleNamespace(x=list(x), rows=list(activities), duals=list(duals),
                           objective=t.getprimalobj_i_2(SOL_BAS)[1], statuses=statuses, emitted=emitted,
                           solution=s)


def linear_form(coefficients, constant=None):
    """-3 x1 - 5 x2 + x3 + 1 from [(0, -3.0), (1, -5.0), (2, 1.0)] and 1.0."""
    text = ""
    for j, c in coefficients:
        sign = "-" if c < 0 else "+"
        magnitude = "" if abs(c) == 1 else f"{abs(c):g} "
        text += f" {sign} {magnitude}x{j + 1}" if text else f"{'-' if c < 0 else ''}{magnitude}x{j + 1}"
    if constant:
        text += f" {'-' if constant < 0 else '+'} {abs(constant):g}"
    return text


def describe_model():
    print("minimise   ", linear_form(enumerate(C), C0))
    for r, b in enumerate(B):
        row = linear_form([(j, v) for i, j, v in M if i == r])
        print("subject to " if r == 0 else "           ", row, "=" if r in EQUALITY_ROWS else "<=", f"{b:g}")
    print("            x1, x2, x3 >= 0")


def main():
    describe_model()
    print("\nsolver log:")
    result = solve(log=lambda message: print("  " + message, end="" if message.endswith("\n") else "\n"))
    subj, cof, ptrb = result.emitted.rows
    print("\nrow list:  ptrb", list(ptrb), " subj", list(subj), " cof", list(cof))
    print("objective: subj", list(result.emitted.objective[0]), " val", list(result.emitted.objective[1]))
    print(f"\nstatuses (problem, solution): {result.statuses}")
    print(f"{'':14}{'solved':>12}{'expected':>12}")
    print(f"{'objective':14}{result.objective:12.6g}{EXPECTED.objective:12.6g}")
    for j, (got, want) in enumerate(zip(result.x, EXPECTED.x)):
        print(f"{f'x{j + 1}':14}{got:12.6g}{want:12.6g}")
    for r, (got, want) in enumerate(zip(result.rows, EXPECTED.rows)):
        print(f"{f'row {r} - b':14}{got:12.6g}{want:12.6g}")
    for r, (got, want) in enumerate(zip(result.duals, EXPECTED.duals)):
        print(f"{f'dual {r}':14}{got:12.6g}{want:12.6g}")


if __name__ == "__main__":
    main()
