"""The key bucketing steps of the diagonal products: counting and
scattering a pattern's keys on the operand stack, scattering keys on the
scratch stack, and the running sum over n slots; with the family's zero
and count steps they make the column orders that the diagonals read."""
import random

import pytest

import fragments
from stacks import INT32_SENTINEL, work_stacks

zero = fragments._c_closure_363                  # (n, xptr, xi32)
count_scratch = fragments._c_closure_364         # (m, n, xptr, xsp, xi32, xi64)
count_pattern = fragments._c_closure_339         # (m, xptr, n, sp, wi64, xi32)
sum_slots = fragments._c_closure_348             # (n, xptr, xi32)
scatter_pattern = fragments._c_closure_341       # (m, xperm, xptr, n, sp, wi64, xi32)
scatter_scratch = fragments._c_closure_349       # (m, n, xperm, xptr, xsp, xi32, xi64)

XPTR, KEYS, XPERM = 3, 2, 20


# Per route: the stack holding the keys, its count step and its scatter
# step, each as step(stacks, m, n).
ROUTES = {
    "operand keys": ("wi64", lambda s, m, n: count_pattern(m, XPTR, n, KEYS, s.wi64, s.xi32),
                     lambda s, m, n: scatter_pattern(m, XPERM, XPTR, n, KEYS, s.wi64, s.xi32)),
    "scratch keys": ("xi64", lambda s, m, n: count_scratch(m, n, XPTR, KEYS, s.xi32, s.xi64),
                     lambda s, m, n: scatter_scratch(m, n, XPERM, XPTR, KEYS, s.xi32, s.xi64)),
}


def bucketed(route, keys, m):
    """The zero step, then the route's count, the running sum over m + 1
    slots and its scatter; returns the stacks and the pointer slots after
    each of the three."""
    stack, count, scatter = ROUTES[route]
    s = work_stacks(64)
    for q, key in enumerate(keys):
        getattr(s, stack)[KEYS + q] = key
    zero(m, XPTR, s.xi32)
    states = []
    for step in (count, lambda s, m, n: sum_slots(m + 1, XPTR, s.xi32), scatter):
        step(s, m, len(keys))
        states.append(list(s.xi32[XPTR:XPTR + m + 1]))
    return s, states


@pytest.mark.parametrize("route", list(ROUTES))
def test_worked_example(route):
    """Keys 5, 2, 7, 4 with m = 3 fall in buckets 2, 2, 1, 1."""
    s, states = bucketed(route, [5, 2, 7, 4], 3)
    assert states == [[0, 0, 2, 2], [0, 0, 2, 4], [0, 2, 4, 4]]  # counts, bucket starts, bucket ends
    assert list(s.xi32[XPERM:XPERM + 4]) == [2, 3, 0, 1]
    assert [k for k, v in enumerate(s.xi32) if v != INT32_SENTINEL] == \
        list(range(XPTR, XPTR + 4)) + list(range(XPERM, XPERM + 4))


@pytest.mark.parametrize("route", list(ROUTES))
@pytest.mark.parametrize("seed", range(6))
def test_random_keys_order_stably_by_remainder(route, seed):
    rng = random.Random(seed)
    m = rng.randrange(1, 7)
    keys = sorted(rng.sample(range(60), rng.randrange(0, 20)))
    s, states = bucketed(route, keys, m)
    n = len(keys)
    assert list(s.xi32[XPERM:XPERM + n]) == sorted(range(n), key=lambda q: keys[q] % m)
    assert states[-1] == [sum(1 for key in keys if key % m <= b) for b in range(m)] + [n]


@pytest.mark.parametrize("n,before,after", [
    (3, [0, 2, 1], [0, 2, 3]),
    (1, [4, 2, 1], [4, 2, 1]),       # one slot: no addition
    (0, [4, 2, 1], [4, 2, 1]),
    (-2, [4, 2, 1], [4, 2, 1]),
    (2, [4, 2, 1], [4, 6, 1]),       # the slot after the n summed stays
])
def test_running_sum_over_n_slots(n, before, after):
    s = work_stacks(8)
    s.xi32[XPTR:XPTR + 3] = type(s.xi32)("i", before)
    sum_slots(n, XPTR, s.xi32)
    assert list(s.xi32[XPTR:XPTR + 3]) == after
    assert s.xi32[XPTR - 1] == INT32_SENTINEL and s.xi32[XPTR + 3] == INT32_SENTINEL


@pytest.mark.parametrize("route", list(ROUTES))
def test_no_keys_write_nothing(route):
    s, _ = bucketed(route, [], 3)
    assert [k for k, v in enumerate(s.xi32) if v != INT32_SENTINEL] == list(range(XPTR, XPTR + 4))
    assert set(s.xi32[XPTR:XPTR + 4]) == {0}


def test_refused_buffer_names():
    s = work_stacks(4)
    with pytest.raises(ValueError, match="argument 'wi64'"):
        count_pattern(3, 0, 1, 0, s.wi32, s.xi32)
    with pytest.raises(ValueError, match="argument 'xi64'"):
        scatter_scratch(3, 1, 0, 0, 0, s.xi32, s.xf64)
