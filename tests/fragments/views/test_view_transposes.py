"""Transposes of 2-D variable-like items and dense axis permutations against
numpy: dense and sparse transposes (the sparse pattern coming out strictly
increasing), an empty given sparsity, permuted strides and both dense
permutations against numpy.transpose of an index array, the identity and
the gathers through a permutation."""
import ctypes
import random

import numpy as np
import pytest

import fragments
from child_process import run_child
from stacks import INT64_SENTINEL, i32, i64, int64_stack

transpose = fragments._c_closure_170      # (basevar_nativeidxs, idxs, shape, sp, sparsity)
pstrides_of = fragments._c_closure_207    # (nd, perm, pstrides, shape)
positions = fragments._c_closure_209      # (nd, n, perm, pstrides, ressp, shape)
permute = fragments._c_closure_208        # (nativeidxs, nd, n, perm, pstrides, residxs, shape)
identity = fragments._c_closure_152       # (n, perm)
gather_sp = fragments._c_closure_166      # (n, perm, rsp, sp)
gather_nidxs = fragments._c_closure_165   # (n, nidxs, perm, rnidxs)


def native_indices(rng, n):
    return [rng.choice([0, rng.randint(1, 10**12), -rng.randint(1, 10**12)]) for _ in range(n)]


def null_address_int64():
    """A given int64 buffer with no entries whose data address is null."""
    empty = (ctypes.c_char * 0).from_address(0)
    assert ctypes.addressof(empty) == 0
    return memoryview(empty).cast("B").cast("q")


# ---- 2-D transposes ------------------------------------------------------------

@pytest.mark.parametrize("seed", range(12))
def test_dense_transpose_matches_numpy(seed):
    rng = random.Random(seed)
    nr, nc = rng.randint(1, 5), rng.randint(1, 5)
    base = np.array(native_indices(rng, nr * nc), np.longlong)
    idxs, sp = int64_stack(nr * nc + 1), int64_stack(2)
    assert transpose(base, idxs, i32([nr, nc]), sp, None) is None
    assert list(idxs) == list(base.reshape(nr, nc).T.ravel()) + [INT64_SENTINEL]
    assert list(sp) == [INT64_SENTINEL] * 2


@pytest.mark.parametrize("seed", range(15))
def test_sparse_transpose_matches_numpy(seed):
    rng = random.Random(50 + seed)
    nr, nc = rng.randint(1, 5), rng.randint(1, 5)
    pattern = sorted(rng.sample(range(nr * nc), rng.randint(1, nr * nc)))
    base = native_indices(rng, len(pattern))
    m = len(pattern)
    idxs, sp = int64_stack(m + 1), int64_stack(m + 1)
    transpose(i64(base), idxs, i32([nr, nc]), sp, i64(pattern))

    full, stored = np.zeros((nr, nc), np.longlong), np.zeros((nr, nc), bool)
    full.flat[pattern], stored.flat[pattern] = base, True
    expected_sp = np.flatnonzero(stored.T)
    assert list(sp) == list(expected_sp) + [INT64_SENTINEL]
    assert list(idxs) == list(full.T.ravel()[expected_sp]) + [INT64_SENTINEL]


def test_sparse_transpose_worked_example():
    idxs, sp = int64_stack(3), int64_stack(3)
    transpose(i64([71, 72, 73]), idxs, i32([2, 3]), sp, i64([1, 3, 5]))
    assert (list(sp), list(idxs)) == ([1, 2, 5], [72, 71, 73])


@pytest.mark.parametrize("sparsity", [lambda: i64([]), null_address_int64], ids=["empty", "null address"])
def test_given_sparsity_without_entries_writes_nothing(sparsity):
    """An empty sparse item, also one whose buffer has a null data address,
    is transposed as sparse: nothing to write (not the nr * nc entries of a
    dense item)."""
    idxs, sp = int64_stack(6), int64_stack(6)
    transpose(i64(range(6)), idxs, i32([2, 3]), sp, sparsity())
    assert list(idxs) == list(sp) == [INT64_SENTINEL] * 6


def test_sparse_transpose_refused_counters_write_nothing():
    # nc + 1 = 2**31 int32 counters cannot be had under the lowered limit.
    out = run_child("""
        from array import array
        import fragments
        idxs, sp = array("q", [7] * 2), array("q", [7] * 2)
        cap_address_space()
        try:
            fragments._c_closure_170(array("q", [5]), idxs, array("i", [1, 2**31 - 1]), sp, array("q", [0]))
        except MemoryError:
            print("MemoryError", list(idxs), list(sp))
    """)
    assert out.strip() == "MemoryError [7, 7] [7, 7]"


# ---- permuted strides ------------------------------------------------------------

def random_permutation(rng, nd):
    perm = list(range(nd))
    rng.shuffle(perm)
    return perm


def numpy_permuted_strides(shape, perm, last=1):
    permuted = [shape[a] for a in perm]
    return [last * int(np.prod(permuted[k + 1:])) for k in range(len(perm))]


@pytest.mark.parametrize("seed", range(12))
def test_permuted_strides_are_those_of_the_transposed_shape(seed):
    rng = random.Random(100 + seed)
    nd = rng.randint(1, 5)
    shape = [rng.randint(1, 4) for _ in range(nd)]
    perm = random_permutation(rng, nd)
    last = rng.choice([1, 3])
    pstrides = int64_stack(nd + 1)
    pstrides[nd - 1] = last
    pstrides_of(nd, i32(perm), pstrides, i32(shape))
    assert list(pstrides) == numpy_permuted_strides(shape, perm, last) + [INT64_SENTINEL]


