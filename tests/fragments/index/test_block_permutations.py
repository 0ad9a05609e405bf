"""Block permutations: the grouping sort by outer and last coordinates, and
the numbering and gather of dense blocks with their last two axes swapped."""
import random

import numpy as np
import pytest

import fragments
from child_process import run_child
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL, float64_stack, i32, i64, int32_stack, int64_stack

group = fragments._c_closure_103    # (d0, d1, d2, perm, ptrb, val)
number = fragments._c_closure_96    # (d1, d0, d2, n, g, count, ofs, perm)
gather = fragments._c_closure_59    # (d1, d0, d2, nativeidxs, count, permidxs)

L = INT64_SENTINEL


def test_grouping_sort_example():
    perm, ptrb = i64(range(5)), int64_stack(6)
    assert group(2, 2, 2, perm, ptrb, i64([1, 2, 4, 7, 3])) is None
    assert list(perm) == [1, 0, 4, 2, 3]
    assert list(ptrb) == [1, 3, 4, 5, 5, L]   # bucket ends; the slot past d0 * d2 untouched


@pytest.mark.parametrize("seed", range(5))
def test_grouping_sort_against_a_stable_sort(seed):
    rng = random.Random(seed)
    d0, d1, d2 = rng.randint(1, 4), rng.randint(1, 4), rng.randint(1, 4)
    n = rng.randint(0, 25)
    val = [rng.randrange(d0 * d1 * d2) for _ in range(n)]
    order = list(range(n))
    rng.shuffle(order)
    spare = [-5, -6]                                  # perm longer than val: left as it was
    perm, ptrb = i64(order + spare), int64_stack(d0 * d2 + 2)
    group(d0, d1, d2, perm, ptrb, i64(val))
    key = [v // (d1 * d2) * d2 + v % d2 for v in val]
    expected = sorted(order, key=lambda e: key[e])    # stable: earlier perm order kept within a group
    assert list(perm) == expected + spare
    ends = np.cumsum(np.bincount(key, minlength=d0 * d2)) if n else np.zeros(d0 * d2, int)
    assert list(ptrb) == list(ends) + [n, L]


def test_grouping_sort_without_elements_zeroes_its_pointers():
    for val in (None, i64([])):
        perm, ptrb = i64([3, 1]), int64_stack(8)
        group(2, 5, 3, perm, ptrb, val)
        assert list(perm) == [3, 1] and list(ptrb) == [0] * 7 + [L]
    ptrb = int64_stack(2)
    group(0, 5, 3, None, ptrb, None)     # no groups: only slot 0
    assert list(ptrb) == [0, L]
    group(-1, 5, 3, None, ptrb, None)    # d0 * d2 below 0: nothing
    assert list(ptrb) == [0, L]


def test_grouping_sort_refused_scratch_copy_writes_nothing():
    # perm as long as an int32 count allows (a broadcast view): its copy
    # cannot be had under the lowered limit.
    out = run_child("""
        import numpy as np
        from array import array
        import fragments
        perm = np.broadcast_to(np.zeros(1, np.longlong), (2**31 - 1,))
        ptrb = array("q", [7] * 5)
        cap_address_space()
        try:
            fragments._c_closure_103(2, 2, 2, perm, ptrb, array("q", [0, 1]))
        except MemoryError:
            print("MemoryError", list(ptrb))
    """)
    assert out.strip() == "MemoryError [7, 7, 7, 7, 7]"


def swapped_numbering(d0, d1, d2, count):
    """perm[p] for each position p of the (d0, d1, d2) block: count plus
    its rank in the (d0, d2, d1) order."""
    return (np.arange(d0 * d1 * d2).reshape(d0, d2, d1).swapaxes(1, 2).ravel() + count).tolist()


@pytest.mark.parametrize("d0,d1,d2,count", [(1, 2, 3, 0), (1, 2, 3, 10), (2, 3, 4, 5), (3, 4, 1, 0), (2, 1, 3, -4)])
def test_numbering_against_swapaxes(d0, d1, d2, count):
    size = d0 * d1 * d2
    perm = int32_stack(size + 1)
    g = float64_stack(3)
    assert number(d1, d0, d2, size, g, count, None, perm) == count + size
    assert list(perm) == swapped_numbering(d0, d1, d2, count) + [INT32_SENTINEL]
    assert list(g) == [FLOAT64_SENTINEL] * 3    # no ofs: no scatter


def test_numbering_examples():
    perm = int32_stack(6)
    assert number(2, 1, 3, 0, None, 0, None, perm) == 6
    assert list(perm) == [0, 2, 4, 1, 3, 5]
    assert number(3, 2, 1, 0, None, 7, None, perm) == 13     # d2 = 1: the identity from count
    assert list(perm) == list(range(7, 13))


@pytest.mark.parametrize("n", [24, 10, 0])
def test_numbering_scatters_ofs_in_swapped_order(n):
    d0, d1, d2, count = 2, 3, 4, 2
    size = d0 * d1 * d2
    block = np.arange(100.0, 100.0 + size)
    g, perm = np.full(size + count + 1, FLOAT64_SENTINEL), int32_stack(size)
    assert number(d1, d0, d2, n, g, count, block, perm) == count + size
    expected = np.full(size + count + 1, FLOAT64_SENTINEL)
    for k in range(n):
        expected[perm[k]] = block[k]
    assert (g == expected).all()
    if n == size:
        assert (g[count:count + size] == block.reshape(d0, d1, d2).swapaxes(1, 2).ravel()).all()


@pytest.mark.parametrize("sizes", [(0, 2, 3), (2, 0, 3), (2, 3, 0), (-1, 2, 3), (2, 3, -2)])
def test_swap_kernels_number_and_gather_nothing_without_a_block(sizes):
    d0, d1, d2 = sizes
    perm, permidxs = int32_stack(8), int32_stack(8)
    assert number(d1, d0, d2, 0, None, 4, None, perm) == 4
    assert gather(d1, d0, d2, i32(range(8)), 4, permidxs) == 4
    assert list(perm) == list(permidxs) == [INT32_SENTINEL] * 8


@pytest.mark.parametrize("d0,d1,d2,count", [(1, 2, 3, 0), (3, 2, 4, 2), (2, 5, 1, 1)])
def test_gather_against_swapaxes(d0, d1, d2, count):
    size = d0 * d1 * d2
    nativeidxs = np.arange(1000, 1000 + 2 * size, 2, dtype=np.int32)
    permidxs = int32_stack(count + size + 1)
    assert gather(d1, d0, d2, nativeidxs, count, permidxs) == count + size
    assert list(permidxs) == ([INT32_SENTINEL] * count + nativeidxs.reshape(d0, d1, d2).swapaxes(1, 2).ravel().tolist()
                              + [INT32_SENTINEL])
