"""Row flags: strictly ascending rows, and the fixed-term test, which only
ever clear the flag passed in."""
import math

import pytest

import fragments
from programs import write_expression
from stacks import work_stacks


def ascending(rows, flag=True):
    s = work_stacks(32)
    at = write_expression(s.wi32, s.wi64, s.wf64, [(k, [(n, 1.0, None) for n in row])
                                                   for k, row in enumerate(rows)])
    return fragments._c_closure_393(flag, at["nelem"], at["nidxs"], at["ptr"], s.wi32, s.wi64)


@pytest.mark.parametrize("rows,expected", [
    ([[4, 4]], False),
    ([[-3, 0, 2]], True),
    ([[5, 2]], False),              # storage order is what counts
    ([[1], [], [2, 5], [0]], True),  # rows of fewer than two entries pass
    ([[1, 9], [3, 3]], False),
    ([[2**63 - 1], [-2**63, 2**63 - 1]], True),
    ([], True),
])
def test_rows_ascending(rows, expected):
    assert ascending(rows) is expected


def test_rows_ascending_keeps_a_false_flag_without_reading():
    assert ascending([[-3, 0, 2]], flag=False) is False
    assert fragments._c_closure_393(False, 5, 0, 0, None, None) is False


def fixed_term_test(entries, programs, flag=True):
    s = work_stacks(32)
    at = write_expression(s.wi32, s.wi64, s.wf64, [(0, [(1, c, p) for c, p in entries])],
                          programs=programs)
    ncodeatom = max(at["ncodeatom"], 1) if programs else 0
    return fragments._c_closure_394(at["cconst"], at["code"], at["codeptr"], at["cof"], flag,
                                    ncodeatom, at["nnz"], s.wf64, s.wi32)


NAN = math.nan


@pytest.mark.parametrize("fixed,expected", [
    ([1.0, -2.0, NAN], True),
    ([1.0, 0.0], False),
    ([-0.0], False),
    ([], True),
])
def test_fixed_terms_without_programs(fixed, expected):
    assert fixed_term_test([(c, ([2], [0.0])) for c in fixed], programs=False) is expected


@pytest.mark.parametrize("fixed,program,expected", [
    (0.0, ([2], [0.0]), True),
    (0.0, ([2], [-0.0]), True),
    (0.0, ([2], [1.5]), False),
    (0.0, ([2], [NAN]), False),
    (-0.0, ([2], [1.5]), False),
    (0.0, ([], []), True),
    (0.0, ([2, 5], [1.5, 0.0]), True),
    (0.0, ([1], [1.0]), True),
    (0.0, ([10], [0.0]), True),
    (3.0, ([2], [1.5]), True),
    (NAN, ([2], [1.5]), True),
])
def test_fixed_terms_with_programs(fixed, program, expected):
    # Beside an entry that passes, so that the one under test decides.
    assert fixed_term_test([(1.0, ([2], [1.0])), (fixed, program)], programs=True) is expected


def test_fixed_term_test_keeps_a_false_flag_without_reading():
    assert fixed_term_test([(1.0, ([2], [0.0]))], programs=True, flag=False) is False
    assert fragments._c_closure_394(0, 0, 0, 0, False, 1, 4, None, None) is False
