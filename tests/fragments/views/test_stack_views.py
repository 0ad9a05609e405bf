"""Stacking of variable views: shapes extended with 1, the compatibility
test and the totals along the stacking axis (also from an object array of
shapes), inner and outer sizes and offsets, and the stacked pattern
remapped in place and sorted, against a numpy concatenation."""
import random

import numpy as np
import pytest

import fragments
from _buffer_probe import Probe
from axis_sort import radix_sorted
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int32_stack, int64_stack

largest_nd = fragments._c_closure_228     # (n, nds, seed)
fill_table = fragments._c_closure_250     # (nops, nd, shape)
table_row = fragments._c_closure_252      # (k, shape, shpi)
copy_sh = fragments._c_closure_225        # (sh, shape)
ones_after_sh = fragments._c_closure_226  # (n, sh, shape)
copy_shape0 = fragments._c_closure_229    # (n, rshape, shape0)
copy_shapei = fragments._c_closure_291    # (n, rshape, shapei)
ONES_BETWEEN = [fragments._c_closure_230, fragments._c_closure_213]  # (lo, hi, rshape)
size_along = fragments._c_closure_293     # (d, flag, total, dimsizes, k, nd, rshape, shapei)
same_axes = fragments._c_closure_292      # (d, flag, rshape, shapei)
add_sizes = fragments._c_closure_231      # (d, n, rshape, shapes)
total_sdims = fragments._c_closure_233    # (seed, n, sdims)
TOTAL_NUMNZ = [fragments._c_closure_251, fragments._c_closure_227]  # (n, numnz, seed)
inner_size = fragments._c_closure_234     # (seed, d, shape0)
outer_size = fragments._c_closure_232     # (seed, d, shape0)
offsets = fragments._c_closure_236        # (nops, offset, sdims)
remap_all = fragments._c_closure_238      # (rdimsize, inner, pos, nops, numnz, offset, rsp, sdims)
remap_one = fragments._c_closure_297      # (remap, inner, rdimsize, dimsizes, k, itemsizes, n, pos, base, sp)
shift_one = fragments._c_closure_235      # (k, pos, delta, numnz, rsp)


def objects(*entries):
    arr = np.empty(len(entries), dtype=object)
    for k, e in enumerate(entries):
        arr[k] = e
    return arr


def shape_array(shape):
    return np.array(shape, np.int32)


# ---- shapes ------------------------------------------------------------------

def test_shapes_extended_with_one():
    shapes = [(2, 3, 4), (5,), (), (6, 7)]
    nd = largest_nd(len(shapes), i32([len(s) for s in shapes]), 1)
    assert nd == 3 and largest_nd(2, i32([1, 2, 9]), 0) == 2 and largest_nd(0, None, 4) == 4
    table = np.full((len(shapes) + 1, nd + 1), INT32_SENTINEL, np.int32)
    fill_table(len(shapes), nd, table)
    for k, s in enumerate(shapes):
        table_row(k, table, i32(s) if s else None)
    expected = [list(s) + [1] * (nd - len(s)) for s in shapes]
    assert table[:len(shapes), :nd].tolist() == expected
    assert (table[-1] == INT32_SENTINEL).all() and (table[:, -1] == INT32_SENTINEL).all()
    # One shape at a time: copied, then filled with 1 from its length.
    for s, row in zip(shapes, expected):
        one = int32_stack(nd + 1)
        copy_sh(i32(s), one)
        ones_after_sh(nd, i32(s), one)
        assert list(one) == row + [INT32_SENTINEL]


@pytest.mark.parametrize("ones", ONES_BETWEEN)
def test_result_shape_copies_and_ones(ones):
    rshape = int32_stack(5)
    copy_shape0(2, rshape, i32([4, 5, 6]))
    ones(2, 4, rshape)
    assert list(rshape) == [4, 5, 1, 1, INT32_SENTINEL]
    copy_shapei(1, rshape, i32([8]))
    ones(3, 3, rshape)
    assert list(rshape) == [8, 5, 1, 1, INT32_SENTINEL]


