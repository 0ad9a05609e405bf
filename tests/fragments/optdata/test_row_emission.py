"""Constraint rows into PSD term lists and row lists, both families, against
a reference built here: the sizing pass equal to what the fills write,
cursors and row pointers that do not start at 0, a list continued by
offset views equal to one call over the whole block, and the filter of a
plain native-index vector."""
import itertools
import random
from array import array

import numpy as np
import pytest

import fragments as F
from evaluated_rows import BIG, place_rows, psd_tables, random_block, wrap32
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL, f64, float64_stack, i64, int32_stack, \
    int64_stack

S32, S64, SF = INT32_SENTINEL, INT64_SENTINEL, FLOAT64_SENTINEL

# Family A keeps the constant term as column 0 (int64 pointers); family B
# folds it into bfix (int32 pointers).
FAMILIES = {
    "kept": dict(size=F._c_closure_78, psd=F._c_closure_80, rows=F._c_closure_79, ptr=int64_stack, unset=S64,
                 fold=False),
    "folded": dict(size=F._c_closure_75, psd=F._c_closure_77, rows=F._c_closure_76, ptr=int32_stack, unset=S32,
                   fold=True),
}

TABLES = psd_tables([2, 3, 1, 2])


def reference(rows, t, fold):
    """Per row: its groups (variable, order, [(i, j, coefficient)]) from its
    leading PSD run, its kept (column, coefficient) entries and its
    constant."""
    out = []
    for row in rows:
        lead = list(itertools.takewhile(lambda e: e[0] < 0, row))
        groups = []
        for j, entries in itertools.groupby(lead, key=lambda e: t.barj[~e[0]]):
            triplets = [(t.bari[~h], t.barjj[~h], c * (0.5 if t.bari[~h] != t.barjj[~h] else 1.0))
                        for h, c in entries]
            groups.append((j, t.dims[j], triplets))
        kept = [(wrap32(h), c) for h, c in row if h > 0 or (h == 0 and not fold)]
        out.append((groups, kept, sum(c for h, c in row if h == 0)))
    return out


def sized_outputs(ngroups, ntriplets):
    return dict(barsubj=int32_stack(ngroups), matdim=int32_stack(ngroups), matnnz=int64_stack(ngroups),
                matsubi=int32_stack(ntriplets), matsubj=int32_stack(ntriplets), matcof=float64_stack(ntriplets))


def psd_call(fam, s, at, nrows, o, ptr, ngroup, ntriplet, t=TABLES):
    return fam["psd"](ntriplet, ngroup, o["barsubj"], t.barj, t.bari, t.barjj, t.dims, at.cof, o["matcof"],
                      o["matdim"], o["matnnz"], o["matsubi"], o["matsubj"], at.nidxs, nrows, ptr, at.ptr, s.rf64,
                      s.ri32, s.ri64)


def rows_call(fam, s, at, nrows, cof, ptrb, subj, bfix=None):
    common = (at.cof, nrows, at.nidxs, at.ptr, ptrb, s.rf64, s.ri32, s.ri64, subj)
    return fam["rows"](bfix, cof, *common) if fam["fold"] else fam["rows"](cof, *common)


def read_groups(o, ptr, t0, nrows):
    """The groups of each row as the fill wrote them, triplets located by
    the running sum of matnnz from the first triplet t0."""
    out, t = [], t0
    for r in range(nrows):
        groups = []
        for g in range(ptr[r], ptr[r + 1]):
            n = o["matnnz"][g]
            triplets = [(o["matsubi"][t + k], o["matsubj"][t + k], o["matcof"][t + k]) for k in range(n)]
            groups.append((o["barsubj"][g], o["matdim"][g], triplets))
            t += n
        out.append(groups)
    return out


