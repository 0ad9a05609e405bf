"""Stacking n expressions along one axis: first-axis stacking, dense
stacking of an inner axis, and sparse stacking (element list, radix sort,
gather), driven by the shape, geometry and total kernels as a caller does
and checked against a plain concatenation."""
import math
import random

import numpy as np
import pytest

import fragments as F
from programs import random_expression, write_expression
from result_checks import ResultLayout, terms
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int32_stack, work_stacks, written

PLACEHOLDER = [(2, 0.0)]

# Operand-table column <- the part or count write_expression reports.
COLUMNS = {"ptr_base": "ptr", "nidxs_base": "nidxs", "cof_base": "cof", "sp_base": "sp",
           "codeptr": "codeptr", "code": "code", "cconst": "cconst",
           "ncodeatom": "ncodeatom", "nelem": "nelem", "nnz": "nnz"}

# Scratch positions of sparse stacking.
SRCOP, TGTSP = 1, 1


class Operands:
    """Expressions (each with its shape, sparse flag and program flag) on the
    operand stack, with the operand table of stacking along `axis`."""

    def __init__(self, operands, axis, size=1500):
        self.s = s = work_stacks(size)
        self.axis, self.operands = axis, operands
        self.nd = len(operands[0][1])
        columns = {c: [] for c in list(COLUMNS) + ["shape_base", "hassp", "nds", "d1s"]}
        start = (1, 1, 1)
        for expression, shape, sparse, programs in operands:
            at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse, programs, start)
            p32, p64, pf = at["end"]
            s.wi32[p32:p32 + len(shape)] = i32(shape)
            start = (p32 + len(shape) + 1, p64, pf)
            for column, key in COLUMNS.items():
                columns[column].append(at[key])
            columns["shape_base"].append(p32)
            columns["hassp"].append(int(sparse))
            columns["nds"].append(len(shape))
            columns["d1s"].append(shape[axis] if axis < len(shape) else 1)
        self.t = {c: i32(v) for c, v in columns.items()}
        self.t["offset"] = int32_stack(len(operands))
        self.n = len(operands)

    def column_args(self, names):
        return [self.t[name] for name in names.split()]

    def prepare(self):
        """The caller's steps before a fill: compatibility, result shape,
        geometry, offsets and totals."""
        t, s, n, nd, axis = self.t, self.s, self.n, self.nd, self.axis
        alldense, incompat = F._c_closure_427(t["hassp"][0] == 0, axis, t["hassp"], False, n, nd, t["nds"],
                                              t["shape_base"][0], t["shape_base"], s.wi32)
        assert (alldense, incompat) == (not any(t["hassp"]), False)
        self.alldense = alldense
        # A new axis after the last one starts at extent 1.
        self.rnd = nd + (axis == nd)
        self.rshape = int32_stack(self.rnd)
        F._c_closure_443(nd, self.rshape, i32(self.operands[0][1]))
        if axis == nd:
            self.rshape[axis] = 1
        shapes = np.empty(n, dtype=object)
        for k, (_, shape, _, _) in enumerate(self.operands):
            shapes[k] = i32(shape)
        F._c_closure_444(axis, self.rshape, shapes)
        self.d0 = F._c_closure_436(axis, 1, t["shape_base"][0], s.wi32)
        self.d2 = F._c_closure_437(axis, nd, 1, t["shape_base"][0], s.wi32)
        self.rd1 = F._c_closure_428(axis, n, nd, 0, t["shape_base"], s.wi32)
        assert self.rd1 == F._c_closure_432(0, t["d1s"], n) == self.rshape[axis]
        t["offset"][0] = 0
        F._c_closure_431(t["d1s"], n, t["offset"])
        self.p, self.rncodeatom, self.rnelem, self.rnnz = F._c_closure_429(
            n, t["ncodeatom"], t["nelem"], t["nnz"], False, 0, 0, 0)

    def layout(self, sparse):
        return ResultLayout(self.s, self.p, (self.rncodeatom, self.rnnz), self.rnelem, sparse)

    def first_axis(self):
        s, r = self.s, self.layout(True)
        F._c_closure_438(*self.column_args("cconst code codeptr cof_base hassp"), self.n, self.t["ncodeatom"],
                         self.nd, *self.column_args("nelem nidxs_base ptr_base"), r.rcconst, r.rcode, r.rcodeptr,
                         r.rcof, s.rf64, s.ri32, s.ri64, self.rncodeatom, r.rnidxs, r.rptr, r.rsp,
                         *self.column_args("shape_base sp_base"), s.wf64, s.wi32, s.wi64)
        return r, self.rncodeatom > 0

    def dense(self):
        s, r = self.s, self.layout(False)
        F._c_closure_435(*self.column_args("cconst code codeptr cof_base"), self.d0, self.t["d1s"], self.d2,
                         self.n, *self.column_args("ncodeatom nidxs_base"), self.p, self.t["ptr_base"], r.rcconst,
                         r.rcode, r.rcodeptr, r.rcof, s.rf64, s.ri32, s.ri64, r.rnidxs, r.rptr, s.wf64, s.wi32,
                         s.wi64)
        return r, self.p

    def sparse(self):
        s, t, n = self.s, self.t, self.rnelem
        srcpos = SRCOP + n + 1
        curperm, tgtperm = srcpos + n + 1, srcpos + 2 * n + 2
        xptr = tgtperm + n + 1
        counters = F._c_closure_439(0, self.rshape, self.rnd, 0) + 1
        F._c_closure_440(t["d1s"], self.d2, t["hassp"], self.n, t["nelem"], t["offset"], self.rd1, t["sp_base"],
                         SRCOP, srcpos, TGTSP, s.wi64, s.xi32, s.xi64)
        got = F._c_closure_441(curperm, self.rshape, self.rnd, n, 0, tgtperm, TGTSP, s.xi32, s.xi64, xptr)
        assert got == ((curperm, tgtperm) if self.rnd % 2 == 0 else (tgtperm, curperm))
        # the scratch holds the list, both permutations and the counters, nothing else
        used = [range(SRCOP, SRCOP + n), range(srcpos, srcpos + n), range(curperm, curperm + n),
                range(tgtperm, tgtperm + n), range(xptr, xptr + counters)]
        assert written(s.xi32, INT32_SENTINEL) == [k for part in used for k in part]
        r = self.layout(True)
        F._c_closure_442(*self.column_args("cconst code codeptr cof_base"), got[0],
                         *self.column_args("ncodeatom nidxs_base"), self.p, t["ptr_base"], r.rcconst, r.rcode,
                         r.rcodeptr, r.rcof, s.rf64, s.ri32, s.ri64, self.rncodeatom, n, r.rnidxs, r.rptr, r.rsp,
                         SRCOP, srcpos, TGTSP, s.wf64, s.wi32, s.wi64, s.xi32, s.xi64)
        return r, self.rncodeatom > 0

    def concatenation(self, dense):
        """The expected result: the operands' cells concatenated along the
        axis, each cell its entries (programs copied, or the placeholder when
        the result carries programs) or None when not stored."""
        arrays = []
        for expression, shape, _, programs in self.operands:
            cells = np.empty(math.prod(shape), dtype=object)
            for v, entries in terms(expression):
                cells[v] = [(n, c, p if programs else PLACEHOLDER if self.p else None) for n, c, p in entries]
            arrays.append(cells.reshape(shape) if self.axis < self.nd else cells.reshape(shape + (1,)))
        flat = np.concatenate(arrays, axis=self.axis).reshape(-1)
        return [(v, cell) for v, cell in enumerate(flat) if cell is not None or dense]