# ---- compatibility and sizes -------------------------------------------------------

def compatibility(d, rshape, shapei, flag=True, total=10):
    dimsizes = int32_stack(3)
    flag = same_axes(d, flag, i32(rshape), i32(shapei) if shapei else None)
    flag, total = size_along(d, flag, total, dimsizes, 1, len(rshape), i32(rshape), i32(shapei) if shapei else None)
    assert dimsizes[0] == dimsizes[2] == INT32_SENTINEL
    return flag, total, dimsizes[1]


@pytest.mark.parametrize("d,rshape,shapei,flag,size", [
    (1, (2, 7), (2, 3), True, 3),
    (2, (2, 3, 5), (2,), False, 1),      # the missing axis 1 has size 3
    (2, (2, 1, 5), (2,), True, 1),
    (1, (2, 7), (3, 3), False, 3),       # differs on an own axis
    (0, (9, 4), (2, 4), True, 2),        # the size along d is never compared
    (0, (9, 4, 1), (2, 4), True, 2),
    (1, (4, 9, 2), (4,), False, 1),      # missing axis 2 has size 2; d is skipped
    (1, (4, 9, 1), (4,), True, 1),
    (0, (5, 1), (), True, 1),            # no axes of its own
])
def test_compatibility_cases(d, rshape, shapei, flag, size):
    assert compatibility(d, rshape, shapei) == (flag, 10 + size, size)
    assert compatibility(d, rshape, shapei, flag=False)[0] is False


def test_compatibility_matches_the_extended_shapes():
    rng = random.Random(5)
    for _ in range(200):
        nd = rng.randint(1, 4)
        d = rng.randrange(nd)
        rshape = [rng.randint(1, 3) for _ in range(nd)]
        own = rng.randint(0, nd)
        shapei = [rng.choice([r, rng.randint(1, 3)]) for r in rshape[:own]]
        extended = shapei + [1] * (nd - own)
        expected = all(e == r for j, (e, r) in enumerate(zip(extended, rshape)) if j != d)
        assert compatibility(d, rshape, shapei)[0] is expected


@pytest.mark.parametrize("seed,d,n,shapes,size", [
    (0, 1, 3, [(2, 3), None, (4,)], 5),
    (2, 0, 3, [(2, 3), (4, 3), None], 9),
    (1, 1, 2, [(2, 3), (4, 5), (9, 9)], 9),                    # only the first n shapes
    (0, 1, 2, [np.array([7, 8, 6, 2], np.int32)[::2], (1,)], 7),  # a strided entry: (7, 6)
    (0, 0, 2, [(), (3,)], 4),                                  # an empty entry adds 1
    (4, 1, 0, [], 4),
])
def test_sizes_from_an_object_array(seed, d, n, shapes, size):
    rshape = i32([seed, seed, 5])
    entries = [shape_array(s) if isinstance(s, tuple) else s for s in shapes]
    assert add_sizes(d, n, rshape, objects(*entries)) is None
    expected = [seed, seed, 5]
    expected[d] = size
    assert list(rshape) == expected


def test_sizes_from_no_object_array():
    rshape = i32([3, 4])
    add_sizes(1, 0, rshape, None)
    add_sizes(1, 0, rshape, objects())
    assert list(rshape) == [3, 4]


def test_a_count_past_the_object_array_reads_absent_entries():
    rshape = i32([3, 4])
    add_sizes(1, 3, rshape, objects(shape_array((2, 7))))
    add_sizes(0, 2, rshape, None)
    assert list(rshape) == [3 + 2, 4 + 7 + 1 + 1]


