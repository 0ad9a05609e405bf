"""E P, an expression times a parameter matrix (E sparse or dense), and the
diagonal of E P for a dense E, against a dense reference; sizing passes
against fill passes, the diagonal fill split at column groups, the worked
layouts and the empty operands."""
import random

import pytest

from constant_operands import expression, random_expression
from param_operands import (assert_param_result_writes, assert_values_at_random_params, call, column_group_starts,
                            diagonal_of, expression_times_param_reference, expression_with_param_matrix, param_matrix,
                            place_column_order, product_terms, random_param_matrix, read_param_result, reserve,
                            terms_of)

NPARAMS = 3
COUNTERS = dict(rncodeatom=0, rnelem=0, rnnz=0)
# Arguments that the product kernels must not read for the other kind of
# E: far out of every stack, so a read would show.
UNREAD_DENSE = dict(nelem=2**30, sp=2**30)
UNREAD_SPARSE = dict(nrows=2**30)


def stacks_for(e, p):
    stacks, args = expression_with_param_matrix(e, p, factor=max(2, p.cols, p.rows))
    place_column_order(stacks, args, p)
    args.update(hassp=e.sparse, nrows=e.rows)
    args.update(UNREAD_SPARSE if e.sparse else UNREAD_DENSE)
    return stacks, args


def sizing_pass(e):
    return 368 if e.sparse else 367


def run_product(e, p):
    stacks, args = stacks_for(e, p)
    counts = call(sizing_pass(e), args, **COUNTERS)
    layout = reserve(stacks, args, counts)
    assert call(369, args, **COUNTERS) == counts
    assert_param_result_writes(stacks, layout, counts, e.programs, fixed_terms=True)
    return read_param_result(stacks, layout, counts, fixed_terms=True), counts


def diagonal_in_calls(args, bounds):
    """The diagonal fill over P's column order in calls from bounds[k] to
    bounds[k+1], the counters carried; returns (atoms, elements, entries)."""
    counters = dict(COUNTERS)
    for ppos, pend in zip(bounds, bounds[1:]):
        atoms, elements, got_ppos, entries = call(353, args, ppos=ppos, pend=pend, **counters)
        assert got_ppos == max(ppos, pend)
        counters = dict(rncodeatom=atoms, rnelem=elements, rnnz=entries)
    return counters["rncodeatom"], counters["rnelem"], counters["rnnz"]


def run_diagonal(e, p, bounds=None):
    stacks, args = stacks_for(e, p)
    ppos, atoms, elements, entries = call(352, args, ppos=0, pend=len(p.keys), **COUNTERS)
    assert ppos == len(p.keys)
    counts = (atoms, elements, entries)
    layout = reserve(stacks, args, counts)
    assert diagonal_in_calls(args, bounds or [0, len(p.keys)]) == counts
    assert_param_result_writes(stacks, layout, counts, e.programs, fixed_terms=True)
    return stacks, read_param_result(stacks, layout, counts, fixed_terms=True)


