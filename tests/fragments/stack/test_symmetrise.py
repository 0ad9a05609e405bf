"""Symmetric part (X + X^T) / 2 over the matrix axes of the block view: the
dense road (sizing on preset counters, fill), the sparse road (identity
permutation, transposed indices, axis radix sort, sizing, fill), each
against a reference built here."""
import random

import numpy as np
import pytest

import fragments as F
from programs import element_values, random_expression, same_values, write_expression
from result_checks import MULTIPLY_OPERAND as M, ResultLayout, terms
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, work_stacks, written

SORT_BY_TRANSPOSE = i32([1, 2, 3, 0])
CURPERM, XTSP = 1, 1


def block_view(shape, a, b):
    """dim and int64 strides of matrix axes a < b, through the set-up kernels."""
    w = i32(shape)
    dim = i32([1, shape[a], 1, shape[b], 1])
    stride = i64([0, 0, 0, 0, 1])
    F._c_closure_557(dim, a, 0, w)
    F._c_closure_558(dim, a, b, 0, w)
    F._c_closure_559(dim, b, len(shape), 0, w)
    F._c_closure_560(dim, stride)
    return dim, stride


def transposition(shape, a, b):
    """T as a table: T[v] is the linear index of v's mirror."""
    return np.arange(int(np.prod(shape))).reshape(shape).swapaxes(a, b).reshape(-1).tolist()


def reference(expression, shape, a, b, sparse):
    """The symmetric part in terms() form, and how many of its entries are
    halved: per result linear index, a diagonal element's entries as they
    are, else its own entries and then its mirror's, each halved with
    (2 0.5)(5) after its program."""
    T = transposition(shape, a, b)
    stored = dict(terms(expression))
    keys = sorted(set(stored) | {T[v] for v in stored}) if sparse else range(len(T))

    def halved(entries):
        return [(n, 0.5 * c, None if p is None else p + [(2, 0.5), (5, M)]) for n, c, p in entries]

    out, scaled = [], 0
    for v in keys:
        own = stored.get(v, [])
        if T[v] == v:
            out.append((v, own))
        else:
            out.append((v, halved(own) + halved(stored.get(T[v], []))))
            scaled += len(out[-1][1])
    return out, scaled


def value_check(result, expression, shape, a, b, params):
    """Every element equals (X + X^T) / 2, by value."""
    T = transposition(shape, a, b)
    x = element_values(expression, params)
    want = {}
    for v in range(len(T)):
        row = want.setdefault(v, {})
        for source in {v, T[v]}:
            for n, c in x.get(source, {}).items():
                row[n] = row.get(n, 0.0) + (c if T[v] == v else 0.5 * c)
    assert same_values(element_values(result, params), want)


def operand_on_stacks(expression, sparse, programs, size=1200):
    s = work_stacks(size)
    at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse=sparse, programs=programs)
    return s, at


def operand_bytes(s):
    return [bytes(a) for a in (s.wi32, s.wi64, s.wf64)]


def dense_road(expression, shape, a, b, programs, start=(0, 0, 0)):
    """Preset sizing, then the fill; `start` = (codeatom, innz, ielem) of
    a result that already holds that much."""
    s, at = operand_on_stacks(expression, False, programs)
    dim, stride = block_view(shape, a, b)
    preset = (2 * at["ncodeatom"] + 4 * at["nnz"] if programs else 0, 2 * at["nnz"])
    sizes = F._c_closure_567(at["codeptr"], dim, at["ncodeatom"], at["ptr"], *preset, stride, s.wi32)
    natoms, nnz = sizes
    codeatom, innz, ielem = start
    r = ResultLayout(s, programs, (codeatom + natoms, innz + nnz), ielem + at["nelem"], sparse=False)
    before = operand_bytes(s)
    got = F._c_closure_569(at["cconst"], at["code"], codeatom, at["codeptr"], at["cof"], dim, 0, at["nidxs"],
                           innz, at["ptr"], r.rcconst, r.rcode, r.rcodeptr, r.rcof, ielem, s.rf64, s.ri32, s.ri64,
                           natoms if programs else 0, r.rnidxs, r.rptr, stride, s.wf64, s.wi32, s.wi64)
    assert operand_bytes(s) == before
    assert got == (codeatom + natoms, at["nelem"], innz + nnz, ielem + at["nelem"])
    return r