@pytest.mark.parametrize("entry,error,message", [
    (5, TypeError, None),                                     # exposes no buffer: the view's own error
    (np.zeros((2, 2), np.int32), ValueError, "shapes"),
    (np.zeros(2), ValueError, "shapes"),
    (np.zeros(2, np.int64), ValueError, "shapes"),
    (b"ab", ValueError, "shapes"),
])
def test_bad_entries_fail_before_any_write(entry, error, message):
    rshape = i32([1, 2])
    with pytest.raises(error) as err:
        add_sizes(1, 1, rshape, objects(shape_array((3, 4)), entry, None))
    if message:
        assert str(err.value) == "Invalid array shape or type for argument 'shapes'"
    assert list(rshape) == [1, 2]


@pytest.mark.parametrize("shapes", [np.empty((1, 1), dtype=object), i32([1, 2]), np.zeros(2, np.longlong)])
def test_shapes_must_be_a_one_dimensional_object_array(shapes):
    with pytest.raises(ValueError, match="argument 'shapes'"):
        add_sizes(0, 0, i32([1]), shapes)


def entry_log(fail):
    log = []
    entries = [Probe(shape_array((2, 3)), "e0", log), None, Probe(shape_array((4, 5)), "e2", log)]
    if fail:
        entries.append(Probe(np.zeros(2), "e3", log))
        entries.append(Probe(shape_array((1, 1)), "e4", log))
    rshape = i32([0, 0])
    args = (1, 3, Probe(rshape, "rshape", log), Probe(objects(*entries), "shapes", log))
    return log, rshape, args


def test_entry_views_are_released_first():
    log, rshape, args = entry_log(fail=False)
    add_sizes(*args)
    assert list(rshape) == [0, 9]
    gets = [("get", n) for n in ("rshape", "shapes", "e0", "e2")]
    assert log == gets + [("release", n) for n in ("e2", "e0", "shapes", "rshape")]


def test_a_failing_entry_releases_every_view_and_writes_nothing():
    log, rshape, args = entry_log(fail=True)
    with pytest.raises(ValueError, match="argument 'shapes'"):
        add_sizes(*args)
    assert list(rshape) == [0, 0]
    gets = [("get", n) for n in ("rshape", "shapes", "e0", "e2", "e3")]
    assert log == gets + [("release", n) for n in ("e3", "e2", "e0", "shapes", "rshape")]


@pytest.mark.parametrize("kernel,args,result", [
    (total_sdims, (4, 3, i32([1, 2, 3, 100])), 10),
    (total_sdims, (4, 0, None), 4),
    (TOTAL_NUMNZ[0], (2, i32([5, 0, 9]), 1), 6),
    (TOTAL_NUMNZ[1], (3, i32([5, -2, 9]), 0), 12),
    (inner_size, (1, 0, i32([2, 3, 4])), 12),
    (inner_size, (2, 1, i32([2, 3, 4])), 8),
    (inner_size, (3, 2, i32([2, 3, 4])), 3),       # d at the last axis: seed
    (inner_size, (3, 5, i32([2, 3, 4])), 3),
    (inner_size, (1, -2, i32([2, 3, 4])), 24),     # every axis lies after d
    (outer_size, (1, 2, i32([2, 3, 4])), 6),
    (outer_size, (1, 0, i32([2, 3, 4])), 1),
    (outer_size, (2, 5, i32([2, 3])), 12),         # axes beyond the shape count 1
    (outer_size, (2, 1, None), 2),
    (outer_size, (2, -1, i32([2, 3])), 2),
])
def test_sizes(kernel, args, result):
    assert kernel(*args) == result


def test_offsets_along_the_axis():
    offset = int32_stack(4)
    offset[0] = 3
    offsets(3, offset, i32([2, 5, 7]))
    assert list(offset) == [3, 5, 10, INT32_SENTINEL]
    for nops in (1, 0, -1):
        one = int32_stack(2)
        offsets(nops, one, i32([2, 5]))
        assert list(one) == [INT32_SENTINEL] * 2


