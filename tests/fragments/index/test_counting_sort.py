"""The plain counting sort pass (count, running sum, scatter, shift back)
and the row pointers built from sorted row indices."""
import random

import pytest

import fragments
from stacks import INT64_SENTINEL, i32, i64, int64_stack

count = fragments._c_closure_593       # (ii, nnz, ptrb)
running_sum = fragments._c_closure_594  # (ptrb, nrows)
scatter = fragments._c_closure_595     # (idxs, ii, nnz, ptrb, subj)
shift_back = fragments._c_closure_596  # (ptrb, nrows)
row_pointers = fragments._c_closure_637  # (nrows, nnz, pos, ptrb, subi)
monotone = fragments._c_closure_604    # (nrows, ptrb, valid)


def test_pointer_states_after_every_step():
    ii, idxs = i64([2, 0, 2]), i64([10, 11, 12])
    ptrb, subj = i64([0] * 4), int64_stack(3)
    count(ii, 3, ptrb)
    assert list(ptrb) == [0, 1, 0, 2]  # counts
    running_sum(ptrb, 3)
    assert list(ptrb) == [0, 1, 1, 3]  # bucket starts
    scatter(idxs, ii, 3, ptrb, subj)
    assert list(subj) == [11, 10, 12]
    assert list(ptrb) == [1, 1, 3, 3]  # bucket ends
    shift_back(ptrb, 3)
    assert list(ptrb) == [1, 1, 1, 3]  # slot 0 left to the caller


@pytest.mark.parametrize("seed", range(5))
def test_random_keys_sort_stably(seed):
    rng = random.Random(seed)
    nrows, nnz = rng.randrange(1, 8), rng.randrange(0, 30)
    keys = [rng.randrange(nrows) for _ in range(nnz)]
    payloads = [rng.randrange(-2**62, 2**62) for _ in range(nnz)]
    ptrb, subj = i64([0] * (nrows + 1)), int64_stack(nnz + 1)
    count(i64(keys), nnz, ptrb)
    running_sum(ptrb, nrows)
    scatter(i64(payloads), i64(keys), nnz, ptrb, subj)
    shift_back(ptrb, nrows)
    ptrb[0] = 0
    order = sorted(range(nnz), key=lambda k: keys[k])
    assert list(subj) == [payloads[k] for k in order] + [INT64_SENTINEL]
    assert list(ptrb) == [sum(1 for key in keys if key < r) for r in range(nrows + 1)]


def test_zero_counts_touch_nothing():
    ptrb = int64_stack(3)
    count(None, 0, ptrb)
    running_sum(ptrb, 0)
    running_sum(ptrb, -2)
    scatter(None, None, 0, ptrb, None)
    shift_back(ptrb, 0)
    assert list(ptrb) == [INT64_SENTINEL] * 3


@pytest.mark.parametrize("subi,nrows,pos,expected_ptrb,expected_pos", [
    ([0, 0, 2, 1], 4, 0, [0, 2, 2, 3], 3),  # out of order: stops for good
    ([0, 0, 2, 3], 4, 0, [0, 2, 2, 3], 4),
    ([0, 5, 1], 3, 0, [0, 1, 1], 1),        # out of range stops it too
    ([1, 1, 2], 3, 0, [0, 0, 2], 3),        # empty first row
    ([9, 0, 1, 1], 3, 1, [1, 2, 4], 4),     # starting from pos
])
def test_row_pointers_from_sorted_rows(subi, nrows, pos, expected_ptrb, expected_pos):
    ptrb = int64_stack(nrows + 1)
    assert row_pointers(nrows, len(subi), pos, ptrb, i32(subi)) == expected_pos
    assert list(ptrb) == expected_ptrb + [INT64_SENTINEL]


def test_row_pointers_with_nothing_to_walk():
    ptrb = int64_stack(2)
    assert row_pointers(2, 0, 0, ptrb, None) == 0  # every row empty
    assert list(ptrb) == [0, 0]
    assert row_pointers(0, 3, 2, None, i32([0, 0, 0])) == 2
    assert row_pointers(2, 2**40, 2**40, ptrb, None) == 2**40  # an int64 cursor


@pytest.mark.parametrize("ptrb,nrows,expected", [
    ([0, 2, 2, 5], 3, True), ([0, 3, 2], 2, False), ([0, 3, 2], 1, True),
    ([-(2**40), 0], 1, True), ([1, 0], 0, True), (None, -1, True),
])
def test_pointer_monotonicity(ptrb, nrows, expected):
    buf = None if ptrb is None else i64(ptrb)
    assert monotone(nrows, buf, True) is expected
    assert monotone(nrows, buf, False) is False


def test_refused_buffer_names():
    with pytest.raises(ValueError, match="argument 'subi'"):
        row_pointers(1, 1, 0, i64([0, 0]), i64([0]))
    with pytest.raises(ValueError, match="argument 'subj'"):
        scatter(i64([1]), i64([0]), 1, i64([0, 0]), i32([0]))
