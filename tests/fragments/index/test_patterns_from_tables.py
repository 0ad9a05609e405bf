"""Sparsity patterns from multi-index tables: the sorted-pattern recipe
(strides, range check, identity, column passes, permuted linearisation)
against a sorted reference ravel, the sticky out-of-range flag, tables of
no columns, int32 terms summed in 64 bits, and int64 strides."""
import random

import numpy as np
import pytest

import fragments
from stacks import INT64_SENTINEL, i32, i64, int32_stack, int64_stack
from tables import LAYOUTS, table

check_and_linearise = fragments._c_closure_64  # (flag, n, shape, sp, sparsity, strides) -> bool
linearise_permuted = fragments._c_closure_68   # (curperm, midxs, n, nd, sparsity, strides)
linearise_int64 = fragments._c_closure_44      # (nd, n, sp, sparsity, strides)
unit_strides32 = fragments._c_closure_62       # (nd, shape, strides)
largest_axis = fragments._c_closure_239        # (seed, nd, rshape) -> int
identity = fragments._c_closure_66             # (curperm, n)
column_pass = fragments._c_closure_67          # (curperm, ipass, midxs, n, nd, ptr, shape, tgtperm)


def sorted_pattern(rows, shape, layout):
    """The recipe over a table of rows inside `shape`; returns the pattern."""
    n, nd = len(rows), len(shape)
    midxs, _ = table(rows, np.int32, layout)
    shp = i32(shape)
    strides = int32_stack(nd)
    unit_strides32(nd, shp, strides)
    sparsity = int64_stack(n + 1)
    assert check_and_linearise(False, n, shp, midxs, sparsity, strides) is False
    assert list(sparsity[:n]) == np.ravel_multi_index(np.array(rows).T, shape).tolist()
    ptr = int32_stack(largest_axis(0, nd, shp) + 1)
    cur, tgt = int32_stack(n), int32_stack(n)
    identity(cur, n)
    for ipass in range(nd):
        column_pass(cur, ipass, midxs, n, nd, ptr, shp, tgt)
        cur, tgt = tgt, cur
    linearise_permuted(cur, midxs, n, nd, sparsity, strides)
    assert sparsity[n] == INT64_SENTINEL
    return list(sparsity[:n])


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("seed", range(8))
def test_recipe_gives_the_sorted_ravel(layout, seed):
    rng = random.Random(seed)
    shape = [rng.randint(1, 5) for _ in range(rng.randint(1, 4))]
    # Unsorted, with equal rows now and then.
    rows = [[rng.randrange(e) for e in shape] for _ in range(rng.randint(1, 12))]
    expected = sorted(np.ravel_multi_index(np.array(rows).T, shape).tolist())
    assert sorted_pattern(rows, shape, layout) == expected


def test_range_check_worked_example():
    sparsity = int64_stack(3)
    rows = np.array([[1, 2], [0, 0]], np.int32)
    assert check_and_linearise(False, 2, i32([2, 3]), rows, sparsity, i32([3, 1])) is False
    assert list(sparsity) == [5, 0, INT64_SENTINEL]


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("rows,failing", [
    ([[1, 2], [2, 0], [0, 1]], 1),
    ([[0, 0], [1, 1], [1, -1], [0, 0]], 2),
    ([[0, 3]], 0),
    ([[-1, 0], [0, 0]], 0),
])
def test_first_failing_row_ends_the_walk(rows, failing, layout):
    sp, _ = table(rows, np.int32, layout)
    sparsity = int64_stack(len(rows))
    assert check_and_linearise(False, len(rows), i32([2, 3]), sp, sparsity, i32([3, 1])) is True
    expected = [3 * r[0] + r[1] for r in rows[:failing]]
    assert list(sparsity) == expected + [INT64_SENTINEL] * (len(rows) - failing)


@pytest.mark.parametrize("rows", [[[1, 2], [0, 0]], [[5, 5]]])
def test_flag_passed_true_writes_nothing(rows):
    sparsity = int64_stack(2)
    assert check_and_linearise(True, len(rows), i32([2, 3]), np.array(rows, np.int32), sparsity, i32([3, 1])) is True
    assert list(sparsity) == [INT64_SENTINEL] * 2


@pytest.mark.parametrize("flag", [False, True])
@pytest.mark.parametrize("sp", [np.zeros((3, 0), np.int32), None])
def test_no_columns_give_0_while_the_flag_is_false(sp, flag):
    sparsity = int64_stack(4)
    assert check_and_linearise(flag, 3, None, sp, sparsity, None) is flag
    assert list(sparsity) == ([INT64_SENTINEL] * 4 if flag else [0, 0, 0, INT64_SENTINEL])


def test_int32_terms_are_summed_in_64_bits():
    # 2**16 * 2**15 wraps to -2**31 as an int32 product; two such terms
    # sum to -2**32, not to a wrapped 0.
    rows = np.array([[2**16, 2**16]], np.int32)
    strides = i32([2**15, 2**15])
    sparsity = int64_stack(1)
    assert check_and_linearise(False, 1, i32([2**17, 2**17]), rows, sparsity, strides) is False
    assert list(sparsity) == [-2**32]
    sparsity = int64_stack(1)
    linearise_permuted(i32([0]), rows, 1, 2, sparsity, strides)
    assert list(sparsity) == [-2**32]


def test_permuted_linearisation_follows_curperm():
    rows = np.array([[0, 1], [1, 0], [1, 2]], np.int32)
    sparsity = int64_stack(4)
    linearise_permuted(i32([2, 0, 1]), rows, 3, 2, sparsity, i32([3, 1]))
    assert list(sparsity) == [5, 1, 3, INT64_SENTINEL]
    linearise_permuted(i32([2, 0]), rows, 2, 0, sparsity, None)
    assert list(sparsity) == [0, 0, 3, INT64_SENTINEL]


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("seed", range(4))
def test_int64_stride_linearisation_is_a_dot_product(layout, seed):
    rng = random.Random(seed)
    nd = rng.randint(1, 4)
    rows = [[rng.randint(-2**31, 2**31 - 1) for _ in range(nd)] for _ in range(rng.randint(1, 6))]
    strides = [rng.randint(-2**29, 2**29) for _ in range(nd)]  # the sums stay in int64
    sparsity, _ = table(rows, np.int32, layout)
    n = rng.randint(0, len(rows))
    sp = int64_stack(len(rows) + 1)
    linearise_int64(nd, n, sp, sparsity, i64(strides))
    expected = [sum(c * s for c, s in zip(row, strides)) for row in rows[:n]]
    assert list(sp) == expected + [INT64_SENTINEL] * (len(rows) + 1 - n)


@pytest.mark.parametrize("nd", [0, -3])
def test_int64_stride_linearisation_without_axes_gives_0(nd):
    sp = int64_stack(3)
    linearise_int64(nd, 2, sp, np.ones((2, 2), np.int32), None)
    assert list(sp) == [0, 0, INT64_SENTINEL]