# ---- remapping -----------------------------------------------------------------

@pytest.mark.parametrize("rdimsize,inner,f,base,before,after", [
    (5, 1, 2, 3, [3, 0, 2], [9, 3, 8]),       # (2, 2) at offset 3 in (2, 5) along axis 1
    (3, 3, 2, 1, [4], [7]),                   # (2, 3) after (1, 3) along axis 0
    (7, 2, 3, 4, [0, 5, 11], [8, 13, 27]),    # (2, 3, 2) at offset 4 in (2, 7, 2) along axis 1
])
def test_remap_of_one_run(rdimsize, inner, f, base, before, after):
    sp = int64_stack(len(before) + 2)
    sp[1:1 + len(before)] = i64(before)
    nxt = remap_one(1, inner, rdimsize, i32([0, f]), 1, i64([0, 0]), len(before), 1, base, sp)
    assert nxt == base + f
    assert list(sp) == [INT64_SENTINEL] + after + [INT64_SENTINEL]


def test_shift_of_one_run():
    sp = i64([1, 2, 3, 4])
    assert remap_one(0, 1, 1, None, 1, i64([5, 2**40]), 2, 1, 6, sp) == 6 + 2**40
    assert list(sp) == [1, 8, 9, 4]
    rsp = i64([1, 2, 3, 4])
    assert shift_one(1, 1, -2**33, i32([9, 2]), rsp) == 3
    assert list(rsp) == [1, 2 - 2**33, 3 - 2**33, 4]
    assert shift_one(0, 2, 5, i32([0]), rsp) == 2
    assert shift_one(0, 2, 5, i32([-1]), rsp) == 2
    assert list(rsp) == [1, 2 - 2**33, 3 - 2**33, 4]


@pytest.mark.parametrize("empty", [0, -1])
def test_remap_of_all_runs_skips_empty_operands(empty):
    rsp = int64_stack(6)
    rsp[1:5] = i64([3, 0, 0, 1])
    # Operands (2, 2), (2, 0) and (2, 1) along axis 1 of (2, 3); the middle
    # one stores nothing.
    end = remap_all(3, 1, 1, 3, i32([2, empty, 2]), i32([0, 2, 2]), rsp, i32([2, 0, 1]))
    assert end == 5
    assert list(rsp) == [INT64_SENTINEL, 4, 0, 2, 5, INT64_SENTINEL]


def random_stacking(rng, along_first):
    """Operands stacked along d: extended shapes equal to a common shape but
    along d; some with trailing axes of size 1 dropped, some sparse."""
    nd = rng.randint(1, 3) if along_first else rng.randint(2, 4)
    d = 0 if along_first else rng.randrange(1, nd)
    common = [rng.choice([1, 1, 2, 3]) for _ in range(nd)]
    operands = []
    for k in range(rng.randint(1, 4)):
        extended = list(common)
        extended[d] = rng.randint(1, 3)
        own = nd
        if k > 0:
            while own > 0 and extended[own - 1] == 1 and rng.random() < 0.6:
                own -= 1
        size = int(np.prod(extended))
        sparse = rng.random() < 0.6
        pattern = sorted(rng.sample(range(size), rng.randint(0, size))) if sparse else list(range(size))
        mask = np.zeros(size, bool)
        mask[pattern] = True
        operands.append(dict(shape=extended[:own], extended=extended, pattern=pattern,
                             mask=mask.reshape(extended), size=size))
    return nd, d, operands


