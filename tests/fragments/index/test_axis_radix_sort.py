"""The axis radix sort: full sorts of random patterns by the step kernels
of set A and of set B against a stable argsort by linear index, the
pointer states of one pass, and the multi-index column pass against a
lexicographic sort of the rows."""
import random

import numpy as np
import pytest

import fragments
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int32_stack, int64_stack

# set A
identity_a = fragments._c_closure_300  # (perm, n)
zero_a = fragments._c_closure_301      # (nkeys, ptr)
count_a = fragments._c_closure_302     # (d, ptr, n, rshape, rstrides, sp)
prefix_a = fragments._c_closure_303    # (nkeys, ptr)
scatter_a = fragments._c_closure_304   # (d, perm, perm2, ptr, n, rshape, rstrides, sp)
# set B
identity_b = fragments._c_closure_237  # (curperm, n)
zero_b = fragments._c_closure_241      # (d, ptr, rshape)
count_b = fragments._c_closure_242     # (d, ptr, n, rshape, rsp, s)
prefix_b = fragments._c_closure_243    # (d, ptr, rshape)
scatter_b = fragments._c_closure_244   # (curperm, d, ptr, n, rshape, rsp, s, tgtperm)
strides_b = fragments._c_closure_240   # (nd, rshape, s)
bucket_bound = fragments._c_closure_239  # (seed, nd, rshape)
column_pass = fragments._c_closure_67  # (curperm, ipass, midxs, n, nd, ptr, shape, tgtperm)


def python_strides(shape):
    strides = [1] * len(shape)
    for k in range(len(shape) - 1, 0, -1):
        strides[k - 1] = strides[k] * shape[k]
    return strides


def sort_by_set_a(keys, shape, axes):
    n, nd = len(keys), len(shape)
    rshape, rstrides, sp = i32(shape), i64(python_strides(shape)), i64(keys)
    ptr = int32_stack(max(shape) + 2)
    perm, perm2 = int32_stack(n + 1), int32_stack(n + 1)
    identity_a(perm, n)
    for d in axes:
        zero_a(shape[d], ptr)
        count_a(d, ptr, n, rshape, rstrides, sp)
        prefix_a(shape[d], ptr)
        scatter_a(d, perm, perm2, ptr, n, rshape, rstrides, sp)
        perm, perm2 = perm2, perm
    assert perm[n] == INT32_SENTINEL and ptr[-1] == INT32_SENTINEL
    return list(perm[:n])


def sort_by_set_b(keys, shape, axes):
    n, nd = len(keys), len(shape)
    rshape, rsp = i32(shape), i64(keys)
    s = int64_stack(nd)
    s[nd - 1] = 1
    strides_b(nd, rshape, s)
    assert list(s) == python_strides(shape)
    ptr = int32_stack(bucket_bound(0, nd, rshape) + 2)
    cur, tgt = int32_stack(n + 1), int32_stack(n + 1)
    identity_b(cur, n)
    for d in axes:
        zero_b(d, ptr, rshape)
        count_b(d, ptr, n, rshape, rsp, s)
        prefix_b(d, ptr, rshape)
        scatter_b(cur, d, ptr, n, rshape, rsp, s, tgt)
        cur, tgt = tgt, cur
    assert cur[n] == INT32_SENTINEL and ptr[-1] == INT32_SENTINEL
    return list(cur[:n])


SORTS = {"set A": sort_by_set_a, "set B": sort_by_set_b}


@pytest.mark.parametrize("sort", list(SORTS))
@pytest.mark.parametrize("seed", range(12))
def test_full_sort_is_a_stable_argsort_by_linear_index(sort, seed):
    rng = random.Random(seed)
    shape = [rng.randint(1, 5) for _ in range(rng.randint(1, 4))]
    size = int(np.prod(shape))
    # Unsorted, with repeated linear indices now and then.
    keys = [rng.randrange(size) for _ in range(rng.randint(0, 2 * size))]
    perm = SORTS[sort](keys, shape, reversed(range(len(shape))))
    assert perm == list(np.argsort(keys, kind="stable"))


@pytest.mark.parametrize("sort", list(SORTS))
def test_worked_passes(sort):
    keys, shape = [5, 1, 3], (2, 3)
    assert SORTS[sort](keys, shape, [1]) == [2, 1, 0]
    assert SORTS[sort](keys, shape, [1, 0]) == [1, 2, 0]
    # Equal linear indices stay in storage order.
    assert SORTS[sort]([4, 1, 4, 4], shape, [1, 0]) == [1, 0, 2, 3]
    # An axis of size 1 leaves the order as it was.
    assert SORTS[sort]([3, 0, 2], (1, 4), [1, 0]) == [1, 2, 0]
    assert SORTS[sort]([3, 0, 2], (1, 4), [0]) == [0, 1, 2]