@pytest.mark.parametrize("family", FAMILIES)
@pytest.mark.parametrize("seed", range(6))
def test_sizing_pass_counts_what_the_fills_write(family, seed):
    fam, rng = FAMILIES[family], random.Random(seed)
    rows = random_block(rng, TABLES, rng.randint(1, 7))
    expected = reference(rows, TABLES, fam["fold"])
    s, at = place_rows(rows)
    n = len(rows)
    g0, k0, t0 = 2, 3, 1   # amounts already written
    ngroup, nkept, ntriplet = fam["size"](g0, TABLES.barj, k0, n, at.nidxs, at.ptr, s.ri32, s.ri64, t0)
    groups = [g for row, _, _ in expected for g in row]
    assert (ngroup - g0, ntriplet - t0) == (len(groups), sum(len(g[2]) for g in groups))
    assert nkept - k0 == sum(len(kept) for _, kept, _ in expected)

    # The PSD term list at the cursors the sizing pass started from.
    o = sized_outputs(ngroup + 2, ntriplet + 2)
    ptr = fam["ptr"](n + 3)
    ptr[0] = g0
    assert psd_call(fam, s, at, n, o, ptr, g0, t0) == (ntriplet, ngroup)
    assert list(ptr[n + 1:]) == [fam["unset"]] * 2 and ptr[n] == ngroup
    assert read_groups(o, ptr, t0, n) == [groups for groups, _, _ in expected]
    for name, fill, first, end in [("barsubj", S32, g0, ngroup), ("matdim", S32, g0, ngroup),
                                   ("matnnz", S64, g0, ngroup), ("matsubi", S32, t0, ntriplet),
                                   ("matsubj", S32, t0, ntriplet), ("matcof", SF, t0, ntriplet)]:
        untouched = list(o[name][:first]) + list(o[name][end:])
        assert untouched == [fill] * len(untouched), name

    # The row list, written from position 0 whatever ptrb[0] holds.
    nk = nkept - k0
    subj, cof, ptrb = int32_stack(nk + 2), float64_stack(nk + 2), fam["ptr"](n + 2)
    ptrb[0] = 5
    bfix = f64([0.25 * r for r in range(n)] + [SF])
    assert rows_call(fam, s, at, n, cof, ptrb, subj, bfix) is None
    kept = [e for _, row_kept, _ in expected for e in row_kept]
    assert list(zip(subj, cof))[:nk] == kept and list(subj[nk:]) == [S32] * 2 and list(cof[nk:]) == [SF] * 2
    assert list(ptrb) == list(itertools.accumulate([5] + [len(k) for _, k, _ in expected])) + [fam["unset"]]
    if fam["fold"]:
        assert list(bfix) == [0.25 * r + c for r, (_, _, c) in enumerate(expected)] + [SF]


@pytest.mark.parametrize("family", FAMILIES)
def test_a_list_continued_by_offset_views_equals_one_call(family):
    fam, rng = FAMILIES[family], random.Random(family)
    rows = random_block(rng, TABLES, 8)
    s, at = place_rows(rows)
    ngroup, nkept, ntriplet = fam["size"](0, TABLES.barj, 0, 8, at.nidxs, at.ptr, s.ri32, s.ri64, 0)
    ptr_type = np.longlong if fam["ptr"] is int64_stack else np.int32

    def outputs():
        return (sized_outputs(ngroup, ntriplet), np.zeros(9, ptr_type), np.zeros(9, ptr_type),
                np.full(nkept, S32, np.int32), np.full(nkept, SF), np.full(8, 0.5))

    o, ptr, ptrb, subj, cof, bfix = outputs()
    whole = psd_call(fam, s, at, 8, o, ptr, 0, 0)
    rows_call(fam, s, at, 8, cof, ptrb, subj, bfix)

    po, pptr, pptrb, psubj, pcof, pbfix = outputs()
    cursors = (0, 0)
    for row0, row1 in [(0, 3), (3, 3), (3, 8)]:   # the middle call continues with no rows
        part = type(at)(ptr=at.ptr + row0, nidxs=at.nidxs, cof=at.cof)
        cursors = psd_call(fam, s, part, row1 - row0, po, pptr[row0:], cursors[1], cursors[0])
        start = pptrb[row0]
        rows_call(fam, s, part, row1 - row0, pcof[start:], pptrb[row0:], psubj[start:], pbfix[row0:])
    assert cursors == whole
    for a, b in zip((o, ptr, ptrb, subj, cof, bfix), (po, pptr, pptrb, psubj, pcof, pbfix)):
        if isinstance(a, dict):
            assert all(list(a[k]) == list(b[k]) for k in a)
        else:
            assert a.tolist() == b.tolist()
    assert ptrb[-1] == nkept and ptr[-1] == ngroup


