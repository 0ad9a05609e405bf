"""Picks of a dense variable by multi-index tables and along lines, against
numpy indexing: the gather by table rows, the first and step offsets of a
line fed to the stepped slice, and the tables built from coordinate
arrays."""
import random

import numpy as np
import pytest

import fragments
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int64_stack

pick = fragments._c_closure_176          # (basevar_nativeidxs, idxs, midxs, nd, strides)
step_offset = fragments._c_closure_182   # (step, seed, strides)
first_offset = fragments._c_closure_181  # (firstidx, seed, step, strides)
two_axes = fragments._c_closure_173      # (i0, i1, midxs)
three_axes = fragments._c_closure_172    # (i0, i1, i2, midxs)
one_row = fragments._c_closure_171       # (index, midx)
stepped = fragments._c_closure_183       # (basevar_nativeidxs, n, residxs, start, delta)


def strides_of(shape):
    return i64([int(np.prod(shape[k + 1:])) for k in range(len(shape))])


def random_base(rng, shape):
    return np.array([rng.choice([0, rng.randint(1, 10**12)]) for _ in range(int(np.prod(shape)))], np.longlong)


# ---- gather by table rows -------------------------------------------------------

@pytest.mark.parametrize("seed", range(20))
def test_gather_matches_numpy_indexing(seed):
    """Random rows inside the shape; the table has a spare column after the
    nd that are read and is seen through a strided (column-sliced) view."""
    rng = random.Random(seed)
    nd = rng.randint(1, 4)
    shape = [rng.randint(1, 4) for _ in range(nd)]
    base = random_base(rng, shape)
    rows = [[rng.randrange(extent) for extent in shape] for _ in range(rng.randint(0, 8))]
    table = np.full((len(rows), 2 * (nd + 1)), -50, np.int32)
    table[:, 0:2 * nd:2] = np.array(rows, np.int32).reshape(len(rows), nd)
    idxs = int64_stack(len(rows) + 2)
    assert pick(base, idxs, table[:, ::2], nd, strides_of(shape)) is None
    expected = base.reshape(shape)[tuple(np.array(rows, int).reshape(len(rows), nd).T)] if rows else []
    assert list(idxs) == list(expected) + [INT64_SENTINEL] * 2


@pytest.mark.parametrize("table,nd,strides,positions", [
    ([[0, 0], [2, 3], [1, 2]], 2, [4, 1], [0, 11, 6]),
    ([[1, 3], [2, 1]], 1, [4, 1], [4, 8]),          # only the first nd columns
    ([[1, 3], [2, 1]], 0, None, [0, 0]),            # no axes: position 0 for every row
    ([[1, 3], [2, 1]], -1, None, [0, 0]),
])
def test_gather_cases(table, nd, strides, positions):
    base = list(range(100, 112))
    idxs = int64_stack(len(table) + 1)
    pick(i64(base), idxs, np.array(table, np.int32), nd, None if strides is None else i64(strides))
    assert list(idxs) == [base[p] for p in positions] + [INT64_SENTINEL]


def test_gather_without_a_table_writes_nothing():
    idxs = int64_stack(2)
    pick(i64([5]), idxs, None, 2, i64([4, 1]))
    assert list(idxs) == [INT64_SENTINEL] * 2


@pytest.mark.parametrize("number,args,bad", [
    (176, (i64([5]), int64_stack(1), i32([0, 0]), 2, i64([4, 1])), "midxs"),     # a 1-D table
    (176, (i64([5]), int64_stack(1), np.zeros((1, 2), np.int32), 2, np.zeros((1, 2), np.longlong)), "strides"),
    (171, (i32([1]), i32([0])), "midx"),
    (173, (np.zeros((1, 1), np.int32), i32([0]), np.zeros((1, 2), np.int32)), "i0"),
])
def test_tables_must_be_2d_and_the_rest_1d(number, args, bad):
    with pytest.raises(ValueError, match=f"^Invalid array shape or type for argument '{bad}'$"):
        getattr(fragments, f"_c_closure_{number}")(*args)


# ---- line picks ------------------------------------------------------------------

