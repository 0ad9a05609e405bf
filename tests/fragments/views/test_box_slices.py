"""Box slices of variables: the dense slice against numpy slicing, the
sparse slice and its sizing pass against a renumbering written here, box
sizes and the stepped slice."""
import random

import numpy as np
import pytest

import fragments
from boxes import random_box
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int32_stack, int64_stack

dense_slice = fragments._c_closure_187   # (basevar_nativeidxs, first, last, nd, shape, sliceidxs, n)
sparse_slice = fragments._c_closure_186  # (basevar_nativeidxs, first, count, idxs, key, last, nd, shape,
#                                           sliceshape, sp, sparsity)
sparse_size = fragments._c_closure_185   # (first, key, last, nd, count, shape, sparsity)
box_size = fragments._c_closure_184      # (first, last, nd, seed)
stepped = fragments._c_closure_183       # (basevar_nativeidxs, n, residxs, start, delta)


def native_indices(rng, n):
    return [rng.choice([0, rng.randint(1, 10**12), -rng.randint(1, 10**12)]) for _ in range(n)]


# ---- dense ---------------------------------------------------------------------

@pytest.mark.parametrize("seed", range(20))
def test_dense_slice_matches_numpy(seed):
    rng = random.Random(seed)
    nd = rng.randint(1, 4)
    shape, first, last = random_box(rng, nd)
    base = native_indices(rng, int(np.prod(shape)))
    n = box_size(i32(first), i32(last), nd, 1)
    out = int64_stack(n + 3)
    assert dense_slice(i64(base), i32(first), i32(last), nd, i32(shape), out, n) is None
    expected = np.array(base, np.longlong).reshape(shape)[tuple(slice(a, b) for a, b in zip(first, last))]
    assert list(out) == list(expected.ravel()) + [INT64_SENTINEL] * 3


@pytest.mark.parametrize("shape,first,last,n,positions", [
    ((3, 4), (1, 1), (3, 3), 4, [5, 6, 9, 10]),
    ((3, 4), (1, 1), (3, 3), 3, [5, 6, 9]),     # n below the box size: its first elements
    ((5,), (2,), (5,), 3, [2, 3, 4]),           # one axis: first[0] + i
    ((2, 3, 4), (1, 0, 3), (2, 3, 4), 3, [15, 19, 23]),
    ((3, 4), (1, 2), (1, 4), 0, []),            # empty box
])
def test_dense_slice_cases(shape, first, last, n, positions):
    base = list(range(100, 100 + int(np.prod(shape))))
    out = int64_stack(6)
    dense_slice(i64(base), i32(first), i32(last), len(shape), i32(shape), out, n)
    assert list(out) == [base[p] for p in positions] + [INT64_SENTINEL] * (6 - n)


@pytest.mark.parametrize("nd", [0, -1])
def test_dense_slice_of_a_0d_base_repeats_its_one_element(nd):
    # No axes and no tables to index: every slot takes the base's element 0.
    out = int64_stack(4)
    dense_slice(i64([42, 7]), None, None, nd, None, out, 3)
    assert list(out) == [42, 42, 42, INT64_SENTINEL]


def test_dense_slice_refuses_a_bad_shape_before_writing():
    out = int64_stack(2)
    with pytest.raises(ValueError, match="argument 'shape'"):
        dense_slice(i64([1, 2]), i32([0]), i32([2]), 1, i64([2]), out, 2)
    assert list(out) == [INT64_SENTINEL] * 2


# ---- sparse --------------------------------------------------------------------

def renumbered(shape, first, last, pattern):
    """(kept stored elements, their linear indices in the slice)."""
    kept, linear = [], []
    sliceshape = [b - a for a, b in zip(first, last)]
    for k, lin in enumerate(pattern):
        coords = np.unravel_index(lin, shape)
        if all(a <= c < b for a, c, b in zip(first, coords, last)):
            kept.append(k)
            linear.append(int(np.ravel_multi_index([c - a for c, a in zip(coords, first)], sliceshape)))
    return kept, linear


