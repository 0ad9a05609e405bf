"""Odometer steps: the first/last walk over random boxes against
itertools.product, the reversed counters with partial offsets against the
dot product of the current multi-index, the carry rules of both, and the
steps with no counter, which write nothing."""
import itertools
import random

import numpy as np
import pytest

import fragments
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int32_stack, int64_stack

step = fragments._c_closure_112           # (first, last, ndidx)
fill_offsets = fragments._c_closure_109   # (n, st, base)
reversed_step = fragments._c_closure_108  # (dims, ii, nd, st, strides)


# ---- first/last ----------------------------------------------------------------

@pytest.mark.parametrize("seed", range(12))
def test_box_walk_is_itertools_product(seed):
    rng = random.Random(seed)
    nd = rng.randint(1, 4)
    first = [rng.randint(-3, 3) for _ in range(nd)]
    last = [f + rng.randint(1, 3) for f in first]
    # first[0] and last[0] are never read.
    ndidx = i32(first)
    visited = []
    for _ in range(int(np.prod([b - a for a, b in zip(first, last)]))):
        visited.append(tuple(ndidx))
        assert step(i32([INT32_SENTINEL] + first[1:]), i32([-INT32_SENTINEL] + last[1:]), ndidx) is None
    assert visited == list(itertools.product(*(range(a, b) for a, b in zip(first, last))))
    assert list(ndidx) == [last[0]] + first[1:]


@pytest.mark.parametrize("first,last,start,after", [
    ((0, 0), (2, 3), (0, 2), (1, 0)),
    ((0, 0), (2, 3), (1, 2), (2, 0)),        # past the last member: c[0] = last[0]
    ((0, 0, 0), (2, 2, 2), (0, 1, 1), (1, 0, 0)),
    ((1, 5), (3, 7), (1, 6), (2, 5)),
    ((0,), (0,), (4,), (5,)),                 # one axis: only the increment
    ((0, 0, 0), (9, 2, 2), (0, 7, 1), (1, 0, 0)),  # a counter already past its bound carries
    ((0, 0, 0), (1, 1, 1), (5, 0, 0), (6, 0, 0)),  # axis 0 never resets
])
def test_box_step_cases(first, last, start, after):
    ndidx = i32(start)
    step(i32(first), i32(last), ndidx)
    assert tuple(ndidx) == after


def test_box_step_without_counters_writes_nothing():
    # The box of a 0-d item: one member, nothing to advance.
    ndidx = int32_stack(0)
    step(None, None, ndidx)
    assert list(ndidx) == []


def test_box_step_refuses_a_missing_ndidx():
    with pytest.raises(TypeError):
        step(i32([0]), i32([1]), None)


# ---- reversed counters with partial offsets ---------------------------------------

@pytest.mark.parametrize("n,base,st", [
    (3, 7, [7, 7, 7, INT64_SENTINEL]),
    (0, 7, [INT64_SENTINEL] * 4),
    (-2, 7, [INT64_SENTINEL] * 4),
    (2, -2**40, [-2**40, -2**40, INT64_SENTINEL, INT64_SENTINEL]),
])
def test_fill_offsets(n, base, st):
    got = int64_stack(4)
    assert fill_offsets(n, got, base) is None
    assert list(got) == st


@pytest.mark.parametrize("seed", range(12))
def test_reversed_walk_keeps_the_offset_of_the_current_element(seed):
    rng = random.Random(seed)
    nd = rng.randint(1, 4)
    dims = [rng.randint(1, 3) for _ in range(nd)]
    strides = [rng.randint(-2**40, 2**40) for _ in range(nd)]
    base = rng.randint(-1000, 1000)
    ii, st = i32([0] * nd), int64_stack(nd)
    fill_offsets(nd, st, base)
    # dims[0] is never read.
    given_dims = i32([INT32_SENTINEL] + dims[1:])
    members = list(itertools.product(*(range(e) for e in dims)))
    for c in members:
        assert tuple(ii)[::-1] == c
        assert st[0] == base + int(np.dot(c, strides))
        # Level j: the axes after nd-1-j at 0.
        for j in range(nd):
            assert st[j] == base + int(np.dot(c[:nd - j], strides[:nd - j]))
        reversed_step(given_dims, ii, nd, st, i64(strides))
    # The top counter reaches dims[0]; the others are back at 0.
    assert list(ii) == [0] * (nd - 1) + [dims[0]]
    assert st[0] == base + dims[0] * strides[0]


def test_reversed_walk_worked_example():
    dims, strides = i32([2, 3]), i64([10, 1])
    ii, st = i32([0, 0]), i64([0, 0])
    seen = []
    for _ in range(6):
        reversed_step(dims, ii, 2, st, strides)
        seen.append((tuple(ii), tuple(st)))
    assert seen == [((1, 0), (1, 0)), ((2, 0), (2, 0)), ((0, 1), (10, 10)),
                    ((1, 1), (11, 10)), ((2, 1), (12, 10)), ((0, 2), (20, 20))]


def test_reversed_step_carries_on_equality_only():
    ii, st = i32([5, 0]), i64([0, 0])
    reversed_step(i32([2, 3]), ii, 2, st, i64([10, 1]))
    assert (list(ii), list(st)) == ([6, 0], [1, 0])


@pytest.mark.parametrize("nd", [0, -1])
def test_reversed_step_without_counters_writes_nothing(nd):
    ii, st = int32_stack(2), int64_stack(2)
    reversed_step(None, ii, nd, st, None)
    assert (list(ii), list(st)) == ([INT32_SENTINEL] * 2, [INT64_SENTINEL] * 2)
