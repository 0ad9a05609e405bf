"""P E, a parameter matrix times an expression: sparse P with sparse and
dense E and the single term of a dense parameter table, against a dense
reference; sizing passes against fill passes, fills split at row groups,
the layout of the written entries and what the fills leave alone."""
import random

import pytest

from constant_operands import expression, random_expression
from param_operands import (assert_param_result_writes, assert_values_at_random_params, call,
                            expression_with_param_matrix, param_matrix, param_times_expression_reference,
                            product_terms, random_param_matrix, read_param_result, reserve, row_group_starts,
                            terms_of)
from stacks import INT32_SENTINEL

NPARAMS = 3
COUNTERS = dict(rncodeatom=0, rnelem=0, rnnz=0)
# kernel: (sizing pass, E sparse)
FILLS = {378: (375, True), 373: (371, False)}


def stacks_for(fill, e, p):
    stacks, args = expression_with_param_matrix(e, p)
    if FILLS[fill][1]:
        args.update(xperm=args["xparam"] + len(p.keys) + 2)
        args.update(xptr=args["xperm"] + len(e.pattern) + 2)
        call(374, args, n=len(e.pattern))   # E's column order
    return stacks, args


def fill_in_calls(fill, args, bounds):
    """The fill pass over P's key list in calls from bounds[k] to
    bounds[k+1], the counters carried; returns (atoms, elements, entries)."""
    counters = dict(COUNTERS)
    for ppos, pend in zip(bounds, bounds[1:]):
        got = call(fill, args, ppos=ppos, pend=pend, **counters)
        got = dict(zip(("rncodeatom", "rnelem", "rnnz", "ppos") if fill == 378 else
                       ("rncodeatom", "rnelem", "ppos", "rnnz"), got))
        assert got.pop("ppos") == max(ppos, pend)
        counters = got
    return counters["rncodeatom"], counters["rnelem"], counters["rnnz"]


def run_product(fill, e, p, bounds=None):
    stacks, args = stacks_for(fill, e, p)
    counts = call(FILLS[fill][0], args, **COUNTERS)
    layout = reserve(stacks, args, counts)
    assert fill_in_calls(fill, args, bounds or [0, len(p.keys)]) == counts
    assert_param_result_writes(stacks, layout, counts, e.programs, fixed_terms=False)
    return stacks, layout, counts


