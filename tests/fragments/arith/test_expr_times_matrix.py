"""E M for sparse E with dense M, and dense and sparse E with triplet M:
values against a dense reference, sizing passes against what the fill
passes write, the resumable row-group join, and the layout of product
terms and their programs."""
import random

import pytest

from constant_operands import (FIXTURE_TERMS, ROW_START, assert_result_writes, call, call_on_one_element,
                               check_outcome, dense_of, expression, expression_side, flat, full_triplet, matrix_side,
                               operand_on_stacks, product_outcome, product_reference, random_dense_matrix,
                               random_expression, random_params, random_triplet, read_result, reserve_result,
                               term_fixture, triplet, triplet_arguments)
from stacks import f64

def expression_times_matrix_reference(e, m, params):
    return product_reference(expression_side(e, params), matrix_side(dense_of(m)), e.rows, e.cols, m.cols)


def bucket_matrix_columns(args, m):
    """M's column bucket on the scratch stack."""
    args.update(colptr=2, perm=2 + m.cols + 3)
    call(450, args, ncols=m.cols)


def has_programs(e, p):
    """The flag given, else 1 exactly when E carries programs."""
    return int(e.programs) if p is None else p


def run_sparse_times_dense(e, m, params, p=None):
    d0, d1, d2 = e.rows, e.cols, m.cols
    st, args = operand_on_stacks(e)
    args.update(mval=f64(flat(dense_of(m))), d0=d0, d1=d1, d2=d2, rowptr=ROW_START)
    call(471, args, n=d0, pos=ROW_START)
    nnz = d2 * args["nnz"]
    counts = (d2 * (args["ncodeatom"] + 2 * args["nnz"]) if e.programs else 0, d0 * d2, nnz)
    reserve_result(st, args, counts, e.programs)
    assert call(472, args, codeatom=0, ielem=0, innz=0, p=has_programs(e, p)) == counts
    # the row start table is left holding each row's first stored element
    assert list(st.xi32[ROW_START:ROW_START + d0 + 1]) == [sum(1 for v in e.pattern if v // d1 < i)
                                                           for i in range(d0 + 1)]
    return product_outcome(e, st, args, counts, False, list(range(d0 * d2)),
                           expression_times_matrix_reference(e, m, params))


def run_dense_times_triplet(e, m, params, p=None):
    d0, d1, d2 = e.rows, e.cols, m.cols
    st, args = operand_on_stacks(e)
    args.update(triplet_arguments(m), d0=d0, d1=d1, d2=d2)
    bucket_matrix_columns(args, m)
    natoms, nnz = call(469, args, rncodeatom=0, rnnz=0)
    counts = (natoms, d0 * d2, nnz)
    reserve_result(st, args, counts, e.programs)
    assert call(470, args, codeatom=0, ielem=0, innz=0, p=has_programs(e, p)) == (natoms, nnz, d0 * d2)
    return product_outcome(e, st, args, counts, True, list(range(d0 * d2)),
                           expression_times_matrix_reference(e, m, params))


def sparse_times_triplet_pattern(e, m):
    d1, d2 = e.cols, m.cols
    return sorted({i * d2 + j for v in e.pattern for i, k in [divmod(v, d1)]
                   for k2, j in zip(m.subi, m.subj) if k2 == k})


def run_sparse_times_triplet(e, m, params, p=None):
    st, args = operand_on_stacks(e)
    args.update(triplet_arguments(m), d1=e.cols, d2=m.cols)
    bucket_matrix_columns(args, m)
    counts = call(467, args, rncodeatom=0, rnelem=0, rnnz=0)
    reserve_result(st, args, counts, e.programs)
    natoms, nelem, nnz = counts
    nstored = len(e.pattern)
    got = call(468, args, codeatom=0, ielem=0, innz=0, first=0, last=nstored, p=has_programs(e, p))
    assert got == (natoms, nelem, nstored, nnz)
    return product_outcome(e, st, args, counts, True, sparse_times_triplet_pattern(e, m),
                           expression_times_matrix_reference(e, m, params))


# kernel: (run, E sparse, M dense)
PRODUCTS = {
    472: (run_sparse_times_dense, True, True),
    470: (run_dense_times_triplet, False, False),
    468: (run_sparse_times_triplet, True, False),
}


@pytest.mark.parametrize("seed", range(12))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
@pytest.mark.parametrize("kernel", list(PRODUCTS))
def test_product_equals_dense_reference(kernel, programs, seed):
    run, sparse, dense_m = PRODUCTS[kernel]
    rng = random.Random(seed)
    params = random_params(rng)
    d0, d1, d2 = (rng.randint(1, 4) for _ in range(3))
    e = random_expression(rng, d0, d1, sparse, programs)
    m = full_triplet(random_dense_matrix(rng, d1, d2)) if dense_m else random_triplet(rng, d1, d2)
    check_outcome(run(e, m, params), params)


@pytest.mark.parametrize("kernel", list(PRODUCTS))
def test_terms_keep_entries_in_order_and_scale_their_programs(kernel):
    run, sparse, _ = PRODUCTS[kernel]
    e, m = term_fixture(sparse, e_right=False)
    out = run(e, m, [0.0])
    assert read_result(out.stacks, out.layout, 1, out.sparse, True) == [(0, FIXTURE_TERMS)]


@pytest.mark.parametrize("kernel,p,writes_programs", [
    (472, -1, False), (472, 2, True), (470, -1, True), (470, 2, True), (468, -1, False), (468, 2, True),
])
def test_has_program_flag(kernel, p, writes_programs):
    # Dense E times triplet M writes programs for any nonzero flag, the
    # others for a positive one only.
    run, sparse, _ = PRODUCTS[kernel]
    e, m = term_fixture(sparse, e_right=False, programs=writes_programs)
    out = run(e, m, [0.0], p=p)
    natoms, nelem, nnz = out.counts
    assert_result_writes(out.stacks, out.layout, nelem, nnz, natoms, out.sparse, writes_programs)
    terms = read_result(out.stacks, out.layout, 1, out.sparse, writes_programs)[0][1]
    assert terms == (FIXTURE_TERMS if writes_programs else [t[:2] + (None,) for t in FIXTURE_TERMS])


def test_sparse_join_resumes_at_row_group_boundaries():
    rng = random.Random(5)
    e = random_expression(rng, 4, 3, True, True)
    m = random_triplet(rng, 3, 3)
    rows = [v // 3 for v in e.pattern]
    groups = [k for k in range(1, len(rows)) if rows[k] != rows[k - 1]]
    assert len(groups) >= 2

    def product(splits):
        st, args = operand_on_stacks(e)
        args.update(triplet_arguments(m), d1=3, d2=3)
        bucket_matrix_columns(args, m)
        counts = call(467, args, rncodeatom=0, rnelem=0, rnnz=0)
        reserve_result(st, args, counts, True)
        cursors = dict(codeatom=0, ielem=0, innz=0, first=0)
        for last in splits + [len(e.pattern)]:
            got = call(468, args, **cursors, last=last, p=1)
            cursors = dict(zip(("codeatom", "ielem", "first", "innz"), got))
            assert cursors["first"] == last
        return st, cursors

    whole, whole_cursors = product([])
    for splits in [[g] for g in groups] + [groups]:
        resumed, resumed_cursors = product(splits)
        assert resumed_cursors == whole_cursors
        assert (resumed.ri32, resumed.ri64, resumed.rf64) == (whole.ri32, whole.ri64, whole.rf64)


def test_dense_e_with_empty_matrix_columns_still_writes_every_element():
    # Column 1 of M has no entries: elements (i, 1) are written, empty.
    e = expression(2, 1, [[(1, 1.0, None)], [(2, 3.0, None)]])
    m = triplet(1, 2, [0], [0], [2.0])
    out = run_dense_times_triplet(e, m, [])
    assert read_result(out.stacks, out.layout, 4, True, False) == [
        (0, [(1, 2.0, None)]), (1, []), (2, [(2, 6.0, None)]), (3, [])]


def test_sparse_join_matches_pairs_without_entries():
    # E's stored (0, 0) has no entries but meets M's (0, 1): an empty
    # element (0, 1). Row 1 of E has no inner index in common with M.
    e = expression(2, 2, [[], [(4, 1.0, None)]], pattern=[0, 3])
    m = triplet(2, 2, [0], [1], [2.0])
    out = run_sparse_times_triplet(e, m, [])
    assert out.counts == (0, 1, 0)
    assert read_result(out.stacks, out.layout, 1, True, False) == [(1, [])]


def test_nothing_to_join_writes_nothing():
    got, unchanged, _ = call_on_one_element(468, first=1, last=1, codeatom=3, ielem=4, innz=5)
    assert got == (3, 4, 1, 5) and unchanged
    # no entries in M: no element, but the stored elements are consumed
    got, unchanged, _ = call_on_one_element(468, mnnz=0, codeatom=3, ielem=4, innz=5)
    assert got == (3, 4, 1, 5) and unchanged
    assert call_on_one_element(467, mnnz=0, rncodeatom=1, rnelem=2, rnnz=1 << 40)[0] == (1, 2, 1 << 40)


@pytest.mark.parametrize("d0,d2", [(0, 1), (1, 0), (-1, 1)])
def test_no_rows_or_columns_write_no_element(d0, d2):
    got, unchanged, _ = call_on_one_element(470, d0=d0, d2=d2, codeatom=3, ielem=4, innz=5)
    assert got == (3, 5, 4) and unchanged
    got, unchanged, st = call_on_one_element(472, d0=d0, d2=d2, codeatom=3, ielem=4, innz=5, nelem=1)
    assert got == (3, 4, 5) and unchanged
    if d0 == 1:  # the stored element's row is still counted into the table
        assert list(st.xi32[ROW_START:ROW_START + 2]) == [0, 1]
