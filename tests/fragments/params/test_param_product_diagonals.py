"""Diagonals of P E (E dense and sparse, fills that start a new result) and
of E P (E sparse, resumable) against the diagonal of a dense reference
product; sizing passes against fill passes, fills split at group
boundaries, the start-of-result writes and the worked layouts."""
import random

import pytest

from constant_operands import expression, random_expression
from param_operands import (RSHAPE, assert_param_result_writes, assert_values_at_random_params, call, call_in_pieces,
                            call_named, column_order, diagonal_of, expression_times_param_reference,
                            expression_with_param_matrix, param_matrix, param_times_expression_reference,
                            place_column_order, place_pattern_column_order, product_terms, random_param_matrix,
                            read_param_result, reserve, terms_of)
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL

NPARAMS = 3
COUNTERS = dict(rncodeatom=0, rnelem=0, rnnz=0)
NDIAG = 77  # the shape entry the from-scratch fills write


def untouched(stacks, run):
    before = (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))
    got = run()
    assert before == (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))
    return got


# ---- diag(P E) -------------------------------------------------------------------

def param_times_stacks(e, p):
    """P n x m and E m x n on fresh stacks; a sparse E with its column order."""
    stacks, args = expression_with_param_matrix(e, p, factor=max(2, p.rows, p.cols))
    if e.sparse:
        place_pattern_column_order(stacks, args, e, p)
    return stacks, args


def run_param_times_diagonal(e, p):
    """Sizing pass, room, from-scratch fill; checks the exact writes and the
    start of the result, returns the read result and the counts."""
    stacks, args = param_times_stacks(e, p)
    size, fill = (342, 343) if e.sparse else (344, 345)
    counts = call(size, args, **COUNTERS)
    layout = reserve(stacks, args, counts, start=False)
    natoms, nelem, _ = counts
    if e.sparse and nelem == 0:
        assert untouched(stacks, lambda: call(fill, args, ndiag=NDIAG, rncodeatom=natoms, rnelem=nelem)) is None
        return [], counts
    assert call(fill, args, ndiag=NDIAG, rncodeatom=natoms, rnelem=nelem) is None
    assert stacks.ri32[RSHAPE] == NDIAG and stacks.ri32[layout["rptr"]] == 0
    assert_param_result_writes(stacks, layout, counts, e.programs, fixed_terms=True, shape=1,
                               codeptr_start=natoms > 0)
    stacks.ri32[layout["rcodeptr"]] = 0
    return read_param_result(stacks, layout, counts, fixed_terms=True), counts


