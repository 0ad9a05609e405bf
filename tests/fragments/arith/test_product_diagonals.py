"""Diagonals of M E and E M for triplet M and dense or sparse E: values
against the diagonal of a dense reference product, which diagonal indices
get an element, sizing passes against what the fill passes write (the
sparse M E count being an upper bound), and resumed walks."""
import random

import pytest

from constant_operands import (FIXTURE_TERMS, caller, check_outcome, dense_of, expression, expression_side,
                               matrix_side, operand_on_stacks, product_outcome, product_reference, random_expression,
                               random_params, random_triplet, read_result, reserve_result, term_fixture, triplet,
                               triplet_arguments)
from stacks import INT32_SENTINEL, i32, work_stacks

call = caller({number: names.split() for number, names in {
    457: "cconst code codeatom codeptr cof ncols ielem ecur mcur msubi msubj mval p nelem nidxs innz ptr rcconst "
         "rcode rcodeptr rcof rf64 ri32 ri64 rnidxs rptr rsp sp wf64 wi32 wi64 perm xi32",
    456: "codeptr ncols msubi msubj ncodeatom nelem ptr rncodeatom rnelem rnnz sp wi32 wi64 colptr perm xi32",
    455: "cconst code codeptr cof ncols ndiag msubi msubj mval ncodeatom nidxs ptr rcconst rcode rcodeptr rcof "
         "rf64 ri32 ri64 p rnidxs rptr rshape rsp wf64 wi32 wi64",
    454: "codeptr ncols mcur msubi msubj ncodeatom ptr rncodeatom rnelem rnnz wi32",
    452: "cconst code codeatom codeptr cof ncols ielem hassp ndiag mnnz msubi msubj mval p nelem nidxs innz ptr "
         "rcconst rcode rcodeptr rcof rf64 ri32 ri64 rnidxs rptr rsp sp wf64 wi32 wi64 xi32 perm",
    451: "codeptr ncols hassp ndiag mnnz msubi msubj ncodeatom nelem ptr rncodeatom rnelem rnnz sp wi32 wi64 xi32 "
         "perm",
    450: "ncols mnnz msubj xi32 colptr perm",
}.items()})

RSHAPE = 1  # where the dense M E fill writes the result's shape on ri32
ZERO = dict(rncodeatom=0, rnelem=0, rnnz=0)
START = dict(codeatom=0, ielem=0, innz=0)


def diagonal(product, n):
    """{i: row} of the diagonal of a product reference of n x n."""
    return {i: product[i * n + i] for i in range(n) if i * n + i in product}


def stored(e):
    """{(row, col): entry count} of E's stored elements."""
    return {divmod(v, e.cols): len(entries) for v, entries in zip(e.pattern, e.elements)}


def buckets(args, ncols):
    args.update(colptr=2, perm=2 + ncols + 3)


# ---- the four roads ----------------------------------------------------------

def run_matrix_times_sparse(e, m, params):
    n = e.cols
    st, args = operand_on_stacks(e)
    args.update(triplet_arguments(m), ncols=n, p=int(e.programs))
    buckets(args, n)
    natoms, bound, nnz = call(456, args, **ZERO)
    reserve_result(st, args, (natoms, bound, nnz), e.programs)
    codeatom, ielem, ecur, mcur, innz = call(457, args, **START, ecur=0, mcur=0)
    assert (codeatom, innz) == (natoms, nnz)
    assert mcur == len(m.subi) or ecur == len(e.pattern)
    x = stored(e)
    matched = [i for i in range(m.rows) if any(r == i and (k, i) in x for r, k in zip(m.subi, m.subj))]
    pattern = [i for i in matched if any(r == i and x.get((k, i), 0) for r, k in zip(m.subi, m.subj))]
    assert bound == len(matched) and ielem == len(pattern)
    reference = product_reference(matrix_side(dense_of(m)), expression_side(e, params), m.rows, m.cols, n)
    return product_outcome(e, st, args, (natoms, ielem, nnz), True, pattern, diagonal(reference, n))


def run_matrix_times_dense(e, m, params):
    n = e.cols
    st, args = operand_on_stacks(e)
    args.update(triplet_arguments(m), ncols=n, ndiag=n, p=int(e.programs), rshape=RSHAPE)
    mcur, natoms, nelem, nnz = call(454, args, mcur=0, **ZERO)
    assert mcur == len(m.subi)
    reserve_result(st, args, (natoms, nelem, nnz), e.programs)
    assert call(455, args) is None
    assert st.ri32[RSHAPE] == n
    st.ri32[RSHAPE] = INT32_SENTINEL  # the shape is checked; the result's parts follow
    reference = product_reference(matrix_side(dense_of(m)), expression_side(e, params), m.rows, m.cols, n)
    return product_outcome(e, st, args, (natoms, nelem, nnz), True, sorted(set(m.subi)), diagonal(reference, n))