def stacked_by_kernels(nd, d, operands):
    """The caller's road: extended shapes, result shape and its test,
    sizes, remap of the laid-out patterns; returns what it found."""
    nops = len(operands)
    assert largest_nd(nops, i32([len(o["shape"]) for o in operands]), 1) == nd
    rshape = int32_stack(nd)
    copy_shape0(nd, rshape, i32(operands[0]["shape"]))
    flag, total, dimsizes = True, 0, int32_stack(nops)
    for k, o in enumerate(operands):
        shapei = i32(o["shape"]) if o["shape"] else None
        flag = same_axes(d, flag, rshape, shapei)
        flag, total = size_along(d, flag, total, dimsizes, k, nd, rshape, shapei)
    by_objects = i32(list(rshape))
    by_objects[d] = 0
    add_sizes(d, nops, by_objects, objects(*[shape_array(o["shape"]) if o["shape"] else None for o in operands]))
    rshape[d] = total
    assert list(by_objects) == list(rshape)
    inner = inner_size(1, d, rshape)
    offset = int32_stack(nops)
    offset[0] = 0
    offsets(nops, offset, dimsizes)
    numnz = i32([len(o["pattern"]) for o in operands])
    nnz = TOTAL_NUMNZ[0](nops, numnz, 0)
    pos = 2
    laid = np.full(pos + nnz + 2, INT64_SENTINEL, np.longlong)
    laid[pos:pos + nnz] = [e for o in operands for e in o["pattern"]]
    rsp = laid.copy()
    assert remap_all(rshape[d], inner, pos, nops, numnz, offset, rsp, dimsizes) == pos + nnz
    # One run at a time, the base carried from call to call.
    one = laid.copy()
    base, at = 0, pos
    itemsizes = i64([o["size"] for o in operands])
    for k in range(nops):
        base = remap_one(1, inner, rshape[d], dimsizes, k, itemsizes, numnz[k], at, base, one)
        at += numnz[k]
    assert base == total and (one == rsp).all()
    if d == 0:
        shifted, base, at = laid.copy(), 0, pos
        for k in range(nops):
            base = remap_one(0, inner, rshape[d], dimsizes, k, itemsizes, numnz[k], at, base, shifted)
            at += numnz[k]
        assert (shifted == rsp).all()
    assert (rsp[:pos] == INT64_SENTINEL).all() and (rsp[pos + nnz:] == INT64_SENTINEL).all()
    return flag, list(rshape), list(dimsizes), list(offset), rsp[pos:pos + nnz]


@pytest.mark.parametrize("along_first", [True, False], ids=["first axis", "inner axis"])
@pytest.mark.parametrize("seed", range(15))
def test_stacked_pattern_is_the_concatenation_of_the_masks(seed, along_first):
    rng = random.Random(seed)
    nd, d, operands = random_stacking(rng, along_first)
    flag, rshape, dimsizes, offset, rsp = stacked_by_kernels(nd, d, operands)
    expected_shape = list(operands[0]["extended"])
    expected_shape[d] = sum(o["extended"][d] for o in operands)
    assert flag and rshape == expected_shape
    assert dimsizes == [o["extended"][d] for o in operands]
    assert offset == list(np.cumsum([0] + dimsizes[:-1]))
    # Each run stays increasing; sorted, the runs give the stacked pattern.
    runs = np.split(rsp, np.cumsum([len(o["pattern"]) for o in operands])[:-1])
    assert all((np.diff(run) > 0).all() for run in runs)
    perm = radix_sorted(rsp, rshape)
    stacked = np.concatenate([o["mask"] for o in operands], axis=d)
    assert list(rsp[perm]) == list(np.flatnonzero(stacked))
    if d == 0:
        assert perm == list(range(len(rsp)))


def test_an_incompatible_operand_clears_the_flag():
    operands = [dict(shape=[2, 3]), dict(shape=[2, 4])]
    rshape = i32([2, 3])
    flag, total, dimsizes = True, 0, int32_stack(2)
    for k, o in enumerate(operands):
        flag = same_axes(0, flag, rshape, i32(o["shape"]))
        flag, total = size_along(0, flag, total, dimsizes, k, 2, rshape, i32(o["shape"]))
    assert (flag, total, list(dimsizes)) == (False, 4, [2, 2])
