"""Multi-index tables and single multi-indices: linearising against numpy's
ravel_multi_index and dot products, unravelling against unravel_index and
truncating division past the valid range, picks by table rows, the range
tests with the flag passed both ways, and box sizes."""
import random

import numpy as np
import pytest

import fragments
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int32_stack, int64_stack, maybe_i32, maybe_i64
from tables import LAYOUTS, table

ravel_rows = fragments._c_closure_613       # (dims_, inst_, sub)
continue_horner = fragments._c_closure_269  # (key, lin, shape) -> int64
first_axis_fastest = fragments._c_closure_312  # (indexes, lin, nd, shape) -> int64
row_offset = fragments._c_closure_309       # (row, lin, midxs, nd, strides) -> int64
offset32 = fragments._c_closure_258         # (idxa, lin, nd, strides) -> int
add_offsets = fragments._c_closure_577      # (n, nd, s, sp, sparsity)
pick = fragments._c_closure_307             # (idxs, midxs, nd, nidxs, strides)
unravel_res = fragments._c_closure_272      # (lin, res, shape)
unravel_inner = fragments._c_closure_271    # (k, nd, lin, shape) -> int64
unravel_dest = fragments._c_closure_270     # (dest, lin, shape)
table_outside_dims = fragments._c_closure_612   # (dims_, bad, sub) -> bool
table_outside_shape = fragments._c_closure_305  # (bad, midxs, shape) -> bool
positions_outside = fragments._c_closure_310    # (idxs, bad, shape) -> bool
box_size = fragments._c_closure_259         # (firsta, lasta, nd, seed) -> int


def random_table(rng, nd=None, rows=None):
    """(shape, rows of multi-indices inside it)."""
    nd = rng.randint(1, 4) if nd is None else nd
    shape = [rng.randint(1, 5) for _ in range(nd)]
    rows = rng.randint(1, 8) if rows is None else rows
    return shape, [[rng.randrange(e) for e in shape] for _ in range(rows)]


def random_strides(rng, nd):
    return [rng.choice([rng.randint(-50, 50), rng.randint(-2**40, 2**40)]) for _ in range(nd)]


def tdiv(a, b):
    """Signed division truncating toward zero, and its remainder."""
    q = abs(a) // abs(b) * (1 if (a >= 0) == (b > 0) else -1)
    return q, a - q * b


def unravel_reference(lin, shape):
    """The unravel of the index rules: from the last axis, axis 0 the
    quotient left, not reduced."""
    c = [0] * len(shape)
    for k in range(len(shape) - 1, 0, -1):
        lin, c[k] = tdiv(lin, shape[k])
    if shape:
        c[0] = lin
    return c


# ---- linearising --------------------------------------------------------------

@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("seed", range(6))
def test_ravel_rows_matches_numpy(layout, seed):
    rng = random.Random(seed)
    shape, rows = random_table(rng)
    sub, _ = table(rows, np.int32, layout)
    # dims_[0] multiplies 0: any value there gives the same indices.
    dims = [rng.randint(-9, 9)] + shape[1:]
    inst = int64_stack(len(rows) + 2)
    assert ravel_rows(i32(dims), inst, sub) is None
    expected = np.ravel_multi_index(np.array(rows).T, shape).tolist()
    assert list(inst) == expected + [INT64_SENTINEL] * 2


def test_ravel_rows_worked_example_and_no_table():
    inst = int64_stack(3)
    ravel_rows(i32([2, 3, 4]), inst, np.array([[1, 2, 3], [0, 0, 0]], np.int32))
    assert list(inst) == [23, 0, INT64_SENTINEL]
    inst = int64_stack(2)
    ravel_rows(None, inst, None)
    assert list(inst) == [INT64_SENTINEL] * 2


@pytest.mark.parametrize("seed", range(6))
def test_continued_horner_is_the_linear_index(seed):
    rng = random.Random(seed)
    shape, (key,) = random_table(rng, rows=1)
    expected = int(np.ravel_multi_index(key, shape))
    assert continue_horner(i32(key), key[0], i32([99] + shape[1:])) == expected


