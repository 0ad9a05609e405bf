"""n-ary weighted sum: the merge road for sparse operands, the dense road
through fill pointers, and the operand-table questions around them."""
import math
import random
from types import SimpleNamespace

import numpy as np
import pytest

import fragments
from programs import (element_values, random_expression, random_weights, same_values,
                      weighted_values, write_expression)
from result_checks import MULTIPLY_OPERAND as M, ResultLayout, check_normal_form, terms
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL, f64, i32, work_stacks, written

# Operand-table column <- the part or count write_expression reports.
COLUMNS = {"ptr_base": "ptr", "nidxs_base": "nidxs", "cof_base": "cof", "sp_base": "sp",
           "codeptr": "codeptr", "code": "code", "cconst": "cconst",
           "ncodeatom": "ncodeatom", "nelem": "nelem", "nnz": "nnz"}


def strided_column(values, dtype):
    column = np.full(2 * len(values), -7, dtype=dtype)
    column[::2] = values
    return column[::2]


class Operands:
    """Operands (expression, sparse, programs) placed one after another on
    the operand stack, with their operand table and weights."""

    def __init__(self, operands, weights, size=800, strided=False):
        self.s = s = work_stacks(size)
        self.sparse = [sparse for _, sparse, _ in operands]
        self.expressions = [e for e, _, _ in operands]
        columns = {c: [] for c in COLUMNS}
        start = (1, 1, 1)
        for expression, sparse, programs in operands:
            at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse, programs, start)
            start = at["end"]
            for column, key in COLUMNS.items():
                columns[column].append(at[key])
        if strided:  # every second slot of a larger array, junk between
            self.t = SimpleNamespace(**{c: strided_column(v, np.int32) for c, v in columns.items()},
                                     w=strided_column(weights, np.float64))
        else:
            self.t = SimpleNamespace(**{c: i32(v) for c, v in columns.items()}, w=f64(weights))
        self.n = len(operands)
        self.weights = weights
        self.p = fragments._c_closure_510(False, self.n, self.t.ncodeatom)

    def operand_bytes(self):
        return [bytes(a) for a in (self.s.wi32, self.s.wi64, self.s.wf64)]

    def expected_values(self, params):
        return weighted_values([element_values(e, params) for e in self.expressions], self.weights)

    def scaled_terms(self, p):
        """Terms whose program gets (2 w)(5): those of operands with programs."""
        return sum(self.t.nnz[k] for k in range(self.n) if p and self.t.ncodeatom[k] > 0)

    def merge_road(self, p=None):
        p = self.p if p is None else p
        t, s = self.t, self.s
        rncodeatom, rnelem, rnnz = fragments._c_closure_512(
            p, self.n, t.ncodeatom, t.nelem, t.nnz, 0, 0, 0, t.sp_base, s.wi64)
        r = ResultLayout(s, p, (rncodeatom, rnnz), rnelem, sparse=True)
        before = self.operand_bytes()
        assert fragments._c_closure_523(
            p, t.cconst, t.code, t.codeptr, t.cof_base, self.n, t.ncodeatom, t.nelem, t.nidxs_base,
            t.ptr_base, r.rcconst, r.rcode, r.rcodeptr, r.rcof, s.rf64, s.ri32, s.ri64, r.rnidxs,
            r.rptr, r.rsp, t.sp_base, t.w, s.wf64, s.wi32, s.wi64) is None
        assert self.operand_bytes() == before
        return r

    def dense_road(self, nelem, order=None):
        """The whole dense road; the zeroing, prefix sums and shift that
        frame it are done here in Python."""
        p, t, s = self.p, self.t, self.s
        rncodeatom, rnnz = fragments._c_closure_511(p, self.n, t.ncodeatom, t.nnz, 0, 0)
        r = ResultLayout(s, p, (rncodeatom, rnnz), nelem, sparse=False)
        xcodeptr = r.xcodeptr = 2
        fill_pointers = [(s.ri32, r.rptr)] + ([(s.xi32, xcodeptr)] if p else [])
        for table, pos in fill_pointers:
            for k in range(nelem + 1):
                table[pos + k] = 0
        for k in range(self.n):
            if self.sparse[k]:
                fragments._c_closure_516(p, t.codeptr, k, t.ncodeatom, t.nelem, t.ptr_base, s.ri32,
                                         r.rptr, t.sp_base, s.wi32, s.wi64, xcodeptr, s.xi32)
            else:
                fragments._c_closure_517(p, t.codeptr, k, t.ncodeatom, t.nelem, t.ptr_base, s.ri32,
                                         r.rptr, s.wi32, xcodeptr, s.xi32)
        r.counted = [list(table[pos:pos + nelem + 1]) for table, pos in fill_pointers]
        for table, pos in fill_pointers:
            for k in range(nelem):
                table[pos + k + 1] += table[pos + k]
        before = self.operand_bytes()
        for k in range(self.n) if order is None else order:
            args = (p, t.cconst, t.code, t.codeptr, t.cof_base, k, t.ncodeatom, t.nelem,
                    t.nidxs_base, t.ptr_base, r.rcconst, r.rcode, r.rcodeptr, r.rcof, s.rf64,
                    s.ri32, s.ri64, r.rnidxs, r.rptr)
            if self.sparse[k]:
                fragments._c_closure_520(*args, t.sp_base, t.w, s.wf64, s.wi32, s.wi64, xcodeptr, s.xi32)
            else:
                fragments._c_closure_521(*args, t.w, s.wf64, s.wi32, s.wi64, xcodeptr, s.xi32)
        assert self.operand_bytes() == before
        r.ends = [list(table[pos:pos + nelem]) for table, pos in fill_pointers]
        for k in range(nelem, 0, -1):
            s.ri32[r.rptr + k] = s.ri32[r.rptr + k - 1]
        return r