def random_operands(rng, axis, road):
    nd = rng.randint(max(1, axis), 3)
    common = [rng.randint(1, 3) for _ in range(nd)]
    out = []
    for _ in range(rng.randint(1, 4)):
        shape = list(common)
        if axis < nd:
            shape[axis] = rng.randint(0, 3)
        sparse = road != "dense" and rng.random() < 0.6
        programs = rng.random() < 0.5
        expression = random_expression(rng, math.prod(shape), sparse=sparse, programs=programs)
        out.append((expression, tuple(shape), sparse, programs))
    return out


ROADS = {"first": Operands.first_axis, "dense": Operands.dense, "sparse": Operands.sparse}


@pytest.mark.parametrize("road,axis", [("first", 0), ("dense", 1), ("dense", 2), ("sparse", 1), ("sparse", 2),
                                       ("sparse", 0)])
@pytest.mark.parametrize("seed", range(12))
def test_random_stacking_against_a_concatenation(road, axis, seed):
    rng = random.Random(f"{road}{axis}{seed}")
    ops = Operands(random_operands(rng, axis, road), axis)
    ops.prepare()
    before = [bytes(a) for a in (ops.s.wi32, ops.s.wi64, ops.s.wf64)]
    r, program_start = ROADS[road](ops)
    assert [bytes(a) for a in (ops.s.wi32, ops.s.wi64, ops.s.wf64)] == before
    # The totals counted exactly what the fill wrote; the fills set slot 0 themselves.
    r.check_writes(0, row_start=True, program_start=program_start)
    got = terms(r.expression())
    assert got == ops.concatenation(dense=road == "dense")
    if road != "dense":
        keys = [v for v, _ in got]
        assert all(a < b for a, b in zip(keys, keys[1:]))


