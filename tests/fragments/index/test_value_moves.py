"""Values moved between pattern order, dense order and 2-D tables, checked
against numpy on strided and transposed views."""
import numpy as np
import pytest

import fragments
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, f64, float64_stack, i32, i64, int32_stack

along_row = fragments._c_closure_331     # (idxs, indexes)
along_column = fragments._c_closure_330
fill = fragments._c_closure_329          # (n, vals, value)
gather = fragments._c_closure_328        # (cvals, nidxs, sp, values)
gather_matrix = fragments._c_closure_327  # (shape, sp, vals, values2)
flatten = fragments._c_closure_326       # (shape, vals, values2)
copy_to = fragments._c_closure_325       # (dst, nidxs, pos)


def tables(dtype, fill_value):
    """A plain table, a strided one and a transposed one, each 4 x 5."""
    plain = np.full((4, 5), fill_value, dtype)
    strided = np.full((8, 15), fill_value, dtype)[::2, ::3]
    transposed = np.full((5, 4), fill_value, dtype).T
    return {"plain": plain, "strided": strided, "transposed": transposed}


@pytest.mark.parametrize("layout", ["plain", "strided", "transposed"])
def test_indexes_along_a_row_and_a_column(layout):
    row_table = tables(np.int32, INT32_SENTINEL)[layout]
    column_table = tables(np.int32, INT32_SENTINEL)[layout]
    expected_row, expected_column = row_table.copy(), column_table.copy()
    along_row(row_table, i32([7, 8, 9]))
    along_column(column_table, i32([7, 8, 9]))
    expected_row[0, :3] = [7, 8, 9]
    expected_column[:3, 0] = [7, 8, 9]
    assert (row_table == expected_row).all()
    assert (column_table == expected_column).all()


def test_fill():
    vals = float64_stack(4)
    fill(3, vals, -2.5)
    assert list(vals) == [-2.5] * 3 + [FLOAT64_SENTINEL]
    fill(0, vals, 1.0)
    fill(-1, None, 1.0)
    assert list(vals) == [-2.5] * 3 + [FLOAT64_SENTINEL]


def test_gather_by_pattern_counts_by_nidxs():
    values = np.arange(10.0) * 1.5
    cvals = float64_stack(4)
    gather(cvals, i32([0, 0, 0]), i64([9, 2, 4, 1]), values)  # three entries in nidxs: three gathered
    assert list(cvals) == [13.5, 3.0, 6.0, FLOAT64_SENTINEL]


@pytest.mark.parametrize("layout", ["plain", "strided", "transposed"])
def test_gather_through_both_strides(layout):
    values2 = tables(np.float64, 0.0)[layout]
    values2[...] = np.arange(20.0).reshape(4, 5) + 0.25
    sp = [0, 4, 7, 13, 19]
    vals = float64_stack(6)
    gather_matrix(i32([4, 5]), i64(sp), vals, values2)
    assert list(vals[:5]) == [values2[s // 5, s % 5] for s in sp]
    assert vals[5] == FLOAT64_SENTINEL


def test_gather_matrix_case_and_empty_pattern():
    values2 = np.arange(12.0).reshape(4, 3)
    vals = float64_stack(1)
    gather_matrix(i32([4, 3]), i64([7]), vals, values2)
    assert vals[0] == values2[2, 1]
    gather_matrix(None, None, None, None)  # no element: shape is not read


@pytest.mark.parametrize("layout", ["plain", "strided", "transposed"])
def test_flatten(layout):
    values2 = tables(np.float64, 0.0)[layout]
    values2[...] = np.arange(20.0).reshape(4, 5) - 3.0
    vals = float64_stack(21)
    flatten(i32([4, 5]), vals, values2)
    assert list(vals) == list(values2.reshape(-1)) + [FLOAT64_SENTINEL]


@pytest.mark.parametrize("shape", [[0, 5], [4, 0], [-1, 5], [4, -2]])
def test_flatten_of_an_empty_matrix_writes_nothing(shape):
    vals = float64_stack(3)
    flatten(i32(shape), vals, np.zeros((4, 5)))
    assert list(vals) == [FLOAT64_SENTINEL] * 3


def test_copy_to_position():
    dst = int32_stack(6)
    copy_to(dst, i32([4, -5, 6]), 2)
    assert list(dst) == [INT32_SENTINEL] * 2 + [4, -5, 6] + [INT32_SENTINEL]
    copy_to(None, None, 3)


@pytest.mark.parametrize("call,name", [
    (lambda: along_row(np.zeros(3, np.int32), i32([1])), "idxs"),   # 1-D where 2-D is expected
    (lambda: along_column(np.zeros((2, 2), np.int32), i64([1])), "indexes"),
    (lambda: gather_matrix(i32([2, 2]), i64([0]), f64([0]), np.zeros((2, 2), np.float32)), "values2"),
    (lambda: flatten(i32([2, 2]), i32([0]), np.zeros((2, 2))), "vals"),
    (lambda: gather(f64([0]), i32([0]), i64([0]), i32([0])), "values"),
])
def test_refused_buffers(call, name):
    with pytest.raises(ValueError) as err:
        call()
    assert str(err.value) == f"Invalid array shape or type for argument '{name}'"
