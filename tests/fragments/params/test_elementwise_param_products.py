"""Element-wise and inner products of an expression (dense or sparse) with
a parameter operand of the same shape, against a dense reference; sizing
passes against fill passes, sparse fills resumed in pieces, and the worked
cases."""
import random

import pytest

from constant_operands import expression, random_expression, read_result
from param_operands import (assert_param_result_writes, assert_values_at_random_params, call, call_in_pieces,
                            call_named, elementwise_reference, expression_with_param_matrix, param_matrix,
                            product_terms, read_param_result, reserve, terms_of)
from stacks import INT32_SENTINEL, INT64_SENTINEL

NPARAMS = 3
COUNTERS = dict(rncodeatom=0, rnelem=0, rnnz=0)
# What a dense E's sizing passes must not read: far out of every stack.
UNREAD_DENSE = dict(nelem=2**30, sp=2**30)


def random_operands(rng, sparse, programs):
    rows, cols = rng.randint(1, 4), rng.randint(1, 4)
    e = random_expression(rng, rows, cols, sparse, programs)
    keys = sorted(rng.sample(range(rows * cols), rng.randint(0, rows * cols)))
    return e, param_matrix(rows, cols, keys, [rng.randrange(NPARAMS) for _ in keys])


def stacks_for(e, p):
    stacks, args = expression_with_param_matrix(e, p)
    args.update(hassp=e.sparse, epos=0, eend=len(e.pattern), ppos=0, pend=len(p.keys))
    if not e.sparse:
        args.update(UNREAD_DENSE)
    return stacks, args


def linear_bounds(e, p, splits):
    """The ends of E's and P's runs before each linear index of `splits`,
    then the whole runs."""
    ends = [dict(eend=sum(1 for lin in e.pattern if lin < s), pend=sum(1 for key in p.keys if key < s))
            for s in splits]
    return ends + [dict(eend=len(e.pattern), pend=len(p.keys))]


def merged_cursors(pattern, keys):
    """Where a merge of the two sorted runs stops: as soon as one ends."""
    e = q = 0
    while e < len(pattern) and q < len(keys):
        if pattern[e] < keys[q]:
            e += 1
        elif keys[q] < pattern[e]:
            q += 1
        else:
            e, q = e + 1, q + 1
    return dict(epos=e, ppos=q)


def run_elementwise(e, p, splits=()):
    stacks, args = stacks_for(e, p)
    counts = call(358, args, **COUNTERS)
    layout = reserve(stacks, args, counts)
    if e.sparse:
        got = call_in_pieces(361, args, dict(COUNTERS, epos=0, ppos=0), linear_bounds(e, p, splits))
        assert got == dict(zip(("rncodeatom", "rnelem", "rnnz"), counts), **merged_cursors(e.pattern, p.keys))
    else:
        assert call(362, args, rncodeatom=0, rnnz=0) == (counts[0], counts[2])
    assert_param_result_writes(stacks, layout, counts, e.programs, fixed_terms=True)
    return stacks, read_param_result(stacks, layout, counts, fixed_terms=True)


def run_inner(e, p, splits=()):
    """The inner product's entries, closed here as one element."""
    stacks, args = stacks_for(e, p)
    natoms, nnz = call(354, args, rncodeatom=0, rnnz=0)
    layout = reserve(stacks, args, (natoms, 0, nnz))
    if e.sparse:
        got = call_in_pieces(356, args, dict(rncodeatom=0, rnnz=0, epos=0, ppos=0), linear_bounds(e, p, splits))
        assert got == dict(rncodeatom=natoms, rnnz=nnz, **merged_cursors(e.pattern, p.keys))
    else:
        assert call(357, args, rncodeatom=0, rnnz=0) == (natoms, nnz)
    assert_param_result_writes(stacks, layout, (natoms, 0, nnz), e.programs, fixed_terms=True)
    stacks.ri32[layout["rptr"] + 1] = nnz
    return stacks, read_result(stacks, layout, 1, False, True)


@pytest.mark.parametrize("seed", range(15))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
@pytest.mark.parametrize("sparse", [True, False], ids=["sparse", "dense"])
def test_products_equal_dense_reference(sparse, programs, seed):
    """Element-wise: one element per P key (dense E) or per common index
    (sparse E), in key order; inner: the same entries in one run, worth
    the sum of the element-wise products."""
    rng = random.Random(seed)
    e, p = random_operands(rng, sparse, programs)
    _, elementwise = run_elementwise(e, p)
    _, inner = run_inner(e, p)
    assert [k for k, _ in elementwise] == (sorted(set(e.pattern) & set(p.keys)) if sparse else p.keys)
    assert [t for _, entries in elementwise for t in entries] == inner[0][1]
    assert_values_at_random_params(rng, elementwise, lambda params: elementwise_reference(e, p, params))
    assert_values_at_random_params(rng, inner, lambda params: {0: summed(elementwise_reference(e, p, params))})


