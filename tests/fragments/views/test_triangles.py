"""Lower-triangle views and symmetric expansions of square blocks with
prefix, middle and suffix axes, against numpy references: triangles taken
with numpy's tril indices (which list the packed lower triangle row by
row), symmetric blocks built as A + A^T; and the full symmetric view of PSD
variables against the column-wise numbering of their elements."""
import random

import numpy as np
import pytest

import fragments
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int32_stack, int64_stack

sparse_size = fragments._c_closure_163   # (d1, d3, count, s1, s3, sparsity)
sparse_fill = fragments._c_closure_164   # (basevar_nativeidxs, d1, d2, d3, d4, count, n, perm, rnidxs,
#                                            rs0, rs1, rs2, rs3, rsp, s0, s1, s2, s3, s4, sparsity)
dense_tril = fragments._c_closure_159    # (basevar_nativeidxs, d0, d1, d2, d3, d4, count, nidxs)
expand_packed = fragments._c_closure_151  # (basevar_nativeidxs, d1, d0, tstep, d4, nidxs, count)
expand_int32 = fragments._c_closure_267   # (dim, pos, nativeidxs, nidxs, stride, upper)
psd_view = fragments._c_closure_201       # (d0, d1, d2, d3, d4, nativeidxs, residxs, rs0, rs1, rs2, rs3)
identity = fragments._c_closure_152       # (n, perm)
gather_sp = fragments._c_closure_166      # (n, perm, rsp, sp)
gather_nidxs = fragments._c_closure_165   # (n, nidxs, perm, rnidxs)


def T(x):
    return x * (x + 1) // 2


def row_major_strides(shape):
    return [int(np.prod(shape[k + 1:])) for k in range(len(shape))]


def random_blocks(rng):
    """(d0, d, d2, d, d4) with every size from 1 to 3."""
    d0, d, d2, d4 = (rng.randint(1, 3) for _ in range(4))
    return (d0, d, d2, d, d4)


def lower_view(full):
    """The lower-triangle view (d0, T(d), d2, d4) of a (d0, d, d2, d, d4) array."""
    rows, cols = np.tril_indices(full.shape[1])
    return np.moveaxis(full[:, rows, :, cols, :], 0, 1)


def native_indices(rng, n):
    return [rng.choice([0, rng.randint(1, 10**12), -rng.randint(1, 10**12)]) for _ in range(n)]


# ---- sparse lower-triangle view ------------------------------------------------------

def run_sparse_view(shape, pattern, base, count=0):
    """Sizing pass, fill pass, then the caller's order: perm sorted by the
    new linear indices in the test and both gathers through it."""
    d0, d1, d2, d3, d4 = shape
    s0, s1, s2, s3, s4 = row_major_strides(shape)
    rs0, rs1, rs2, rs3 = row_major_strides((d0, T(d1), d2, d4))
    sparsity = i64(pattern)
    total = sparse_size(d1, d3, count, s1, s3, sparsity)
    kept = total - count
    room = total + 2
    rnidxs, rsp, perm = int64_stack(room), int64_stack(room), int64_stack(kept + 2)
    assert sparse_fill(i64(base), d1, d2, d3, d4, count, kept, perm, rnidxs, rs0, rs1, rs2, rs3, rsp,
                       s0, s1, s2, s3, s4, sparsity) == total
    assert list(perm) == list(range(kept)) + [INT64_SENTINEL] * 2
    for name, part in (("rnidxs", rnidxs), ("rsp", rsp)):
        assert list(part[:count]) + list(part[total:]) == [INT64_SENTINEL] * (count + 2), name
    written_sp, written_nidxs = list(rsp[count:total]), list(rnidxs[count:total])
    order = sorted(range(kept), key=lambda k: written_sp[k])
    perm = i64(order)
    sp, nidxs = int64_stack(kept), int64_stack(kept)
    gather_sp(kept, perm, i64(written_sp), sp)
    gather_nidxs(kept, nidxs, perm, i64(written_nidxs))
    return list(sp), list(nidxs), written_sp


