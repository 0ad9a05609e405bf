"""Weighted sum mul1·X + mul2·Y of two expressions: sparse plus sparse with
its sizing pass, and the resumable dense plus sparse and dense plus dense."""
import math
import random

import pytest

import fragments
from programs import (element_values, random_expression, random_weights, same_values,
                      weighted_values, write_expression)
from result_checks import MULTIPLY_OPERAND as M, ResultLayout, check_normal_form, terms
from stacks import work_stacks


def atoms_needed(at, programs):
    if at["ncodeatom"] > 0:
        return at["ncodeatom"] + 2 * at["nnz"]
    return at["nnz"] if programs else 0


class Pair:
    """X and Y on the operand stack with their weights; the result carries
    programs when either operand does."""

    def __init__(self, x, y, sparse1, sparse2, mul1=1.0, mul2=1.0, programs1=False,
                 programs2=False):
        self.s = s = work_stacks(600)
        self.x, self.y, self.mul1, self.mul2 = x, y, mul1, mul2
        self.a = write_expression(s.wi32, s.wi64, s.wf64, x, sparse1, programs1, start=(1, 1, 1))
        self.b = write_expression(s.wi32, s.wi64, s.wf64, y, sparse2, programs2, start=self.a["end"])
        self.programs = self.a["ncodeatom"] > 0 or self.b["ncodeatom"] > 0
        self.sizes = (atoms_needed(self.a, self.programs) + atoms_needed(self.b, self.programs),
                      self.a["nnz"] + self.b["nnz"])
        self.scaled_terms = sum(at["nnz"] for at in (self.a, self.b) if at["ncodeatom"] > 0)

    def layout(self, nelem, sparse):
        return ResultLayout(self.s, self.programs, self.sizes, nelem, sparse)

    def expected_values(self, params):
        return weighted_values([element_values(self.x, params), element_values(self.y, params)],
                               [self.mul1, self.mul2])

    def operand_bytes(self):
        return [bytes(v) for v in (self.s.wi32, self.s.wi64, self.s.wf64)]

    def sparse_plus_sparse(self, rnelem=0):
        a, b, s = self.a, self.b, self.s
        count = fragments._c_closure_506(a["nelem"], b["nelem"], rnelem, a["sp"], b["sp"], s.wi64)
        r = self.layout(count - rnelem, sparse=True)
        before = self.operand_bytes()
        assert fragments._c_closure_508(
            a["cconst"], b["cconst"], a["code"], b["code"], a["codeptr"], b["codeptr"], a["cof"],
            b["cof"], self.mul1, self.mul2, a["ncodeatom"], b["ncodeatom"], a["nelem"], b["nelem"],
            a["nidxs"], b["nidxs"], a["ptr"], b["ptr"], r.rcconst, r.rcode, r.rcodeptr, r.rcof,
            s.rf64, s.ri32, s.ri64, int(self.programs), r.rnidxs, r.rptr, r.rsp, a["sp"], b["sp"],
            s.wf64, s.wi32, s.wi64) is None
        assert self.operand_bytes() == before
        return r

    def dense_plus_sparse(self, r, cursors=(0, 0, 0, 0, 0), nelem1=None, nelem2=None):
        """Runs one call over layout r from the cursors (codeatom, ielem,
        ipos1, ipos2, innz); returns the cursors it gives back."""
        a, b, s = self.a, self.b, self.s
        codeatom, ielem, ipos1, ipos2, innz = cursors
        return fragments._c_closure_504(
            a["cconst"], b["cconst"], a["code"], b["code"], codeatom, a["codeptr"], b["codeptr"],
            a["cof"], b["cof"], ielem, ipos1, ipos2, self.mul1, self.mul2, a["ncodeatom"],
            b["ncodeatom"], a["nelem"] if nelem1 is None else nelem1,
            b["nelem"] if nelem2 is None else nelem2, a["nidxs"], b["nidxs"], innz, a["ptr"],
            b["ptr"], r.rcconst, r.rcode, r.rcodeptr, r.rcof, s.rf64, s.ri32, s.ri64,
            int(self.programs), r.rnidxs, r.rptr, b["sp"], s.wf64, s.wi32, s.wi64)

    def dense_plus_dense(self, r, codeatom=0, innz=0):
        a, b, s = self.a, self.b, self.s
        return fragments._c_closure_502(
            a["cconst"], b["cconst"], a["code"], b["code"], codeatom, a["codeptr"], b["codeptr"],
            a["cof"], b["cof"], innz, self.mul1, self.mul2, a["ncodeatom"], b["ncodeatom"],
            a["nidxs"], b["nidxs"], a["ptr"], b["ptr"], r.rcconst, r.rcode, r.rcodeptr, r.rcof,
            s.rf64, s.ri32, s.ri64, int(self.programs), r.nelem, r.rnidxs, r.rptr,
            s.wf64, s.wi32, s.wi64)


