"""Sums over one axis: the dense kernel, and the sparse road (identity
permutation, radix sort, count, fill), against the operand's elements
gathered along the summed axis and against numpy sum of their values."""
import random

import numpy as np
import pytest

import fragments as F
from programs import element_values, same_values
from reshapes import counts, gathered, linear_table, operand_bytes, place, random_operand
from result_checks import ResultLayout, terms

CURPERM = 1


def groups(shape, axis):
    """(d0, d1, d2) around the summed axis."""
    return (int(np.prod(shape[:axis])), shape[axis], int(np.prod(shape[axis + 1:])))


def summed_sources(shape, axis):
    """Row (i, j) of the result: operand elements (i, 0, j) .. (i, d1-1, j)."""
    d0, d1, d2 = groups(shape, axis)
    return linear_table(shape).reshape(d0, d1, d2).transpose(0, 2, 1).reshape(d0 * d2, d1)


def check_values(result, expression, shape, axis, rng):
    """Every result element's value is numpy's sum of the operand's values
    over the axis."""
    params = [rng.uniform(-2, 2) for _ in range(3)]
    x = element_values(expression, params)
    size = int(np.prod(shape))
    want = {}
    for n in {n for row in x.values() for n in row}:
        dense = np.zeros(size)
        for v, row in x.items():
            dense[v] = row.get(n, 0.0)
        for r, total in enumerate(dense.reshape(shape).sum(axis=axis).reshape(-1).tolist()):
            want.setdefault(r, {})[n] = total
    assert same_values(element_values(result, params), want)


def dense_road(expression, shape, axis, programs, start=(0, 0, 0)):
    s, at = place(expression, False, programs, shape)
    d0, d1, d2 = groups(shape, axis)
    codeatom, ielem, innz = start
    r = ResultLayout(s, at["ncodeatom"] > 0, (codeatom + at["ncodeatom"], innz + at["nnz"]), ielem + d0 * d2,
                     False)
    before = operand_bytes(s)
    got = F._c_closure_537(at["cconst"], at["code"], codeatom, at["codeptr"], at["cof"], d0, d1, d2, ielem, innz,
                           at["nidxs"], at["ptr"], r.rcconst, r.rcode, r.rcodeptr, r.rcof, s.rf64, s.ri32, s.ri64,
                           at["ncodeatom"], r.rnidxs, r.rptr, d1 * d2, d2, s.wf64, s.wi32, s.wi64)
    assert operand_bytes(s) == before
    assert got == (codeatom + at["ncodeatom"], ielem + d0 * d2, innz + at["nnz"])
    return r


def sorted_for_sum(s, at, shape, axis):
    """The identity permutation sorted by every axis but the summed one;
    returns its position."""
    n = at["nelem"]
    tgtperm, counters = CURPERM + n + 1, CURPERM + 2 * n + 2
    F._c_closure_525(CURPERM, n, s.xi32)
    before = bytes(s.xi32)
    got = F._c_closure_526(CURPERM, axis, len(shape), n, counters, at["shape"], at["sp"], tgtperm, s.wi32,
                           s.wi64, s.xi32)
    if axis == len(shape) - 1:  # already in order: nothing touched
        assert got == (CURPERM, tgtperm) and bytes(s.xi32) == before
    else:  # one pass per axis but the summed one, extents of 1 included
        assert got == ((CURPERM, tgtperm) if len(shape) % 2 else (tgtperm, CURPERM))
    return got[0]