@pytest.mark.parametrize("count", [0, 3])
@pytest.mark.parametrize("seed", range(20))
def test_sparse_view_matches_numpy_tril(seed, count):
    rng = random.Random(seed)
    shape = random_blocks(rng)
    size = int(np.prod(shape))
    pattern = sorted(rng.sample(range(size), rng.randint(0, size)))
    base = native_indices(rng, len(pattern))
    sp, nidxs, _ = run_sparse_view(shape, pattern, base, count)

    full, stored = np.zeros(shape, np.int64), np.zeros(shape, bool)
    full.flat[pattern], stored.flat[pattern] = base, True
    view, kept = lower_view(full).ravel(), lower_view(stored).ravel()
    assert sp == list(np.flatnonzero(kept))
    assert nidxs == list(view[kept])


def test_sparse_view_with_a_middle_axis_comes_out_unsorted():
    # Block order 2, middle 2: the lower elements (1, m, 0) and (1, m, 1)
    # for m = 0, 1 are stored in the order (m, column), the view orders
    # them (column, m).
    shape = (1, 2, 2, 2, 1)
    pattern = [4, 5, 6, 7]       # (1, 0, 0), (1, 0, 1), (1, 1, 0), (1, 1, 1)
    sp, nidxs, written = run_sparse_view(shape, pattern, [10, 11, 12, 13])
    assert written == [2, 4, 3, 5]
    assert (sp, nidxs) == ([2, 3, 4, 5], [10, 12, 11, 13])


@pytest.mark.parametrize("pattern,kept", [
    ([1], []),          # (0, 1): above the diagonal, the only stored element
    ([0, 3], [0, 1]),   # the diagonal stays
    ([1, 2], [1]),
])
def test_sparse_view_keeps_the_diagonal_and_below(pattern, kept):
    sp, nidxs, _ = run_sparse_view((1, 2, 1, 2, 1), pattern, [7, 8][:len(pattern)])
    assert nidxs == [[7, 8][k] for k in kept]


def test_sparse_view_without_sparsity_writes_only_the_identity():
    assert sparse_size(2, 2, 5, 2, 1, None) == 5
    perm, rnidxs, rsp = int64_stack(4), int64_stack(3), int64_stack(3)
    assert sparse_fill(None, 2, 1, 2, 1, 5, 3, perm, rnidxs, 3, 1, 1, 1, rsp, 4, 2, 2, 1, 1, None) == 5
    assert list(perm) == [0, 1, 2, INT64_SENTINEL]
    assert list(rnidxs) == list(rsp) == [INT64_SENTINEL] * 3


# ---- dense lower-triangle view ---------------------------------------------------

@pytest.mark.parametrize("seed", range(15))
def test_dense_view_matches_numpy_tril(seed):
    rng = random.Random(100 + seed)
    shape = random_blocks(rng)
    base = np.array(native_indices(rng, int(np.prod(shape))), np.int64)
    expected = list(lower_view(base.reshape(shape)).ravel())
    count = rng.randint(0, 3)
    out = int64_stack(count + len(expected) + 2)
    assert dense_tril(i64(base), *shape, count, out) == count + len(expected)
    assert list(out) == [INT64_SENTINEL] * count + expected + [INT64_SENTINEL] * 2


def test_dense_view_of_order_1_is_the_diagonal():
    out = int64_stack(5)
    assert dense_tril(i64([1, 2, 3, 4]), 2, 1, 2, 1, 1, 0, out) == 4
    assert list(out) == [1, 2, 3, 4, INT64_SENTINEL]


# ---- expansion of packed triangles --------------------------------------------------

def random_symmetric(rng, d0, d, d2, d4, low=-10**6, high=10**6):
    """(d0, d, d2, d, d4) integers symmetric in axes 1 and 3."""
    a = np.array([rng.randint(low, high) for _ in range(d0 * d * d2 * d * d4)], np.int64).reshape(d0, d, d2, d, d4)
    return a + a.transpose(0, 3, 2, 1, 4)