def run(kind, pair, nelem):
    """The sum by one of the three kernels, from cursors 0; the layout."""
    if kind == "sparse+sparse":
        r = pair.sparse_plus_sparse()
        r.check_writes(pair.scaled_terms, row_start=True, program_start=True)
        return r
    r = pair.layout(nelem, sparse=False)
    before = pair.operand_bytes()
    if kind == "dense+sparse":
        assert pair.dense_plus_sparse(r) == (pair.sizes[0], nelem, nelem, pair.b["nelem"], pair.sizes[1])
    else:
        assert pair.dense_plus_dense(r) == pair.sizes
    assert pair.operand_bytes() == before
    r.check_writes(pair.scaled_terms)
    return r


KINDS = {"sparse+sparse": (True, True), "dense+sparse": (False, True), "dense+dense": (False, False)}


def test_sparse_union_puts_x_first():
    x = [(0, [(1, 1.0, ([1], [0.0]))]), (3, [(2, 2.0, ([2], [0.5])), (4, 1.0, ([1], [1.0]))])]
    y = [(3, [(2, 3.0, None)]), (7, [(5, 1.0, None)])]
    pair = Pair(x, y, True, True, mul1=2.0, mul2=-1.0, programs1=True)
    assert fragments._c_closure_506(2, 2, 5, pair.a["sp"], pair.b["sp"], pair.s.wi64) == 8
    r = run("sparse+sparse", pair, None)
    assert r.nelem == 3 and r.counts_written() == pair.sizes
    scale = [(2, 2.0), (5, M)]
    assert terms(r.expression()) == [
        (0, [(1, 2.0, [(1, 0.0)] + scale)]),
        (3, [(2, 4.0, [(2, 0.5)] + scale), (4, 2.0, [(1, 1.0)] + scale),
             (2, -3.0, [(2, 0.0)])]),      # equal native indices stay two entries
        (7, [(5, -1.0, [(2, 0.0)])]),
    ]


def test_sparse_sum_with_empty_x_is_y_scaled():
    y = [(2, [(5, 1.0, None)]), (6, [])]
    pair = Pair([], y, True, True, mul2=4.0)
    r = run("sparse+sparse", pair, None)
    assert terms(r.expression()) == [(2, [(5, 4.0, None)]), (6, [])]


@pytest.mark.parametrize("nelem1,nelem2,rnelem,expected", [
    (0, 3, 2, 5),
    (2, 0, 0, 2),
    (-1, 3, 4, 6),   # no comparison at all: the counts are simply added
])
def test_sparse_sizing_without_comparisons(nelem1, nelem2, rnelem, expected):
    assert fragments._c_closure_506(nelem1, nelem2, rnelem, 0, 0, None) == expected


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("mul1", [1.0, 0.0, math.nan])
def test_program_rule(kind, mul1):
    sparse1, sparse2 = KINDS[kind]
    x = [(0, [(1, -2.0, ([1], [0.0])), (2, 1.0, ([], []))]), (1, [])]
    y = [(1, [(3, 1.0, None)])] if sparse2 else [(0, []), (1, [(3, 1.0, None)])]
    pair = Pair(x, y, sparse1, sparse2, mul1=mul1, mul2=3.0, programs1=True)
    got = terms(run(kind, pair, 2).expression())
    scale = [(2, repr(mul1)), (5, repr(M))]
    assert [(n, repr(c), [(op, repr(v)) for op, v in p]) for _, entries in got
            for n, c, p in entries] == [
        (1, repr(mul1 * -2.0), [(1, "0.0")] + scale),
        (2, repr(mul1 * 1.0), scale),                  # an empty program still gets the scale
        (3, "3.0", [(2, "0.0")]),                      # no programs: one placeholder atom
    ]