def run_expression_times_matrix(e, m, params, ndiag=None):
    n = e.rows if ndiag is None else ndiag
    st, args = operand_on_stacks(e)
    args.update(triplet_arguments(m), ncols=e.cols, ndiag=n, hassp=e.sparse, p=int(e.programs))
    buckets(args, m.cols)
    call(450, args, ncols=m.cols)
    counts = call(451, args, **ZERO)
    reserve_result(st, args, counts, e.programs)
    assert call(452, args, **START) == counts
    if e.sparse:
        x = stored(e)
        pattern = [j for j in range(n) if any(c == j and (j, k) in x for k, c in zip(m.subi, m.subj))]
    else:
        pattern = sorted(set(m.subj))
    reference = product_reference(expression_side(e, params), matrix_side(dense_of(m)), e.rows, e.cols, m.cols)
    return product_outcome(e, st, args, counts, True, pattern,
                           {j: row for j, row in diagonal(reference, m.cols).items() if j in pattern})


# kernel: (run, E sparse, E on the right)
ROADS = {
    457: (run_matrix_times_sparse, True, True),
    455: (run_matrix_times_dense, False, True),
    "452-sparse": (run_expression_times_matrix, True, False),
    "452-dense": (run_expression_times_matrix, False, False),
}


@pytest.mark.parametrize("seed", range(16))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
@pytest.mark.parametrize("road", list(ROADS))
def test_diagonal_equals_the_reference_product(road, programs, seed):
    rng = random.Random(f"{road}{seed}")
    params = random_params(rng)
    _, sparse, e_right = ROADS[road]
    n, inner = rng.randint(1, 4), rng.randint(1, 4)
    e_shape, m_shape = ((inner, n), (n, inner)) if e_right else ((n, inner), (inner, n))
    e = random_expression(rng, *e_shape, sparse, programs)
    m = random_triplet(rng, *m_shape)
    check_outcome(ROADS[road][0](e, m, params), params)


@pytest.mark.parametrize("road", list(ROADS))
def test_terms_keep_entries_in_order_and_scale_their_programs(road):
    run, sparse, e_right = ROADS[road]
    e, m = term_fixture(sparse, e_right)
    # the fixture's product is 1 x 1: its one element is diagonal 0
    out = run(e, m, [0.0])
    assert read_result(out.stacks, out.layout, 1, True, True) == [(0, FIXTURE_TERMS)]


def test_sparse_count_is_an_upper_bound_and_the_fill_gives_the_true_count():
    # M 2 x 2 diagonal; E stores (0, 0) with no entries and (1, 1) with one:
    # diagonal 0 matches only an empty element.
    e = expression(2, 2, [[], [(4, 1.5, None)]], pattern=[0, 3])
    m = triplet(2, 2, [0, 1], [0, 1], [2.0, 3.0])
    out = run_matrix_times_sparse(e, m, [])
    assert out.counts == (0, 1, 1)
    assert read_result(out.stacks, out.layout, 1, True, False) == [(1, [(4, 4.5, None)])]


@pytest.mark.parametrize("sparse", [False, True], ids=["dense", "sparse"])
def test_empty_matched_elements_still_give_an_element_of_e_times_m(sparse):
    # E 2 x 2 with (0, 0) empty; M 2 x 2 diagonal.
    elements = [[], [(5, 1.0, None)]] if sparse else [[], [], [], [(5, 1.0, None)]]
    e = expression(2, 2, elements, pattern=[0, 3] if sparse else None)
    m = triplet(2, 2, [0, 1], [0, 1], [2.0, 3.0])
    out = run_expression_times_matrix(e, m, [])
    assert read_result(out.stacks, out.layout, 2, True, False) == [(0, []), (1, [(5, 3.0, None)])]


