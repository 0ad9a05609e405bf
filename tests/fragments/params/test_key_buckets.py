"""Key bucketing on the scratch stack: zero, count, running sum and scatter
by key % m, and the one-call form for a sparse expression's columns."""
import random

import pytest

import fragments
from stacks import INT32_SENTINEL, int32_stack, work_stacks

ZEROS = [fragments._c_closure_363, fragments._c_closure_346, fragments._c_closure_338]  # (n, xptr, xi32)
COUNTS = [fragments._c_closure_364, fragments._c_closure_347]  # (m, n, xptr, xsp, xi32, xi64)
SUMS = [fragments._c_closure_365, fragments._c_closure_340]    # (n, xptr, xi32)
scatter = fragments._c_closure_366  # (m, n, xperm, xptr, xsp, xi32, xi64)
bucket_columns = fragments._c_closure_374  # (n, shape, sp, wi32, wi64, xi32, xperm, xptr)

XPTR, XSP, XPERM = 3, 2, 20


def four_steps(keys, m, zero=ZEROS[0], count=COUNTS[0], running_sum=SUMS[0]):
    s = work_stacks(64)
    n = len(keys)
    for q, key in enumerate(keys):
        s.xi64[XSP + q] = key
    zero(m, XPTR, s.xi32)
    count(m, n, XPTR, XSP, s.xi32, s.xi64)
    running_sum(m, XPTR, s.xi32)
    scatter(m, n, XPERM, XPTR, XSP, s.xi32, s.xi64)
    return s


@pytest.mark.parametrize("zero", ZEROS)
@pytest.mark.parametrize("count", COUNTS)
@pytest.mark.parametrize("running_sum", SUMS)
def test_worked_example(zero, count, running_sum):
    s = four_steps([5, 2, 7, 4], 3, zero, count, running_sum)
    assert list(s.xi32[XPERM:XPERM + 4]) == [2, 3, 0, 1]
    assert list(s.xi32[XPTR:XPTR + 4]) == [0, 2, 4, 4]  # bucket ends
    untouched = [k for k, v in enumerate(s.xi32) if v != INT32_SENTINEL]
    assert untouched == list(range(XPTR, XPTR + 4)) + list(range(XPERM, XPERM + 4))


def test_pointer_states_step_by_step():
    s = work_stacks(32)
    for q, key in enumerate([5, 2, 7, 4]):
        s.xi64[XSP + q] = key
    ZEROS[0](3, XPTR, s.xi32)
    assert list(s.xi32[XPTR - 1:XPTR + 5]) == [INT32_SENTINEL, 0, 0, 0, 0, INT32_SENTINEL]
    COUNTS[0](3, 4, XPTR, XSP, s.xi32, s.xi64)
    assert list(s.xi32[XPTR:XPTR + 4]) == [0, 0, 2, 2]  # counts
    SUMS[0](3, XPTR, s.xi32)
    assert list(s.xi32[XPTR:XPTR + 4]) == [0, 0, 2, 4]  # bucket starts


@pytest.mark.parametrize("seed", range(6))
def test_random_keys_order_stably_by_remainder(seed):
    rng = random.Random(seed)
    m = rng.randrange(1, 7)
    keys = sorted(rng.sample(range(60), rng.randrange(0, 20)))
    s = four_steps(keys, m)
    n = len(keys)
    assert list(s.xi32[XPERM:XPERM + n]) == sorted(range(n), key=lambda q: keys[q] % m)
    # Bucket ends: slot b holds the end of bucket b, the last slot the total.
    ends = [sum(1 for key in keys if key % m <= b) for b in range(m)]
    assert list(s.xi32[XPTR:XPTR + m + 1]) == ends + [n]


def test_nothing_to_count_or_scatter():
    s = work_stacks(16)
    ZEROS[0](0, XPTR, s.xi32)
    assert [k for k, v in enumerate(s.xi32) if v != INT32_SENTINEL] == [XPTR]  # one slot
    ZEROS[0](-1, XPTR + 1, s.xi32)
    COUNTS[0](3, 0, XPTR, XSP, s.xi32, s.xi64)
    SUMS[0](0, XPTR, s.xi32)
    scatter(3, 0, XPERM, XPTR, XSP, s.xi32, s.xi64)
    assert [k for k, v in enumerate(s.xi32) if v != INT32_SENTINEL] == [XPTR]


SHAPE, SP = 5, 9


@pytest.mark.parametrize("seed", range(6))
def test_one_call_form_matches_the_four_steps(seed):
    rng = random.Random(20 + seed)
    nrows, ncols = rng.randrange(1, 6), rng.randrange(1, 6)
    pattern = sorted(rng.sample(range(nrows * ncols), rng.randrange(0, nrows * ncols + 1)))
    s = work_stacks(64)
    s.wi32[SHAPE], s.wi32[SHAPE + 1] = nrows, ncols
    for q, lin in enumerate(pattern):
        s.wi64[SP + q] = lin
    wi32, wi64 = list(s.wi32), list(s.wi64)
    bucket_columns(len(pattern), SHAPE, SP, s.wi32, s.wi64, s.xi32, XPERM, XPTR)
    assert (list(s.wi32), list(s.wi64)) == (wi32, wi64)
    assert list(s.xi32) == list(four_steps(pattern, ncols).xi32)


def test_one_call_form_with_no_columns_zeroes_one_slot():
    s = work_stacks(16)
    s.wi32[SHAPE + 1] = 0
    bucket_columns(0, SHAPE, SP, s.wi32, s.wi64, s.xi32, XPERM, XPTR)
    assert [k for k, v in enumerate(s.xi32) if v != INT32_SENTINEL] == [XPTR]
    assert s.xi32[XPTR] == 0


def test_refused_buffer_names():
    with pytest.raises(ValueError, match="argument 'xi64'"):
        COUNTS[0](3, 1, 0, 0, int32_stack(4), int32_stack(4))
    with pytest.raises(ValueError, match="argument 'wi64'"):
        bucket_columns(0, 0, 0, int32_stack(4), int32_stack(4), int32_stack(4), 0, 0)