def check_writes(r, scaled_terms):
    # On the dense road the caller's zeroing has set slot 0 of the row pointer.
    r.check_writes(scaled_terms, row_start=not r.sparse)


def test_merge_road_takes_the_union_operand_0_first():
    x = [(1, [(3, 1.0, ([1], [0.0]))]), (4, [(5, 2.0, ([2], [0.5])), (6, 1.0, ([1], [1.0]))])]
    y = [(2, [(3, 4.0, None)]), (4, [(5, 8.0, None)])]
    ops = Operands([(x, True, True), (y, True, False)], [2.0, -1.0])
    r = ops.merge_road()
    assert r.sizes == (ops.t.ncodeatom[0] + 2 * 3 + 2, 5) and r.nelem == 3
    check_writes(r, scaled_terms=3)
    scale = [(2, 2.0), (5, M)]
    assert terms(r.expression()) == [
        (1, [(3, 2.0, [(1, 0.0)] + scale)]),
        (2, [(3, -4.0, [(2, 0.0)])]),          # no programs: the placeholder, weight left out
        (4, [(5, 4.0, [(2, 0.5)] + scale), (6, 2.0, [(1, 1.0)] + scale), (5, -8.0, [(2, 0.0)])]),
    ]
    assert r.counts_written() == r.sizes


ROADS = ["merge", "dense"]


def run(ops, road, nelem):
    return ops.merge_road() if road == "merge" else ops.dense_road(nelem)


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("w", [1.0, 0.0, -0.0, 2.5, math.nan])
def test_every_weight_scales_fixed_terms_and_programs(road, w):
    x = [(0, [(3, -3.0, ([1], [0.0])), (4, 0.0, ([], []))])]
    ops = Operands([(x, road == "merge", True)], [w])
    r = run(ops, road, 1)
    check_writes(r, scaled_terms=2)
    got = terms(r.expression())[0][1]
    assert [(n, repr(c)) for n, c, _ in got] == [(3, repr(w * -3.0)), (4, repr(w * 0.0))]
    assert [[(op, repr(c)) for op, c in prog] for _, _, prog in got] == [
        [(1, "0.0"), (2, repr(w)), (5, repr(M))],
        [(2, repr(w)), (5, repr(M))],          # an empty program still gets the scale
    ]


