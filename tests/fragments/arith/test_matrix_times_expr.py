"""M E for triplet and dense M with dense and sparse E, and E M for dense
E and dense M: values against a dense reference, sizing passes against
what the fill passes write, the resumable row-run walk, and the layout of
product terms and their programs."""
import random

import pytest

from constant_operands import (FIXTURE_TERMS, call, call_on_one_element, check_outcome, dense_of, expression,
                               expression_side, flat, full_triplet, matrix_side, operand_on_stacks, product_outcome,
                               product_reference, random_dense_matrix, random_expression, random_params,
                               random_triplet, read_result, reserve_result, term_fixture, triplet, triplet_arguments)
from stacks import INT32_SENTINEL, f64, i32


def matrix_times_expression_reference(m, e, params):
    return product_reference(matrix_side(dense_of(m)), expression_side(e, params), m.rows, m.cols, e.cols)


def bucket_expression_columns(args, e):
    """E's column bucket on the scratch stack."""
    args.update(colptr=2, perm=2 + e.cols + 3)
    call(476, args, ncol=e.cols)


def run_triplet_times_dense(e, m, params):
    d0, d2 = m.rows, e.cols
    st, args = operand_on_stacks(e)
    args.update(triplet_arguments(m), d0=d0, d2=d2)
    counts = call(478, args, walk=True, rncodeatom=0, rnelem=0, rnnz=0)
    reserve_result(st, args, counts, e.programs)
    natoms, nelem, nnz = counts
    got = call(481, args, codeatom=0, ielem=0, innz=0, mcur=0, rncodeatom=natoms)
    assert got == (natoms, nelem, len(m.subi), nnz)
    pattern = [r * d2 + c for r in sorted(set(m.subi)) for c in range(d2)]
    return product_outcome(e, st, args, counts, True, pattern, matrix_times_expression_reference(m, e, params))


def run_triplet_times_sparse(e, m, params):
    d0, d2 = m.rows, e.cols
    st, args = operand_on_stacks(e)
    args.update(triplet_arguments(m), d0=d0, d2=d2)
    bucket_expression_columns(args, e)
    counts = call(477, args, walk=True, rncodeatom=0, rnelem=0, rnnz=0)
    reserve_result(st, args, counts, e.programs)
    assert call(479, args, rncodeatom=counts[0]) is None
    stored = set(e.pattern)
    pattern = [r * d2 + c for r in sorted(set(m.subi)) for c in range(d2)
               if any(i == r and k * d2 + c in stored for i, k in zip(m.subi, m.subj))]
    return product_outcome(e, st, args, counts, True, pattern, matrix_times_expression_reference(m, e, params))


def run_dense_times_sparse(e, m, params):
    d0, d1, d2 = m.rows, m.cols, e.cols
    st, args = operand_on_stacks(e)
    args.update(mval=f64(flat(dense_of(m))), d0=d0, d1=d1, d2=d2, mnnz=0, msubi=None, msubj=None)
    bucket_expression_columns(args, e)
    counts = call(477, args, walk=False, rncodeatom=0, rnelem=0, rnnz=0)  # the closed form
    reserve_result(st, args, counts, e.programs)
    natoms, nelem, nnz = counts
    assert call(480, args, codeatom=0, ielem=0, innz=0, rncodeatom=natoms) == (natoms, nelem, nnz)
    return product_outcome(e, st, args, counts, False, list(range(d0 * d2)),
                           matrix_times_expression_reference(m, e, params))


def run_dense_times_dense(e, m, params):
    """E M, E d0 x d1 and M d1 x d2; the counts follow from the operands."""
    d0, d1, d2 = e.rows, e.cols, m.cols
    st, args = operand_on_stacks(e)
    args.update(mval=f64(flat(dense_of(m))), d0=d0, d1=d1, d2=d2)
    nnz = d2 * args["nnz"]
    counts = (2 * nnz + d2 * args["ncodeatom"] if e.programs else 0, d0 * d2, nnz)
    reserve_result(st, args, counts, e.programs)
    assert call(473, args, codeatom=0, ielem=0, innz=0) == counts
    reference = product_reference(expression_side(e, params), matrix_side(dense_of(m)), d0, d1, d2)
    return product_outcome(e, st, args, counts, False, list(range(d0 * d2)), reference)


# kernel: (run, E sparse, M dense, E on the right)
PRODUCTS = {
    481: (run_triplet_times_dense, False, False, True),
    479: (run_triplet_times_sparse, True, False, True),
    480: (run_dense_times_sparse, True, True, True),
    473: (run_dense_times_dense, False, True, False),
}


def random_operands(rng, kernel, programs):
    _, sparse, dense_m, e_right = PRODUCTS[kernel]
    d0, d1, d2 = (rng.randint(1, 4) for _ in range(3))
    e_shape, m_shape = ((d1, d2), (d0, d1)) if e_right else ((d0, d1), (d1, d2))
    e = random_expression(rng, *e_shape, sparse, programs)
    m = full_triplet(random_dense_matrix(rng, *m_shape)) if dense_m else random_triplet(rng, *m_shape)
    return e, m


@pytest.mark.parametrize("seed", range(12))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
@pytest.mark.parametrize("kernel", list(PRODUCTS))
def test_product_equals_dense_reference(kernel, programs, seed):
    rng = random.Random(seed)
    params = random_params(rng)
    e, m = random_operands(rng, kernel, programs)
    check_outcome(PRODUCTS[kernel][0](e, m, params), params)