def element(nidx, programs=False):
    return [(nidx, 1.0, ([1], [float(nidx)]) if programs else None)]


def test_first_axis_shifts_by_the_full_size_of_earlier_operands():
    dense = [(v, element(v)) for v in range(6)]
    sparse = [(0, element(10)), (2, element(12))]
    empty = []
    ops = Operands([(dense, (2, 3), False, False), (sparse, (1, 3), True, False), (empty, (2, 3), True, False),
                    (sparse, (1, 3), True, False)], 0)
    ops.prepare()
    r, _ = ops.first_axis()
    assert [v for v, _ in r.expression()] == [0, 1, 2, 3, 4, 5, 6, 8, 15, 17]
    assert list(ops.rshape) == [6, 3]


def test_dense_stacking_interleaves_the_operands_row_by_row():
    x = [(v, element(v)) for v in range(4)]          # shape (2, 1, 2)
    y = [(v, element(100 + v)) for v in range(8)]    # shape (2, 2, 2)
    ops = Operands([(x, (2, 1, 2), False, False), (y, (2, 2, 2), False, False)], 1)
    ops.prepare()
    assert (ops.d0, ops.rd1, ops.d2) == (2, 3, 2)
    r, _ = ops.dense()
    assert [e[0][0] for _, e in r.expression()] == [0, 1, 100, 101, 102, 103, 2, 3, 104, 105, 106, 107]


def test_element_list_maps_into_the_stacking_geometry():
    s = work_stacks(16)
    s.wi64[2] = 7
    F._c_closure_440(i32([3]), 2, i32([1]), 1, i32([1]), i32([2]), 5, i32([2]), 1, 5, 3, s.wi64, s.xi32, s.xi64)
    # ((7 / 6) * 5 + 2 + (7 / 2) mod 3) * 2 + 7 mod 2
    assert (s.xi64[3], s.xi32[1], s.xi32[5]) == (15, 0, 0)


@pytest.mark.parametrize("rnd,passes", [(1, 1), (2, 2), (0, 0), (-1, 0)])
def test_sort_runs_every_axis_and_is_stable(rnd, passes):
    s = work_stacks(32)
    keys = [3, 1, 3, 0, 1]
    s.xi64[1:6] = i64(keys)
    shape = i32([1, 4][-rnd:] if rnd > 0 else [])
    got = F._c_closure_441(10, shape, rnd, len(keys), 0, 20, 1, s.xi32, s.xi64, 26)
    assert got == ((10, 20) if passes % 2 == 0 else (20, 10))
    order = list(s.xi32[got[0]:got[0] + 5])
    # No axis (rnd <= 0): only the identity is written, nothing is sorted.
    assert order == ([3, 1, 4, 0, 2] if passes else [0, 1, 2, 3, 4])


def test_placeholders_only_with_the_switch():
    with_programs = [(0, element(5, programs=True)), (1, element(6, programs=True))]
    without = [(0, element(7) + element(8))]
    ops = Operands([(with_programs, (2,), False, True), (without, (1,), False, False)], 0)
    ops.prepare()
    r, _ = ops.first_axis()
    assert [e for _, e in terms(r.expression())] == [
        [(5, 1.0, [(1, 5.0)])], [(6, 1.0, [(1, 6.0)])], [(7, 1.0, PLACEHOLDER), (8, 1.0, PLACEHOLDER)]]
    # Switch off: the operand with programs still copies its atoms, the
    # other one writes no atom and no program-pointer slot.
    for run, switch in ((Operands.dense, "p"), (Operands.first_axis, "rncodeatom")):
        ops = Operands([(with_programs, (2,), False, True), (without, (1,), False, False)], 0)
        ops.prepare()
        setattr(ops, switch, 0)
        ops.d0, ops.d2 = 1, 1
        r, _ = run(ops)
        assert written(ops.s.ri32, INT32_SENTINEL) == [r.rptr + k for k in range(4)] + [
            r.rcodeptr + 1, r.rcodeptr + 2] + [r.rcode, r.rcode + 1]


@pytest.mark.parametrize("rncodeatom", [0, 3])
def test_gather_of_no_elements_writes_only_slot_0(rncodeatom):
    s = work_stacks(16)
    F._c_closure_442(None, None, None, None, 0, None, None, True, None, 1, 1, 5, 1, s.rf64, s.ri32, s.ri64,
                     rncodeatom, 0, 1, 2, 1, 0, 0, 0, s.wf64, s.wi32, s.wi64, s.xi32, s.xi64)
    assert written(s.ri32, INT32_SENTINEL) == ([2, 5] if rncodeatom else [2])
    assert written(s.ri64, INT64_SENTINEL) == []