@pytest.mark.parametrize("key,lin,shape,result", [
    ([1, 2, 3], 1, [2, 3, 4], 23),
    ([5], 17, [2], 17),          # one entry: lin itself
    ([], -4, None, -4),
    (None, 2**40, None, 2**40),
    ([7, 2, 3], 0, [2, 3, 4], 11),  # key[0] is not read
])
def test_continued_horner_cases(key, lin, shape, result):
    assert continue_horner(maybe_i32(key), lin, maybe_i32(shape)) == result


@pytest.mark.parametrize("seed", range(6))
def test_first_axis_fastest_position_matches_fortran_ravel(seed):
    rng = random.Random(seed)
    nd = rng.randint(2, 5)
    shape = [rng.randint(-3, 3)] + [rng.randint(1, 5) for _ in range(nd - 1)]
    values = [rng.randrange(e) for e in shape[1:]]
    lin = rng.randint(0, 6)
    # Value j has extent shape[j+1]; lin is the slowest.
    expected = int(np.ravel_multi_index(values + [lin], shape[1:] + [lin + 1], order="F"))
    indexes = values + [INT32_SENTINEL]  # indexes[nd-1] is not read
    assert first_axis_fastest(i32(indexes), lin, nd, i32(shape)) == expected


@pytest.mark.parametrize("indexes,lin,nd,shape,result", [
    ([1, 2], 3, 3, [2, 3, 4], 43),
    ([1, 2], 3, 1, [2, 3, 4], 3),
    (None, -8, 0, None, -8),
])
def test_first_axis_fastest_position_cases(indexes, lin, nd, shape, result):
    assert first_axis_fastest(maybe_i32(indexes), lin, nd, maybe_i32(shape)) == result


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("seed", range(4))
def test_row_offsets_are_dot_products(layout, seed):
    rng = random.Random(seed)
    shape, rows = random_table(rng, rows=5)
    nd = len(shape)
    strides = random_strides(rng, nd)
    midxs, _ = table(rows, np.int32, layout)
    lin = rng.randint(-1000, 1000)
    for r, row in enumerate(rows):
        assert row_offset(r, lin, midxs, nd, i64(strides)) == lin + int(np.dot(row, strides))
    # Only the first nd columns take part.
    assert row_offset(2, lin, midxs, nd - 1, i64(strides)) == lin + int(np.dot(rows[2][:-1], strides[:-1]))


def test_row_offset_worked_example():
    assert row_offset(1, 100, np.array([[0, 0], [1, 2]], np.int32), 2, i64([4, 1])) == 106
    assert row_offset(0, 5, None, 0, None) == 5


@pytest.mark.parametrize("idxa,lin,nd,strides,result", [
    ([1, 2, 3], 7, 3, [12, 4, 1], 30),
    ([1, 2, 3], 7, 2, [12, 4, 1], 27),
    ([3], 0, 1, [2**32 + 5], 15),           # only the low 32 bits of a stride take part
    ([-2], 1, 1, [2**33 - 3], 7),
    ([2**16, 3], 0, 2, [2**15, 1], -2**31 + 3),  # the sum wraps in 32 bits
    (None, -9, 0, None, -9),
])
def test_offset32(idxa, lin, nd, strides, result):
    assert offset32(maybe_i32(idxa), lin, nd, maybe_i64(strides)) == result


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("seed", range(4))
def test_offsets_added_into_sp(layout, seed):
    rng = random.Random(seed)
    shape, rows = random_table(rng, rows=6)
    nd = len(shape)
    strides = random_strides(rng, nd)
    sparsity, _ = table(rows, np.int32, layout)
    bases = [rng.randint(-100, 100) for _ in rows]
    n = rng.randint(0, len(rows))
    sp = i64(bases + [INT64_SENTINEL])
    assert add_offsets(n, nd, i64(strides), sp, sparsity) is None
    expected = [b + int(np.dot(row, strides)) for b, row in zip(bases[:n], rows)] + bases[n:]
    assert list(sp) == expected + [INT64_SENTINEL]


