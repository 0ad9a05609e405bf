"""Duplicate merge: the sizing pass counts what the fill pass writes, runs
of equal native indices in permutation order become one entry, programs are
concatenated and closed by one sum atom; and the whole normalisation
(longest row, per-row sort, merge) keeps every element's value."""
import math
import random

import pytest

import fragments
from result_checks import check_normal_form
from programs import random_expression, read_expression, write_expression
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL, work_stacks, written

PERM = 2
RPTR, RNIDXS, RCOF = 1, 2, 1


def sorted_order(expression):
    order, s = [], 0
    for _, entries in expression:
        order += sorted(range(s, s + len(entries)), key=lambda k: entries[k - s][0])
        s += len(entries)
    return order


def merge(expression, programs, order=None, innz=0, codeatom=0):
    """Sizes and merges `expression` (placed on the operand stack) along
    `order` (default: sorted). Returns the sizes, the fill's cursors, the
    stacks and the result's positions."""
    s = work_stacks(96)
    at = write_expression(s.wi32, s.wi64, s.wf64, expression, programs=programs)
    for k, entry in enumerate(sorted_order(expression) if order is None else order):
        s.xi32[PERM + k] = entry
    operand = [bytes(a) for a in (s.wi32, s.wi64, s.wf64, s.xi32)]
    # The result's atoms: the operand's own plus the sum atoms counted here.
    rncodeatom, rnnz = fragments._c_closure_396(
        at["cof"], at["ncodeatom"], at["nelem"], at["nidxs"], PERM, at["ptr"], at["ncodeatom"], 0,
        s.wf64, s.wi32, s.wi64, s.xi32)
    r = dict(rptr=RPTR, rnidxs=RNIDXS, rcof=RCOF, rcodeptr=RPTR + at["nelem"] + 3)
    r["rcode"] = r["rcodeptr"] + innz + rnnz + 3
    r["rcconst"] = RCOF + innz + rnnz + 3
    cursors = fragments._c_closure_399(
        at["cconst"], at["code"], codeatom, at["codeptr"], at["cof"], at["ncodeatom"],
        at["nelem"], at["nidxs"], innz, PERM, at["ptr"], r["rcconst"], r["rcode"],
        r["rcodeptr"], r["rcof"], s.rf64, s.ri32, s.ri64, rncodeatom, r["rnidxs"], r["rptr"],
        s.wf64, s.wi32, s.wi64, s.xi32)
    assert [bytes(a) for a in (s.wi32, s.wi64, s.wf64, s.xi32)] == operand
    return (rncodeatom, rnnz), cursors, s, r, at


def read_result(s, r, at, programs):
    extra = {}
    if programs:
        extra = dict(codeptr=s.ri32, codeptr_pos=r["rcodeptr"], code=s.ri32,
                     code_pos=r["rcode"], cconst=s.rf64, cconst_pos=r["rcconst"])
    return read_expression(s.ri32, r["rptr"], at["nelem"], s.ri64, r["rnidxs"],
                           s.rf64, r["rcof"], **extra)


P = [([1], [0.0]), ([2], [2.5]), ([1, 4], [1.0, 150.0]), ([2], [0.0])]


def test_example_row_merges_programs_with_one_sum_atom():
    expression = [(0, [(7, 1.0, P[0]), (3, 2.0, P[1]), (7, 0.5, P[2]), (5, 0.0, P[3])])]
    sizes, cursors, s, r, at = merge(expression, programs=True)
    assert sizes == cursors == (at["ncodeatom"] + 1, 3)
    assert read_result(s, r, at, True)[0][1] == [
        (3, 2.0, P[1]),
        (5, 0.0, P[3]),                      # a run of one keeps its program
        (7, 1.5, ([1, 1, 4, 8], [0.0, 1.0, 150.0, 2.0])),
    ]