def expected_pattern(e, p):
    """Dense E: every row of E with every column of P that has entries;
    sparse E: only the (row, column) pairs that meet on some k."""
    cols = sorted({key % p.cols for key in p.keys})
    stored = set(e.pattern)
    return [r * p.cols + c for r in range(e.rows) for c in cols
            if not e.sparse or any(key % p.cols == c and r * e.cols + key // p.cols in stored for key in p.keys)]


@pytest.mark.parametrize("seed", range(15))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
@pytest.mark.parametrize("sparse", [True, False], ids=["sparse", "dense"])
def test_product_equals_dense_reference(sparse, programs, seed):
    rng = random.Random(seed)
    rows, inner, cols = (rng.randint(1, 4) for _ in range(3))
    e = random_expression(rng, rows, inner, sparse, programs)
    p = random_param_matrix(rng, inner, cols, NPARAMS)
    result, _ = run_product(e, p)
    assert [linear for linear, _ in result] == expected_pattern(e, p)
    assert_values_at_random_params(rng, result, lambda params: expression_times_param_reference(e, p, params))


@pytest.mark.parametrize("seed", range(15))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
def test_diagonal_equals_dense_reference(programs, seed):
    """E is n x m for P m x n: element c of the diagonal is E's row c times
    P's column c; every column of P with entries gives an element."""
    rng = random.Random(50 + seed)
    m, n = rng.randint(1, 4), rng.randint(1, 4)
    e = random_expression(rng, n, m, False, programs)
    p = random_param_matrix(rng, m, n, NPARAMS)
    _, result = run_diagonal(e, p)
    assert [c for c, _ in result] == sorted({key % p.cols for key in p.keys})
    assert_values_at_random_params(
        rng, result, lambda params: diagonal_of(expression_times_param_reference(e, p, params), p.cols))


@pytest.mark.parametrize("seed", range(8))
def test_diagonal_split_at_column_groups_equals_one_call(seed):
    rng = random.Random(100 + seed)
    m, n = rng.randint(1, 4), rng.randint(2, 4)
    e = random_expression(rng, n, m, False, True)
    p = random_param_matrix(rng, m, n, NPARAMS)
    whole = run_diagonal(e, p)[0]
    split = run_diagonal(e, p, bounds=column_group_starts(p))[0]
    assert [split.ri32, split.ri64, split.rf64] == [whole.ri32, whole.ri64, whole.rf64]


# ---- worked layouts ------------------------------------------------------------

# E's element 0: an entry with program (1 3.0) and one with an empty
# program; element 1: one entry with program (2 4.0).
ENTRIES = [[(12, 2.5, ([1], [3.0])), (4, 0.0, ([], []))], [(9, -1.0, ([2], [4.0]))]]


def entries_of(programs):
    return ENTRIES if programs else [[(n, c, None) for n, c, _ in el] for el in ENTRIES]


@pytest.mark.parametrize("programs", [True, False], ids=["programs", "fixed"])
def test_dense_row_times_one_column(programs):
    """E 1 x 2 times P with entries (0, 1) and (1, 1), parameters 7 and 8:
    one element, linear index 1, holding E element 0's entries times 7 and
    then element 1's times 8."""
    elements = entries_of(programs)
    e = expression(1, 2, elements, programs=programs)
    p = param_matrix(2, 2, [1, 3], [7, 8])
    result, counts = run_product(e, p)
    expected = [product_terms(n, c, prog, 7) for n, c, prog in elements[0]]
    expected += [product_terms(n, c, prog, 8) for n, c, prog in elements[1]]
    assert terms_of(result) == [(1, expected)]
    assert counts == ((5 + 4 + 5) if programs else 9, 1, 3)


def test_sparse_row_meets_only_its_stored_elements():
    p = param_matrix(2, 2, [1, 3], [7, 8])
    e = expression(2, 2, [entries_of(False)[1]], [1])    # only element (0, 1)
    result, _ = run_product(e, p)
    assert terms_of(result) == [(1, [product_terms(9, -1.0, None, 8)])]
    # A matched element without entries still closes an element; a row of
    # E that meets no row of P gives none.
    e = expression(3, 2, [[], [(5, 1.0, None)]], [1, 4])  # (0, 1) empty; (2, 0) meets row 0 of P, no column
    result, counts = run_product(e, param_matrix(2, 2, [3], [7]))
    assert counts == (0, 1, 0)
    assert result == [(1, [])]


def test_dense_rows_times_two_columns_in_row_order():
    e = expression(2, 1, [[(1, 1.0, None)], []])
    result, counts = run_product(e, param_matrix(1, 3, [0, 2], [5, 6]))
    assert [(linear, len(entries)) for linear, entries in result] == [(0, 1), (2, 1), (3, 0), (5, 0)]
    assert counts == (6, 4, 2)


def test_diagonal_closes_empty_elements_in_column_order():
    """P 2 x 3 with entries (1, 0), (0, 2), (1, 2): elements 0 and 2; E's
    row 0 has no entries, so element 0 is empty; element 2 takes E (2, 0)
    times P (0, 2), then E (2, 1) times P (1, 2)."""
    e = expression(3, 2, [[], [], [], [], [(7, 2.0, None)], [(8, 3.0, None)]])
    p = param_matrix(2, 3, [2, 3, 5], [4, 5, 6])
    _, result = run_diagonal(e, p)
    assert terms_of(result) == [(0, []), (2, [product_terms(7, 2.0, None, 4), product_terms(8, 3.0, None, 6)])]


# ---- nothing to do -------------------------------------------------------------

def untouched(stacks, run):
    before = (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))
    got = run()
    assert before == (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))
    return got


@pytest.mark.parametrize("sparse", [True, False], ids=["sparse", "dense"])
def test_product_without_parameter_entries_writes_and_counts_nothing(sparse):
    e = expression(2, 1, [[(1, 1.0, None)], [(2, 1.0, None)]], [0, 1] if sparse else None)
    stacks, args = stacks_for(e, param_matrix(1, 2, [], []))
    for pnnz in (0, -1):
        counters = dict(rncodeatom=5, rnelem=6, rnnz=7)
        assert call(sizing_pass(e), args, pnnz=pnnz, **counters) == (5, 6, 7)
        reserve(stacks, args, (0, 0, 0))
        assert untouched(stacks, lambda: call(369, args, pnnz=pnnz, **counters)) == (5, 6, 7)


@pytest.mark.parametrize("ppos,pend", [(0, 0), (2, 2), (3, 1)])
def test_diagonal_from_at_or_past_its_end_keeps_ppos(ppos, pend):
    e = expression(2, 2, [[(1, 1.0, None)]] * 4)
    stacks, args = stacks_for(e, param_matrix(2, 2, [0, 3], [0, 1]))
    assert call(352, args, ppos=ppos, pend=pend, rncodeatom=5, rnelem=6, rnnz=7) == (ppos, 5, 6, 7)
    reserve(stacks, args, (0, 0, 0))
    assert untouched(stacks, lambda: call(353, args, ppos=ppos, pend=pend, rncodeatom=5, rnelem=6, rnnz=7)) == \
        (5, 6, ppos, 7)


@pytest.mark.parametrize("nrows", [0, -2])
def test_dense_product_without_rows_writes_and_counts_nothing(nrows):
    """The sizing pass counts the fill's walk: no rows, no elements (not
    nrows added per column group of P)."""
    e = expression(1, 1, [[(1, 1.0, None)]])
    stacks, args = stacks_for(e, param_matrix(1, 2, [0, 1], [0, 1]))
    counters = dict(rncodeatom=5, rnelem=6, rnnz=7)
    assert call(367, args, nrows=nrows, **counters) == (5, 6, 7)
    reserve(stacks, args, (0, 0, 0))
    assert untouched(stacks, lambda: call(369, args, nrows=nrows, **counters)) == (5, 6, 7)
