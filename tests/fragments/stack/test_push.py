"""Pushing leaves onto the result stack: variables, unit rows, compressed
rows, constant vectors, triplet matrices, shapes and patterns."""
import math

import pytest

import fragments as F
from stacks import after_writes, f64, i32, i64, work_stacks

push_variable = F._c_closure_146
push_unit_rows = F._c_closure_571
push_unit_rows_with_shape = F._c_closure_500
push_compressed_rows = F._c_closure_601
push_constant_vector = F._c_closure_403
count_constant_entries = F._c_closure_400
push_triplets = F._c_closure_499


@pytest.mark.parametrize("nnz", [3, 0, -1])
@pytest.mark.parametrize("hassp", [False, True])
def test_variable_push(nnz, hassp):
    s = work_stacks(16)
    natives, pattern = i64([7, 0, -3]), i64([1, 4, 5])
    # cof at 2, hassp, nidxs at 5, nnz, ptr at 3, ..., sp at 10
    push_variable(natives, 2, hassp, 5, nnz, 3, s.rf64, s.ri32, s.ri64, 10, pattern)
    n = max(nnz, 0)
    assert list(s.ri32) == after_writes(s.ri32, {3: range(nnz + 1)})
    longs = {5: natives[:n], 10: pattern[:n] if hassp else []}
    assert list(s.ri64) == after_writes(s.ri64, longs)
    assert list(s.rf64) == after_writes(s.rf64, {2: [1.0] * n})


def test_variable_push_of_nothing_needs_only_the_row_pointer():
    s = work_stacks(4)
    push_variable(None, 0, True, 0, 0, 1, None, s.ri32, None, 0, None)
    assert list(s.ri32) == after_writes(s.ri32, {1: [0]})


@pytest.mark.parametrize("nelem,nnz", [(3, 3), (2, 4), (0, 0), (-1, -1)])
def test_unit_push_writes_ramp_and_unit_terms_only(nelem, nnz):
    s = work_stacks(12)
    push_unit_rows(4, nelem, nnz, 2, s.rf64, s.ri32)
    assert list(s.ri32) == after_writes(s.ri32, {2: range(nelem + 1)})
    assert list(s.rf64) == after_writes(s.rf64, {4: [1.0] * max(nnz, 0)})


@pytest.mark.parametrize("nd", [2, 0])
def test_unit_push_with_shape(nd):
    s = work_stacks(12)
    # cof at 1, f64, i32, nd, nelem, nnz, ptr at 5, rshape at 1, shape
    push_unit_rows_with_shape(1, s.rf64, s.ri32, nd, 3, 3, 5, 1, i32([3, 1]))
    assert list(s.ri32) == after_writes(s.ri32, {1: [3, 1][:nd], 5: [0, 1, 2, 3]})
    assert list(s.rf64) == after_writes(s.rf64, {1: [1.0] * 3})
    assert list(s.ri64) == after_writes(s.ri64, {})


@pytest.mark.parametrize("ptrb,subj,cof_v,bfix,nidxs,cof,ptr", [
    # terms, an empty row, a row whose constant is 0.0
    ([0, 2, 2, 3], [5, 6, 7], [0.5, 1.5, 2.5], [1.0, 0.0, -2.0],
     [5, 6, 0, 0, 7, 0], [0.5, 1.5, 1.0, 0.0, 2.5, -2.0], [0, 3, 4, 6]),
    # constants only
    ([0, 0, 0], [], [], [0.0, 2.5], [0, 0], [0.0, 2.5], [0, 1, 2]),
    # a row whose end lies below its start copies no terms
    ([0, 2, 1, 2], [5, 6], [0.5, 1.5], [1.0, 2.0, 3.0],
     [5, 6, 0, 0, 6, 0], [0.5, 1.5, 1.0, 2.0, 1.5, 3.0], [0, 3, 4, 6]),
])
def test_compressed_row_push(ptrb, subj, cof_v, bfix, nidxs, cof, ptr):
    s = work_stacks(16)
    nelem = len(bfix)
    # bfix, cof at 3, cof_v, f64, i32, i64, nd, nelem, nidxs at 2, ptr at 6,
    # ptrb, shape, shapepos 1, subj
    push_compressed_rows(f64(bfix), 3, f64(cof_v), s.rf64, s.ri32, s.ri64, 1, nelem, 2, 6,
                         i64(ptrb), i32([nelem]), 1, i64(subj))
    assert list(s.ri32) == after_writes(s.ri32, {1: [nelem], 6: ptr})
    assert list(s.ri64) == after_writes(s.ri64, {2: nidxs})
    assert list(s.rf64) == after_writes(s.rf64, {3: cof})