# A hand-worked block: row 0 has terms on PSD variables 3, 1 and 0 (three
# groups), two constant terms and a variable; row 1 has none of them but a
# variable; row 2 is empty; row 3 is not sorted: the fills still filter each
# entry by its sign, and the PSD part stops at the first entry of 0 or above.
T = TABLES  # variable 0: elements 0..2, variable 1: 3..8, variable 2: 9, variable 3: 10..12
HAND_ROWS = [
    [(~12, 4.0), (~11, 3.0), (~5, 3.0), (~3, 2.0), (~1, 6.0), (0, 1.5), (0, 2.5), (BIG + 7, -1.0)],
    [(4, 0.0)],
    [],
    [(~2, 8.0), (7, 1.0), (~1, 9.0), (0, 0.5), (3, 2.0)],
]
HAND_GROUPS = [
    [(3, 2, [(1, 1, 4.0), (1, 0, 1.5)]), (1, 3, [(2, 0, 1.5), (0, 0, 2.0)]), (0, 2, [(1, 0, 3.0)])],
    [], [],
    [(0, 2, [(1, 1, 8.0)])],
]


@pytest.mark.parametrize("family", FAMILIES)
def test_hand_worked_block(family):
    fam = FAMILIES[family]
    s, at = place_rows(HAND_ROWS)
    o = sized_outputs(8, 10)
    ptr = fam["ptr"](6)
    ptr[0] = 3
    assert psd_call(fam, s, at, 4, o, ptr, 3, 2) == (2 + 6, 3 + 4)
    assert list(ptr) == [3, 6, 6, 6, 7, fam["unset"]]
    assert read_groups(o, ptr, 2, 4) == HAND_GROUPS
    assert o["matnnz"][7] == S64 and o["matsubi"][8] == S32

    subj, cof, ptrb = int32_stack(9), float64_stack(9), fam["ptr"](6)
    ptrb[0] = 5
    bfix = f64([10.0, 20.0, 30.0, 40.0])
    rows_call(fam, s, at, 4, cof, ptrb, subj, bfix)
    if fam["fold"]:
        kept = [(wrap32(BIG + 7), -1.0), (4, 0.0), (7, 1.0), (3, 2.0)]
        assert list(bfix) == [14.0, 20.0, 30.0, 40.5]
    else:
        kept = [(0, 1.5), (0, 2.5), (wrap32(BIG + 7), -1.0), (4, 0.0), (7, 1.0), (0, 0.5), (3, 2.0)]
        assert list(bfix) == [10.0, 20.0, 30.0, 40.0]   # not an argument of this family
    assert list(zip(subj, cof))[:len(kept)] == kept
    assert list(subj[len(kept):]) == [S32] * (9 - len(kept))
    per_row = [3, 1, 0, 3] if not fam["fold"] else [1, 1, 0, 2]
    assert list(ptrb) == list(itertools.accumulate([5] + per_row)) + [fam["unset"]]


@pytest.mark.parametrize("family", FAMILIES)
@pytest.mark.parametrize("nrows", [0, -1])
def test_no_rows_read_or_write_nothing(family, nrows):
    fam = FAMILIES[family]
    s, at = place_rows(HAND_ROWS)
    assert fam["size"](4, T.barj, 5, nrows, at.nidxs, at.ptr, s.ri32, s.ri64, 6) == (4, 5, 6)
    o, ptr = sized_outputs(3, 3), fam["ptr"](3)
    assert psd_call(fam, s, at, nrows, o, ptr, ngroup=7, ntriplet=8) == (8, 7)
    subj, cof, ptrb, bfix = int32_stack(3), float64_stack(3), fam["ptr"](3), float64_stack(3)
    rows_call(fam, s, at, nrows, cof, ptrb, subj, bfix)
    for buf in [ptr, subj, cof, ptrb, bfix, *o.values()]:
        assert len(set(buf)) == 1 and buf[0] in (S32, S64, SF), buf


# (nativeidxs, values, nkept, written (column, value) from position nkept)
FILTER_CASES = [
    ([-3, 0, 5, BIG + 1, -1, 2], [1.0, 2.0, 3.0, 4.0, 5.0, 6.0], 2,
     [(0, 2.0), (5, 3.0), (wrap32(BIG + 1), 4.0), (2, 6.0)]),
    ([-1, -2], [1.0, 2.0], 0, []),
    ([], [], 4, []),
    (None, None, 3, []),
]


@pytest.mark.parametrize("nidxs,values,nkept,expected", FILTER_CASES)
def test_filter_keeps_zero_and_above(nidxs, values, nkept, expected):
    nativeidxs = None if nidxs is None else i64(nidxs)
    assert F._c_closure_21(nativeidxs, nkept) == nkept + len(expected)
    subj, val = int32_stack(8), float64_stack(8)
    vals = None if values is None else f64(values)
    assert F._c_closure_22(nkept, nativeidxs, subj, val, vals) == nkept + len(expected)
    assert list(zip(subj, val)) == [(S32, SF)] * nkept + expected + [(S32, SF)] * (8 - nkept - len(expected))
