"""Order tests, forward scans and bisections over sorted int64 lists."""
import bisect
import random

import numpy as np
import pytest

import fragments
from stacks import i64

is_increasing = fragments._c_closure_42        # (ok, sp)
prefix_is_increasing = fragments._c_closure_40  # (n, varidxs_, ok)
scan_int = fragments._c_closure_314           # (lookup, pos, sp)
scan_int64 = fragments._c_closure_313
bisect_lower = fragments._c_closure_111       # (lo, hi, lookup, values)
bisect_upper = fragments._c_closure_110


@pytest.mark.parametrize("sp,expected", [
    ([1, 2, 5], True), ([1, 1], False), ([3, 2], False), ([1, 2, 2, 3], False),
    ([], True), ([5], True), (None, True), ([-(2**63), -1, 0, 2**63 - 1], True),
])
def test_pattern_order(sp, expected):
    buf = None if sp is None else i64(sp)
    assert is_increasing(True, buf) is expected
    assert is_increasing(False, buf) is False


@pytest.mark.parametrize("n,values,expected", [
    (3, [1, 2, 3, 0], True),   # the fourth entry is not looked at
    (4, [1, 2, 3, 0], False),
    (2, [4, 4, 9], False),     # strict
    (1, None, True), (0, None, True), (-3, None, True),
])
def test_prefix_order(n, values, expected):
    buf = None if values is None else i64(values)
    assert prefix_is_increasing(n, buf, True) is expected
    assert prefix_is_increasing(n, buf, False) is False


@pytest.mark.parametrize("scan", [scan_int, scan_int64], ids=["int", "int64"])
@pytest.mark.parametrize("lookup,pos,sp,expected", [
    (4, 0, [2, 4, 4, 7], 1), (4, 2, [2, 4, 4, 7], 2), (8, 0, [2, 4, 4, 7], 4),
    (3, 5, [2, 4, 4, 7], 5), (1, 3, [2, 4, 4, 7], 3), (9, 2, None, 2),
    (-1, 0, [-5, -1, 3], 1),  # a negative lookup compares signed
])
def test_scan_cases(scan, lookup, pos, sp, expected):
    assert scan(lookup, pos, None if sp is None else i64(sp)) == expected


def test_int64_scan_takes_wide_lookups():
    sp = i64([1, 2**40, 2**41])
    assert scan_int64(2**40 + 1, 0, sp) == 2
    assert scan_int(2**31 - 1, 0, sp) == 1


def random_sorted(rng, n):
    return sorted(rng.randrange(-5, 15) for _ in range(n))


@pytest.mark.parametrize("seed", range(6))
def test_scans_match_bisect(seed):
    rng = random.Random(seed)
    values = random_sorted(rng, rng.randrange(0, 12))
    sp = i64(values)
    for lookup in range(-7, 17):
        for pos in range(len(values) + 2):
            expected = pos if pos >= len(values) else bisect.bisect_left(values, lookup, pos)
            assert scan_int(lookup, pos, sp) == expected
            assert scan_int64(lookup, pos, sp) == expected


def test_scan_continues_from_the_previous_result():
    values = [1, 3, 3, 8, 10, 10, 12]
    pos, seen = 0, []
    for lookup in [0, 3, 4, 10, 11, 13]:
        pos = scan_int64(lookup, pos, i64(values))
        seen.append(pos)
    assert seen == [0, 1, 3, 4, 6, 7]


@pytest.mark.parametrize("kernel,lookup,expected", [
    (bisect_lower, 4, (0, 1)), (bisect_lower, 1, (-1, 0)), (bisect_lower, 9, (3, 4)),
    (bisect_upper, 4, (2, 3)), (bisect_upper, 1, (-1, 0)), (bisect_upper, 9, (3, 4)),
])
def test_bisection_cases(kernel, lookup, expected):
    assert kernel(-1, 4, lookup, i64([2, 4, 4, 7])) == expected


@pytest.mark.parametrize("seed", range(6))
def test_bisections_match_bisect(seed):
    rng = random.Random(100 + seed)
    values = random_sorted(rng, rng.randrange(0, 12))
    buf, m = i64(values), len(values)
    for lookup in range(-7, 17):
        for lo in range(-1, m + 1):
            for hi in range(lo + 1, m + 1):
                if hi - lo <= 1:
                    assert bisect_lower(lo, hi, lookup, buf) == (lo, hi)
                    assert bisect_upper(lo, hi, lookup, buf) == (lo, hi)
                    continue
                first = bisect.bisect_left(values, lookup, lo + 1, hi)
                past = bisect.bisect_right(values, lookup, lo + 1, hi)
                assert bisect_lower(lo, hi, lookup, buf) == (first - 1, first)
                assert bisect_upper(lo, hi, lookup, buf) == (past - 1, past)


@pytest.mark.parametrize("kernel", [bisect_lower, bisect_upper])
@pytest.mark.parametrize("lo,hi", [(3, 4), (-1, 0), (5, 5), (6, 2)])
def test_bisection_without_inner_positions_reads_nothing(kernel, lo, hi):
    assert kernel(lo, hi, 7, None) == (lo, hi)


def test_bisection_ends_beyond_int32_halves():
    # One value seen at every position (a zero stride): the midpoint of ends
    # whose sum passes 2**31 - 1 still lies between them.
    values = np.broadcast_to(np.array([5], dtype=np.longlong), (2**31,))
    lo, hi = 2**30, 2**31 - 1
    assert bisect_lower(lo, hi, 5, values) == (lo, lo + 1)
    assert bisect_upper(lo, hi, 5, values) == (hi - 1, hi)


def test_bisection_takes_an_int64_lookup():
    values = i64([0, 2**40, 2**41, 2**42])
    assert bisect_lower(-1, 4, 2**41, values) == (1, 2)
    assert bisect_upper(-1, 4, 2**41, values) == (2, 3)


@pytest.mark.parametrize("call,name", [
    (lambda: is_increasing(True, i64([1]).tobytes()), "sp"),
    (lambda: prefix_is_increasing(2, np.zeros(2, np.int32), True), "varidxs_"),
    (lambda: scan_int(1, 0, np.zeros(2)), "sp"),
    (lambda: bisect_upper(-1, 3, 1, np.zeros(3, np.int64)), "values"),
])
def test_refused_buffers(call, name):
    with pytest.raises(ValueError) as err:
        call()
    assert str(err.value) == f"Invalid array shape or type for argument '{name}'"