@pytest.mark.parametrize("fixed,programs,expected", [
    ([0.0, -0.0], False, []),
    ([1.0, -1.0], False, [0.0]),             # cancelling terms still give an entry
    ([0.0, math.nan], False, [math.nan]),
    ([-0.0], False, []),
    ([0.0, 0.0], True, [0.0]),               # with programs every run is an entry
    ([-0.0], True, [0.0]),                   # summed from 0.0
    ([0.25, 0.5, 2.0], True, [2.75]),
])
def test_run_fixed_terms(fixed, programs, expected):
    expression = [(0, [(4, c, ([2], [0.0])) for c in fixed])]
    sizes, cursors, s, r, at = merge(expression, programs)
    assert sizes[1] == cursors[1] == len(expected)
    assert sizes[0] == cursors[0] == at["ncodeatom"] + (programs and len(fixed) > 1)
    got = [c for _, c, _ in read_result(s, r, at, programs)[0][1]]
    assert [repr(c) for c in got] == [repr(c) for c in expected]


def test_runs_follow_the_permutation_not_the_values():
    # In storage order only neighbouring duplicates form a run.
    expression = [(0, [(3, 1.0, None), (5, 1.0, None), (3, 1.0, None), (3, 1.0, None)])]
    sizes, cursors, s, r, at = merge(expression, False, order=[0, 1, 2, 3])
    assert sizes == cursors == (0, 3)
    assert read_result(s, r, at, False)[0][1] == [(3, 1.0, None), (5, 1.0, None), (3, 2.0, None)]


def test_writes_only_the_result_parts():
    expression = [(0, [(2, 1.0, P[0]), (2, 1.0, P[1])]), (1, []), (2, [(9, 3.0, P[2])])]
    sizes, cursors, s, r, at = merge(expression, programs=True)
    atoms = cursors[0]
    assert sizes == cursors == (5, 2)
    # Both pointers get slot 0 here since rncodeatom is above 0.
    assert written(s.ri32, INT32_SENTINEL) == (
        [RPTR + k for k in range(4)] + [r["rcodeptr"] + k for k in range(3)]
        + [r["rcode"] + k for k in range(atoms)])
    assert list(s.ri32[RPTR:RPTR + 4]) == [0, 1, 1, 2]  # the empty element keeps its place
    assert list(s.ri32[r["rcodeptr"]:r["rcodeptr"] + 3]) == [0, 3, 5]
    assert written(s.ri64, INT64_SENTINEL) == [RNIDXS, RNIDXS + 1]
    assert written(s.rf64, FLOAT64_SENTINEL) == (
        [RCOF, RCOF + 1] + [r["rcconst"] + k for k in range(atoms)])


def test_without_programs_no_program_parts_are_written():
    expression = [(0, [(2, 1.0, None), (2, 1.0, None)])]
    sizes, cursors, s, r, at = merge(expression, programs=False)
    assert written(s.ri32, INT32_SENTINEL) == [RPTR, RPTR + 1]
    assert written(s.rf64, FLOAT64_SENTINEL) == [RCOF]


def test_fill_continues_from_its_cursors():
    expression = [(0, [(1, 1.0, P[1]), (1, 2.0, P[1])])]
    sizes, cursors, s, r, at = merge(expression, programs=True, innz=4, codeatom=10)
    assert cursors == (13, 5)
    assert s.ri32[RPTR + 1] == 5
    assert s.ri32[r["rcodeptr"] + 5] == 13
    assert s.ri64[RNIDXS + 4] == 1 and s.rf64[RCOF + 4] == 3.0
    assert list(s.ri32[r["rcode"] + 10:r["rcode"] + 13]) == [2, 2, 8]


@pytest.mark.parametrize("programs", [False, True])
def test_normal_form_keeps_values(programs):
    rng = random.Random(5 + programs)
    for _ in range(60):
        expression = random_expression(rng, rng.randint(0, 6), programs=programs, max_entries=6)
        params = [rng.uniform(0.5, 2.0) for _ in range(3)]
        check_normal_form(expression, params, programs)
