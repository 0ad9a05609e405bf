"""Triplet and dense matrices: dense to triplets and back, zero dropping,
range tests and extents, the dense pattern, column-major blocks, shifted
diagonals and value scaling."""
import math
import random

import numpy as np
import pytest

import fragments
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, f64, float64_stack, i32, int32_stack
from tables import LAYOUTS, table

scatter_to_dense = fragments._c_closure_638   # (ncol, r, subi, subj, val)
drop_zeros = fragments._c_closure_636         # (nnz, subi, subi_, subj, subj_, val, val_)
count_nonzeros = fragments._c_closure_635     # (nnz, val_)
out_of_range = fragments._c_closure_634       # (nrow, ncol, nnz, bad, subi_, subj_)
dense_pattern = fragments._c_closure_633      # (nrow, ncol, nnz, subi, subj)
to_column_major = fragments._c_closure_632    # (data, nrow, ncol, newdata, pos, ld)
EXTENTS = [fragments._c_closure_631, fragments._c_closure_630]   # (maxi, maxj, nnz, subi, subj)
dense_appended = fragments._c_closure_629     # (data, nrow, ncol, nnz, subi, subj, val)
DENSE_FROM_ZERO = [fragments._c_closure_580, fragments._c_closure_579, fragments._c_closure_578]
shifted_diagonal = fragments._c_closure_626   # (n, pos, msubi, ioff, joff, subi, subj)
SCALINGS = [fragments._c_closure_610, fragments._c_closure_609]  # (new, scale, n, old)

S, I = FLOAT64_SENTINEL, INT32_SENTINEL


def random_matrix(rng, rows, cols):
    return [[float(rng.choice([0, 0, rng.randint(-9, 9)])) for _ in range(cols)] for _ in range(rows)]


def triplet_lists(n):
    return int32_stack(n), int32_stack(n), float64_stack(n)


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("seed", range(3))
def test_dense_to_triplets_and_back(layout, seed):
    rng = random.Random(seed)
    rows, cols = rng.randint(1, 5), rng.randint(1, 5)
    values = random_matrix(rng, rows, cols)
    data, _ = table(values, np.float64, layout)
    expected = [(i, j, values[i][j]) for i in range(rows) for j in range(cols)]   # zeros included

    subi, subj, val = triplet_lists(rows * cols + 3)                # after a running count of 2
    assert dense_appended(data, rows, cols, 2, subi, subj, val) == rows * cols + 2
    assert list(zip(subi, subj, val))[2:-1] == expected
    assert (subi[:2], subi[-1], val[-1]) == (i32([I, I]), I, S)

    for kernel in DENSE_FROM_ZERO:
        msubi, msubj, mval = triplet_lists(rows * cols + 1)
        assert kernel(rows, cols, msubi, msubj, mval, data) is None
        assert list(zip(msubi, msubj, mval))[:-1] == expected and mval[-1] == S

    r = np.zeros(rows * cols)                                      # and back, zeros dropped first
    ksubi, ksubj, kval = triplet_lists(rows * cols)
    kept = drop_zeros(0, ksubi, subi[2:], ksubj, subj[2:], kval, val[2:-1])
    scatter_to_dense(cols, r, ksubi[:kept], ksubj, kval)
    assert (r.reshape(rows, cols) == np.array(values)).all()


@pytest.mark.parametrize("rows,cols", [(0, 3), (3, 0), (-1, 2), (2, -1), (-2, -2)])
def test_dense_kernels_without_rows_or_columns(rows, cols):
    subi, subj, val = triplet_lists(4)
    assert dense_appended(np.ones((2, 2)), rows, cols, 3, subi, subj, val) == 3
    assert DENSE_FROM_ZERO[0](rows, cols, subi, subj, val, np.ones((2, 2))) is None
    assert dense_pattern(rows, cols, 5, subi, subj) == 5
    assert to_column_major(f64([1.0] * 4), rows, cols, val, 2, 3) == 2
    assert (list(subi), list(subj), list(val)) == ([I] * 4, [I] * 4, [S] * 4)


def test_scatter_keeps_the_later_of_two_triplets_and_untouched_positions():
    r = float64_stack(6)
    scatter_to_dense(3, r, i32([1, 0, 1]), i32([2, 0, 2, 7]), f64([1.0, 2.0, 3.0, 4.0]))
    assert list(r) == [2.0, S, S, S, S, 3.0]


def test_drop_zeros_example_and_counting_pass():
    vals = [1.0, 0.0, -0.0, math.nan, -2.5, math.inf]
    subi, subj, val = triplet_lists(7)
    assert drop_zeros(3, subi, i32(range(10, 16)), subj, i32(range(20, 26)), val, f64(vals)) == 6
    assert list(subi) == [I] * 3 + [10, 14, 15, I]
    assert list(subj) == [I] * 3 + [20, 24, 25, I]
    assert list(val) == [S] * 3 + [1.0, -2.5, math.inf, S]
    assert count_nonzeros(3, f64(vals)) == 6
    assert count_nonzeros(3, None) == drop_zeros(3, None, None, None, None, None, None) == 3


