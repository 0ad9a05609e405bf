"""Range selections of sparse items and the linear indices of an item's
elements."""
import random

import pytest

import fragments
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int32_stack, int64_stack

select = fragments._c_closure_324  # (n, nidxs, rnidxs, rsp, sp, lo, hi)
count = fragments._c_closure_323   # (n, sp, lo, hi)
linear_indices = fragments._c_closure_316  # (dest, nidxs, pos, sp)


def reference(n, nidxs, sp, lo, hi):
    picked = [(nidx, lin - lo) for nidx, lin in zip(nidxs, sp) if lo <= lin < hi]
    return n + len(picked), picked


def run_select(n, nidxs, sp, lo, hi):
    rnidxs, rsp = int32_stack(n + len(sp) + 2), int64_stack(n + len(sp) + 2)
    new_n = select(n, i32(nidxs), rnidxs, rsp, i64(sp), lo, hi)
    return new_n, list(rnidxs), list(rsp)


def test_selection_case():
    new_n, rnidxs, rsp = run_select(3, [10, 11, 12, 13], [1, 5, 6, 9], 5, 9)
    assert new_n == 5
    assert rnidxs == [INT32_SENTINEL] * 3 + [11, 12] + [INT32_SENTINEL] * 4
    assert rsp == [INT64_SENTINEL] * 3 + [0, 1] + [INT64_SENTINEL] * 4
    assert count(3, i64([1, 5, 6, 9]), 5, 9) == 5


@pytest.mark.parametrize("seed", range(8))
def test_selections_match_a_filter(seed):
    rng = random.Random(seed)
    size = rng.randrange(1, 40)
    sp = sorted(rng.sample(range(size), rng.randrange(0, size)))
    if seed % 2:
        rng.shuffle(sp)  # the whole pattern is walked, in any order
    nidxs = [rng.randrange(-50, 50) for _ in sp]
    n = rng.randrange(0, 4)
    lo = rng.randrange(-3, size)
    hi = rng.randrange(lo, size + 3)
    expected_n, picked = reference(n, nidxs, sp, lo, hi)
    new_n, rnidxs, rsp = run_select(n, nidxs, sp, lo, hi)
    assert new_n == expected_n == count(n, i64(sp), lo, hi)
    pad = len(rnidxs) - expected_n
    assert rnidxs == [INT32_SENTINEL] * n + [p[0] for p in picked] + [INT32_SENTINEL] * pad
    assert rsp == [INT64_SENTINEL] * n + [p[1] for p in picked] + [INT64_SENTINEL] * pad


def test_bounds_compare_signed_and_absent_patterns_select_nothing():
    assert count(0, i64([-(2**40), -3, 0, 2**40]), -3, 1) == 2
    assert count(4, None, 0, 10) == 4
    assert select(4, None, None, None, None, 0, 10) == 4


@pytest.mark.parametrize("nidxs,pos,sp,expected", [
    ([7, 8, 9, 10], 2, None, [0, 1, 2, 3]),   # dense: element numbers, nidxs not read
    ([7, 8], 1, [3, 9], [3, 9]),
    ([], 0, None, []),
])
def test_linear_indices(nidxs, pos, sp, expected):
    dest = int64_stack(8)
    linear_indices(dest, i32(nidxs), pos, None if sp is None else i64(sp))
    assert list(dest) == [INT64_SENTINEL] * pos + expected + [INT64_SENTINEL] * (8 - pos - len(expected))


def test_refused_buffer_names():
    with pytest.raises(ValueError, match="argument 'rsp'"):
        select(0, i32([1]), i32([0]), i32([0]), i64([0]), 0, 1)
    with pytest.raises(ValueError, match="argument 'dest'"):
        linear_indices(i32([0]), None, 0, None)
