"""Pads with 1, copies of shapes and of rows of a shapes table, and axis
cuts, over every name of every row. Written buffers start filled with the
sentinel, so every slot a kernel must not write shows."""
import numpy as np
import pytest

from shape_kernels import S, Row, check_edits, check_refusals, edits_by_name, fresh, invoke, placed, sentinel_buffer


def table_row(values, row=1, rows=3):
    """A sentinel-filled rows x len(values) table expected to hold `values` in `row`."""
    table = [[S] * len(values) for _ in range(rows)]
    table[row] = values
    return table


SHAPES_TABLE = np.full((3, 6), S, np.int32)

# (row, its cases: (arguments, expected content of `out`)); `out` is a
# sentinel-filled buffer of 6 slots unless the case gives it.
EDITS = [
    (Row((600, 598), "hi lo shape=out"), [
        ({"hi": 4, "lo": 1}, [S, 1, 1, 1, S, S]),
        ({"hi": 2, "lo": 0}, [1, 1, S, S, S, S]),
        ({"hi": 3, "lo": 3}, [S] * 6),
        ({"hi": 1, "lo": 4}, [S] * 6),
    ]),
    (Row(589, "nd s shape=out"), [
        ({"nd": 4, "s": [8, 9]}, [S, S, 1, 1, S, S]),     # only the length of s counts
        ({"nd": 3, "s": None}, [1, 1, 1, S, S, S]),
        ({"nd": 4, "s": [8, 9, 8, 9]}, [S] * 6),
        ({"nd": 1, "s": [8, 9]}, [S] * 6),
    ]),
    (Row(591, "row nd shapes=out shp"), [
        ({"row": 1, "nd": 4, "shp": [8, 9], "out": SHAPES_TABLE}, table_row([S, S, 1, 1, S, S])),
        ({"row": 2, "nd": 3, "shp": None, "out": SHAPES_TABLE}, table_row([1, 1, 1, S, S, S], row=2)),
        ({"row": 0, "nd": 2, "shp": [8, 9, 7], "out": SHAPES_TABLE}, table_row([S] * 6)),
    ]),
    (Row((599, 597), "n sh shape=out"), [
        ({"n": 3, "sh": [4, 5, 6, 7]}, [4, 5, 6, S, S, S]),
        ({"n": 0, "sh": None}, [S] * 6),
        ({"n": -2, "sh": None}, [S] * 6),
    ]),
    (Row(588, "s shape=out"), [
        ({"s": [4, -5, 0]}, [4, -5, 0, S, S, S]),
        ({"s": None}, [S] * 6),
    ]),
    (Row(590, "row shapes=out shp"), [
        ({"row": 1, "shp": [4, 5], "out": SHAPES_TABLE}, table_row([4, 5, S, S, S, S])),
        ({"row": 2, "shp": [1, 2, 3], "out": SHAPES_TABLE}, table_row([1, 2, 3, S, S, S], row=2)),
        ({"row": 0, "shp": None, "out": SHAPES_TABLE}, table_row([S] * 6)),
    ]),
    (Row((97, 60), "accshape=out n shape"), [
        ({"n": 2, "shape": [4, 5, 6]}, [4, 5, S, S, S, S]),
        ({"n": 0, "shape": None}, [S] * 6),
    ]),
    (Row((90, 72), "n coneshape=out shape"), [
        ({"n": 3, "shape": [4, 5, 6, 7]}, [4, 5, 6, S, S, S]),
        ({"n": -1, "shape": None}, [S] * 6),
    ]),
]

CUT_SHAPE = [2, 3, 5, 7, 11]
CUTS = [Row((98, 61), "accshape=out axis nd shape", first=0),
        Row((91, 73), "axis nd coneshape=out shape", first=0),
        Row((92, 74), "axis coneshape=out nd shape", first=-1)]
for cut in CUTS:
    # The extents after `axis`, written from axis (one-axis cut) or axis-1 on.
    EDITS.append((cut, [
        ({"axis": 1, "nd": 4, "shape": CUT_SHAPE}, placed(1 + cut.first, [5, 7])),
        ({"axis": 2, "nd": 5, "shape": CUT_SHAPE}, placed(2 + cut.first, [7, 11])),
        ({"axis": 3, "nd": 4, "shape": CUT_SHAPE}, [S] * 6),
        ({"axis": 5, "nd": 2, "shape": None}, [S] * 6),
    ]))

EDIT_CASES = edits_by_name(EDITS)


@pytest.mark.parametrize("number,row,cases", EDIT_CASES)
def test_edit(number, row, cases):
    check_edits(number, row, cases, "out")


def test_shape_without_one_or_two_axes():
    """(2, 3, 5, 7): a copy of the axes before the cut, then the cut."""
    rows = {number: row for row, _ in EDITS for number in row.numbers}
    for copy, cut, axis, leading, expected in [(97, 98, 1, 1, [2, 5, 7]), (90, 91, 1, 1, [2, 5, 7]),
                                               (90, 92, 2, 1, [2, 7])]:
        values = {"out": sentinel_buffer(4), "shape": fresh([2, 3, 5, 7]), "n": leading, "axis": axis, "nd": 4}
        invoke(copy, rows[copy], values)
        invoke(cut, rows[cut], values)
        assert list(values["out"]) == expected + [S] * (4 - len(expected))


@pytest.mark.parametrize("number,row,cases", EDIT_CASES)
def test_refused_buffer(number, row, cases):
    check_refusals(number, row, {"hi": 0, "lo": 0, "nd": 0, "n": 0, "row": 0, "axis": 0})
