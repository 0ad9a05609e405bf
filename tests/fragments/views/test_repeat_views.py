"""Repeats of variable views: a dense block repeated along an axis (numpy
repeat, tile and a new axis), sparse items repeated along a new last or
first axis or tiled along an existing one (sorted by the axis radix sort
where the copies interleave), against numpy; the worked cases, rep 0 and
nnz 0."""
import random

import numpy as np
import pytest

import fragments
from axis_sort import radix_sorted
from stacks import INT64_SENTINEL, i64, int64_stack

repeat_dense = fragments._c_closure_224     # (d0, d1, d2, pos, rep, rnativeidxs, rs0, rs1, tnativeidxs)
new_last_axis = fragments._c_closure_215    # (count, rep, nnz, rnativeidxs, rsp, tnativeidxs, tsp)
new_first_axis = fragments._c_closure_214   # (size, count, rep, nnz, rnativeidxs, rsp, tnativeidxs, tsp)
# (d, inner, count, rep, nnz, rs0, rnativeidxs, rsp, s0, s1, tnativeidxs, tsp)
tile_axis = fragments._c_closure_216


def random_shape(rng):
    return tuple(rng.randint(1, 3) for _ in range(rng.randint(1, 3)))


def size_of(shape):
    return int(np.prod(shape, dtype=np.int64))


def native_indices(rng, shape):
    """A dense item's native indices, distinct so that every copy shows
    where it came from."""
    return np.array(rng.sample(range(1, 1000), size_of(shape)), dtype=np.int64).reshape(shape)


# ---- dense ----------------------------------------------------------------------------

def dense_repeat(item, d0, d1, d2, rep, pos=0, rs0=None, rs1=None):
    """The kernel on the item's native indices read from `pos`, into a
    sentinel buffer; returns the returned position and the buffer."""
    rs1 = d2 if rs1 is None else rs1
    rs0 = rep * d1 * rs1 if rs0 is None else rs0
    source = i64([INT64_SENTINEL] * pos + list(np.ravel(item)))
    out = int64_stack(max(1, d0 * max(rs0, rep * d1 * rs1)))
    got = repeat_dense(d0, d1, d2, pos, rep, out, rs0, rs1, source)
    return got, np.array(out, dtype=np.int64)


@pytest.mark.parametrize("seed", range(12))
@pytest.mark.parametrize("form", ["repeat", "tile", "new axis"])
def test_dense_repeat_against_numpy(form, seed):
    """Along axis k: each slice rep times in a row (numpy repeat: the block
    (prefix through k, 1, suffix)), the whole (k, suffix) block rep times
    (numpy tile), or a new axis of size rep before k."""
    rng = random.Random(seed)
    shape = random_shape(rng)
    k, rep = rng.randrange(len(shape)), rng.randint(1, 3)
    item = native_indices(rng, shape)
    prefix, suffix = size_of(shape[:k]), size_of(shape[k + 1:])
    if form == "repeat":
        blocks, expected = (prefix * shape[k], 1, suffix), np.repeat(item, rep, axis=k)
    elif form == "tile":
        blocks, expected = (prefix, shape[k], suffix), np.concatenate([item] * rep, axis=k)
    else:
        blocks, expected = (prefix, 1, shape[k] * suffix), np.repeat(np.expand_dims(item, k), rep, axis=k)
    pos = rng.randint(0, 3)
    got, out = dense_repeat(item, *blocks, rep, pos=pos)
    assert got == pos + item.size
    assert list(out) == list(np.ravel(expected))


def test_dense_repeat_with_row_gaps_leaves_them_unwritten():
    """rs1 > d2: the slots between rows stay; rs0 past a prefix block's
    copies leaves its tail too."""
    item = np.array([[[1, 2], [3, 4]], [[5, 6], [7, 8]]])  # d0 = 2, d1 = 2, d2 = 2
    got, out = dense_repeat(item, 2, 2, 2, 2, rs1=3, rs0=13)
    assert got == 8
    gap = INT64_SENTINEL
    block0 = [1, 2, gap, 3, 4, gap, 1, 2, gap, 3, 4, gap, gap]
    block1 = [5, 6, gap, 7, 8, gap, 5, 6, gap, 7, 8, gap]
    assert list(out[:25]) == block0 + block1


def test_dense_worked_case():
    """d0 = 1, (2, 2) block, rep 2, rs1 = 2: the block twice, whatever rs0."""
    got, out = dense_repeat(np.array([11, 12, 13, 14]), 1, 2, 2, 2, rs0=999)
    assert got == 4
    assert list(out[:8]) == [11, 12, 13, 14, 11, 12, 13, 14] and set(out[8:]) == {INT64_SENTINEL}


@pytest.mark.parametrize("d0,d1,d2,rep,advance", [
    (2, 3, 1, 0, 6),      # rep 0 still moves past the block
    (0, 3, 1, 2, 0),
    (2, 0, 1, 2, 0),
    (2, 3, 0, 2, 0),
])
def test_dense_repeat_without_copies_writes_nothing(d0, d1, d2, rep, advance):
    out = int64_stack(16)
    assert repeat_dense(d0, d1, d2, 5, rep, out, 4, 1, i64(range(16))) == 5 + advance
    assert set(out) == {INT64_SENTINEL}


def test_dense_repeat_of_no_copies_reads_no_source():
    assert repeat_dense(2, 2, 2, 3, 0, None, 0, 0, None) == 11


# ---- sparse ---------------------------------------------------------------------------

def random_sparse(rng, shape):
    """A boolean mask and the dense index map (native indices where
    stored, 0 elsewhere)."""
    mask = np.array([rng.random() < 0.5 for _ in range(size_of(shape))]).reshape(shape)
    return mask, np.where(mask, native_indices(rng, shape), 0)


