"""Sums of extents, extrema and counts of non-singleton axes over every
name of every row, in signed 32-bit arithmetic."""
import numpy as np
import pytest

from shape_kernels import S, Row, by_name, call, check_cases, check_refusals, entries, wrap32

SUM_ROWS = [
    Row(628, "seed jdims=v n", run=lambda c: (0, c["n"])),
    Row(627, "seed idims=v n", run=lambda c: (0, c["n"])),
    Row(294, "nnzs=v seed", run=lambda c: (0, len(c["v"] or []))),
]
SUM_CASES = [
    {"seed": 5, "n": 3, "v": [2, 3, 4]},
    {"seed": 4, "n": 2, "v": [-2, 3]},
    {"seed": 6, "n": 0, "v": []},
    {"seed": 7, "n": -1, "v": None},
    {"seed": 3, "n": 2, "v": [2**31 - 1, 1]},
    {"seed": -2, "n": 1, "v": [-2**31]},
]


@pytest.mark.parametrize("number,row", by_name(SUM_ROWS))
def test_sums(number, row):
    check_cases(number, row, SUM_CASES, lambda c: wrap32(c["seed"] + sum(entries(c["v"], *row.run(c)))))


def test_sum_counts_only_n_entries():
    assert call(628, SUM_ROWS[0], {"seed": 5, "n": 2, "v": [2, 3, 4]})[0] == 10
    assert call(627, SUM_ROWS[1], {"seed": 5, "n": 2, "v": [2, 3, 4]})[0] == 10


STACKED = Row(253, "axis n resshape shape")


@pytest.mark.parametrize("axis,n,resshape,table,expected", [
    (1, 3, [2, 3], [[2, 3], [2, 4], [2, 5]], [2, 12]),
    (0, 2, [4, 3], [[90, 91], [5, 92], [6, 93]], [9, 3]),        # row 0 and rows from n on are not read
    (2, 4, [1, 1, -3, S], [[9] * 3, [1, 1, 5], [1, 1, -2], [1, 1, 7]], [1, 1, 7, S]),
    (1, 1, [2, 3], [[2, 3]], [2, 3]),
    (1, 0, [2, 3], [[2, 3]], [2, 3]),
    (0, 2, [2**31 - 1, 0], [[0, 0], [1, 0]], [-2**31, 0]),
])
def test_stacked_extent(axis, n, resshape, table, expected):
    _, passed = call(253, STACKED, {"axis": axis, "n": n, "resshape": resshape, "shape": table})
    assert list(passed["resshape"]) == expected


def test_stacked_extent_through_table_strides():
    table = np.array([[2, 2, 2], [3, 4, 5]], np.int32).T  # rows (2, 3), (2, 4), (2, 5)
    _, passed = call(253, STACKED, {"axis": 1, "n": 3, "resshape": [2, 3], "shape": table})
    assert list(passed["resshape"]) == [2, 12]


FOLD = Row(587, "vmax vmin n nds")


@pytest.mark.parametrize("vmax,vmin,n,nds,expected", [
    (0, 100, 3, [9, 2, 7], (7, 2)),            # nds[0] is not read
    (50, -5, 3, [9, 2, 7, -8], (50, -5)),
    (50, -5, 4, [9, 2, 7, -8], (50, -8)),
    (0, 100, 2, [9, 50], (50, 50)),            # one entry moves both ends
    (3, 4, 1, [-9], (3, 4)),
    (3, 4, 0, None, (3, 4)),
    (-2, 6, 3, [0, -1, -7], (-1, -7)),
])
def test_folded_extrema(vmax, vmin, n, nds, expected):
    assert call(587, FOLD, {"vmax": vmax, "vmin": vmin, "n": n, "nds": nds})[0] == expected


LARGEST_ROWS = [
    Row(298, "seed nd rshape=v", first=1),
    Row((65, 52), "seed nd shape=v", first=0),
]
LARGEST_CASES = [
    {"seed": 0, "nd": 3, "v": [9, 2, 7]},
    {"seed": 8, "nd": 3, "v": [9, 2, 7]},
    {"seed": 4, "nd": 2, "v": [5, 1, 7]},
    {"seed": 2, "nd": 1, "v": [9, 20]},
    {"seed": 3, "nd": 0, "v": None},
    {"seed": 5, "nd": -1, "v": None},
    {"seed": 0, "nd": 2, "v": [-4, -1]},       # signed: -1 is below 0
    {"seed": -9, "nd": 3, "v": [-5, -2, -7]},
]


@pytest.mark.parametrize("number,row", by_name(LARGEST_ROWS))
def test_largest_extent(number, row):
    check_cases(number, row, LARGEST_CASES, lambda c: max([c["seed"]] + entries(c["v"], row.first, c["nd"])))


NON_SINGLETON = Row(581, "eshape seed")


@pytest.mark.parametrize("eshape,seed,expected", [
    ([1, 3, 1, 0, 2], 0, 2),
    ([1, 3, 1, 0, 2], 4, 6),
    ([-3, 1, 5], 1, 2),
    (None, 7, 7),
    ([], 7, 7),
])
def test_non_singleton_axes(eshape, seed, expected):
    assert call(581, NON_SINGLETON, {"eshape": eshape, "seed": seed})[0] == expected


@pytest.mark.parametrize("number,row", by_name(SUM_ROWS + [STACKED, FOLD] + LARGEST_ROWS + [NON_SINGLETON]))
def test_refused_buffer(number, row):
    check_refusals(number, row, {"seed": 1, "n": 0, "nd": 0, "axis": 0, "vmax": 0, "vmin": 0})