def test_offsets_added_worked_example():
    sp = i64([10, 20])
    add_offsets(2, 2, i64([4, 1]), sp, np.array([[1, 2], [0, 3]], np.int32))
    assert list(sp) == [16, 23]


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("seed", range(4))
def test_pick_by_rows_matches_numpy(layout, seed):
    rng = random.Random(seed)
    shape, rows = random_table(rng)
    size = int(np.prod(shape))
    nidxs = [rng.randint(-2**31, 2**31 - 1) for _ in range(size)]
    midxs, _ = table(rows, np.int32, layout)
    strides = np.cumprod([1] + shape[:0:-1])[::-1].tolist()
    idxs = int32_stack(len(rows) + 1)
    assert pick(idxs, midxs, len(shape), i32(nidxs), i64(strides)) is None
    expected = np.array(nidxs).reshape(shape)[tuple(np.array(rows).T)].tolist()
    assert list(idxs) == expected + [INT32_SENTINEL]


def test_pick_without_axes_takes_entry_0_and_without_table_writes_nothing():
    idxs = int32_stack(4)
    pick(idxs, np.zeros((3, 2), np.int32), 0, i32([-5, 6]), None)
    assert list(idxs) == [-5, -5, -5, INT32_SENTINEL]
    idxs = int32_stack(2)
    pick(idxs, None, 2, None, None)
    assert list(idxs) == [INT32_SENTINEL] * 2


# ---- unravelling ------------------------------------------------------------------

@pytest.mark.parametrize("seed", range(8))
def test_unravels_match_numpy_inside_the_size(seed):
    rng = random.Random(seed)
    shape, _ = random_table(rng, rows=0)
    nd = len(shape)
    lin = rng.randrange(int(np.prod(shape)))
    coords = [int(c) for c in np.unravel_index(lin, shape)]
    res, dest, k = int32_stack(nd + 1), int32_stack(nd + 1), int32_stack(nd + 1)
    unravel_res(lin, res, i32(shape))
    unravel_dest(dest, lin, i32(shape))
    assert list(res) == list(dest) == coords + [INT32_SENTINEL]
    assert unravel_inner(k, nd, lin, i32(shape)) == coords[0]
    assert list(k) == [INT32_SENTINEL] + coords[1:] + [INT32_SENTINEL]


@pytest.mark.parametrize("lin", [24, 25, 71, 2**40 + 3, -1, -5, -13, -2**40])
def test_unravels_past_the_valid_range(lin):
    # At or past the size c[0] is left unreduced; a negative index follows
    # truncating division, the remainders taking its sign.
    shape = [2, 3, 4]
    coords = unravel_reference(lin, shape)
    res, dest, k = int32_stack(3), int32_stack(3), int32_stack(3)
    unravel_res(lin, res, i32(shape))
    unravel_dest(dest, lin, i32(shape))
    low32 = lambda v: (v + 2**31) % 2**32 - 2**31
    assert list(res) == list(dest) == [low32(c) for c in coords]
    assert unravel_inner(k, 3, lin, i32(shape)) == coords[0]  # the int64 quotient, not cut
    assert list(k) == [INT32_SENTINEL] + coords[1:]


def test_unravel_worked_examples():
    assert unravel_reference(24, [2, 3, 4]) == [2, 0, 0]
    assert unravel_reference(-1, [2, 3, 4]) == [0, 0, -1]
    k = int32_stack(3)
    assert unravel_inner(k, 3, 23, i32([2, 3, 4])) == 1
    assert list(k) == [INT32_SENTINEL, 2, 3]


