"""Rows of a constraint block divided by their signed constraint index:
split lists, counts and row pointers per kind, and coefficient blocks,
against references built here, on sentinel-filled stacks with cursors and
row pointers that do not start at 0."""
import random

import pytest

import fragments as F
from evaluated_rows import BIG, place_rows, psd_tables, random_block
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, after_writes, float64_stack, i32, int32_stack

S32, SF = INT32_SENTINEL, FLOAT64_SENTINEL
T = psd_tables([2, 2])


def random_case(seed, nrows=None):
    rng = random.Random(seed)
    rows = random_block(rng, T, nrows if nrows is not None else rng.randint(1, 8), constants=(0, 1))
    conidxs = [rng.choice([-1, 0, rng.randint(-9, -2), rng.randint(1, 9)]) for _ in rows]
    s, at = place_rows(rows, stack="w")
    return rows, conidxs, s, at


@pytest.mark.parametrize("seed", range(5))
def test_split_lists_and_counts(seed):
    rows, con, s, at = random_case(seed)
    n, conidxs = len(rows), i32(con)
    conic = [~c for c in con if c < 0]
    linear = [c for c in con if c >= 0]
    crowidx, lrowidx = int32_stack(n + 3), int32_stack(n + 3)
    assert F._c_closure_39(2, conidxs, crowidx, 3, lrowidx, n) == (2 + len(conic), 3 + len(linear))
    assert list(crowidx) == after_writes(crowidx, {2: conic})
    assert list(lrowidx) == after_writes(lrowidx, {3: linear})

    for count in (F._c_closure_31, F._c_closure_26):
        assert count(conidxs, n, 4) == 4 + len(linear)

    cnz = sum(len(r) for r, c in zip(rows, con) if c < 0)
    lnz = sum(len(r) for r, c in zip(rows, con) if c >= 0)
    for totals in (F._c_closure_34, F._c_closure_27):
        assert totals(5, conidxs, 6, n, at.ptr, s.wi32) == (5 + cnz, 6 + lnz)


def test_split_with_row_pointers_per_kind():
    rows, con, s, at = random_case("pointers", 9)
    con[:3] = [-1, 0, -5]          # ACC element 0, linear row 0, ACC element 4
    n, conidxs = len(rows), i32(con)
    crowidx, lrowidx = int32_stack(12), int32_stack(12)
    crowptr, lrowptr = 40, 60      # on the scratch stack, whose slots 40 and 60 the caller set
    s.xi32[crowptr], s.xi32[lrowptr] = 11, 22
    result = F._c_closure_35(1, 11, conidxs, crowptr, crowidx, 2, 22, lrowptr, lrowidx, n, at.ptr, s.wi32, s.xi32)
    # Per kind, in row order: the indices and the running entry totals.
    conic, linear, cptr, lptr = [], [], [], []
    totals = {True: 11, False: 22}
    for row, c in zip(rows, con):
        totals[c < 0] += len(row)
        (conic if c < 0 else linear).append(~c if c < 0 else c)
        (cptr if c < 0 else lptr).append(totals[c < 0])
    assert conic[:2] == [0, 4] and linear[0] == 0
    assert result == (1 + len(conic), totals[True], 2 + len(linear), totals[False])
    assert list(crowidx) == after_writes(crowidx, {1: conic})
    assert list(lrowidx) == after_writes(lrowidx, {2: linear})
    assert list(s.xi32) == after_writes(s.xi32, {crowptr: [11], crowptr + 2: cptr, lrowptr: [22], lrowptr + 3: lptr})


def test_entry_totals_through_an_element_pointer():
    rows, _, s, at = random_case("elements", 7)
    # Three constraint rows over the 7 elements: 0..1, none, 2..6.
    welmptr = 30
    for k, v in enumerate([0, 2, 2, 7]):
        s.wi32[welmptr + k] = v
    con = i32([-3, 4, 0])
    sizes = [len(r) for r in rows]
    expected = (7 + sum(sizes[0:2]), 8 + sum(sizes[2:7]))
    for totals in (F._c_closure_36, F._c_closure_28):
        assert totals(7, at.ptr, con, 8, 3, welmptr, s.wi32) == expected


RANGE_POINTERS = [
    lambda nnz, rowptr, nrow, wptr, first, last, s: F._c_closure_38(nnz, rowptr, nrow, wptr, first, last, s.wi32,
                                                                     s.xi32),
    lambda nnz, rowptr, nrow, wptr, first, last, s: F._c_closure_30(nnz, rowptr, nrow, wptr, first, last, s.wi32,
                                                                     s.xi32),
    lambda nnz, rowptr, nrow, wptr, first, last, s: F._c_closure_37(wptr, nnz, rowptr, nrow, first, last, s.wi32,
                                                                     s.xi32),
    lambda nnz, rowptr, nrow, wptr, first, last, s: F._c_closure_29(wptr, nnz, rowptr, nrow, first, last, s.wi32,
                                                                     s.xi32),
]


@pytest.mark.parametrize("call", RANGE_POINTERS, ids=["38", "30", "37", "29"])
@pytest.mark.parametrize("first,last", [(2, 6), (0, 1), (3, 3), (5, 2)])
def test_row_pointer_over_a_range(call, first, last):
    rows, _, s, at = random_case("range", 7)
    rowptr, nrow, nnz = 20, 3, 9
    result = call(nnz, rowptr, nrow, at.ptr, first, last, s)
    totals, total = [], nnz
    for r in rows[first:last]:
        total += len(r)
        totals.append(total)
    assert result == (total, nrow + len(totals))
    assert list(s.xi32) == after_writes(s.xi32, {rowptr + nrow + 1: totals})


