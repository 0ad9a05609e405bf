"""Box slices of int32 index arrays: the sparse slice and its sizing pass,
the dense test-every-element slice and the odometer slice of a
constraint block against numpy on random bases, their strides and sizes,
and the cases without axes."""
import random

import numpy as np
import pytest

import fragments
from boxes import random_box
from child_process import run_child
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int32_stack, int64_stack, maybe_i32

sparse_fill = fragments._c_closure_322  # (astart, astop, index, count, nd, nidxs, rnidxs, rsp, rstride, shape,
#                                          sp, stride)
sparse_size = fragments._c_closure_320  # (astart, astop, count, index, nd, nidxs, shape, sp, stride)
dense_fill = fragments._c_closure_319   # (astart, astop, index, count, nd, nidxs, rnidxs, shape, stride)
odometer_slice = fragments._c_closure_260  # (con_nativeidxs, firsta, lasta, nd, shape, sliceidxs, n)
slice_strides = fragments._c_closure_321   # (nd, rshape, rstride)
base_strides = fragments._c_closure_317    # (nd, shape, stride)
slice_size = fragments._c_closure_318      # (seed, nd, rshape)


def constraint_indices(rng, n):
    # Linear rows and complemented ACC element numbers alike.
    return [rng.choice([rng.randint(0, 2**31 - 1), ~rng.randint(0, 2**31 - 1)]) for _ in range(n)]


def strides_of(shape, kernel):
    s = int64_stack(len(shape))
    s[-1] = 1
    kernel(len(shape), i32(shape), s)
    return s


def box_of(shape, first, last):
    return tuple(slice(a, b) for a, b in zip(first, last))


# ---- sparse --------------------------------------------------------------------

def run_sparse(nidxs, shape, first, last, pattern, count=0):
    nd = len(shape)
    rshape = [b - a for a, b in zip(first, last)]
    stride, rstride = strides_of(shape, base_strides), strides_of(rshape, slice_strides)
    room = count + len(pattern) + 1
    rnidxs, rsp = int32_stack(room), int64_stack(room)
    index, size_index = int32_stack(nd + 1), int32_stack(nd + 1)
    sized = sparse_size(i32(first), i32(last), count, size_index, nd, i32(nidxs), i32(shape), i64(pattern), stride)
    got = sparse_fill(i32(first), i32(last), index, count, nd, i32(nidxs), rnidxs, rsp, rstride, i32(shape),
                      i64(pattern), stride)
    assert sized == got
    assert list(size_index) == list(index)
    return got, list(rnidxs), list(rsp), list(index)


@pytest.mark.parametrize("count", [0, 5])
@pytest.mark.parametrize("seed", range(12))
def test_sparse_slice_matches_numpy(seed, count):
    rng = random.Random(seed)
    shape, first, last = random_box(rng, rng.randint(1, 4))
    size = int(np.prod(shape))
    pattern = sorted(rng.sample(range(size), rng.randint(0, size)))
    nidxs = constraint_indices(rng, len(pattern))
    got, rnidxs, rsp, index = run_sparse(nidxs, shape, first, last, pattern, count)

    dense = np.full(shape, -1, np.int64)
    dense.flat[pattern] = range(len(pattern))
    kept = [int(k) for k in dense[box_of(shape, first, last)].ravel() if k >= 0]
    linear = [int(j) for j, k in enumerate(dense[box_of(shape, first, last)].ravel()) if k >= 0]
    room = len(rnidxs)
    assert got == count + len(kept)
    assert rnidxs == [INT32_SENTINEL] * count + [nidxs[k] for k in kept] + [INT32_SENTINEL] * (room - got)
    assert rsp == [INT64_SENTINEL] * count + linear + [INT64_SENTINEL] * (room - got)
    # index holds the coordinates of the last stored element examined.
    last_coords = [int(c) for c in np.unravel_index(pattern[-1], shape)] if pattern else [INT32_SENTINEL] * len(shape)
    assert index == last_coords + [INT32_SENTINEL]


def test_sparse_slice_worked_example():
    got, rnidxs, rsp, _ = run_sparse([10, 11, -12, 13, ~14, 15], (3, 4), (1, 1), (3, 3), [0, 5, 6, 7, 10, 11])
    assert got == 3
    assert rnidxs[:4] == [11, -12, ~14, INT32_SENTINEL]
    assert rsp[:4] == [0, 1, 3, INT64_SENTINEL]


@pytest.mark.parametrize("nd", [0, -1])
def test_sparse_slice_without_axes_keeps_every_element_at_0(nd):
    rnidxs, rsp, index = int32_stack(3), int64_stack(3), int32_stack(1)
    assert sparse_size(None, None, 1, index, nd, i32([4, ~5]), None, i64([9, 2]), None) == 3
    assert sparse_fill(None, None, index, 1, nd, i32([4, ~5]), rnidxs, rsp, None, None, i64([9, 2]), None) == 3
    assert (list(rnidxs), list(rsp)) == ([INT32_SENTINEL, 4, ~5], [INT64_SENTINEL, 0, 0])
    assert list(index) == [INT32_SENTINEL]


def test_sparse_sizing_reads_nidxs_for_its_length_only():
    # nidxs holds sentinels: its length alone bounds the walk, to 3 of the
    # 4 pattern entries.
    index = int32_stack(2)
    assert sparse_size(i32([1, 1]), i32([3, 3]), 0, index, 2, int32_stack(3), i32([3, 4]), i64([0, 5, 10, 99]),
                       i64([4, 1])) == 2
    assert list(index) == [2, 2]


