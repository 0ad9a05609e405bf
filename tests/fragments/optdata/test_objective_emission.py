"""The objective row and its PSD triplets from one sorted row on the result
stack, sized by the sign count, against a reference built here."""
import random

import numpy as np
import pytest

import fragments as F
from evaluated_rows import place_rows, psd_tables, random_row, wrap32
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, float64_stack, int32_stack

S32, SF = INT32_SENTINEL, FLOAT64_SENTINEL
T = psd_tables([3, 2])
FIRST = 4  # the row's first entry, past the part positions


def place(row):
    s, at = place_rows([row], first=FIRST)
    return s, at.nidxs + FIRST, at.cof + FIRST


def emit(row, nkept0=0, ntriplet0=0):
    """Sizes, then fills, as the caller does; returns the counts and the
    written triplets and objective row (sentinel slack of 2 checked)."""
    s, rnidxs, rcof = place(row)
    nkept, ntriplet = F._c_closure_46(nkept0, rnidxs, len(row), ntriplet0, s.ri64)
    nk, nt = nkept - nkept0, ntriplet - ntriplet0
    subj, subk, subl, val = int32_stack(nt + 2), int32_stack(nt + 2), int32_stack(nt + 2), float64_stack(nt + 2)
    assert F._c_closure_48(T.barj, T.bari, T.barjj, rcof, rnidxs, nt, s.rf64, s.ri64, subj, subk, subl, val) is None
    col, cof = int32_stack(nk + 2), float64_stack(nk + 2)
    assert F._c_closure_47(cof, rcof, rnidxs, len(row), s.rf64, s.ri64, col) is None
    for buf, fill, n in [(subj, S32, nt), (subk, S32, nt), (subl, S32, nt), (val, SF, nt), (col, S32, nk),
                         (cof, SF, nk)]:
        assert list(buf[n:]) == [fill] * 2
    return (nkept, ntriplet), list(zip(subj, subk, subl, val))[:nt], list(zip(col, cof))[:nk]


@pytest.mark.parametrize("seed", range(8))
def test_random_objective_rows(seed):
    row = random_row(random.Random(seed), T)
    psd = [(h, c) for h, c in row if h < 0]
    counts, triplets, kept = emit(row, 3, 2)
    assert counts == (3 + len(row) - len(psd), 2 + len(psd))
    assert triplets == [(T.barj[~h], T.bari[~h], T.barjj[~h], c * (1.0 if T.bari[~h] == T.barjj[~h] else 0.5))
                        for h, c in psd]
    assert kept == [(wrap32(h), c) for h, c in row if h >= 0]


def test_hand_worked_objective():
    # element 6: variable 1 at (0, 0); elements 5, 2, 1: variable 0 at (2, 2), (2, 0), (1, 0)
    row = [(~6, 7.0), (~5, 1.0), (~2, 2.0), (~1, 3.0), (0, 9.5), (2, -1.0), (6, 0.0)]
    counts, triplets, kept = emit(row)
    assert counts == (3, 4)
    assert triplets == [(1, 0, 0, 7.0), (0, 2, 2, 1.0), (0, 2, 0, 1.0), (0, 1, 0, 1.5)]
    assert kept == [(0, 9.5), (2, -1.0), (6, 0.0)]   # the constant first, as column 0


def test_triplets_do_not_test_the_sign():
    # Given a variable entry, the triplet kernel takes ~h as an element
    # number all the same: the caller passes only PSD entries. Tables that
    # are views into larger arrays show the read at element ~1 = -2.
    bases = [np.array([7, 8] + list(t), np.int32) for t in (T.barj, T.bari, T.barjj)]
    barj, bari, barjj = (b[2:] for b in bases)
    s, rnidxs, rcof = place([(~0, 1.0), (1, 4.0)])
    subj, subk, subl, val = int32_stack(2), int32_stack(2), int32_stack(2), float64_stack(2)
    F._c_closure_48(barj, bari, barjj, rcof, rnidxs, 2, s.rf64, s.ri64, subj, subk, subl, val)
    assert list(zip(subj, subk, subl, val)) == [(0, 0, 0, 1.0), (7, 7, 7, 4.0)]


@pytest.mark.parametrize("rnnz", [0, -2])
def test_empty_objective_writes_nothing(rnnz):
    s, rnidxs, rcof = place([(~0, 1.0), (0, 2.0), (3, 4.0)])
    assert F._c_closure_46(5, rnidxs, rnnz, 6, s.ri64) == (5, 6)
    outs = [int32_stack(3), int32_stack(3), int32_stack(3), float64_stack(3)]
    F._c_closure_48(T.barj, T.bari, T.barjj, rcof, rnidxs, rnnz, s.rf64, s.ri64, *outs)
    col, cof = int32_stack(3), float64_stack(3)
    F._c_closure_47(cof, rcof, rnidxs, rnnz, s.rf64, s.ri64, col)
    assert all(len(set(b)) == 1 for b in [*outs, col, cof])