@pytest.mark.parametrize("road", ROADS)
def test_without_result_programs_no_program_part_is_touched(road):
    x = [(0, [(3, 1.0, ([1], [0.0])), (4, 2.0, ([2], [1.0]))])]
    ops = Operands([(x, road == "merge", True)], [2.0])
    ops.p = False  # the caller drops the programs
    r = run(ops, road, 1)
    check_writes(r, scaled_terms=0)
    assert written(ops.s.xi32, INT32_SENTINEL) == []
    assert terms(r.expression()) == [(0, [(3, 2.0, None), (4, 4.0, None)])]


@pytest.mark.parametrize("road", ROADS)
def test_operand_without_programs_gets_one_placeholder_per_term(road):
    x = [(0, [(1, 1.0, ([1], [0.0]))])]
    y = [(0, [(2, 1.0, None), (3, 2.0, None), (2, 3.0, None)])]
    ops = Operands([(x, road == "merge", True), (y, road == "merge", False)], [1.0, 3.0])
    r = run(ops, road, 1)
    if road == "dense":
        assert r.counted[1] == [0, 3 + 3]   # x: 1 atom + 2, y: 3 placeholders
    got = terms(r.expression())[0][1]
    assert got[1:] == [(2, 3.0, [(2, 0.0)]), (3, 6.0, [(2, 0.0)]), (2, 9.0, [(2, 0.0)])]


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("p", [False, True])
def test_program_columns_may_be_absent_when_no_program_is_copied(road, p):
    x = [(0, [(3, 1.0, None)]), (1, [(4, 2.0, None)])]
    ops = Operands([(x, road == "merge", False), (x, road == "merge", False)], [1.0, 2.0])
    ops.t.codeptr = ops.t.code = ops.t.cconst = None
    ops.p = p
    r = run(ops, road, 2)
    check_writes(r, scaled_terms=0)
    placeholder = [(2, 0.0)] if p else None
    assert terms(r.expression()) == [(0, [(3, 1.0, placeholder), (3, 2.0, placeholder)]),
                                     (1, [(4, 2.0, placeholder), (4, 4.0, placeholder)])]


def test_merge_road_keeps_keys_of_empty_elements():
    x = [(0, []), (3, [(1, 1.0, None)])]
    y = [(0, []), (5, [])]
    empty = []
    ops = Operands([(x, True, False), (empty, True, False), (y, True, False)], [1.0, 1.0, 1.0])
    r = ops.merge_road()
    assert r.sizes == (0, 1) and r.nelem == 3
    check_writes(r, scaled_terms=0)
    assert terms(r.expression()) == [(0, []), (3, [(1, 1.0, None)]), (5, [])]


@pytest.mark.parametrize("n", [0, -1])
def test_no_operands(n):
    s = work_stacks(8)
    assert fragments._c_closure_523(True, None, None, None, None, n, None, None, None, None,
                                    0, 0, 0, 0, s.rf64, s.ri32, s.ri64, 0, 0, 0, None, None,
                                    s.wf64, s.wi32, s.wi64) is None
    assert [written(a, v) for a, v in ((s.ri32, INT32_SENTINEL), (s.ri64, INT64_SENTINEL),
                                       (s.rf64, FLOAT64_SENTINEL))] == [[], [], []]
    assert fragments._c_closure_512(True, n, None, None, None, 4, 5, 6, None, None) == (4, 5, 6)
    assert fragments._c_closure_511(True, n, None, None, 4, 6) == (4, 6)
    assert fragments._c_closure_510(False, n, None) is False
    assert fragments._c_closure_509(n, None, True, None, None) is True


def test_dense_road_rows_take_terms_in_fill_order():
    x = [(k, [(10 + k, 1.0, None)]) for k in range(6)]
    y = [(0, [(7, 2.0, None), (8, 2.0, None)]), (5, [(9, 2.0, None)])]
    ops = Operands([(x, False, False), (y, True, False)], [1.0, 1.0])
    r = ops.dense_road(6, order=[1, 0])
    assert r.counted == [[0, 3, 1, 1, 1, 1, 2]]
    assert r.ends == [[3, 4, 5, 6, 7, 9]]
    check_writes(r, scaled_terms=0)
    rows = [[n for n, _, _ in entries] for _, entries in r.expression()]
    assert rows == [[7, 8, 10], [11], [12], [13], [14], [9, 15]]
    assert list(ops.s.ri32[1:8]) == [0, 3, 4, 5, 6, 7, 9]


