"""PSD element numbering, the PSD variable list, and the triangle kernels
against the two triangle orders as enumerations, over tensors with
prefix, middle and suffix blocks."""
import itertools

import numpy as np
import pytest

import fragments as F
from evaluated_rows import psd_tables
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, after_writes, float64_stack, i32, int32_stack, int64_stack

S32, SF = INT32_SENTINEL, FLOAT64_SENTINEL


def column_wise(d):
    """{(i, j): position} of a d x d lower triangle, column by column, each
    column from the diagonal down."""
    return {ij: k for k, ij in enumerate((i, j) for j in range(d) for i in range(j, d))}


def row_wise(d):
    """{(i, j): position}, row by row, each row from column 0 to the diagonal."""
    return {ij: k for k, ij in enumerate((i, j) for i in range(d) for j in range(i + 1))}


def number_block(dim, num, first, e0, blockidx=1, size=40):
    tables = [int32_stack(size) for _ in range(3)]
    ptr, bardim, nidxs = int32_stack(4), int32_stack(size), int64_stack(size)
    ptr[blockidx] = e0
    F._c_closure_8(*tables, ptr, bardim, blockidx, dim, first, nidxs, num)
    return tables, bardim, nidxs


def test_numbering_example():
    (barj, bari, barjj), bardim, nidxs = number_block(2, 2, 5, 30)
    assert list(zip(barj, bari, barjj))[30:36] == [(5, 0, 0), (5, 1, 0), (5, 1, 1), (6, 0, 0), (6, 1, 0), (6, 1, 1)]
    assert list(nidxs) == after_writes(nidxs, {0: range(30, 36)})
    assert list(bardim) == after_writes(bardim, {5: [2, 2]})
    assert list(barj) == after_writes(barj, {30: [5, 5, 5, 6, 6, 6]})


@pytest.mark.parametrize("dim,num", [(1, 4), (3, 2), (4, 1)])
def test_numbering_is_the_column_wise_order_of_each_variable(dim, num):
    (barj, bari, barjj), bardim, nidxs = number_block(dim, num, 2, 3)
    ref = psd_tables([dim] * num)
    n = ref.nelem
    assert [b - 2 for b in barj[3:3 + n]] == list(ref.barj)
    assert list(bari[3:3 + n]) == list(ref.bari) and list(barjj[3:3 + n]) == list(ref.barjj)
    for e in range(3, 3 + n):
        per = column_wise(dim)[(bari[e], barjj[e])]
        assert e - 3 == (barj[e] - 2) * dim * (dim + 1) // 2 + per
    assert list(nidxs[:n]) == list(range(3, 3 + n)) and nidxs[n] == nidxs[-1]


def test_numbering_of_no_variables_and_of_order_zero():
    tables, bardim, nidxs = number_block(3, 0, 5, 10)
    assert all(len(set(t)) == 1 for t in (*tables, bardim, nidxs))
    tables, bardim, nidxs = number_block(0, 3, 5, 10)
    assert all(len(set(t)) == 1 for t in (*tables, nidxs))
    assert list(bardim) == after_writes(bardim, {5: [0, 0, 0]})


@pytest.mark.parametrize("first,n,expected", [(4, 3, [4, 5, 6]), (0, 0, []), (2, -1, [])])
def test_psd_variable_list(first, n, expected):
    out = int32_stack(4)
    F._c_closure_7(out, first, n)
    assert list(out) == after_writes(out, {0: expected})


# Five block-view sizes (prefix, d, middle, d, suffix).
TENSORS = [(1, 1, 1, 1, 1), (1, 2, 1, 2, 1), (1, 3, 1, 3, 1), (2, 3, 1, 3, 1), (1, 2, 3, 2, 1), (1, 3, 1, 3, 2),
           (2, 2, 2, 2, 3), (1, 4, 1, 4, 1)]


def blocks(dims):
    return dims[0] * dims[2] * dims[4]


def block_of(p, m, t, dims):
    return (p * dims[2] + m) * dims[4] + t