@pytest.mark.parametrize("shape,lin,res,dest", [
    # No shape: res[0] takes the low 32 bits of lin; dest is untouched.
    (None, 23, [23], []),
    ([], 23, [23], []),
    (None, 2**32 + 7, [7], []),
    (None, -3, [-3], []),
    # One axis: the whole index, unreduced.
    ([4], 9, [9], [9]),
])
def test_unravel_with_at_most_one_axis(shape, lin, res, dest):
    as_shape = maybe_i32(shape)
    got_res, got_dest = int32_stack(2), int32_stack(2)
    unravel_res(lin, got_res, as_shape)
    unravel_dest(got_dest, lin, as_shape)
    assert list(got_res) == res + [INT32_SENTINEL] * (2 - len(res))
    assert list(got_dest) == dest + [INT32_SENTINEL] * (2 - len(dest))


@pytest.mark.parametrize("nd", [1, 0, -1])
def test_unravel_inner_axes_with_at_most_one_axis_returns_lin(nd):
    k = int32_stack(2)
    assert unravel_inner(k, nd, 2**40, None) == 2**40
    assert list(k) == [INT32_SENTINEL] * 2


# ---- range tests ----------------------------------------------------------------------

SHAPE = [2, 3]

# (rows of the table, whether some coordinate lies outside SHAPE)
TABLES = [
    ([[1, 2], [0, 0]], False),
    ([[1, 2], [0, -1]], True),
    ([[2, 0]], True),
    ([[0, 3], [1, 1]], True),
    ([[-2**31, 0]], True),
    ([[1, 2], [0, 1], [1, 0]], False),
]


def range_tests(rows, bad, layout):
    """The three range tests on one table: each row against SHAPE, and the
    first column as a list of positions along axis 0."""
    t, _ = table(rows, np.int32, layout)
    first_column = i32([r[0] for r in rows])
    return (table_outside_dims(i32(SHAPE), bad, t),
            table_outside_shape(bad, t, i32(SHAPE)),
            positions_outside(first_column, bad, i32(SHAPE)))


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("bad", [False, True])
@pytest.mark.parametrize("rows,outside", TABLES)
def test_range_tests_or_into_the_flag(rows, outside, bad, layout):
    first_outside = any(not 0 <= r[0] < SHAPE[0] for r in rows)
    assert range_tests(rows, bad, layout) == (bad or outside, bad or outside, bad or first_outside)


@pytest.mark.parametrize("bad", [False, True])
def test_range_tests_of_nothing_return_the_flag(bad):
    assert table_outside_dims(None, bad, None) is bad
    assert table_outside_shape(bad, None, None) is bad
    assert table_outside_shape(bad, np.zeros((0, 3), np.int32), None) is bad
    assert table_outside_shape(bad, np.zeros((4, 0), np.int32), None) is bad
    assert positions_outside(None, bad, None) is bad


def test_positions_are_tested_against_the_first_extent_only():
    assert positions_outside(i32([0, 1, 2]), False, i32([3, 100])) is False
    assert positions_outside(i32([3]), False, i32([3, 100])) is True


def test_table_tests_use_every_column_of_the_buffer():
    rows = [[0, 0, 5]]
    assert table_outside_shape(False, np.array(rows, np.int32), i32([1, 1, 5])) is True
    assert table_outside_dims(i32([1, 1, 6]), False, np.array(rows, np.int32)) is False


def test_range_tests_refuse_a_1d_table():
    with pytest.raises(ValueError, match="argument 'midxs'"):
        table_outside_shape(False, i32([1, 2]), i32([3]))


# ---- box size ---------------------------------------------------------------------------

@pytest.mark.parametrize("firsta,lasta,nd,seed,size", [
    ([1, 0], [3, 4], 2, 1, 8),
    ([1, 0], [3, 4], 0, 5, 5),
    (None, None, -1, 5, 5),
    ([1, 0], [3, 4], 1, 3, 6),
    ([2, 0], [2, 4], 2, 1, 0),
    ([3, 0], [1, 4], 2, 1, -8),                 # an inverted axis: a negative factor
    ([0, 0], [2**16, 2**16], 2, 1, 0),          # 32 bits, wrapping
])
def test_box_size(firsta, lasta, nd, seed, size):
    assert box_size(maybe_i32(firsta), maybe_i32(lasta), nd, seed) == size