def transposed_order(s, at, shape, a, b):
    """The sparse road's first three steps; returns the sorted permutation's
    position and the scratch positions used."""
    nelem = at["nelem"]
    tgtperm, xptr = CURPERM + nelem + 1, CURPERM + 2 * nelem + 2
    dim, stride = block_view(shape, a, b)
    F._c_closure_561(CURPERM, nelem, s.xi32)
    F._c_closure_563(dim, nelem, at["sp"], stride, s.wi64, s.xi64, XTSP)
    curperm, other = F._c_closure_562(CURPERM, dim, nelem, SORT_BY_TRANSPOSE, at["sp"], stride, tgtperm,
                                      s.wi64, s.xi32, xptr)
    assert {curperm, other} == {CURPERM, tgtperm}
    return curperm


def sparse_road(expression, shape, a, b, programs):
    s, at = operand_on_stacks(expression, True, programs)
    nelem = at["nelem"]
    curperm = transposed_order(s, at, shape, a, b)
    T = transposition(shape, a, b)
    pattern = [v for v, _ in expression]
    assert list(s.xi64[XTSP:XTSP + nelem]) == [T[v] for v in pattern]
    assert list(s.xi32[curperm:curperm + nelem]) == sorted(range(nelem), key=lambda k: T[pattern[k]])

    scratch = [bytes(s.xi32), bytes(s.xi64)]
    sizes = F._c_closure_564(at["codeptr"], curperm, at["ncodeatom"], nelem, at["ptr"], 0, 0, 0, at["sp"],
                             s.wi32, s.wi64, s.xi32, s.xi64, XTSP)
    natoms, rnelem, nnz = sizes
    r = ResultLayout(s, programs, (natoms, nnz), rnelem, sparse=True)
    before = operand_bytes(s)
    got = F._c_closure_566(at["cconst"], at["code"], 0, at["codeptr"], at["cof"], curperm, 0, 0, 0, nelem,
                           at["nidxs"], 0, at["ptr"], r.rcconst, r.rcode, r.rcodeptr, r.rcof, s.rf64, s.ri32,
                           s.ri64, natoms if programs else 0, r.rnidxs, r.rptr, r.rsp, at["sp"], s.wf64, s.wi32,
                           s.wi64, s.xi32, s.xi64, XTSP)
    assert operand_bytes(s) == before and [bytes(s.xi32), bytes(s.xi64)] == scratch
    assert got == (natoms, rnelem, nelem, nelem, nnz)
    return r


ROADS = {"dense": (dense_road, False), "sparse": (sparse_road, True)}

BLOCKS = [((3, 3), 0, 1), ((2, 3, 3), 1, 2), ((3, 2, 3), 0, 2), ((2, 2, 3, 2, 2), 1, 3),
          ((1, 4, 4), 1, 2), ((4, 4, 1), 0, 1), ((1, 1), 0, 1)]


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("programs", [False, True])
@pytest.mark.parametrize("shape,a,b", BLOCKS)
@pytest.mark.parametrize("seed", range(4))
def test_random_expressions_against_the_reference(road, programs, shape, a, b, seed):
    rng = random.Random(f"{road}{programs}{shape}{seed}")
    run, sparse = ROADS[road]
    expression = random_expression(rng, int(np.prod(shape)), sparse=sparse, programs=programs)
    r = run(expression, shape, a, b, programs)
    expected, scaled = reference(expression, shape, a, b, sparse)
    # What the sizing pass counted is exactly what the fill wrote.
    r.check_writes(scaled if programs else 0)
    result = r.expression()
    assert terms(result) == expected
    value_check(result, expression, shape, a, b, [rng.uniform(-2, 2) for _ in range(3)])
    if sparse:
        keys = [v for v, _ in result]
        assert keys == sorted(set(keys))


