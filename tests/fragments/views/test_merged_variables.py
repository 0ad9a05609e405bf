"""Merged variable lists: sortedness test, narrowing copy, and the sizing
and fill passes over a list ordered through a permutation."""
import random

import numpy as np
import pytest

import fragments
from stacks import INT32_SENTINEL, i64, int32_stack

increasing = fragments._c_closure_245   # (flag, n, varidxs)
narrow_copy = fragments._c_closure_246  # (n, varidxs, varidxs32)
count_merged = fragments._c_closure_247 # (n, count, perm, varidxs)
fill_merged = fragments._c_closure_248  # (pos, n, perm, varidxs, varidxs32)

I = INT32_SENTINEL


def narrowed(values):
    return np.array(values, np.int64).astype(np.int32).tolist()


@pytest.mark.parametrize("values,n,expected", [
    ([1, 2, 5], 3, True), ([1, 2, 2], 3, False), ([3, 1], 2, False), ([3, 1], 1, True),
    ([], 0, True), ([5, 6, 1], 2, True),    # only the first n entries count
])
@pytest.mark.parametrize("flag", [True, False])
def test_sortedness(values, n, expected, flag):
    assert increasing(flag, n, i64(values)) is (flag and expected)


def test_narrowing_copy_from_slot_one():
    out = int32_stack(5)
    narrow_copy(3, i64([4, 8, 9]), out)
    assert list(out) == [I, 4, 8, 9, I]
    values = [2**31, -2**31 - 1, 2**40 + 7]
    narrow_copy(3, i64(values), out)
    assert list(out)[1:4] == narrowed(values)


def test_example():
    varidxs, perm = i64([7, 3, 7, 5]), i64([1, 3, 0, 2])
    assert count_merged(4, 1, perm, varidxs) == 3
    out = int32_stack(4)
    assert fill_merged(1, 4, perm, varidxs, out) == 3
    assert list(out) == [I, 5, 7, I]


@pytest.mark.parametrize("n", [0, 1, -2])
def test_short_lists(n):
    out = int32_stack(2)
    assert count_merged(n, 6, i64([0]), i64([4])) == 6
    assert fill_merged(9, n, i64([0]), i64([4]), out) == 9
    assert list(out) == [I, I]


def test_equal_values_have_no_increase():
    assert count_merged(3, 1, i64([2, 0, 1]), i64([8, 8, 8])) == 1


@pytest.mark.parametrize("seed", range(5))
def test_merged_list_against_sorted_set(seed):
    rng = random.Random(seed)
    pool = [rng.randrange(-2**33, 2**33) for _ in range(6)] + list(range(5))
    varidxs = [rng.choice(pool) for _ in range(rng.randint(1, 30))]
    perm = sorted(range(len(varidxs)), key=lambda k: varidxs[k])
    n = len(varidxs)
    distinct = count_merged(n, 1, i64(perm), i64(varidxs))
    out = int32_stack(distinct + 1)
    out[0] = narrowed([varidxs[perm[0]]])[0]           # the first value is the caller's
    assert fill_merged(1, n, i64(perm), i64(varidxs), out) == distinct
    assert list(out) == narrowed(sorted(set(varidxs))) + [I]