# ---- dense -----------------------------------------------------------------------

@pytest.mark.parametrize("seed", range(12))
def test_dense_slices_match_numpy(seed):
    rng = random.Random(seed)
    shape, first, last = random_box(rng, rng.randint(1, 4))
    nd = len(shape)
    base = constraint_indices(rng, int(np.prod(shape)))
    expected = np.array(base).reshape(shape)[box_of(shape, first, last)].ravel().tolist()
    n = slice_size(1, nd, i32([b - a for a, b in zip(first, last)]))
    assert n == len(expected)

    count = rng.randint(0, 3)
    rnidxs, index = int32_stack(count + n + 1), int32_stack(nd)
    got = dense_fill(i32(first), i32(last), index, count, nd, i32(base), rnidxs, i32(shape),
                     strides_of(shape, base_strides))
    assert got == count + n
    assert list(rnidxs) == [INT32_SENTINEL] * count + expected + [INT32_SENTINEL]
    assert list(index) == [int(c) for c in np.unravel_index(len(base) - 1, shape)]

    sliceidxs = int32_stack(n + 1)
    assert odometer_slice(i32(base), i32(first), i32(last), nd, i32(shape), sliceidxs, n) is None
    assert list(sliceidxs) == expected + [INT32_SENTINEL]


def test_dense_slice_worked_example():
    base = list(range(100, 112))
    rnidxs = int32_stack(5)
    got = dense_fill(i32([1, 1]), i32([3, 3]), int32_stack(2), 0, 2, i32(base), rnidxs, i32([3, 4]), i64([4, 1]))
    assert got == 4
    assert list(rnidxs) == [105, 106, 109, 110, INT32_SENTINEL]


@pytest.mark.parametrize("nd", [0, -1])
def test_dense_slice_without_axes_copies_every_entry(nd):
    rnidxs = int32_stack(4)
    assert dense_fill(None, None, None, 1, nd, i32([3, ~4]), rnidxs, None, None) == 3
    assert list(rnidxs) == [INT32_SENTINEL, 3, ~4, INT32_SENTINEL]


@pytest.mark.parametrize("first,last,n,positions", [
    ((2,), (5,), 3, [2, 3, 4]),   # one axis: firsta[0] + i
    ((1,), (3,), 1, [1]),          # n below the box size: its first elements
    ((0, 2), (3, 2), 0, []),       # empty box
])
def test_odometer_slice_cases(first, last, n, positions):
    base = [~k for k in range(12)]
    shape = (6,) if len(first) == 1 else (3, 4)
    out = int32_stack(4)
    odometer_slice(i32(base), i32(first), i32(last), len(first), i32(shape), out, n)
    assert list(out) == [base[p] for p in positions] + [INT32_SENTINEL] * (4 - n)


@pytest.mark.parametrize("nd", [0, -1])
def test_odometer_slice_without_axes_repeats_entry_0(nd):
    # The one element of a 0-d block, at offset 0, whatever the box.
    out = int32_stack(4)
    odometer_slice(i32([~7, 3]), None, None, nd, None, out, 3)
    assert list(out) == [~7, ~7, ~7, INT32_SENTINEL]


def test_odometer_slice_refused_tables_raise_memory_error_before_writing():
    out = run_child("""
        from array import array
        import fragments
        out = array("i", [5] * 3)
        cap_address_space()
        try:
            fragments._c_closure_260(array("i", [1]), array("i", [0]), array("i", [1]), 2**31 - 1,
                                     array("i", [1]), out, 3)
        except MemoryError:
            print("MemoryError", list(out))
    """)
    assert out.strip() == "MemoryError [5, 5, 5]"


# ---- strides and sizes --------------------------------------------------------------

@pytest.mark.parametrize("kernel", [base_strides, slice_strides])
@pytest.mark.parametrize("shape,preset,strides", [
    ([2, 3, 4], 1, [12, 4, 1]),
    ([2, 3, 4], 5, [60, 20, 5]),
    ([2, 0, 4], 1, [0, 4, 1]),
    ([1, 2**16, 2**16], 1, [2**32, 2**16, 1]),   # 64-bit products
    ([-2, -3, 4], 1, [-12, 4, 1]),               # entries sign-extended
    ([5], 7, [7]),                                # one axis: the preset stride stays
])
def test_strides(kernel, shape, preset, strides):
    s = int64_stack(len(shape) + 1)
    s[len(shape) - 1] = preset
    assert kernel(len(shape), i32(shape), s) is None
    assert list(s) == strides + [INT64_SENTINEL]


@pytest.mark.parametrize("kernel,name", [(base_strides, "shape"), (slice_strides, "rshape")])
def test_stride_kernels_name_their_own_shape(kernel, name):
    with pytest.raises(ValueError, match=f"^Invalid array shape or type for argument '{name}'$"):
        kernel(2, i64([2, 3]), int64_stack(2))


@pytest.mark.parametrize("seed,nd,rshape,size", [
    (1, 2, [2, 3, 5], 6),
    (3, 3, [2, 3, 5], 90),
    (4, 0, None, 4),
    (4, -1, None, 4),
    (1, 2, [2**16, 2**16], 0),  # 32 bits, wrapping
])
def test_slice_size(seed, nd, rshape, size):
    assert slice_size(seed, nd, maybe_i32(rshape)) == size