def test_pointer_states_of_one_pass():
    keys, shape = [5, 1, 3, 2], (2, 3)
    rshape, rstrides, sp = i32(shape), i64([3, 1]), i64(keys)
    ptr = int32_stack(5)
    zero_a(3, ptr)
    assert list(ptr) == [0, 0, 0, 0, INT32_SENTINEL]
    count_a(1, ptr, 4, rshape, rstrides, sp)
    assert list(ptr[:4]) == [0, 1, 1, 2]           # counts: digits 2, 1, 0, 2
    prefix_a(3, ptr)
    assert list(ptr[:4]) == [0, 1, 2, 4]           # bucket starts
    perm, perm2 = i32([0, 1, 2, 3]), int32_stack(4)
    scatter_a(1, perm, perm2, ptr, 4, rshape, rstrides, sp)
    assert list(perm2) == [2, 1, 0, 3]
    assert list(ptr) == [1, 2, 4, 4, INT32_SENTINEL]  # bucket ends, slot K holds n


def test_nothing_to_sort():
    ptr = int32_stack(4)
    zero_a(2, ptr)
    count_a(0, ptr, 0, None, None, None)
    prefix_a(2, ptr)
    scatter_a(0, None, None, ptr, 0, None, None, None)
    assert list(ptr) == [0, 0, 0, INT32_SENTINEL]
    zero_b(0, ptr, i32([1]))
    prefix_b(0, ptr, i32([1]))
    assert list(ptr) == [0, 0, 0, INT32_SENTINEL]
    perm = int32_stack(2)
    identity_a(perm, 0)
    identity_b(perm, 0)
    assert list(perm) == [INT32_SENTINEL] * 2


def test_degenerate_counts_write_nothing():
    ptr = int32_stack(3)
    zero_a(-1, ptr)
    prefix_a(-1, ptr)
    assert list(ptr) == [INT32_SENTINEL] * 3
    s = int64_stack(2)
    strides_b(1, i32([4, 5]), s)
    strides_b(0, None, None)
    assert list(s) == [INT64_SENTINEL] * 2
    assert bucket_bound(7, 0, None) == 7
    assert bucket_bound(2, 3, i32([3, 9, 4, 100])) == 9   # only the first nd axes
    assert bucket_bound(12, 2, i32([3, 9])) == 12


@pytest.mark.parametrize("kernel", [zero_b, prefix_b, fragments._c_closure_220, fragments._c_closure_222])
def test_set_b_zero_and_prefix_refuse_an_absent_shape(kernel):
    ptr = int32_stack(2)
    with pytest.raises(TypeError):
        kernel(0, ptr, None)
    assert list(ptr) == [INT32_SENTINEL] * 2


# ---- multi-index column pass -----------------------------------------------------

def sort_rows(rows, shape):
    table = np.array(rows, np.int32).reshape(len(rows), len(shape))
    n, nd = table.shape
    ptr = int32_stack(max(shape) + 2)
    cur, tgt = int32_stack(n), int32_stack(n)
    identity_b(cur, n)
    for ipass in range(nd):
        column_pass(cur, ipass, table, n, nd, ptr, i32(shape), tgt)
        cur, tgt = tgt, cur
    assert ptr[-1] == INT32_SENTINEL
    return list(cur)


def test_column_pass_worked_example():
    assert sort_rows([(1, 0), (0, 2), (1, 0), (0, 1)], (2, 3)) == [3, 1, 0, 2]


def test_first_column_pass_keys_the_last_column():
    table = np.array([(1, 2), (0, 0), (1, 1)], np.int32)
    ptr, tgt = int32_stack(4), int32_stack(3)
    column_pass(i32([0, 1, 2]), 0, table, 3, 2, ptr, i32([2, 3]), tgt)
    assert list(tgt) == [1, 2, 0]
    assert list(ptr) == [1, 2, 3, 3]


@pytest.mark.parametrize("seed", range(10))
def test_column_passes_sort_rows_lexicographically(seed):
    rng = random.Random(seed)
    shape = [rng.randint(1, 4) for _ in range(rng.randint(1, 4))]
    rows = [tuple(rng.randrange(e) for e in shape) for _ in range(rng.randint(1, 25))]
    assert sort_rows(rows, shape) == sorted(range(len(rows)), key=lambda r: rows[r])


def test_column_pass_takes_a_strided_table():
    base = np.array([[9, 1, 9, 0], [9, 0, 9, 2], [9, 1, 9, 0]], np.int32)
    table = base[:, 1::2]           # rows (1, 0), (0, 2), (1, 0)
    ptr, cur, tgt = int32_stack(4), i32([0, 1, 2]), int32_stack(3)
    column_pass(cur, 0, table, 3, 2, ptr, i32([2, 3]), tgt)
    column_pass(tgt, 1, table, 3, 2, ptr, i32([2, 3]), cur)
    assert list(cur) == [1, 0, 2]