def block_reference(rows, varidxs):
    """Per row, {slot: coefficient} of the selected columns it has."""
    return [{s: dict(row)[v] for s, v in enumerate(varidxs) if v in dict(row)} for row in rows]


SELECTIONS = [[1, 3, 4, 9, 20, 39], [2], [7, 8, 30, 31, 38], []]


@pytest.mark.parametrize("kernel", ["41", "32"])
@pytest.mark.parametrize("varidxs", SELECTIONS)
def test_coefficient_block(kernel, varidxs):
    rows, _, s, at = random_case(f"block{varidxs}", 6)
    rows[1] = []                                        # an empty row still takes its slots
    s, at = place_rows(rows, stack="w")
    d, nslot = len(varidxs), 3
    cof = float64_stack(nslot + 6 * d + 2)
    sel = i32(varidxs) if varidxs else None             # None: an empty selection
    if kernel == "41":
        result = F._c_closure_41(cof, at.cof, nslot, 6, at.nidxs, at.ptr, sel, s.wf64, s.wi32, s.wi64)
    else:
        result = F._c_closure_32(cof, at.cof, 6, at.nidxs, nslot, at.ptr, sel, s.wf64, s.wi32, s.wi64)
    assert result == nslot + 6 * d
    expected = {nslot + r * d + slot: [c] for r, row in enumerate(block_reference(rows, varidxs))
                for slot, c in row.items()}
    assert list(cof) == after_writes(cof, expected)


@pytest.mark.parametrize("varidxs", SELECTIONS)
def test_split_coefficient_blocks(varidxs):
    rows, con, s, at = random_case(f"split{varidxs}", 7)
    rows[2] = []
    s, at = place_rows(rows, stack="w")
    con[:3] = [-1, 0, -4]
    d, nc0, nl0 = len(varidxs), 2, 1
    nconic = sum(c < 0 for c in con)
    ccof, csubi = float64_stack(nc0 + nconic * d + 1), int32_stack(nc0 + nconic * d + 1)
    lcof, lsubi = float64_stack(nl0 + (7 - nconic) * d + 1), int32_stack(nl0 + (7 - nconic) * d + 1)
    result = F._c_closure_33(ccof, nc0, at.cof, i32(con), csubi, lcof, nl0, lsubi, 7, at.nidxs, at.ptr,
                             i32(varidxs), s.wf64, s.wi32, s.wi64)
    cw, lw, ci, li = {}, {}, {}, {}
    base = {True: nc0, False: nl0}
    for c, slots in zip(con, block_reference(rows, varidxs)):
        conic = c < 0
        for slot, v in slots.items():
            (cw if conic else lw)[base[conic] + slot] = [v]
        (ci if conic else li)[base[conic]] = [~c if conic else c] * d
        base[conic] += d
    assert result == (base[True], base[False])
    assert list(ccof) == after_writes(ccof, cw) and list(lcof) == after_writes(lcof, lw)
    assert list(csubi) == after_writes(csubi, ci) and list(lsubi) == after_writes(lsubi, li)


def test_constant_psd_and_wide_entries_never_match():
    # The selection holds the low 32 bits of BIG + 1 (a negative int32) and
    # 0: neither a wide variable, nor the constant term, nor a PSD entry of
    # the same value matches; only exact native indices do.
    rows = [[(~0, 1.0), (0, 2.0), (5, 3.0), (BIG + 1, 4.0)]]
    s, at = place_rows(rows, stack="w")
    cof = float64_stack(3)
    sel = i32([-(2**31) + 1, 5])
    assert F._c_closure_41(cof, at.cof, 0, 1, at.nidxs, at.ptr, sel, s.wf64, s.wi32, s.wi64) == 2
    assert list(cof) == [SF, 3.0, SF]


@pytest.mark.parametrize("n", [0, -1])
def test_no_rows_write_nothing(n):
    rows, con, s, at = random_case("none", 3)
    conidxs, bufs = i32(con), [int32_stack(4) for _ in range(2)]
    assert F._c_closure_39(1, conidxs, bufs[0], 2, bufs[1], n) == (1, 2)
    assert F._c_closure_31(conidxs, n, 3) == 3
    assert F._c_closure_34(4, conidxs, 5, n, at.ptr, s.wi32) == (4, 5)
    assert F._c_closure_35(1, 2, conidxs, 30, bufs[0], 3, 4, 40, bufs[1], n, at.ptr, s.wi32, s.xi32) == (1, 2, 3, 4)
    cof, lcof, subi = float64_stack(4), float64_stack(4), int32_stack(4)
    assert F._c_closure_41(cof, at.cof, 2, n, at.nidxs, at.ptr, i32([1, 2]), s.wf64, s.wi32, s.wi64) == 2
    assert F._c_closure_33(cof, 1, at.cof, conidxs, subi, lcof, 2, subi, n, at.nidxs, at.ptr, i32([1]),
                           s.wf64, s.wi32, s.wi64) == (1, 2)
    assert all(len(set(b)) == 1 for b in [*bufs, cof, lcof, subi, s.xi32])