def test_dense_two_by_two():
    x = [(k, [(11 + k, 1.0 + k, None)]) for k in range(4)]
    r = dense_road(x, (2, 2), 0, 1, False)
    assert r.sizes == (0, 6)
    assert terms(r.expression()) == [(0, [(11, 1.0, None)]), (1, [(12, 1.0, None), (13, 1.5, None)]),
                                     (2, [(13, 1.5, None), (12, 1.0, None)]), (3, [(14, 4.0, None)])]


def test_dense_counters_continue_a_result():
    x = [(k, [(11 + k, 1.0 + k, ([1], [float(k)]))]) for k in range(4)]
    fresh = terms(dense_road(x, (2, 2), 0, 1, True).expression())
    r = dense_road(x, (2, 2), 0, 1, True, start=(3, 2, 1))
    s = r.s
    # the new elements follow the one already there, pointers offset by the counts
    assert [s.ri32[r.rptr + 1 + k] for k in range(1, 5)] == [3, 5, 7, 8]
    assert [s.ri32[r.rcodeptr + 3 + k] for k in range(6)] == [3 + 1, 3 + 4, 3 + 7, 3 + 10, 3 + 13, 3 + 14]
    assert [s.ri64[r.rnidxs + 2 + k] for k in range(6)] == [n for _, e in fresh for n, _, _ in e]


@pytest.mark.parametrize("preset", [(100, 20), (0, 0), (-5, 3)])
@pytest.mark.parametrize("programs", [True, False])
def test_dense_sizing_takes_the_diagonal_from_preset_counters(preset, programs):
    # 2 x 2 blocks behind a prefix of 2: the diagonal elements are 0, 3, 4, 7.
    entries = [2, 5, 5, 0, 1, 5, 5, 3]  # off-diagonal elements are never read
    # Entries of odd elements carry two atoms, of even ones one.
    x = [(v, [(v, 1.0, ([2] * (1 + v % 2), [1.0] * (1 + v % 2)))] * n) for v, n in enumerate(entries)]
    s, at = operand_on_stacks(x, False, True)
    dim, stride = block_view((2, 2, 2), 1, 2)
    diagonal = [0, 3, 4, 7]
    d = sum(entries[v] for v in diagonal)
    a_d = sum(entries[v] * (1 + v % 2) for v in diagonal)
    # Without operand programs the atom counter comes back as preset.
    got = F._c_closure_567(at["codeptr"], dim, at["ncodeatom"] if programs else 0, at["ptr"], *preset, stride,
                           s.wi32)
    assert got == (preset[0] - (a_d + 4 * d if programs else 0), preset[1] - d)


def sparse_fixture(stored, programs=False):
    return [(v, [(20 + v, 2.0 + v, ([1], [float(v)]) if programs else None)]) for v in stored]


@pytest.mark.parametrize("stored,pattern,own_first", [
    ([0, 1, 2], [0, 1, 2], {1: [21, 22], 2: [22, 21]}),
    ([1], [1, 2], {1: [21], 2: [21]}),
    ([0, 3], [0, 3], {}),
    ([], [], {}),
])
def test_sparse_two_by_two(stored, pattern, own_first):
    x = sparse_fixture(stored, programs=True)
    r = sparse_road(x, (2, 2), 0, 1, True)
    result = terms(r.expression())
    assert [v for v, _ in result] == pattern
    for v, entries in result:
        assert [n for n, _, _ in entries] == own_first.get(v, [20 + v])
    if own_first == {}:  # purely diagonal: unchanged, no atom added
        assert result == terms(x) and r.sizes == (len(stored), len(stored))


