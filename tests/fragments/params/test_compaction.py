"""Compaction of compiled expressions: zero entries and emptied elements
left out, fixed entries cut to one atom, and the sizing pass counting what
the fill pass writes."""
import math
import random
from types import SimpleNamespace

import pytest

import fragments as F
from compiled import compile_expression
from programs import element_values, random_expression, read_expression, same_values, write_expression
from stacks import INT32_SENTINEL, INT64_SENTINEL, work_stacks, written

size_compaction = F._c_closure_385
compact = F._c_closure_389

NAN = math.nan
EMPTY = [(10, 0.0)]
# Result positions: rptr and rcodeptr slot 0 are the caller's.
R = SimpleNamespace(ptr=1, codeptr=12, code=30, sp=1, nidxs=12, cof=1, cconst=20)
# The compiled programs on the scratch stack.
X = SimpleNamespace(codeptr=1, code=30, cconst=2)
JUNK_ATOM = (77, 7.0)  # lies before every program and between them


def place(expression, programs, sparse, size=64):
    """The source expression on the operand stack and its compiled programs
    (one per entry, in entry order) on the scratch stack, each program
    followed by a junk atom that no pass may take."""
    s = work_stacks(size)
    at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse=sparse, start=(1, 1, 1))
    s.xi32[X.code], s.xf64[X.cconst] = JUNK_ATOM
    a = 1
    for j, prog in enumerate(programs):
        s.xi32[X.codeptr + j] = a
        for op, c in prog + [JUNK_ATOM]:
            s.xi32[X.code + a], s.xf64[X.cconst + a] = op, c
            a += 1
        a -= 1  # the junk atom is not part of the program
    s.xi32[X.codeptr + len(programs)] = a
    return s, at


def run_passes(s, at, hassp, rhassp, counters=(0, 0, 0), x=X, r=R):
    """Both passes from the same counters; returns what they agree on."""
    sized = size_compaction(at["cof"], at["nelem"], at["ptr"], *counters, s.wf64, s.wi32, x.code, x.codeptr,
                            s.xi32)
    rncodeatom, rnelem, rnnz = counters
    filled = compact(rncodeatom, at["cof"], rnelem, hassp, at["nelem"], at["nidxs"], rnnz, at["ptr"],
                     r.cconst, r.code, r.codeptr, r.cof, s.rf64, rhassp, s.ri32, s.ri64, r.nidxs, r.ptr, r.sp,
                     at["sp"], s.wf64, s.wi32, s.wi64, x.cconst, x.code, x.codeptr, s.xf64, s.xi32)
    assert sized == filled
    return filled


def result(s, counts, rhassp, r=R):
    """The result read back, each program as a list of atoms; slot 0 of both
    pointers must be unwritten."""
    _, nelem, _ = counts
    assert [s.ri32[r.ptr], s.ri32[r.codeptr]] == [INT32_SENTINEL] * 2
    s.ri32[r.ptr] = s.ri32[r.codeptr] = 0
    got = read_expression(s.ri32, r.ptr, nelem, s.ri64, r.nidxs, s.rf64, r.cof,
                          sp=s.ri64 if rhassp else None, sp_pos=r.sp, codeptr=s.ri32, codeptr_pos=r.codeptr,
                          code=s.ri32, code_pos=r.code, cconst=s.rf64, cconst_pos=r.cconst)
    return [(k, [(n, f, list(zip(*p))) for n, f, p in entries]) for k, entries in got]


def same(a, b):
    return repr(a) == repr(b)


# (fixed term, compiled program) -> the result entry's (fixed term, program), or None when left out
ENTRY_CASES = [
    (2.5, EMPTY, (2.5, EMPTY)),
    (0.0, EMPTY, None),
    (-0.0, EMPTY, None),
    (NAN, EMPTY, None),
    (0.0, [(1, 4.0), (2, 3.0), (5, 9.0)], (0.0, [(1, 4.0), (2, 3.0), (5, 9.0)])),
    (0.0, [(1, 4.0)], (0.0, [(1, 4.0)])),
    (0.0, [(2, 5.0)], (0.0, [(2, 5.0)])),
    (NAN, [(1, 4.0), (2, 3.0), (5, 9.0)], (0.0, [(1, 4.0), (2, 3.0), (5, 9.0)])),
    (-1.0, [(1, 4.0), (2, 3.0), (5, 9.0)], (-1.0, [(1, 4.0)])),  # a fixed entry keeps its first atom only
    # without atoms of its own an entry never takes the next entry's first one
    (0.0, [], None),
    (NAN, [], None),
    (3.0, [], (3.0, EMPTY)),
]