def sparse_road(expression, shape, axis, programs):
    s, at = place(expression, True, programs, shape)
    n = at["nelem"]
    d0, d1, d2 = groups(shape, axis)
    perm = sorted_for_sum(s, at, shape, axis)
    order = list(s.xi32[perm:perm + n])
    pattern = [v for v, _ in expression]
    result_index = [(v // (d1 * d2)) * d2 + v % d2 for v in pattern]
    assert order == sorted(range(n), key=lambda k: result_index[k])

    prev0, prev2, rnelem = F._c_closure_529(perm, d0, d2, n, -1, -1, 0, d1 * d2, at["sp"], s.wi64, s.xi32)
    assert rnelem == len(set(result_index))
    if n:
        last = pattern[order[-1]]
        assert (prev0, prev2) == (last // (d1 * d2) % d0, last % d2)
    r = ResultLayout(s, at["ncodeatom"] > 0, (at["ncodeatom"], at["nnz"]), rnelem, True)
    scratch = operand_bytes(s), bytes(s.xi32)
    got = F._c_closure_532(at["cconst"], at["code"], 0, at["codeptr"], at["cof"], perm, d0, d2, 0, 0, 0, n,
                           at["nidxs"], at["ptr"], r.rcconst, r.rcode, r.rcodeptr, r.rcof, s.rf64, s.ri32, s.ri64,
                           at["ncodeatom"], r.rnidxs, r.rptr, r.rsp, d1 * d2, at["sp"], s.wf64, s.wi32, s.wi64,
                           s.xi32)
    assert (operand_bytes(s), bytes(s.xi32)) == scratch
    assert got == (at["ncodeatom"], n, rnelem, at["nnz"])
    r.order = order
    return r


ROADS = {"dense": (dense_road, False), "sparse": (sparse_road, True)}

SUMS = [((4,), 0), ((2, 3), 0), ((2, 3), 1), ((2, 3, 2), 1), ((3, 1, 2), 0), ((2, 2, 3), 2), ((1, 3, 1, 2), 2)]


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("programs", [False, True])
@pytest.mark.parametrize("shape,axis", SUMS)
@pytest.mark.parametrize("seed", range(3))
def test_random_sums_against_numpy(road, programs, shape, axis, seed):
    rng = random.Random(f"{road}{programs}{shape}{axis}{seed}")
    run, sparse = ROADS[road]
    x = random_operand(rng, shape, sparse, programs)
    r = run(x, shape, axis, programs)
    r.check_writes(0)
    result = r.expression()
    assert terms(result) == gathered(x, summed_sources(shape, axis), sparse_result=sparse)
    check_values(result, x, shape, axis, rng)


@pytest.mark.parametrize("shape,axis", [((2, 0, 3), 1), ((3, 1), 1)])
def test_dense_sum_over_an_axis_of_zero_or_one(shape, axis):
    x = [(v, [(v + 1, 1.0, None)]) for v in range(int(np.prod(shape)))]
    result = terms(dense_road(x, shape, axis, False).expression())
    d0, _, d2 = groups(shape, axis)
    assert result == ([(k, []) for k in range(d0 * d2)] if shape[axis] == 0 else terms(x))


def test_dense_sum_continues_the_cursors():
    x = [(v, [(v, 1.0, ([2], [float(v)]))]) for v in range(4)]
    r = dense_road(x, (2, 2), 0, True, start=(3, 5, 2))
    s = r.s
    assert [s.ri32[r.rptr + 6 + k] for k in range(2)] == [4, 6]
    assert [s.ri32[r.rcodeptr + 3 + k] for k in range(4)] == [4, 5, 6, 7]
    assert [s.ri64[r.rnidxs + 2 + k] for k in range(4)] == [0, 2, 1, 3]


@pytest.mark.parametrize("shape,pattern,axis,order,rpattern,held", [
    ((2, 3), [0, 2, 4], 1, [0, 1, 2], [0, 1], [[0, 2], [4]]),
    ((3, 2), [1, 2, 3], 0, [1, 0, 2], [0, 1], [[2], [1, 3]]),
])
def test_sparse_examples(shape, pattern, axis, order, rpattern, held):
    x = [(v, [(v, 1.0, None)]) for v in pattern]
    r = sparse_road(x, shape, axis, False)
    assert r.order == order
    result = r.expression()
    assert [v for v, _ in result] == rpattern
    assert [[n for n, _, _ in entries] for _, entries in result] == held


def test_sparse_count_and_fill_continue_over_split_ranges():
    """A scan split in two gives the count of one scan when the pair is
    passed on; a fill split at a run boundary gives the same result."""
    shape, axis = (3, 2), 0
    x = [(v, [(v, 1.0, ([2], [float(v)]))]) for v in (1, 2, 3, 4)]
    whole = sparse_road(x, shape, axis, True)
    s, at = place(x, True, True, shape)
    perm = sorted_for_sum(s, at, shape, axis)
    assert list(s.xi32[perm:perm + 4]) == [1, 3, 0, 2]  # trails 0, 0, 1, 1
    d0, d1, d2 = groups(shape, axis)
    first_half = F._c_closure_529(perm, d0, d2, 3, -1, -1, 0, d1 * d2, at["sp"], s.wi64, s.xi32)
    assert first_half == (0, 1, 2)
    rest = F._c_closure_529(perm + 3, d0, d2, 1, *first_half, d1 * d2, at["sp"], s.wi64, s.xi32)
    assert rest == (0, 1, 2)
    assert F._c_closure_529(perm, d0, d2, 0, 5, 6, 7, d1 * d2, at["sp"], s.wi64, s.xi32) == (5, 6, 7)

    r = ResultLayout(s, True, counts(terms(x)), 2, True)
    cursors = (0, 0, 0)
    for first, last in ((0, 2), (2, 4)):
        codeatom, ielem, innz = cursors
        got = F._c_closure_532(at["cconst"], at["code"], codeatom, at["codeptr"], at["cof"], perm, d0, d2, first,
                               ielem, innz, last, at["nidxs"], at["ptr"], r.rcconst, r.rcode, r.rcodeptr, r.rcof,
                               s.rf64, s.ri32, s.ri64, at["ncodeatom"], r.rnidxs, r.rptr, r.rsp, d1 * d2, at["sp"],
                               s.wf64, s.wi32, s.wi64, s.xi32)
        assert got[1] == last
        cursors = (got[0], got[2], got[3])
    assert terms(r.expression()) == terms(whole.expression())