@pytest.mark.parametrize("seed", range(3))
def test_counting_pass_equals_the_fill(seed):
    rng = random.Random(seed)
    vals = [rng.choice([0.0, -0.0, math.nan, math.inf, -math.inf, 1e-300, -3.0]) for _ in range(30)]
    subi, subj, val = triplet_lists(40)
    n = drop_zeros(4, subi, i32(range(30)), subj, i32(range(30)), val, f64(vals))
    kept = [k for k, v in enumerate(vals) if v < 0 or v > 0]
    assert n == count_nonzeros(4, f64(vals)) == 4 + len(kept)
    assert list(subi[4:n]) == kept and written_past(val, n) == []


def written_past(buf, end):
    """Slots past `end` that a kernel wrote."""
    return [k for k in range(end, len(buf)) if buf[k] != S]


# (nrow, ncol, triplets, out of range, extent from (-1, -1))
RANGE_CASES = [
    (2, 3, [(1, 2)], False, (1, 2)),
    (2, 3, [(1, 3)], True, (1, 3)),
    (2, 3, [(-1, 0)], True, (-1, 0)),
    (2, 3, [(0, 0), (2, 0)], True, (2, 0)),
    (2, 3, [(0, -5), (1, 1)], True, (1, 1)),
    (2, 3, [(0, 1), (1, 0), (1, 2)], False, (1, 2)),
    (0, 0, [], False, (-1, -1)),
]


@pytest.mark.parametrize("nrow,ncol,triplets,bad,extent", RANGE_CASES)
@pytest.mark.parametrize("flag", [False, True])
def test_range_tests_and_extents(nrow, ncol, triplets, bad, extent, flag):
    subi, subj = i32([t[0] for t in triplets] + [-7]), i32([t[1] for t in triplets] + [99])  # one spare
    n = len(triplets)
    assert out_of_range(nrow, ncol, n, flag, subi, subj) is (flag or bad)
    for kernel in EXTENTS:
        assert kernel(-1, -1, n, subi, subj) == extent
        assert kernel(5, 4, n, subi, subj) == (max(5, extent[0]), max(4, extent[1]))  # extends earlier results
    assert out_of_range(nrow, ncol, 0, flag, None, None) is flag
    assert out_of_range(nrow, ncol, -3, flag, None, None) is flag


def test_dense_pattern_appended():
    subi, subj = int32_stack(12), int32_stack(12)
    assert dense_pattern(2, 3, 5, subi, subj) == 11
    assert list(subi) == [I] * 5 + [0, 0, 0, 1, 1, 1, I]
    assert list(subj) == [I] * 5 + [0, 1, 2, 0, 1, 2, I]


def test_column_major_block_example():
    data = f64(range(20))
    newdata = float64_stack(12)
    assert to_column_major(data, 2, 3, newdata, 10, 4) == 16
    assert list(newdata) == [10, 13, S, S, 11, 14, S, S, 12, 15, S, S]


def test_consecutive_column_major_blocks_overwrite_one_block():
    rng = random.Random(5)
    rows, cols, ld = 3, 4, 5
    blocks = np.array([float(rng.randint(-9, 9)) for _ in range(2 * rows * cols)])
    newdata = np.full(ld * cols, S)
    pos = 0
    for b in range(2):
        pos = to_column_major(blocks, rows, cols, newdata, pos, ld)
        assert pos == (b + 1) * rows * cols
        expected = np.full((cols, ld), S)            # column j of the block at newdata[j * ld]
        expected[:, :rows] = blocks[b * rows * cols:pos].reshape(rows, cols).T
        assert (newdata == expected.ravel()).all()


def test_shifted_diagonal():
    subi, subj = int32_stack(4), int32_stack(4)
    shifted_diagonal(2, 1, i32([0, 2, 40]), 5, 7, subi, subj)
    assert (list(subi), list(subj)) == ([I, 5, 7, I], [I, 7, 9, I])
    for n in (0, -1):
        shifted_diagonal(n, 0, None, 5, 7, subi, subj)
    assert subi[0] == subj[0] == I


@pytest.mark.parametrize("scale", SCALINGS)
def test_scaling(scale):
    new = np.full(8, S)
    scale(new[::2], -2.0, 3, f64([1.0, 0.5, -4.0, 9.0]))
    assert list(new) == [-2.0, S, -1.0, S, 8.0, S, S, S]
    for n in (0, -2):
        scale(new, 3.0, n, None)
    assert new[1] == S