@pytest.mark.parametrize("dims", TENSORS)
def test_symmetric_afe_indices_from_packed_triangles(dims):
    d = dims[1]
    stride = d * (d + 1) // 2 + 2          # gaps between the packed triangles
    afe = np.arange(1000, 1000 + stride * blocks(dims), dtype=np.int32)
    cw = column_wise(d)
    expected = [afe[stride * block_of(p, m, t, dims) + cw[max(s, u), min(s, u)]]
                for p, s, m, u, t in itertools.product(*map(range, dims))]
    for rowwise in (False, True):   # parsed, no effect
        out = int32_stack(len(expected) + 2)
        F._c_closure_89(afe, stride, *dims, out, rowwise)
        assert list(out) == after_writes(out, {0: expected})


def test_symmetric_afe_indices_example():
    out = int32_stack(4)
    F._c_closure_89(i32([7, 8, 9]), 3, 1, 2, 1, 2, 1, out, False)
    assert list(out) == [7, 8, 8, 9]


@pytest.mark.parametrize("dims", TENSORS)
@pytest.mark.parametrize("rowwise", [False, True])
def test_triangle_order_permutation(dims, rowwise):
    """The input is consumed in the tensor's row-major order restricted to
    one triangle per block -- (s, u <= s) or (s, u >= s) -- and each entry
    lands at its place in the other order: column-wise for the lower
    triangle read by rows, row-wise for it read by columns (row u, column s)."""
    d = dims[1]
    stride = d * (d + 1) // 2 + 1
    pos = 5
    n = blocks(dims) * d * (d + 1) // 2
    afe = np.arange(500, 500 + pos + n + 3, dtype=np.int32)
    place = row_wise(d) if rowwise else column_wise(d)
    expected, at = {}, pos
    for p, s, m, u, t in itertools.product(*map(range, dims)):
        if (u >= s) if rowwise else (u <= s):
            key = (u, s) if rowwise else (s, u)
            expected[stride * block_of(p, m, t, dims) + place[key]] = [afe[at]]
            at += 1
    out = int32_stack(stride * blocks(dims) + 1)
    assert F._c_closure_88(afe, out, stride, *dims, pos, rowwise) == pos + n
    assert list(out) == after_writes(out, expected)


def test_triangle_order_permutation_example():
    out = int32_stack(7)
    afe = i32(list(range(10)) + [20, 21, 22, 23, 24, 25])
    assert F._c_closure_88(afe, out, 6, 1, 3, 1, 3, 1, 10, False) == 16
    assert [out[k] for k in [0, 1, 3, 2, 4, 5]] == [20, 21, 22, 23, 24, 25] and out[6] == S32


@pytest.mark.parametrize("dims", TENSORS)
def test_off_diagonal_scale_of_triangle_packed_elements(dims):
    d = dims[1]
    per = d * (d + 1) // 2
    pos = 3
    aconidxs = i32([90] * pos + list(range(2 * blocks(dims) * per, 0, -2)))   # element numbers, reversed
    scale = float64_stack(2 * blocks(dims) * per + 2)
    assert F._c_closure_87(scale, aconidxs, *dims, pos, 0.7) == pos + blocks(dims) * per
    lower = [i != j for j in range(d) for i in range(j, d)]   # column-wise order
    expected = {aconidxs[pos + q * per + k]: [0.7] for q in range(blocks(dims)) for k in range(per) if lower[k]}
    assert list(scale) == after_writes(scale, expected)


def test_off_diagonal_scale_example():
    scale = float64_stack(8)
    aconidxs = i32([6, 5, 4, 3, 2, 1])
    assert F._c_closure_87(scale, aconidxs, 1, 3, 1, 3, 1, 0, 2.0) == 6
    assert list(scale) == after_writes(scale, {5: [2.0], 4: [2.0], 2: [2.0]})   # aconidxs[1], [2], [4]
    assert F._c_closure_87(float64_stack(2), aconidxs, 2, 1, 1, 1, 2, 1, 2.0) == 5   # 1 x 1 blocks: pos + 1 each