# Each sparse kernel as run(count, rep, nnz, rnativeidxs, rsp, tnativeidxs, tsp).
def last_axis_run():
    return new_last_axis


def first_axis_run(size):
    return lambda count, rep, *rest: new_first_axis(size, count, rep, *rest)


def tile_run(d, inner, s0, s1):
    """Tiling along an axis of size d whose later axes hold `inner`."""
    def run(count, rep, nnz, rnat, rsp, tnat, tsp):
        return tile_axis(d, inner, count, rep, nnz, rep * d * inner, rnat, rsp, s0, s1, tnat, tsp)
    return run


def sparse_call(run, tsp, native, rep, count):
    """Runs a sparse kernel on the stored entries with the result written
    from `count`; returns the returned count, the written pattern and
    native indices, and whether every slot outside them stayed."""
    nnz = len(tsp)
    end = count + nnz * rep
    rsp, rnat = int64_stack(end + 2), int64_stack(end + 2)
    got = run(count, rep, nnz, rnat, rsp, i64(native), i64(tsp))
    stayed = set(rsp[:count]) | set(rnat[:count]) | set(rsp[end:]) | set(rnat[end:]) <= {INT64_SENTINEL}
    return got, np.array(rsp[count:end], dtype=np.int64), np.array(rnat[count:end], dtype=np.int64), stayed


def stored(mask, imap):
    tsp = np.flatnonzero(mask)
    return list(tsp), list(np.ravel(imap)[tsp])


@pytest.mark.parametrize("seed", range(12))
@pytest.mark.parametrize("axis", ["last", "first"])
def test_new_axis_against_numpy(axis, seed):
    rng = random.Random(seed)
    shape = random_shape(rng)
    mask, imap = random_sparse(rng, shape)
    rep, count = rng.randint(1, 3), rng.randint(0, 3)
    if axis == "last":
        run, grow = last_axis_run(), lambda a: np.repeat(a[..., None], rep, axis=-1)
    else:
        run, grow = first_axis_run(size_of(shape)), lambda a: np.broadcast_to(a, (rep,) + shape)
    got, rsp, rnat, stayed = sparse_call(run, *stored(mask, imap), rep, count)
    assert got == count + mask.sum() * rep and stayed
    assert list(rsp) == list(np.flatnonzero(grow(mask)))       # sorted as it comes
    assert list(rnat) == list(np.ravel(grow(imap))[rsp])


@pytest.mark.parametrize("seed", range(15))
@pytest.mark.parametrize("new_axis", [False, True], ids=["existing axis", "new middle axis"])
def test_tile_along_axis_sorted_by_radix_sort_against_numpy(new_axis, seed):
    """The copies come out per source entry; the axis radix sort over the
    result shape gives numpy's tiled pattern, the native indices gathered
    with it. A new axis is an inserted axis of size 1 tiled."""
    rng = random.Random(100 + seed)
    shape = random_shape(rng)
    k = rng.randrange(len(shape) + 1 if new_axis else len(shape))
    if new_axis:
        shape = shape[:k] + (1,) + shape[k:]
    mask, imap = random_sparse(rng, shape)
    rep, count = rng.randint(1, 3), rng.randint(0, 2)
    d, inner = shape[k], size_of(shape[k + 1:])
    got, rsp, rnat, stayed = sparse_call(tile_run(d, inner, d * inner, inner), *stored(mask, imap), rep, count)
    assert got == count + mask.sum() * rep and stayed
    rshape = shape[:k] + (rep * d,) + shape[k + 1:]
    perm = radix_sorted(i64(rsp), rshape)
    tiled_mask, tiled_map = np.concatenate([mask] * rep, axis=k), np.concatenate([imap] * rep, axis=k)
    assert list(rsp[perm]) == list(np.flatnonzero(tiled_mask))
    assert list(rnat[perm]) == list(np.ravel(tiled_map)[rsp[perm]])


@pytest.mark.parametrize("run,tsp,rep,rsp,copies_together", [
    (last_axis_run(), [0, 2], 3, [0, 1, 2, 6, 7, 8], True),
    (first_axis_run(4), [0, 2], 2, [0, 2, 4, 6], False),
    (first_axis_run(2**33), [0, 2], 2, [0, 2, 2**33, 2**33 + 2], False),    # a 64-bit shift
    (tile_run(2, 1, 2, 1), [0, 1], 2, [0, 2, 1, 3], True),                  # unsorted
], ids=["new last axis", "new first axis", "first axis, 64-bit size", "tiled"])
def test_sparse_worked_cases(run, tsp, rep, rsp, copies_together):
    native = [40 + k for k in range(len(tsp))]
    got, out_sp, out_nat, stayed = sparse_call(run, tsp, native, rep, 0)
    assert got == len(tsp) * rep and stayed
    assert list(out_sp) == rsp
    order = [k for k in range(len(tsp)) for _ in range(rep)] if copies_together else list(range(len(tsp))) * rep
    assert list(out_nat) == [native[k] for k in order]


@pytest.mark.parametrize("rep,nnz", [(0, 2), (2, 0), (-1, 2)])
@pytest.mark.parametrize("run", [last_axis_run(), first_axis_run(4), tile_run(2, 1, 2, 1)],
                         ids=["new last axis", "new first axis", "tiled"])
def test_sparse_repeat_of_nothing_writes_nothing(run, rep, nnz):
    rsp, rnat = int64_stack(10), int64_stack(10)
    assert run(5, rep, nnz, rnat, rsp, i64([7, 8]), i64([0, 1])) == 5
    assert set(rsp) | set(rnat) == {INT64_SENTINEL}