@pytest.mark.parametrize("fixed,program,expected", ENTRY_CASES)
def test_entry_outcomes(fixed, program, expected):
    # The case's entry sits between two parametric entries of one element.
    before, after = (0.0, [(1, 1.0)]), (0.0, [(1, 2.0), (2, 1.0), (3, 0.0)])
    expression = [(0, [(5, before[0], None), (6, fixed, None), (7, after[0], None)])]
    s, at = place(expression, [before[1], program, after[1]], sparse=False)
    counts = run_passes(s, at, False, False)
    kept = [(5, *before)] + ([(6, *expected)] if expected else []) + [(7, *after)]
    assert same(result(s, counts, False), [(0, kept)])
    assert counts == (sum(len(p) for _, _, p in kept), 1, len(kept))


def test_element_outcomes_and_patterns():
    # Dense, 4 elements; element 1 has only zero entries, element 2 none at all.
    expression = [(0, [(3, 1.0, None)]), (1, [(4, 0.0, None), (5, NAN, None)]), (2, []),
                  (3, [(6, 0.0, None), (7, 2.0, None)])]
    programs = [EMPTY, EMPTY, EMPTY, EMPTY, EMPTY]
    for rhassp, linear in ((True, [0, 3]), (False, [0, 1])):
        s, at = place(expression, programs, sparse=False)
        counts = run_passes(s, at, False, rhassp)
        assert same(result(s, counts, rhassp), [(linear[0], [(3, 1.0, EMPTY)]), (linear[1], [(7, 2.0, EMPTY)])])
        written64 = written(s.ri64, INT64_SENTINEL)
        assert written64 == ([R.sp, R.sp + 1] if rhassp else []) + [R.nidxs, R.nidxs + 1]


def test_dense_source_pattern_lists_the_surviving_elements():
    expression = [(k, [(k + 1, 0.0 if k == 1 else 1.0, None)]) for k in range(4)]
    s, at = place(expression, [EMPTY] * 4, sparse=False)
    counts = run_passes(s, at, False, True)
    assert [k for k, _ in result(s, counts, True)] == [0, 2, 3]


def test_sparse_source_keeps_its_linear_indices():
    expression = [(2, [(1, 0.0, None)]), (5, [(2, 1.5, None)]), (9, [(3, 0.0, None)])]
    s, at = place(expression, [EMPTY, EMPTY, [(1, 0.0)]], sparse=True)
    counts = run_passes(s, at, True, True)
    assert same(result(s, counts, True), [(5, [(2, 1.5, EMPTY)]), (9, [(3, 0.0, [(1, 0.0)])])])


def test_counters_continue_a_result():
    expression = [(0, [(1, 0.0, None), (2, 4.0, None)])]
    s, at = place(expression, [[(1, 3.0), (4, 0.0)], EMPTY], sparse=False)
    counts = run_passes(s, at, False, True, counters=(5, 2, 3))
    assert counts == (8, 3, 5)
    assert s.ri32[R.ptr + 3] == 5 and s.ri64[R.sp + 2] == 0
    assert list(s.ri32[R.codeptr + 4:R.codeptr + 6]) == [7, 8]
    assert list(s.ri32[R.code + 5:R.code + 8]) == [1, 4, 10]
    assert list(s.ri64[R.nidxs + 3:R.nidxs + 5]) == [1, 2]
    assert list(s.rf64[R.cof + 3:R.cof + 5]) == [0.0, 4.0]


def test_sizing_equals_fill_on_random_compiled_input():
    rng = random.Random(385)
    r = SimpleNamespace(ptr=1, codeptr=20, code=60, sp=1, nidxs=20, cof=1, cconst=60)
    for _ in range(60):
        sparse, rhassp = rng.random() < 0.5, rng.random() < 0.5
        expression = random_expression(rng, rng.randrange(1, 8), sparse=sparse, programs=True)
        s = work_stacks(600)
        at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse=sparse, programs=True)
        params = [rng.uniform(-2, 2) for _ in range(3)]
        before = element_values(expression, params)
        (_, error, _, _), x = compile_expression(s, at, 1, 1)
        assert error == -1
        counts = run_passes(s, at, sparse, rhassp, x=x, r=r)
        assert counts[1] <= at["nelem"] and counts[2] <= at["nnz"]
        got = result(s, counts, rhassp, r)
        # every coefficient purely fixed or purely parametric, none zero
        for _, entries in got:
            for _, f, prog in entries:
                assert (f != 0.0 and prog == EMPTY) or (f == 0.0 and [op for op, _ in prog] != [10])
        if rhassp:
            values = element_values([(k, [(n, f, tuple(zip(*p))) for n, f, p in entries]) for k, entries in got],
                                    params)
            assert same_values(values, before)
