"""Base-variable maps: dense and combined index maps, the combined sparse
list, widening, value spreading and item sizes."""
import random

import numpy as np
import pytest

import fragments
from stacks import FLOAT64_SENTINEL, INT64_SENTINEL, f64, float64_stack, i32, i64, int64_stack

DENSE_MAPS = [196, 195, 194]
combined_sparse = fragments._c_closure_192  # (basevar_nativeidxs, nindex, pos, sparsity)
clear_combined = fragments._c_closure_191   # (n, nindex, pos)
combined_dense = fragments._c_closure_189   # (basevar_nativeidxs, nindex, pos)
append_dense = fragments._c_closure_188     # (basevar_nativeidxs, bvpos, sparsity, sppos, thisnidxs)
WIDENINGS = [fragments._c_closure_203, fragments._c_closure_202, fragments._c_closure_197]
SPREADS = [fragments._c_closure_169, fragments._c_closure_168]
SIZES = [fragments._c_closure_190, fragments._c_closure_63, fragments._c_closure_50, fragments._c_closure_0]


def random_item(rng):
    size = rng.randrange(1, 30)
    pattern = sorted(rng.sample(range(size), rng.randrange(0, size + 1)))
    indices = [rng.randrange(-2**40, 2**40) for _ in pattern]
    return size, pattern, indices


@pytest.mark.parametrize("number", DENSE_MAPS)
@pytest.mark.parametrize("seed", range(4))
def test_dense_maps_match_numpy(number, seed):
    size, pattern, indices = random_item(random.Random(seed))
    idxs = np.zeros(size, np.longlong)
    getattr(fragments, f"_c_closure_{number}")(i64(indices), idxs, i64(pattern))
    expected = np.zeros(size, np.longlong)
    expected[pattern] = indices
    assert (idxs == expected).all()


@pytest.mark.parametrize("number", DENSE_MAPS)
def test_dense_map_case(number):
    idxs = np.zeros(6, np.longlong)
    getattr(fragments, f"_c_closure_{number}")(i64([7, 9]), idxs, i64([1, 4]))
    assert list(idxs) == [0, 7, 0, 0, 9, 0]


U = INT64_SENTINEL


# Lists of unequal length: the pattern bounds the first body, the index array the second.
@pytest.mark.parametrize("number,basevar,sparsity,expected", [
    (196, [7, 9, 11], [1, 4], [U, 7, U, U, 9, U]),
    (195, [7, 9, 11], [1, 4], [U, 7, U, U, 9, U]),
    (194, [7, 9], [1, 4, 5], [U, 7, U, U, 9, U]),
    (196, [7, 9], None, [U] * 6),
    (194, None, [1, 4], [U] * 6),
])
def test_dense_map_bounds(number, basevar, sparsity, expected):
    idxs = int64_stack(6)
    getattr(fragments, f"_c_closure_{number}")(None if basevar is None else i64(basevar), idxs,
                                                None if sparsity is None else i64(sparsity))
    assert list(idxs) == expected


@pytest.mark.parametrize("seed", range(4))
def test_combined_maps_at_offsets(seed):
    rng = random.Random(10 + seed)
    items = [random_item(rng) for _ in range(3)]
    dense = [rng.randrange(-5, 5) for _ in range(rng.randrange(0, 6))]
    total = sum(size for size, _, _ in items) + len(dense)
    nindex = int64_stack(total + 2)
    expected = [INT64_SENTINEL] * (total + 2)
    pos = 1
    for size, pattern, indices in items:
        clear_combined(size, nindex, pos)
        combined_sparse(i64(indices), nindex, pos, i64(pattern))
        expected[pos:pos + size] = [0] * size
        for p, v in zip(pattern, indices):
            expected[pos + p] = v
        pos += size
    combined_dense(i64(dense), nindex, pos)
    expected[pos:pos + len(dense)] = dense
    assert list(nindex) == expected


def test_combined_map_case():
    nindex = int64_stack(16)
    clear_combined(4, nindex, 10)
    combined_sparse(i64([5, 6]), nindex, 10, i64([0, 3]))
    assert list(nindex[10:14]) == [5, 0, 0, 6]
    assert list(nindex[:10]) + list(nindex[14:]) == [INT64_SENTINEL] * 12
    for n in (0, -3):
        clear_combined(n, None, 0)
    combined_sparse(i64([1, 2]), None, 0, None)


def test_append_with_identity_pattern():
    basevar, sparsity = int64_stack(9), int64_stack(6)
    append_dense(basevar, 5, sparsity, 2, i64([-3, 0, 8]))
    assert list(basevar) == [INT64_SENTINEL] * 5 + [-3, 0, 8] + [INT64_SENTINEL]
    assert list(sparsity) == [INT64_SENTINEL] * 2 + [0, 1, 2] + [INT64_SENTINEL]  # not shifted by sppos
    append_dense(None, 3, None, 4, None)


@pytest.mark.parametrize("widen", WIDENINGS)
def test_widening_keeps_the_sign(widen):
    r = int64_stack(5)
    widen(i32([-1, 2**31 - 1, -2**31, 0]), r)
    assert list(r) == [-1, 2**31 - 1, -2**31, 0, INT64_SENTINEL]
    widen(None, None)


@pytest.mark.parametrize("spread", SPREADS)
def test_spreading_is_bounded_by_the_index_array(spread):
    out = float64_stack(6)
    spread(i64([0, 0]), f64([1.5, -2.0, 9.0]), i64([4, 1, 2]), out)
    assert list(out) == [FLOAT64_SENTINEL, -2.0, FLOAT64_SENTINEL, FLOAT64_SENTINEL, 1.5, FLOAT64_SENTINEL]
    spread(None, f64([1.0]), i64([0]), out)  # no index array: nothing written
    assert out[0] == FLOAT64_SENTINEL


@pytest.mark.parametrize("size", SIZES)
@pytest.mark.parametrize("seed,shape,expected", [
    (1, [2, 3, 4], 24), (5, [2, 3, 4], 120), (7, [], 7), (7, None, 7), (3, [4, 0, 9], 0),
    (1, [-2, 3], -6),
    (1, [65536, 32768], -(2**31)),  # 2**31 wraps as an int32
    (1, [65536, 65537], 65536),     # 2**32 + 2**16
])
def test_item_size(size, seed, shape, expected):
    assert size(seed, None if shape is None else i32(shape)) == expected


@pytest.mark.parametrize("call,name", [
    (lambda: fragments._c_closure_196(i64([1]), i32([0, 0]), i64([0])), "idxs"),
    (lambda: widen_wrong(), "nativeidxs"),
    (lambda: fragments._c_closure_169(None, f64([1]), i64([0]), i32([0])), "spread_res"),
    (lambda: fragments._c_closure_190(1, i64([2])), "shape"),
])
def test_refused_buffers(call, name):
    with pytest.raises(ValueError) as err:
        call()
    assert str(err.value) == f"Invalid array shape or type for argument '{name}'"


def widen_wrong():
    WIDENINGS[0](i64([1]), int64_stack(1))