def test_sparse_with_no_elements_returns_the_counters_unchanged():
    s = work_stacks(16)
    before = [bytes(a) for a in vars(s).values()]
    assert F._c_closure_564(0, 1, 5, 0, 0, 7, 8, 9, 0, s.wi32, s.wi64, s.xi32, s.xi64, 1) == (7, 8, 9)
    assert F._c_closure_566(0, 0, 4, 0, 0, 1, 5, 0, 0, 0, 0, 6, 0, 1, 1, 1, 1, s.rf64, s.ri32, s.ri64, 1, 1, 1,
                            1, 0, s.wf64, s.wi32, s.wi64, s.xi32, s.xi64, 1) == (4, 5, 0, 0, 6)
    assert [bytes(a) for a in vars(s).values()] == before


# ---- axis radix sort --------------------------------------------------------

TGTPERM, XPTR = 100, 200


def radix_sort(pattern, dim, stride, sortidx, tgtperm=TGTPERM, xptr=XPTR):
    s = work_stacks(256)
    s.wi64[2:2 + len(pattern)] = i64(pattern)
    F._c_closure_525(CURPERM, len(pattern), s.xi32)
    got = F._c_closure_562(CURPERM, i32(dim), len(pattern), i32(sortidx), 2, i64(stride), tgtperm, s.wi64,
                           s.xi32, xptr)
    return got, s


def test_radix_sort_skips_axes_of_one_and_keeps_the_names():
    got, s = radix_sort([0, 1, 2, 3], [1, 1, 1, 1, 1], [4, 4, 4, 4, 1], [1, 2, 3, 0])
    assert got == (CURPERM, TGTPERM)
    assert written(s.xi32, INT32_SENTINEL) == list(range(CURPERM, CURPERM + 4))


@pytest.mark.parametrize("shape,a,b,passes", [
    ((3, 3), 0, 1, 2),          # slots 1 and 3: the sorted order is back at curperm
    ((2, 3, 3), 1, 2, 3),       # slot 0 too: an odd number of passes
    ((2, 3, 2, 3), 1, 3, 4),
])
def test_radix_sort_runs_one_pass_per_axis_of_more_than_one(shape, a, b, passes):
    rng = random.Random(str(shape))
    size = int(np.prod(shape))
    pattern = sorted(rng.sample(range(size), size - 2))
    dim, stride = block_view(shape, a, b)
    got, s = radix_sort(pattern, dim, stride, [1, 2, 3, 0])
    assert got == ((CURPERM, TGTPERM) if passes % 2 == 0 else (TGTPERM, CURPERM))
    T = transposition(shape, a, b)
    n = len(pattern)
    assert list(s.xi32[got[0]:got[0] + n]) == sorted(range(n), key=lambda k: T[pattern[k]])
    # bucket counters: the largest sorted extent plus one, nothing beyond
    largest = max(d for k, d in enumerate(dim) if k in (0, 1, 2, 3) and d > 1)
    assert written(s.xi32, INT32_SENTINEL) == (list(range(CURPERM, CURPERM + n)) + list(range(TGTPERM, TGTPERM + n))
                                               + list(range(XPTR, XPTR + largest + 1)))


def test_radix_sort_is_stable_and_keys_on_the_pattern():
    # sort by slot 4 alone, given four times: equal keys keep their order
    got, s = radix_sort([5, 2, 9, 6, 1], [1, 1, 1, 1, 4], [1, 1, 1, 1, 1], [4, 0, 0, 0])
    assert got == (TGTPERM, CURPERM)
    assert list(s.xi32[TGTPERM:TGTPERM + 5]) == [0, 2, 4, 1, 3]   # keys 1, 2, 1, 2, 1


def test_transposed_indices_use_all_five_slots():
    dim, stride = block_view((2, 3, 4, 3, 5), 1, 3)
    s = work_stacks(16)
    pattern = [0, 7, 64, 179, 359]
    s.wi64[3:3 + len(pattern)] = i64(pattern)
    F._c_closure_563(dim, len(pattern), 3, stride, s.wi64, s.xi64, 2)
    T = transposition((2, 3, 4, 3, 5), 1, 3)
    assert list(s.xi64[2:2 + len(pattern)]) == [T[v] for v in pattern]
    assert written(s.xi64, INT64_SENTINEL) == list(range(2, 2 + len(pattern)))