def expected_pattern(fill, e, p):
    rows = sorted({key // p.cols for key in p.keys})
    if fill == 373:
        return [r * e.cols + j for r in rows for j in range(e.cols)]
    stored = set(e.pattern)
    return [r * e.cols + j for r in rows for j in range(e.cols)
            if any(key // p.cols == r and (key % p.cols) * e.cols + j in stored for key in p.keys)]


def random_operands(rng, fill, programs):
    rows, inner, cols = (rng.randint(1, 4) for _ in range(3))
    return (random_expression(rng, inner, cols, FILLS[fill][1], programs),
            random_param_matrix(rng, rows, inner, NPARAMS))


@pytest.mark.parametrize("seed", range(15))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
@pytest.mark.parametrize("fill", list(FILLS))
def test_product_equals_dense_reference(fill, programs, seed):
    rng = random.Random(seed)
    e, p = random_operands(rng, fill, programs)
    stacks, layout, counts = run_product(fill, e, p)
    result = read_param_result(stacks, layout, counts, fixed_terms=False)
    assert [linear for linear, _ in result] == expected_pattern(fill, e, p)
    assert_values_at_random_params(rng, result, lambda params: param_times_expression_reference(p, e, params))


@pytest.mark.parametrize("seed", range(8))
@pytest.mark.parametrize("fill", list(FILLS))
def test_fills_split_at_row_groups_equal_one_call(fill, seed):
    rng = random.Random(100 + seed)
    e, p = random_operands(rng, fill, True)
    whole = run_product(fill, e, p)[0]
    split = run_product(fill, e, p, bounds=row_group_starts(p))[0]
    assert [split.ri32, split.ri64, split.rf64] == [whole.ri32, whole.ri64, whole.rf64]


@pytest.mark.parametrize("fill,result", [(378, (5, 6, 7, 2)), (373, (5, 6, 2, 7))])
def test_empty_range_writes_nothing(fill, result):
    e = expression(2, 1, [[(1, 1.0, None)], [(2, 1.0, None)]], [0, 1] if FILLS[fill][1] else None)
    stacks, args = stacks_for(fill, e, param_matrix(1, 2, [0, 1], [0, 1]))
    reserve(stacks, args, (0, 0, 0))
    before = (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))
    assert call(fill, args, ppos=2, pend=2, rncodeatom=5, rnelem=6, rnnz=7) == result
    assert before == (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))


# ---- the worked layouts --------------------------------------------------------

# E's first element: an entry with program (1 3.0), one with an empty
# program; its second element one entry with program (2 4.0).
ENTRIES = [[(12, 2.5, ([1], [3.0])), (4, 0.0, ([], []))], [(9, -1.0, ([2], [4.0]))]]


@pytest.mark.parametrize("programs", [True, False], ids=["programs", "fixed"])
@pytest.mark.parametrize("fill", list(FILLS))
def test_one_row_group_against_two_elements(fill, programs):
    """P row 3 with entries at columns 0 and 1 (parameters 7 and 8) times
    E 2 x 1: one element, E element 0's entries times 7, then element 1's
    times 8."""
    elements = ENTRIES if programs else [[(n, c, None) for n, c, _ in el] for el in ENTRIES]
    e = expression(2, 1, elements, [0, 1] if FILLS[fill][1] else None, programs)
    p = param_matrix(4, 2, [6, 7], [7, 8])
    stacks, layout, counts = run_product(fill, e, p)
    result = read_param_result(stacks, layout, counts, fixed_terms=False)
    expected = [product_terms(n, c, prog, 7) for n, c, prog in elements[0]]
    expected += [product_terms(n, c, prog, 8) for n, c, prog in elements[1]]
    assert terms_of(result) == [(3, expected)]
    assert counts == ((5 + 4 + 5) if programs else 9, 1, 3)


def test_sparse_expression_meets_only_its_stored_rows():
    p = param_matrix(1, 2, [0, 1], [7, 8])
    e = expression(2, 1, [[(9, -1.0, None)]], [1])   # only element (1, 0)
    result = read_param_result(*run_product(378, e, p), fixed_terms=False)
    assert terms_of(result) == [(0, [product_terms(9, -1.0, None, 8)])]
    # A matched element without entries still closes an element.
    e = expression(2, 1, [[]], [1])
    stacks, layout, counts = run_product(378, e, p)
    assert counts == (0, 1, 0)
    assert read_param_result(stacks, layout, counts, fixed_terms=False) == [(0, [])]


def test_row_without_matches():
    """P row 1 has entries in columns that meet no stored row of E."""
    p = param_matrix(2, 3, [0, 4, 5], [0, 1, 2])
    e = expression(3, 2, [[(5, 1.0, None)], [(6, 2.0, None)]], [0, 1])  # row 0 of E only
    stacks, layout, counts = run_product(378, e, p)
    assert [k for k, _ in read_param_result(stacks, layout, counts, False)] == [0, 1]
    dense = expression(3, 2, [[(5, 1.0, None)]] * 2 + [[]] * 4)
    stacks, layout, counts = run_product(373, dense, p)
    result = read_param_result(stacks, layout, counts, False)
    assert [(k, len(entries)) for k, entries in result] == [(0, 1), (1, 1), (2, 0), (3, 0)]


def test_dense_fill_forms_the_row_bound_in_32_bits():
    """Row 1 of P with pncols 1.5e9: (1 + 1) * pncols wraps in 32 bits, so
    the dense-E passes see the row in two groups; the sparse-E passes do
    not."""
    pncols = 1_500_000_000
    p = param_matrix(2, pncols, [pncols, pncols + 1], [0, 1])
    stacks, args = expression_with_param_matrix(expression(2, 1, [[(1, 1.0, None)], [(2, 1.0, None)]]), p)
    assert call(371, args, **COUNTERS) == (6, 2, 2)
    stacks, args = stacks_for(378, expression(2, 1, [[(1, 1.0, None)], [(2, 1.0, None)]], [0, 1]), p)
    assert call(375, args, **COUNTERS) == (6, 1, 2)


# ---- one term of a dense parameter table ---------------------------------------------

@pytest.mark.parametrize("seed", range(8))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
def test_dense_table_terms_build_the_product(programs, seed):
    """The caller's loop over the elements (i, j) of R and the terms k,
    closing each element itself."""
    rng = random.Random(200 + seed)
    rows, inner, cols = (rng.randint(1, 3) for _ in range(3))
    e = random_expression(rng, inner, cols, False, programs)
    table = [rng.randrange(NPARAMS) for _ in range(rows * inner)]
    p = param_matrix(rows, inner, range(rows * inner), table)
    stacks, args = expression_with_param_matrix(e, p)
    entries = sum(len(el) for el in e.elements) * rows
    operand_atoms = sum(len(t[2][0]) for el in e.elements for t in el) if programs else 0
    atoms = (4 * entries + rows * operand_atoms) if programs else 3 * entries
    counts = (atoms, rows * cols, entries)
    layout = reserve(stacks, args, counts)
    natoms = nnz = 0
    for u, (i, j) in enumerate((i, j) for i in range(rows) for j in range(cols)):
        for k in range(inner):
            natoms, nnz = call(370, args, i=i, j=j, k=k, rncodeatom=natoms, rnnz=nnz)
        stacks.ri32[layout["rptr"] + u + 1] = nnz
        stacks.ri64[layout["rsp"] + u] = i * cols + j
    assert (natoms, nnz) == (atoms, entries)
    assert_param_result_writes(stacks, layout, counts, programs, fixed_terms=True)
    result = read_param_result(stacks, layout, counts, fixed_terms=True)
    assert all(c == 0.0 for _, terms in result for _, c, _ in terms)
    assert_values_at_random_params(rng, result, lambda params: param_times_expression_reference(p, e, params), times=1)


def test_dense_table_term_of_an_element_without_entries():
    e = expression(1, 2, [[], [(3, 1.0, None)]])
    stacks, args = expression_with_param_matrix(e, param_matrix(1, 1, [0], [0]))
    reserve(stacks, args, (0, 0, 0))
    before = (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))
    assert call(370, args, i=0, j=0, k=0, rncodeatom=4, rnnz=2) == (4, 2)
    assert before == (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))


def test_dense_table_term_layout():
    """E entry 12 with fixed term 2.5 and program (1 3.0), times the
    parameter at (1, 0) of a 2 x 2 table: 5 atoms, fixed term 0.0."""
    e = expression(1, 1, [[(12, 2.5, ([1], [3.0]))]], programs=True)
    stacks, args = expression_with_param_matrix(e, param_matrix(2, 2, range(4), [5, 6, 7, 8]))
    layout = reserve(stacks, args, (5, 1, 1))
    assert call(370, args, i=1, j=0, k=0, ncols=1, pncols=2, rncodeatom=0, rnnz=0) == (5, 1)
    stacks.ri32[layout["rptr"] + 1] = 1
    stacks.ri64[layout["rsp"]] = 0
    result = read_param_result(stacks, layout, (5, 1, 1), fixed_terms=True)
    assert terms_of(result) == [(0, [product_terms(12, 2.5, ([1], [3.0]), 7)])]
    assert stacks.ri32[layout["rcodeptr"] + 1] == 5
    assert stacks.ri32[layout["rcode"] + 5] == INT32_SENTINEL