def run_sparse(base, shape, first, last, pattern, count=0, room=None):
    nd = len(shape)
    sliceshape = [b - a for a, b in zip(first, last)]
    room = room if room is not None else count + len(pattern) + 2
    idxs, sp, key = int64_stack(room), int64_stack(room), int32_stack(nd + 1)
    size_key = int32_stack(nd + 1)
    sized = sparse_size(i32(first), size_key, i32(last), nd, count, i32(shape), i64(pattern))
    got = sparse_slice(i64(base), i32(first), count, idxs, key, i32(last), nd, i32(shape), i32(sliceshape), sp,
                       i64(pattern))
    assert sized == got
    assert list(size_key) == list(key)
    return got, list(idxs), list(sp), list(key)


@pytest.mark.parametrize("count", [0, 7])
@pytest.mark.parametrize("seed", range(15))
def test_sparse_slice_matches_the_renumbering(seed, count):
    rng = random.Random(seed)
    nd = rng.randint(1, 4)
    shape, first, last = random_box(rng, nd)
    size = int(np.prod(shape))
    pattern = sorted(rng.sample(range(size), rng.randint(0, size)))
    base = native_indices(rng, len(pattern))
    got, idxs, sp, key = run_sparse(base, shape, first, last, pattern, count)
    kept, linear = renumbered(shape, first, last, pattern)
    assert got == count + len(kept)
    room = len(idxs)
    assert idxs == [INT64_SENTINEL] * count + [base[k] for k in kept] + [INT64_SENTINEL] * (room - got)
    assert sp == [INT64_SENTINEL] * count + linear + [INT64_SENTINEL] * (room - got)
    assert linear == sorted(set(linear))
    # key holds the multi-index of the last stored element examined.
    expected_key = list(np.unravel_index(pattern[-1], shape)) if pattern else [INT32_SENTINEL] * nd
    assert key == expected_key + [INT32_SENTINEL]


def test_sparse_slice_worked_example():
    base = [10, 11, 12, 13, 14, 15]
    got, idxs, sp, _ = run_sparse(base, (3, 4), (1, 1), (3, 3), [0, 5, 6, 7, 10, 11], room=4)
    assert got == 3
    assert idxs == [11, 12, 14, INT64_SENTINEL]
    assert sp == [0, 1, 3, INT64_SENTINEL]


@pytest.mark.parametrize("pattern,kept", [
    ([5], [0]),    # (1, 1): on the lower edge of both axes
    ([7], []),     # (1, 3): on the upper edge of axis 1
    ([9], []),     # (2, 1): on the upper edge of axis 0
    ([13], []),   # (3, 1) past the end: first coordinate 3, not reduced by shape[0]
])
def test_sparse_slice_edges(pattern, kept):
    got, _, _, key = run_sparse([5], (3, 4), (1, 1), (2, 3), pattern)
    assert got == len(kept)
    assert key[:2] == [pattern[0] // 4, pattern[0] % 4]


def test_sparse_slice_with_no_axes_keeps_every_element_at_offset_0():
    got, idxs, sp, _ = run_sparse([3, 4], (), (), (), [0, 0], room=3)
    assert (got, idxs, sp) == (2, [3, 4, INT64_SENTINEL], [0, 0, INT64_SENTINEL])


# ---- sizes and steps -----------------------------------------------------------

@pytest.mark.parametrize("first,last,nd,seed,size", [
    ((1, 1), (3, 3), 2, 1, 4),
    ((0, 2, 1), (4, 5, 3), 3, 3, 72),
    ((1, 2), (1, 4), 2, 1, 0),
    ((1, 2), (3, 4), 1, 5, 10),   # only the first nd axes
    ((), (), 0, 6, 6),
    (None, None, -2, 6, 6),
])
def test_box_size(first, last, nd, seed, size):
    as_buffer = (lambda v: None) if first is None else i32
    assert box_size(as_buffer(first), as_buffer(last), nd, seed) == size


@pytest.mark.parametrize("start,delta,n,positions", [
    (9, -3, 4, [9, 6, 3, 0]),
    (2, 0, 3, [2, 2, 2]),
    (1, 4, 3, [1, 5, 9]),
    (2**40, -2**40, 0, []),   # 64-bit start and step; nothing read
])
def test_stepped_slice(start, delta, n, positions):
    base = list(range(50, 60))
    out = int64_stack(5)
    assert stepped(i64(base), n, out, start, delta) is None
    assert list(out) == [base[p] for p in positions] + [INT64_SENTINEL] * (5 - n)