def check_sum(ops, r, params):
    assert r.counts_written() == r.sizes
    check_writes(r, ops.scaled_terms(r.programs))
    result = r.expression()
    assert same_values(element_values(result, params), ops.expected_values(params))
    check_normal_form(result, params, programs=r.programs)
    return result


def test_merge_road_against_reference():
    rng = random.Random(3)
    for trial in range(80):
        size = rng.randint(0, 8)
        operands = []
        for _ in range(rng.randint(1, 4)):
            programs = rng.random() < 0.5
            operands.append((random_expression(rng, size, True, programs), True, programs))
        ops = Operands(operands, random_weights(rng, len(operands)), strided=trial % 2)
        result = check_sum(ops, ops.merge_road(), [rng.uniform(0.5, 2.0) for _ in range(3)])
        assert [k for k, _ in result] == sorted({k for e in ops.expressions for k, _ in e})


def test_dense_road_against_reference():
    rng = random.Random(4)
    for trial in range(80):
        size = rng.randint(1, 8)
        operands = []
        for _ in range(rng.randint(1, 4)):
            sparse, programs = rng.random() < 0.5, rng.random() < 0.5
            operands.append((random_expression(rng, size, sparse, programs), sparse, programs))
        ops = Operands(operands, random_weights(rng, len(operands)), strided=trial % 2)
        r = ops.dense_road(size)
        check_sum(ops, r, [rng.uniform(0.5, 2.0) for _ in range(3)])
        if ops.p:  # the program pointer ends each row where its atom fill pointer ended
            ends = [ops.s.ri32[r.rcodeptr + ops.s.ri32[r.rptr + e + 1]] for e in range(size)]
            assert ends == r.ends[1]


@pytest.mark.parametrize("n,ncodeatom,flag,expected", [
    (3, [0, 0, -3], False, False),
    (2, [0, 2], False, True),
    (2, [0, 0], True, True),
    (2, [0, 0, 5], False, False),  # only the first n count
])
def test_any_operand_has_programs(n, ncodeatom, flag, expected):
    assert fragments._c_closure_510(flag, n, i32(ncodeatom)) is expected


def shape_table(shapes):
    wi32 = i32([INT32_SENTINEL] * 32)
    base, pos = [], 1
    for shape in shapes:
        base.append(pos)
        for j, d in enumerate(shape):
            wi32[pos + j] = d
        pos += len(shape) + 1
    return i32([len(s) for s in shapes]), i32(base), wi32


@pytest.mark.parametrize("shapes,flag,expected", [
    ([(2, 3), (2, 3), (2, 3)], True, True),
    ([(2, 3), (2, 4)], True, False),
    ([(2, 3), (2, 3, 1)], True, False),   # the axis count differs
    ([(6,), (2, 3)], True, False),
    ([(), ()], True, True),
    ([(2, 3), (2, 3)], False, False),
    ([(2, 3)], False, False),            # one operand: the flag as passed
])
def test_all_operands_same_shape(shapes, flag, expected):
    nd, base, wi32 = shape_table(shapes)
    assert fragments._c_closure_509(len(shapes), nd, flag, base, wi32) is expected


def test_same_shape_reads_nothing_once_false():
    assert fragments._c_closure_509(3, None, False, None, None) is False


@pytest.mark.parametrize("shapes", [[(4, 2, 3), (9,)], [(), (1,)]])
def test_result_takes_operand_0_shape(shapes):
    nd, base, wi32 = shape_table(shapes)
    ri32 = i32([INT32_SENTINEL] * 8)
    fragments._c_closure_513(nd, ri32, 2, base, wi32)
    assert list(ri32) == [INT32_SENTINEL] * 2 + list(shapes[0]) + [INT32_SENTINEL] * (6 - len(shapes[0]))