@pytest.mark.parametrize("seed", range(15))
def test_packed_triangles_expand_to_full_blocks(seed):
    """Blocks b of order d, d4 values per element, triangles tstep >= T(d)
    elements apart (the gap holds junk that is never read)."""
    rng = random.Random(200 + seed)
    d0, d, d4 = rng.randint(1, 3), rng.randint(1, 4), rng.randint(1, 2)
    tstep = T(d) + rng.randint(0, 2)
    full = random_symmetric(rng, d0, d, 1, d4)[:, :, 0, :, :]        # (d0, d, d, d4)
    rows, cols = np.tril_indices(d)
    source = np.full((d0, tstep, d4), -77, np.int64)
    source[:, :T(d), :] = full[:, rows, cols, :]
    count = rng.randint(0, 3)
    out = int64_stack(count + full.size + 2)
    assert expand_packed(i64(source.ravel()), d, d0, tstep, d4, out, count) == count + full.size
    assert list(out) == [INT64_SENTINEL] * count + list(full.ravel()) + [INT64_SENTINEL] * 2


def test_packed_triangle_worked_example():
    out = int64_stack(5)
    assert expand_packed(i64([11, 12, 13]), 2, 1, 3, 1, out, 0) == 4
    assert list(out) == [11, 12, 12, 13, INT64_SENTINEL]


# ---- int32 block view ------------------------------------------------------------

def int32_strides(dims):
    """What the block-view stride kernel computes: stride[4] = 1, then each
    from the next."""
    stride = int32_stack(5)
    stride[4] = 1
    fragments._c_closure_548(i32(dims), stride)
    return stride


@pytest.mark.parametrize("upper", [True, False], ids=["upper", "lower"])
@pytest.mark.parametrize("seed", range(12))
def test_int32_expansion_fills_symmetric_blocks(seed, upper):
    """The source lists each block in row-major order restricted to c3 >= c1
    (upper) or c3 <= c1; the expansion gives the whole symmetric array.
    dim[3] holds junk: the kernel takes the order from dim[1]."""
    rng = random.Random(300 + seed)
    d0, d, d2, _, d4 = random_blocks(rng)
    full = random_symmetric(rng, d0, d, d2, d4, -10**5, 10**5)
    c1 = np.arange(d).reshape(1, d, 1, 1, 1)
    c3 = np.arange(d).reshape(1, 1, 1, d, 1)
    half = np.broadcast_to(c3 >= c1 if upper else c3 <= c1, full.shape)
    pos = rng.randint(0, 3)
    source = [INT32_SENTINEL] * pos + list(full[half])
    stride = int32_strides((d0, d, d2, d, d4))
    out = int32_stack(full.size + 2)
    got = expand_int32(i32([d0, d, d2, -5, d4]), pos, i32(source), out, stride, upper)
    assert got == pos + int(half.sum())
    assert list(out) == list(full.ravel()) + [INT32_SENTINEL] * 2


@pytest.mark.parametrize("upper,at_20", [(True, 3), (False, 4)])
def test_int32_expansion_source_order(upper, at_20):
    """Order 3, values 1 .. 6: (2, 0) and (0, 2) receive the third value
    when upper is set, the fourth when it is clear."""
    out = int32_stack(9)
    got = expand_int32(i32([1, 3, 1, 3, 1]), 0, i32([1, 2, 3, 4, 5, 6]), out, i32([9, 3, 3, 1, 1]), upper)
    assert got == 6
    assert out[6] == out[2] == at_20


# ---- full symmetric view of PSD variables ------------------------------------------

def psd_reference(d0, d, d2, d4, first):
    """(d0, d, d2, d, d4): element (r, c) of block (t, j, l) and its mirror
    hold the complement of its element number, the elements numbered from
    `first` block by block, column by column, middle j, rows c .. d-1,
    suffix l."""
    out = np.zeros((d0, d, d2, d, d4), np.int64)
    for t in range(d0):
        for j in range(d2):
            for l in range(d4):
                for r in range(d):
                    for c in range(r + 1):
                        column_start = t * T(d) + c * (2 * d - c + 1) // 2     # in elements (r, c)
                        e = first + (column_start * d2 + j * (d - c) + (r - c)) * d4 + l
                        out[t, r, j, c, l] = out[t, c, j, r, l] = -e - 1
    return out