@pytest.mark.parametrize("kind", KINDS)
def test_no_programs_anywhere_writes_no_program_part(kind):
    sparse1, sparse2 = KINDS[kind]
    x = [(0, [(1, 1.0, None)]), (1, [(2, 1.0, None)])]
    y = [(1, [(3, 1.0, None)])] if sparse2 else [(0, []), (1, [(3, 1.0, None)])]
    pair = Pair(x, y, sparse1, sparse2, mul1=2.0)
    r = run(kind, pair, 2)  # checks that no program part is written
    assert [n for _, entries in r.expression() for n, _, _ in entries] == [1, 2, 3]


def test_dense_plus_sparse_cursors():
    x = [(k, [(10 + k, 1.0, None)]) for k in range(4)]
    y = [(1, [(21, 1.0, None)]), (2, [(22, 1.0, None)])]
    pair = Pair(x, y, False, True)
    r = pair.layout(8, sparse=False)
    # A result already holding 3 elements, 5 entries: this call continues it.
    assert pair.dense_plus_sparse(r, cursors=(0, 3, 0, 0, 5)) == (0, 7, 4, 2, 11)
    assert list(pair.s.ri32[r.rptr + 4:r.rptr + 8]) == [6, 8, 10, 11]
    assert list(pair.s.ri64[r.rnidxs + 5:r.rnidxs + 11]) == [10, 11, 21, 12, 22, 13]


def test_dense_plus_sparse_resumes_where_it_stopped():
    x = [(k, [(10 + k, 1.0, None)]) for k in range(4)]
    y = [(1, [(21, 1.0, None)]), (2, [(22, 1.0, None)])]
    whole, parts = Pair(x, y, False, True), Pair(x, y, False, True)
    rw, rp = whole.layout(4, False), parts.layout(4, False)
    whole.dense_plus_sparse(rw)
    cursors = parts.dense_plus_sparse(rp, nelem1=2, nelem2=1)
    assert cursors == (0, 2, 2, 1, 3)
    assert parts.dense_plus_sparse(rp, cursors) == (0, 4, 4, 2, 6)
    assert parts.operand_bytes() == whole.operand_bytes()
    assert [bytes(v) for v in (parts.s.ri32, parts.s.ri64, parts.s.rf64)] == \
        [bytes(v) for v in (whole.s.ri32, whole.s.ri64, whole.s.rf64)]


def test_dense_plus_sparse_after_x_each_y_element_alone():
    x = [(0, [(1, 1.0, None)])]
    y = [(2, [(5, 1.0, None)]), (3, [(6, 1.0, None)])]
    pair = Pair(x, y, False, True)
    r = pair.layout(3, False)
    assert pair.dense_plus_sparse(r, cursors=(0, 0, 1, 0, 0)) == (0, 2, 1, 2, 2)
    assert list(pair.s.ri32[r.rptr + 1:r.rptr + 3]) == [1, 2]


@pytest.mark.parametrize("kind", KINDS)
def test_against_reference(kind):
    sparse1, sparse2 = KINDS[kind]
    rng = random.Random(sum(map(ord, kind)))
    for _ in range(80):
        size = rng.randint(0 if sparse1 else 1, 8)
        programs1, programs2 = rng.random() < 0.5, rng.random() < 0.5
        x = random_expression(rng, size, sparse1, programs1)
        y = random_expression(rng, size, sparse2, programs2)
        pair = Pair(x, y, sparse1, sparse2, *random_weights(rng, 2), programs1, programs2)
        r = run(kind, pair, size)
        assert r.counts_written() == pair.sizes
        result = r.expression()
        params = [rng.uniform(0.5, 2.0) for _ in range(3)]
        assert same_values(element_values(result, params), pair.expected_values(params))
        if sparse1:
            assert [k for k, _ in result] == sorted({k for k, _ in x} | {k for k, _ in y})
        check_normal_form(result, params, programs=pair.programs)
