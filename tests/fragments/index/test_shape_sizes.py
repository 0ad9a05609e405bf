"""Sizes of shapes in 64 and in 32 bits, over every name of every row: the
whole buffer, a prefix, the axes after an axis, all axes but two, and runs
of the int32 result stack."""
import pytest

from shape_kernels import (CASES, S, Row, after_axis, as_int32, by_name, by_number, call, check_cases,
                           check_refusals, count_times_stack_run, prefix, stack_run, whole, without_two_axes)

INT64_ROWS = [
    Row((619, 611), "dims_=shape seed", reference=whole),
    Row(288, "dim=shape seed", reference=whole),
    Row(281, "dims=shape seed", reference=whole),
    Row((268, 249, 167), "shape seed", reference=whole),
    Row((280, 279, 278, 276), "seed shape", reference=whole),
    Row(602, "nd shape seed", reference=prefix),
    Row(295, "nd seed rshape=shape", reference=prefix),
    Row(84, "nd seed shape", reference=prefix),
    Row(296, "axis seed nd rshape=shape", reference=after_axis),
    Row(86, "axis seed nd shape", reference=after_axis),
    Row(85, "axis nd seed shape", reference=after_axis),
]

# Seeds and products beyond int32 stay exact in the int64 rows.
INT64_ONLY = {
    whole: [{"shape": [3, -2], "seed": 2**40}],
    prefix: [{"nd": 2, "seed": -2**40, "shape": [65536, 3, 5]}],
    after_axis: [{"axis": 0, "nd": 3, "seed": 2**33, "shape": [7, 65536, 2]}],
}

INT32_ROWS = [
    Row(277, "dims=shape seed", reference=whole),
    Row((262, 261, 193), "shape seed", reference=whole),
    Row(573, "seed vals=shape", reference=whole),
    Row((592, 206), "nd shape seed", reference=prefix),
    Row(254, "seed nd resshape=shape", reference=prefix),
    Row(255, "seed axis nd resshape=shape", reference=after_axis),
]
ROWS = by_number(INT64_ROWS + INT32_ROWS)


@pytest.mark.parametrize("number,row", by_name(INT64_ROWS))
def test_int64_sizes_are_exact(number, row):
    check_cases(number, row, CASES[row.reference] + INT64_ONLY[row.reference], row.reference)


@pytest.mark.parametrize("number,row", by_name(INT32_ROWS))
def test_int32_sizes_wrap(number, row):
    check_cases(number, row, CASES[row.reference], as_int32(row.reference))


@pytest.mark.parametrize("number,case,size", [
    (268, {"shape": [2, 3, 4], "seed": 5}, 120),
    (268, {"shape": None, "seed": 5}, 5),
    (296, {"axis": 0, "seed": 1, "nd": 3, "shape": [2, 3, 4]}, 12),
    (296, {"axis": 2, "seed": 9, "nd": 3, "shape": [2, 3, 4]}, 9),
    (281, {"shape": [65536, 65536], "seed": 1}, 2**32),
    (277, {"shape": [65536, 65536], "seed": 1}, 0),
    (277, {"shape": [46341, 46341], "seed": 1}, 46341**2 - 2**32),
])
def test_worked_sizes(number, case, size):
    assert call(number, ROWS[number], case)[0] == size


WITHOUT_TWO = Row(83, "axis1 axis2 nd seed shape")
WITHOUT_TWO_CASES = [
    {"axis1": 1, "axis2": 3, "nd": 4, "seed": 6, "shape": [2, 3, 5, 7, 11]},
    {"axis1": 3, "axis2": 0, "nd": 4, "seed": 2, "shape": [2, 3, 5, 7, 11]},
    {"axis1": 2, "axis2": 5, "nd": 3, "seed": 9, "shape": [2, 3, 5, 7, 11]},  # axis2 past nd
    {"axis1": 1, "axis2": 1, "nd": 4, "seed": 6, "shape": [2, 3, 5, 7, 11]},  # equal: one axis left out
    {"axis1": 1, "axis2": 2, "nd": 0, "seed": 5, "shape": None},
    {"axis1": 0, "axis2": 2, "nd": 4, "seed": 1, "shape": [2, -3, 5, 7]},
    {"axis1": 1, "axis2": 3, "nd": 4, "seed": 5, "shape": [46341, 2, 46341, 3]},
]


def test_size_without_two_axes():
    check_cases(83, WITHOUT_TWO, WITHOUT_TWO_CASES, as_int32(without_two_axes))
    case = {"axis1": 1, "axis2": 3, "nd": 4, "seed": 1, "shape": [2, 3, 5, 7]}
    assert call(83, WITHOUT_TWO, case)[0] == 10
    assert call(83, WITHOUT_TWO, {**case, "axis2": 1})[0] == 70


STACK_RUN = Row(81, "n seed ri32 pos")
COUNT_TIMES_STACK_RUN = Row(45, "n ri32 pos")
RI32 = [S, S, S, 3, 4, 6, S]
STACK_CASES = [
    {"n": 2, "seed": 5, "pos": 3, "ri32": RI32},
    {"n": 3, "seed": 1, "pos": 2, "ri32": [S, S, -2, 5, 7]},
    {"n": 0, "seed": 5, "pos": 3, "ri32": RI32},
    {"n": -3, "seed": 4, "pos": 1, "ri32": RI32},
    {"n": 2, "seed": 3, "pos": 1, "ri32": [S, 46341, 46341]},
]


def test_stack_run_sizes():
    check_cases(81, STACK_RUN, STACK_CASES, as_int32(stack_run))
    check_cases(45, COUNT_TIMES_STACK_RUN, STACK_CASES, as_int32(count_times_stack_run))
    ri32 = [S, 3, 4]
    assert call(81, STACK_RUN, {"n": 2, "seed": 1, "pos": 1, "ri32": ri32})[0] == 12
    assert call(45, COUNT_TIMES_STACK_RUN, {"n": 2, "pos": 1, "ri32": ri32})[0] == 24
    assert call(45, COUNT_TIMES_STACK_RUN, {"n": 0, "pos": 1, "ri32": ri32})[0] == 0


ALL_ROWS = INT64_ROWS + INT32_ROWS + [WITHOUT_TWO, STACK_RUN, COUNT_TIMES_STACK_RUN]


@pytest.mark.parametrize("number,row", by_name(ALL_ROWS))
def test_refused_buffer(number, row):
    check_refusals(number, row, {"nd": 2, "axis": 0, "seed": 1, "axis1": 0, "axis2": 1, "n": 1, "pos": 0})