def run_psd_view(d0, d, d2, d4, numbers):
    rs0, rs1, rs2, rs3, _ = row_major_strides((d0, d, d2, d, d4))
    out = int64_stack(d0 * d * d2 * d * d4 + 2)
    assert psd_view(d0, d, d2, d, d4, i64(numbers), out, rs0, rs1, rs2, rs3) is None
    assert list(out[-2:]) == [INT64_SENTINEL] * 2
    return np.array(out[:-2], np.int64).reshape(d0, d, d2, d, d4)


@pytest.mark.parametrize("d0,d,first", [(1, 1, 0), (1, 3, 0), (2, 3, 5), (3, 2, 0), (2, 4, 100)])
def test_psd_view_holds_complemented_column_wise_element_numbers(d0, d, first):
    """Variables of order d numbered as the PSD element tables number them:
    element (r, c), r >= c, of variable t is first + t T(d) + c(2d-c-1)/2 + r."""
    view = run_psd_view(d0, d, 1, 1, range(first, first + d0 * T(d)))[:, :, 0, :, 0]
    for t in range(d0):
        for r in range(d):
            for c in range(r + 1):
                e = first + t * T(d) + c * (2 * d - c - 1) // 2 + r
                assert view[t, r, c] == view[t, c, r] == -e - 1
    if first == 0:
        assert view[0, 0, 0] == -1


@pytest.mark.parametrize("seed", range(8))
def test_psd_view_with_middle_and_suffix_axes(seed):
    rng = random.Random(400 + seed)
    d0, d, d2, _, d4 = random_blocks(rng)
    first = rng.choice([0, 17])
    numbers = range(first, first + d0 * d2 * T(d) * d4)
    assert (run_psd_view(d0, d, d2, d4, numbers) == psd_reference(d0, d, d2, d4, first)).all()


def test_psd_view_worked_example():
    out = int64_stack(5)
    psd_view(1, 2, 1, 2, 1, i64([0, 4, 9]), out, 4, 2, 0, 1)
    assert list(out) == [-1, -5, -5, -10, INT64_SENTINEL]


def test_psd_view_columns_past_the_order_read_nothing():
    """d3 = 3 over blocks of order 2: column 2 has no rows from 2 up."""
    out = int64_stack(5)
    psd_view(1, 2, 1, 3, 1, i64([0, 4, 9]), out, 4, 2, 0, 1)
    assert list(out) == [-1, -5, -5, -10, INT64_SENTINEL]


# ---- sizes that run no loop ---------------------------------------------------------

@pytest.mark.parametrize("size", [0, -2])
@pytest.mark.parametrize("axis", range(5))
def test_a_loop_over_no_positions_writes_nothing(axis, size):
    dims = [2, 2, 2, 2, 2]
    dims[axis] = size
    base = i64(range(64))
    out64, out32 = int64_stack(64), int32_stack(64)
    if axis != 3:           # the dense view's column runs up to the row, not d3
        assert dense_tril(base, *dims, 3, out64) == 3
    if axis in (0, 1, 4):   # the sizes the packed expansion runs over: d0, d1 and d4
        d0, d1, d4 = dims[0], dims[1], dims[4]
        assert expand_packed(base, d1, d0, 3, d4, out64, 3) == 3
    if axis != 3:           # dim[3] is not read
        assert expand_int32(i32(dims), 3, i32(range(64)), out32, int32_strides([2] * 5), axis % 2 == 0) == 3
    psd_view(*dims, base, out64, 16, 8, 4, 2)
    assert list(out64) == [INT64_SENTINEL] * 64 and list(out32) == [INT32_SENTINEL] * 64