def test_sparse_e_times_m_ignores_columns_at_or_past_the_diagonal_length():
    e = expression(2, 2, [[(1, 1.0, None)], [(2, 1.0, None)], [(3, 1.0, None)]], pattern=[0, 1, 3])
    m = triplet(2, 3, [0, 1, 1], [0, 1, 2], [2.0, 3.0, 4.0])  # column 2 lies past ndiag = 2
    out = run_expression_times_matrix(e, m, [], ndiag=2)
    assert read_result(out.stacks, out.layout, 2, True, False) == [(0, [(1, 2.0, None)]), (1, [(3, 3.0, None)])]
    # and with ndiag = 1 only the first diagonal index is reached
    out = run_expression_times_matrix(e, m, [], ndiag=1)
    assert out.counts[1] == 1


def m_rows_split(m):
    """Entry numbers where a row run of M starts, the first excepted."""
    return [k for k in range(1, len(m.subi)) if m.subi[k] != m.subi[k - 1]]


def test_matrix_times_sparse_resumes_at_row_runs_of_a_shorter_msubi():
    rng = random.Random(11)
    e = random_expression(rng, 4, 4, True, True)
    m = random_triplet(rng, 4, 4)
    splits = m_rows_split(m)
    assert splits

    def fill(ends):
        st, args = operand_on_stacks(e)
        args.update(triplet_arguments(m), ncols=4, p=1)
        buckets(args, 4)
        counts = call(456, args, **ZERO)
        reserve_result(st, args, counts, True)
        cursors = dict(START, ecur=0, mcur=0)
        for end in ends + [len(m.subi)]:
            # only the first `end` entries take part: msubi is that long
            got = call(457, args, **cursors, msubi=i32(m.subi[:end]))
            cursors = dict(zip(("codeatom", "ielem", "ecur", "mcur", "innz"), got))
        return st, cursors

    whole, whole_cursors = fill([])
    for ends in [[s] for s in splits] + [splits]:
        resumed, cursors = fill(ends)
        assert cursors == whole_cursors
        assert (resumed.ri32, resumed.ri64, resumed.rf64) == (whole.ri32, whole.ri64, whole.rf64)


def test_dense_sizing_resumes_from_mcur():
    rng = random.Random(12)
    e = random_expression(rng, 3, 3, False, True)
    m = random_triplet(rng, 3, 3)
    st, args = operand_on_stacks(e)
    args.update(triplet_arguments(m), ncols=3)
    whole = call(454, args, mcur=0, **ZERO)
    for split in m_rows_split(m):
        mcur, *counts = call(454, args, mcur=0, **ZERO, msubi=i32(m.subi[:split]))
        assert mcur == split
        assert call(454, args, mcur=mcur, **dict(zip(ZERO, counts))) == whole


def stacks_unchanged(st, before):
    return [bytes(a) for a in vars(st).values()] == before


@pytest.mark.parametrize("cursors", [dict(mcur=2, ecur=0), dict(mcur=0, ecur=2), dict(mcur=5, ecur=7)])
def test_matrix_times_sparse_at_either_end_writes_nothing(cursors):
    e = expression(2, 2, [[(1, 1.0, None)], [(2, 1.0, None)]], pattern=[0, 3])
    m = triplet(2, 2, [0, 1], [0, 1], [2.0, 3.0])
    st, args = operand_on_stacks(e)
    args.update(triplet_arguments(m), ncols=2, p=0)
    buckets(args, 2)
    call(456, args, **ZERO)
    reserve_result(st, args, (0, 2, 2), False)
    before = [bytes(a) for a in vars(st).values()]
    passed = dict(codeatom=3, ielem=4, innz=5, **cursors)
    assert call(457, args, **passed) == tuple(passed[k] for k in ("codeatom", "ielem", "ecur", "mcur", "innz"))
    assert stacks_unchanged(st, before)


@pytest.mark.parametrize("ncodeatom", [0, 3])
def test_dense_fill_without_entries_of_m_writes_the_starts_and_the_shape(ncodeatom):
    st = work_stacks(32)
    args = dict(cconst=0, code=0, codeptr=0, cof=0, ncols=2, ndiag=7, msubi=i32([]), msubj=None, mval=None,
                ncodeatom=ncodeatom, nidxs=0, ptr=0, rcconst=0, rcode=0, rcodeptr=9, rcof=0, p=1, rnidxs=0,
                rptr=4, rshape=2, rsp=0, **{name: getattr(st, name) for name in
                                             ("rf64", "ri32", "ri64", "wf64", "wi32", "wi64")})
    assert call(455, args) is None
    expected = {2: 7, 4: 0, **({9: 0} if ncodeatom else {})}
    assert {k: v for k, v in enumerate(st.ri32) if v != INT32_SENTINEL} == expected