def test_permuted_strides_worked_example_and_short_permutations():
    pstrides = i64([INT64_SENTINEL, INT64_SENTINEL, 1])
    pstrides_of(3, i32([2, 0, 1]), pstrides, i32([2, 3, 4]))
    assert list(pstrides) == [6, 3, 1]
    for nd in (1, 0, -1):
        pstrides = i64([5, 5])
        pstrides_of(nd, None if nd < 1 else i32([0]), pstrides, None if nd < 1 else i32([4]))
        assert list(pstrides) == [5, 5]


# ---- dense axis permutations ----------------------------------------------------

def permutation_case(rng):
    nd = rng.randint(1, 4)
    shape = [rng.randint(1, 4) for _ in range(nd)]
    perm = random_permutation(rng, nd)
    pstrides = numpy_permuted_strides(shape, perm)
    # numpy.transpose of the index array: position p holds element moved[p].
    moved = np.arange(int(np.prod(shape))).reshape(shape).transpose(perm).ravel()
    return nd, shape, perm, pstrides, moved


@pytest.mark.parametrize("seed", range(15))
def test_dense_permutations_match_numpy_transpose(seed):
    rng = random.Random(200 + seed)
    nd, shape, perm, pstrides, moved = permutation_case(rng)
    n = len(moved)
    # Only the low 32 bits of each permuted stride count.
    wide = i64([s + rng.choice([0, 1, -3]) * 2**32 for s in pstrides])
    ressp = int64_stack(n + 1)
    positions(nd, n, i32(perm), wide, ressp, i32(shape))
    assert list(ressp) == list(np.argsort(moved)) + [INT64_SENTINEL]

    nativeidxs = np.array(native_indices(rng, n), np.longlong)
    residxs = int64_stack(n + 1)
    permute(nativeidxs, nd, n, i32(perm), wide, residxs, i32(shape))
    assert list(residxs) == list(nativeidxs[moved]) + [INT64_SENTINEL]


def test_dense_permutation_worked_examples():
    shape, perm, pstrides = i32([2, 3, 4]), i32([2, 0, 1]), i64([6, 3, 1])
    ressp = int64_stack(24)
    positions(3, 24, perm, pstrides, ressp, shape)
    assert ressp[5] == 7
    assert all(ressp[c0 * 12 + c1 * 4 + c2] == c2 * 6 + c0 * 3 + c1
               for c0 in range(2) for c1 in range(3) for c2 in range(4))
    residxs = int64_stack(24)
    permute(i64(range(100, 124)), 3, 24, i32([0, 1, 2]), i64([12, 4, 1]), residxs, shape)
    assert list(residxs) == list(range(100, 124))


def test_dense_permutation_reduces_axis_0_too():
    """Elements past the item's size wrap round on axis 0 as on every other
    axis: n = twice the size repeats the positions."""
    ressp = int64_stack(12)
    positions(2, 12, i32([1, 0]), i64([2, 1]), ressp, i32([2, 3]))
    assert list(ressp) == [0, 2, 4, 1, 3, 5] * 2


def test_dense_permutation_without_axes_puts_every_element_at_0():
    ressp, residxs = int64_stack(4), int64_stack(2)
    positions(0, 3, None, None, ressp, None)
    assert list(ressp) == [0, 0, 0, INT64_SENTINEL]
    permute(i64([7, 8, 9]), 0, 3, None, None, residxs, None)
    assert list(residxs) == [9, INT64_SENTINEL]


def test_dense_permutation_without_elements_writes_nothing():
    ressp = int64_stack(2)
    positions(2, 0, i32([1, 0]), i64([2, 1]), ressp, i32([2, 3]))
    permute(i64([1]), 2, 0, i32([1, 0]), i64([2, 1]), ressp, i32([2, 3]))
    assert list(ressp) == [INT64_SENTINEL] * 2


@pytest.mark.parametrize("number", [209, 208])
def test_dense_permutation_refused_digits_write_nothing(number):
    # nd = 2**31 - 1 int32 digits cannot be had under the lowered limit.
    out = run_child(f"""
        from array import array
        import fragments
        out = array("q", [7] * 2)
        args = dict(nd=2**31 - 1, n=1, perm=array("i", [0]), pstrides=array("q", [1]), shape=array("i", [1]))
        cap_address_space()
        try:
            if {number} == 209:
                fragments._c_closure_209(args["nd"], 1, args["perm"], args["pstrides"], out, args["shape"])
            else:
                fragments._c_closure_208(array("q", [5]), args["nd"], 1, args["perm"], args["pstrides"], out,
                                         args["shape"])
        except MemoryError:
            print("MemoryError", list(out))
    """)
    assert out.strip() == "MemoryError [7, 7]"


# ---- identity and gathers -----------------------------------------------------------

def test_identity_permutation():
    perm = int64_stack(4)
    identity(3, perm)
    assert list(perm) == [0, 1, 2, INT64_SENTINEL]
    identity(0, perm)
    identity(-1, perm)
    assert list(perm) == [0, 1, 2, INT64_SENTINEL]


@pytest.mark.parametrize("n", [0, 1, 5])
def test_gathers_through_a_permutation(n):
    rng = random.Random(n)
    perm = random_permutation(rng, 6)
    rsp, rnidxs = np.array(native_indices(rng, 6), np.longlong), np.array(native_indices(rng, 6), np.longlong)
    sp, nidxs = int64_stack(6), int64_stack(6)
    gather_sp(n, i64(perm), rsp, sp)
    gather_nidxs(n, nidxs, i64(perm), rnidxs)
    assert list(sp) == list(rsp[perm[:n]]) + [INT64_SENTINEL] * (6 - n)
    assert list(nidxs) == list(rnidxs[perm[:n]]) + [INT64_SENTINEL] * (6 - n)