def test_compressed_row_push_of_no_rows_writes_row_pointer_start():
    s = work_stacks(4)
    push_compressed_rows(None, 0, None, s.rf64, s.ri32, s.ri64, 0, 0, 0, 2, None, None, 0, None)
    assert list(s.ri32) == after_writes(s.ri32, {2: [0]})
    assert list(s.ri64) == after_writes(s.ri64, {})
    assert list(s.rf64) == after_writes(s.rf64, {})


@pytest.mark.parametrize("nnz", [0, 5])
def test_constant_vector_push_skips_zeros_and_keeps_nan(nnz):
    s = work_stacks(16)
    bfix = f64([1.0, 0.0, math.nan, -0.0])
    # bfix, nelem, nnz, rcof at 1, rf64, ri32, ri64, rnidxs at 2, rptr at 3
    assert push_constant_vector(bfix, 4, nnz, 1, s.rf64, s.ri32, s.ri64, 2, 3) == nnz + 2
    # slot 0 of the row pointer is the caller's
    assert list(s.ri32) == after_writes(s.ri32, {4: [nnz + 1, nnz + 1, nnz + 2, nnz + 2]})
    assert list(s.ri64) == after_writes(s.ri64, {2 + nnz: [0, 0]})
    assert s.rf64[1 + nnz] == 1.0 and math.isnan(s.rf64[2 + nnz])
    s.rf64[2 + nnz] = 0.0
    assert list(s.rf64) == after_writes(s.rf64, {1 + nnz: [1.0, 0.0]})
    assert count_constant_entries(bfix, nnz) == nnz + 2


def test_constant_entry_count_of_no_vector():
    assert count_constant_entries(None, 7) == 7


@pytest.mark.parametrize("hassp", [True, False])
def test_triplet_push(hassp):
    s = work_stacks(16)
    termidx = 2**40 + 3
    # cof at 2, f64, hassp, i32, i64, mcof, mncols, msubi, msubj, nelem,
    # nidxs at 1, nnz, ptr at 4, sp at 8, termidx
    push_triplets(2, s.rf64, hassp, s.ri32, s.ri64, f64([0.5, -1.0, 2.0]), 4, i32([0, 2, 2]),
                  i32([1, 0, 3]), 3, 1, 3, 4, 8, termidx)
    assert list(s.ri32) == after_writes(s.ri32, {4: [0, 1, 2, 3]})
    assert list(s.ri64) == after_writes(s.ri64, {1: [termidx] * 3, 8: [1, 8, 11] if hassp else []})
    assert list(s.rf64) == after_writes(s.rf64, {2: [0.5, -1.0, 2.0]})


def test_triplet_pattern_past_the_int32_range_is_exact():
    s = work_stacks(4)
    mncols, row, col = 2**20, 3000, 5
    push_triplets(0, s.rf64, True, s.ri32, s.ri64, f64([1.0]), mncols, i32([row]), i32([col]),
                  1, 0, 1, 0, 1, 0)
    assert s.ri64[1] == mncols * row + col


SHAPE = i32([4, 2, 3])


@pytest.mark.parametrize("call,copied", [
    (lambda s: F._c_closure_401(3, s.ri32, 2, SHAPE), 3),
    (lambda s: F._c_closure_401(0, s.ri32, 2, None), 0),
    (lambda s: F._c_closure_145(2, s.ri32, SHAPE, 2), 2),
    (lambda s: F._c_closure_145(-1, s.ri32, None, 2), 0),
    (lambda s: F._c_closure_570(s.ri32, SHAPE, 2), 3),  # the buffer's own length
    (lambda s: F._c_closure_570(s.ri32, SHAPE[:2], 2), 2),
    (lambda s: F._c_closure_570(s.ri32, None, 2), 0),
], ids=["401", "401-nd0", "145", "145-neg", "570", "570-two", "570-none"])
def test_shape_push(call, copied):
    s = work_stacks(8)
    call(s)
    assert list(s.ri32) == after_writes(s.ri32, {2: SHAPE[:copied]})


@pytest.mark.parametrize("hassp,nelem,copied", [(True, 3, 3), (True, 0, 0), (False, 3, 0)])
def test_pattern_push(hassp, nelem, copied):
    s = work_stacks(8)
    pattern = i64([2, 5, 9])
    F._c_closure_402(hassp, nelem, s.ri64, 4, pattern)
    assert list(s.ri64) == after_writes(s.ri64, {4: pattern[:copied]})