def random_line(rng, shape):
    """A first multi-index, a step with negative and zero components, and the
    longest run of picks from it that stays inside the shape."""
    first = [rng.randrange(extent) for extent in shape]
    step = [rng.randint(-2, 2) for _ in shape]
    m = 0
    while m < 6 and all(0 <= f + m * s < extent for f, s, extent in zip(first, step, shape)):
        m += 1
    return first, step, m


@pytest.mark.parametrize("seed", range(20))
def test_line_pick_matches_numpy(seed):
    rng = random.Random(100 + seed)
    shape = [rng.randint(1, 5) for _ in range(rng.randint(1, 4))]
    base = random_base(rng, shape)
    first, step, m = random_line(rng, shape)
    strides = strides_of(shape)
    start = first_offset(i32(first), 0, i32(step), strides)
    delta = step_offset(i32(step), 0, strides)
    out = int64_stack(m + 1)
    stepped(base, m, out, start, delta)
    grid = base.reshape(shape)
    expected = [grid[tuple(f + i * s for f, s in zip(first, step))] for i in range(m)]
    assert list(out) == expected + [INT64_SENTINEL]


@pytest.mark.parametrize("step,seed,expected", [
    ([1, 1], 0, 5),
    ([1, -1], 10, 13),          # a negative component gives a negative share
    ([0, -2], 0, -2),
    (None, 2**40, 2**40),       # no axes: the seed, in 64 bits
])
def test_step_offset(step, seed, expected):
    assert step_offset(None if step is None else i32(step), seed, i64([4, 1])) == expected


@pytest.mark.parametrize("firstidx,step,seed,expected", [
    ([1, 2], [7, -7], 0, 6),          # only the length of step is read
    ([1, 2], [0], 0, 4),              # one axis
    ([1, 2], None, -3, -3),           # no axes: the seed, whatever firstidx holds
    ([3, 1], [0, 0], 2**33, 2**33 + 13),
])
def test_first_offset(firstidx, step, seed, expected):
    assert first_offset(i32(firstidx), seed, None if step is None else i32(step), i64([4, 1])) == expected


def test_offsets_widen_coordinates_with_their_sign():
    big = 2**31 - 1
    assert step_offset(i32([-2, big]), 0, i64([2**33, 3])) == -2**34 + 3 * big


# ---- tables from coordinates ---------------------------------------------------

def sentinel_table(rows, cols):
    return np.full((rows, cols), INT32_SENTINEL, np.int32)


def test_table_from_two_axes_writes_one_row_per_entry_of_i0():
    table = sentinel_table(3, 3)
    two_axes(i32([0, 2]), i32([1, 3, 9]), table)
    expected = sentinel_table(3, 3)
    expected[:2, :2] = [[0, 1], [2, 3]]
    assert (table == expected).all()


def test_table_from_three_axes_matches_stacked_coordinates():
    rng = random.Random(7)
    i0, i1, i2 = ([rng.randint(-5, 5) for _ in range(5)] for _ in range(3))
    table = sentinel_table(6, 4)
    three_axes(i32(i0), i32(i1), i32(i2), table)
    assert (table[:5, :3] == np.stack([i0, i1, i2], axis=1)).all()
    assert (table[5] == INT32_SENTINEL).all() and (table[:, 3] == INT32_SENTINEL).all()


def test_one_multi_index_fills_the_first_row_of_the_view():
    table = sentinel_table(3, 4)
    one_row(i32([4, 5, 6]), table[1:])
    expected = sentinel_table(3, 4)
    expected[1, :3] = [4, 5, 6]
    assert (table == expected).all()


def test_tables_then_gather():
    """The pick-by-list road: a table from two coordinate arrays, then the gather."""
    i0, i1 = [2, 0, 1, 2], [3, 0, 2, 1]
    table = sentinel_table(len(i0), 2)
    two_axes(i32(i0), i32(i1), table)
    base = np.arange(100, 112, dtype=np.longlong)
    idxs = int64_stack(len(i0))
    pick(base, idxs, table, 2, strides_of([3, 4]))
    assert list(idxs) == list(base.reshape(3, 4)[i0, i1])