def param_times_pattern(e, p):
    """Dense E: every row of P with entries; sparse E: the rows a of P with
    an entry (a, b) whose partner E (b, a) is stored."""
    stored = set(e.pattern)
    return sorted({key // p.cols for key in p.keys
                   if not e.sparse or (key % p.cols) * e.cols + key // p.cols in stored})


@pytest.mark.parametrize("seed", range(15))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
@pytest.mark.parametrize("sparse", [True, False], ids=["sparse", "dense"])
def test_param_times_diagonal_equals_dense_reference(sparse, programs, seed):
    rng = random.Random(seed)
    m, n = rng.randint(1, 4), rng.randint(1, 4)
    e = random_expression(rng, m, n, sparse, programs)
    p = random_param_matrix(rng, n, m, NPARAMS)
    result, _ = run_param_times_diagonal(e, p)
    assert [a for a, _ in result] == param_times_pattern(e, p)
    assert_values_at_random_params(
        rng, result, lambda params: diagonal_of(param_times_expression_reference(p, e, params), e.cols))


@pytest.mark.parametrize("sparse", [True, False], ids=["sparse", "dense"])
@pytest.mark.parametrize("rncodeatom,codeptr_start", [(0, INT32_SENTINEL), (-1, INT32_SENTINEL), (3, 0)])
def test_from_scratch_fill_starts_its_result(sparse, rncodeatom, codeptr_start):
    """Slot 0 of the row pointer and the shape always; slot 0 of the program
    pointer only for an atom total above 0. No P entries: nothing else."""
    e = expression(1, 1, [[(1, 1.0, None)]], [0] if sparse else None)
    stacks, args = param_times_stacks(e, param_matrix(1, 1, [], []))
    layout = reserve(stacks, args, (0, 0, 0), start=False)
    assert call(343 if sparse else 345, args, ndiag=NDIAG, rncodeatom=rncodeatom, rnelem=1) is None
    assert (stacks.ri32[layout["rptr"]], stacks.ri32[layout["rcodeptr"]], stacks.ri32[RSHAPE]) == \
        (0, codeptr_start, NDIAG)
    assert sum(v != INT32_SENTINEL for v in stacks.ri32) == (3 if codeptr_start == 0 else 2)
    assert set(stacks.ri64) == {INT64_SENTINEL} and set(stacks.rf64) == {FLOAT64_SENTINEL}


@pytest.mark.parametrize("rnelem", [0, -1])
def test_sparse_fill_without_counted_elements_writes_nothing(rnelem):
    """Whatever the operands: rptr + 0 and the shape are not written either."""
    e = expression(2, 2, [[(1, 1.0, None)], [(2, 1.0, None)]], [1, 2])
    p = param_matrix(2, 2, [1, 2], [0, 1])     # (0, 1) meets E (1, 0); (1, 0) meets E (0, 1)
    stacks, args = param_times_stacks(e, p)
    assert call(342, args, **COUNTERS) == (6, 2, 2)
    reserve(stacks, args, (6, 2, 2), start=False)
    assert untouched(stacks, lambda: call(343, args, ndiag=NDIAG, rncodeatom=6, rnelem=rnelem)) is None


@pytest.mark.parametrize("pnnz,nelem", [(0, 2), (2, 0), (-1, 2)])
def test_sparse_fill_without_operands_only_starts_its_result(pnnz, nelem):
    e = expression(2, 2, [[(1, 1.0, None)], [(2, 1.0, None)]], [1, 2])
    stacks, args = param_times_stacks(e, param_matrix(2, 2, [1, 2], [0, 1]))
    layout = reserve(stacks, args, (6, 2, 2), start=False)
    call(343, args, ndiag=NDIAG, rncodeatom=6, rnelem=2, pnnz=pnnz, nelem=nelem)
    written = [k for k, v in enumerate(stacks.ri32) if v != INT32_SENTINEL]
    assert written == sorted([RSHAPE, layout["rptr"], layout["rcodeptr"]])
    assert set(stacks.ri64) == {INT64_SENTINEL}


# E 2 x 2 dense: element 0 an entry with a 2-atom program, element 1 none,
# element 2 an entry with an empty program, element 3 one with 1 atom.
DIAGONAL_ENTRIES = [[(12, 2.5, ([1, 2], [3.0, 1.0]))], [], [(4, 0.0, ([], []))], [(9, -1.0, ([2], [4.0]))]]


@pytest.mark.parametrize("programs", [True, False], ids=["programs", "fixed"])
def test_param_times_dense_diagonal_worked_layout(programs):
    """P 2 x 2 with entries (0, 0), (0, 1), (1, 1), parameters 7, 8, 6:
    element 0 takes E (0, 0) times 7, then E (1, 0) times 8; element 1
    E (1, 1) times 6. With programs the entries take 6, 4 and 5 atoms,
    without 3 each."""
    entries = DIAGONAL_ENTRIES if programs else [[(n, c, None) for n, c, _ in el] for el in DIAGONAL_ENTRIES]
    e = expression(2, 2, entries, programs=programs)
    result, counts = run_param_times_diagonal(e, param_matrix(2, 2, [0, 1, 3], [7, 8, 6]))
    (a,), (b,), (c,) = entries[0], entries[2], entries[3]
    assert terms_of(result) == [(0, [product_terms(*a, 7), product_terms(*b, 8)]), (1, [product_terms(*c, 6)])]
    assert counts == (6 + 4 + 5 if programs else 9, 2, 3)


def test_dense_diagonal_closes_empty_elements_and_sparse_only_matches():
    """P holds (0, 0) and (1, 1); E's elements have no entries. Dense: both
    rows of P give an element, empty. Sparse, storing only (1, 1): row 1
    matches (a matched element without entries counts), row 0 meets an
    unstored element and gives none."""
    p = param_matrix(2, 2, [0, 3], [7, 8])
    assert run_param_times_diagonal(expression(2, 2, [[], [], [], []]), p)[0] == [(0, []), (1, [])]
    assert run_param_times_diagonal(expression(2, 2, [[]], [3]), p)[0] == [(1, [])]


# ---- diag(E P), E sparse -------------------------------------------------------------

def times_param_stacks(e, p):
    stacks, args = expression_with_param_matrix(e, p, factor=max(2, p.rows, p.cols))
    place_column_order(stacks, args, p)
    args.update(epos=0, eend=len(e.pattern), ppos=0, pend=len(p.keys))
    return stacks, args


def diagonal_bounds(e, p, splits):
    """For each diagonal index r of `splits`, the ends before it: E's stored
    elements of rows below r and P's column-order positions of columns
    below r; then the whole runs."""
    columns = [p.keys[q] % p.cols for q in column_order(p)]
    ends = [dict(eend=sum(1 for lin in e.pattern if lin // e.cols < r), pend=sum(1 for c in columns if c < r))
            for r in splits]
    return ends + [dict(eend=len(e.pattern), pend=len(p.keys))]


def run_diagonal_times_param(e, p, splits=()):
    stacks, args = times_param_stacks(e, p)
    ends = diagonal_bounds(e, p, splits)
    start = dict(COUNTERS, epos=0, ppos=0)
    sized = call_in_pieces(350, args, start, ends)
    counts = (sized["rncodeatom"], sized["rnelem"], sized["rnnz"])
    layout = reserve(stacks, args, counts)
    assert call_in_pieces(351, args, start, ends) == sized
    assert_param_result_writes(stacks, layout, counts, e.programs, fixed_terms=True)
    return stacks, read_param_result(stacks, layout, counts, fixed_terms=True), sized


def diagonal_times_param_pattern(e, p):
    stored = set(e.pattern)
    return sorted({key % p.cols for key in p.keys if (key % p.cols) * e.cols + key // p.cols in stored})


@pytest.mark.parametrize("seed", range(15))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
def test_sparse_diagonal_times_param_equals_dense_reference(programs, seed):
    """E n x m sparse, P m x n: element c is E's row c times P's column c,
    only where some inner index meets."""
    rng = random.Random(200 + seed)
    m, n = rng.randint(1, 4), rng.randint(1, 4)
    e = random_expression(rng, n, m, True, programs)
    p = random_param_matrix(rng, m, n, NPARAMS)
    _, result, _ = run_diagonal_times_param(e, p)
    assert [c for c, _ in result] == diagonal_times_param_pattern(e, p)
    assert_values_at_random_params(
        rng, result, lambda params: diagonal_of(expression_times_param_reference(e, p, params), p.cols))


@pytest.mark.parametrize("seed", range(10))
def test_sparse_diagonal_times_param_in_pieces_equals_one_call(seed):
    rng = random.Random(300 + seed)
    m, n = rng.randint(1, 4), rng.randint(2, 5)
    e = random_expression(rng, n, m, True, True)
    p = random_param_matrix(rng, m, n, NPARAMS)
    whole, _, totals = run_diagonal_times_param(e, p)
    splits = sorted(rng.sample(range(1, n), rng.randint(1, n - 1)))
    split, _, split_totals = run_diagonal_times_param(e, p, splits)
    assert split_totals == totals
    assert [split.ri32, split.ri64, split.rf64] == [whole.ri32, whole.ri64, whole.rf64]


@pytest.mark.parametrize("rows,cols,expected", [
    # E rows {0}, P columns {1}: E runs out first, P stays at 0.
    ([0], [1], dict(epos=1, ppos=0)),
    # E rows {1}, P columns {0}: P runs out first.
    ([1], [0], dict(epos=0, ppos=1)),
    # E rows 0, 2 against P columns 1, 3: skipped in turn until E ends.
    ([0, 2], [1, 3], dict(epos=2, ppos=1)),
])
def test_groups_that_never_meet_write_and_count_nothing(rows, cols, expected):
    """The cursors stop where the first run ends, the other where the walk
    left it."""
    e = expression(4, 4, [[(1, 1.0, None)] for _ in rows], [r * 4 + r for r in rows])
    p = param_matrix(4, 4, sorted(c * 4 + c for c in cols), list(range(len(cols))))
    stacks, args = times_param_stacks(e, p)
    counters = dict(rncodeatom=5, rnelem=6, rnnz=7)
    assert call_named(350, args, **counters) == dict(counters, **expected)
    reserve(stacks, args, (0, 0, 0))
    assert untouched(stacks, lambda: call_named(351, args, **counters)) == dict(counters, **expected)


def test_sparse_diagonal_times_param_worked_layout():
    """E 2 x 2 stores (0, 1) and (1, 1); P 2 x 2 has (0, 0), (1, 0), (1, 1).
    Row 0 of E meets column 0 of P on k = 1 (E (0, 1) times P (1, 0)); row
    1 meets column 1 on k = 1. A pair that meets without a matching k, E
    (0, 0) unstored against P (0, 0), adds nothing."""
    e = expression(2, 2, [[(5, 2.0, None)], [(6, 3.0, None), (7, 0.0, None)]], [1, 3])
    p = param_matrix(2, 2, [0, 2, 3], [4, 5, 6])
    _, result, totals = run_diagonal_times_param(e, p)
    assert terms_of(result) == [(0, [product_terms(5, 2.0, None, 5)]),
                                (1, [product_terms(6, 3.0, None, 6), product_terms(7, 0.0, None, 6)])]
    assert totals == dict(rncodeatom=9, rnelem=2, rnnz=3, epos=2, ppos=3)