def summed(values):
    """The sum of the elements of {linear index: {native index: value}}."""
    total = {}
    for row in values.values():
        for n, v in row.items():
            total[n] = total.get(n, 0.0) + v
    return total


@pytest.mark.parametrize("seed", range(10))
@pytest.mark.parametrize("run", [run_elementwise, run_inner], ids=["elementwise", "inner"])
def test_sparse_fills_in_pieces_equal_one_call(run, seed):
    rng = random.Random(100 + seed)
    e, p = random_operands(rng, True, True)
    size = e.rows * e.cols
    whole, _ = run(e, p)
    split, _ = run(e, p, sorted(rng.sample(range(size + 1), rng.randint(1, 3))))
    assert [split.ri32, split.ri64, split.rf64] == [whole.ri32, whole.ri64, whole.rf64]


# ---- worked cases ------------------------------------------------------------------

# E elements 0 .. 3 of a 1 x 4 expression: element 1 holds two entries,
# element 3 none.
ENTRIES = [[(1, 1.0, None)], [(2, 2.0, None), (3, -1.0, None)], [(4, 1.0, None)], []]


def test_dense_elementwise_worked_case():
    """P keys 1 and 3, parameters 5 and 6: element 0 at linear index 1 with
    E element 1's entries times 5, element 1 at linear index 3 empty. The
    sizing pass sets rnelem to 2 whatever is passed."""
    e = expression(1, 4, ENTRIES)
    stacks, args = stacks_for(e, param_matrix(1, 4, [1, 3], [5, 6]))
    assert call(358, args, rncodeatom=0, rnelem=17, rnnz=0) == (6, 2, 2)
    layout = reserve(stacks, args, (6, 2, 2))
    assert call(362, args, rncodeatom=0, rnnz=0) == (6, 2)
    assert terms_of(read_param_result(stacks, layout, (6, 2, 2), True)) == \
        [(1, [product_terms(2, 2.0, None, 5), product_terms(3, -1.0, None, 5)]), (3, [])]


def test_dense_elementwise_writes_its_elements_from_the_result_start():
    """Appending to entries already written (rnnz 1, rncodeatom 3), element q
    still stands at rsp + q and rptr + q + 1, its end counting every entry."""
    e = expression(1, 4, ENTRIES)
    stacks, args = stacks_for(e, param_matrix(1, 4, [0, 2], [5, 6]))
    layout = reserve(stacks, args, (9, 2, 3))
    assert call(362, args, rncodeatom=3, rnnz=1) == (9, 3)
    assert [stacks.ri64[layout["rsp"] + q] for q in range(3)] == [0, 2, INT64_SENTINEL]
    assert [stacks.ri32[layout["rptr"] + q] for q in range(4)] == [0, 2, 3, INT32_SENTINEL]
    assert [stacks.ri64[layout["rnidxs"] + t] for t in range(3)] == [INT64_SENTINEL, 1, 4]


@pytest.mark.parametrize("pattern,keys,linear,cursors", [
    ([0, 3], [1, 3], [3], dict(epos=2, ppos=2)),
    ([0, 1], [2, 3], [], dict(epos=2, ppos=0)),
    ([2, 3], [0, 1], [], dict(epos=0, ppos=2)),
    ([0, 1, 2, 3], [], [], dict(epos=0, ppos=0)),
])
def test_sparse_elementwise_cases(pattern, keys, linear, cursors):
    e = expression(1, 4, [ENTRIES[lin] for lin in pattern], pattern)
    stacks, args = stacks_for(e, param_matrix(1, 4, keys, list(range(len(keys)))))
    natoms, nelem, nnz = call(358, args, **COUNTERS)
    assert nelem == len(linear)
    layout = reserve(stacks, args, (natoms, nelem, nnz))
    got = call_named(361, args, **COUNTERS)
    assert got == dict(rncodeatom=natoms, rnelem=nelem, rnnz=nnz, **cursors)
    assert [k for k, _ in read_param_result(stacks, layout, (natoms, nelem, nnz), True)] == linear
    assert call_named(356, args, rncodeatom=0, rnnz=0) == dict(rncodeatom=natoms, rnnz=nnz, **cursors)


@pytest.mark.parametrize("sparse", [True, False], ids=["sparse", "dense"])
def test_no_parameter_entries_write_nothing(sparse):
    e = expression(1, 4, ENTRIES, [0, 1, 2, 3] if sparse else None)
    stacks, args = stacks_for(e, param_matrix(1, 4, [], []))
    assert call(358, args, rncodeatom=4, rnelem=5, rnnz=6) == (4, 5 if sparse else 0, 6)
    assert call(354, args, rncodeatom=4, rnnz=6) == (4, 6)
    reserve(stacks, args, (0, 0, 0))
    before = (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))
    for number in (361, 356) if sparse else (362, 357):
        call(number, args, **COUNTERS)
    assert before == (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))