@pytest.mark.parametrize("kernel", list(PRODUCTS))
def test_terms_keep_entries_in_order_and_scale_their_programs(kernel):
    run, sparse, _, e_right = PRODUCTS[kernel]
    e, m = term_fixture(sparse, e_right)
    out = run(e, m, [0.0])
    assert read_result(out.stacks, out.layout, 1, out.sparse, True) == [(0, FIXTURE_TERMS)]


def test_triplet_walk_resumes_at_row_run_boundaries():
    rng = random.Random(7)
    e = random_expression(rng, 3, 3, False, True)
    m = random_triplet(rng, 4, 3)
    runs = [k for k in range(1, len(m.subi)) if m.subi[k] != m.subi[k - 1]]
    assert runs

    def product(splits):
        st, args = operand_on_stacks(e)
        args.update(triplet_arguments(m), d0=4, d2=3)
        counts = call(478, args, walk=True, rncodeatom=0, rnelem=0, rnnz=0)
        reserve_result(st, args, counts, True)
        cursors = dict(codeatom=0, ielem=0, innz=0, mcur=0)
        for end in splits + [len(m.subi)]:
            got = call(481, args, **cursors, mnnz=end, rncodeatom=counts[0])
            cursors = dict(zip(("codeatom", "ielem", "mcur", "innz"), got))
            assert cursors["mcur"] == end
        return st, cursors

    whole, whole_cursors = product([])
    for split in runs:
        resumed, resumed_cursors = product([split])
        assert resumed_cursors == whole_cursors
        assert (resumed.ri32, resumed.ri64, resumed.rf64) == (whole.ri32, whole.ri64, whole.rf64)
    resumed, _ = product(runs)
    assert (resumed.ri32, resumed.ri64, resumed.rf64) == (whole.ri32, whole.ri64, whole.rf64)


@pytest.mark.parametrize("kernel", [478, 477])
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
def test_closed_form_replaces_counts_and_walk_adds_to_them(kernel, programs):
    rng = random.Random(3)
    d0, d1, d2 = 3, 2, 4
    e = random_expression(rng, d1, d2, kernel == 477, programs)
    m = full_triplet(random_dense_matrix(rng, d0, d1))  # every entry stored
    st, args = operand_on_stacks(e)
    args.update(triplet_arguments(m), d0=d0, d2=d2)
    if kernel == 477:
        bucket_expression_columns(args, e)
    passed = dict(rncodeatom=7, rnelem=5, rnnz=11)

    nnz, ncodeatom = args["nnz"], args["ncodeatom"]
    closed = (ncodeatom * d0 + 2 * nnz * d0 if programs else 7, d2 * d0, nnz * d0)
    assert call(kernel, args, walk=False, **passed) == closed

    walked = call(kernel, args, walk=True, rncodeatom=0, rnelem=0, rnnz=0)
    assert call(kernel, args, walk=True, **passed) == (walked[0] + 7, walked[1] + 5, walked[2] + 11)
    if kernel == 478:  # with every entry of M stored, the closed form is the walk's count
        closed_from_zero = call(kernel, args, walk=False, rncodeatom=0, rnelem=0, rnnz=0)
        assert closed_from_zero == walked


def test_sizing_counts_entries_in_64_bits():
    st, args = operand_on_stacks(random_expression(random.Random(1), 1, 1, False, False))
    args.update(d0=1, d2=1, msubi=None, msubj=None, mnnz=0, colptr=0, perm=0)
    for kernel in (478, 477):
        assert call(kernel, args, walk=True, rncodeatom=0, rnelem=0, rnnz=1 << 40) == (0, 0, 1 << 40)


def test_matched_pair_without_entries_gives_an_empty_element():
    # E 2 x 2 stores (0, 0) without entries and (1, 1); M 1 x 2 has (0, 0)
    # only. Column 0 matches (an empty element), column 1 has a stored
    # element but no match (no element).
    e = expression(2, 2, [[], [(4, 1.0, None)]], pattern=[0, 3])
    m = triplet(1, 2, [0], [0], [2.0])
    out = run_triplet_times_sparse(e, m, [])
    assert out.counts == (0, 1, 0)
    assert read_result(out.stacks, out.layout, 1, True, False) == [(0, [])]


def test_no_columns_writes_nothing_and_consumes_the_runs():
    m = dict(msubi=i32([0, 0, 2]), msubj=i32([0, 1, 0]), mval=f64([1.0, 2.0, 3.0]), mnnz=3)
    got, unchanged, _ = call_on_one_element(481, d2=0, **m, codeatom=4, ielem=5, innz=6, rncodeatom=1)
    assert got == (4, 5, 3, 6) and unchanged
    got, _, _ = call_on_one_element(478, d2=0, **m, rncodeatom=1, rnelem=2, rnnz=3, ncodeatom=1)
    assert got == (1, 2, 3)


def test_walk_past_its_end_writes_nothing():
    got, unchanged, _ = call_on_one_element(481, mcur=1, codeatom=4, ielem=5, innz=6)
    assert got == (4, 5, 1, 6) and unchanged


def test_dense_product_without_inner_dimension_writes_empty_elements():
    got, _, st = call_on_one_element(473, d0=2, d1=0, d2=3, ielem=1, innz=4, rptr=2)
    assert got == (0, 7, 4)
    assert list(st.ri32[2:11]) == [INT32_SENTINEL, INT32_SENTINEL] + [4] * 6 + [INT32_SENTINEL]
