"""Sizes, extrema and counts of view shapes, the squeeze, and the copies
that drop or open an axis, over every name of every row. Written buffers
start filled with the sentinel."""
import pytest

from shape_kernels import (CASES, S, Row, after_axis, after_axis_to_end, as_int32, by_name, call, check_cases,
                           check_edits, check_refusals, edits_by_name, placed, prefix, sentinel_buffer)

SIZE_ROWS = [
    Row((210, 160, 156, 147, 93, 56), "seed nd shape", reference=prefix),
    Row((198, 94, 69, 57), "nd seed shape", reference=prefix),
    Row((211, 161, 157), "seed axis nd shape", reference=after_axis),
    Row((200, 95, 58), "axis seed nd shape", reference=after_axis),
    Row((199, 71, 70), "axis nd seed shape", reference=after_axis),
    Row((162, 158, 148), "seed axis shape", reference=after_axis_to_end),
]


@pytest.mark.parametrize("number,row", by_name(SIZE_ROWS))
def test_view_sizes(number, row):
    check_cases(number, row, CASES[row.reference], as_int32(row.reference))


def test_sizes_after_an_axis_agree():
    case = {"seed": 3, "axis": 0, "nd": 3, "shape": [2, 3, 4]}
    assert {call(n, row, case)[0] for n, row in [(211, SIZE_ROWS[2]), (200, SIZE_ROWS[3]), (199, SIZE_ROWS[4]),
                                                  (162, SIZE_ROWS[5])]} == {36}


LARGEST = Row(217, "seed nd rshape")


@pytest.mark.parametrize("seed,nd,rshape,expected", [
    (3, 3, [2, -1, 5], 5),
    (6, 2, [2, -1, 5], 6),
    (4, 0, None, 4),
    (0, 2, [-3, -1], 0),
])
def test_largest_view_extent(seed, nd, rshape, expected):
    assert call(217, LARGEST, {"seed": seed, "nd": nd, "rshape": rshape})[0] == expected


COUNT = Row(204, "nd seed shape")
SQUEEZE = Row(205, "nd realshape shape")


@pytest.mark.parametrize("nd,shape,kept", [
    (4, [1, 3, 1, 4], [3, 4]),
    (2, [1, 3, 1, 4], [3]),
    (5, [1, 0, -2, 1, 5], [0, -2, 5]),      # 0 and negative extents stay
    (3, [1, 1, 1], []),
    (0, None, []),
    (3, [7, 8, 9, 1], [7, 8, 9]),
])
def test_squeeze(nd, shape, kept):
    _, passed = call(205, SQUEEZE, {"nd": nd, "realshape": sentinel_buffer(6), "shape": shape})
    assert list(passed["realshape"]) == kept + [S] * (6 - len(kept))
    assert call(204, COUNT, {"nd": nd, "seed": 2, "shape": shape})[0] == 2 + len(kept)


SHAPE = [2, 3, 4]
EDITS = [
    (Row((212, 153, 149), "n rshape shape"), [
        ({"n": 2, "shape": SHAPE}, placed(0, [2, 3])),
        ({"n": 0, "shape": None}, placed(0, [])),
    ]),
    (Row(154, "axis nd rshape shape"), [
        ({"axis": 0, "nd": 3, "shape": [2, 3, 4, 5]}, placed(1, [3, 4])),
        ({"axis": 1, "nd": 4, "shape": [2, 3, 4, 5]}, placed(2, [4, 5])),
        ({"axis": 2, "nd": 3, "shape": [2, 3, 4, 5]}, placed(0, [])),
    ]),
    # Axis cut: rshape[axis ..] = the entries after axis; rshape[0 .. axis) left alone.
    (Row(155, "axis rshape shape"), [
        ({"axis": 1, "shape": SHAPE}, placed(1, [4])),
        ({"axis": 0, "shape": SHAPE}, placed(0, [3, 4])),
        ({"axis": 2, "shape": SHAPE}, placed(0, [])),
        ({"axis": 0, "shape": None}, placed(0, [])),
    ]),
    # Axis insertion: rshape[axis + 2 ..] = the entries after axis; rshape[0 .. axis + 1] left alone.
    (Row(150, "axis rshape shape"), [
        ({"axis": 0, "shape": SHAPE}, placed(2, [3, 4])),
        ({"axis": 1, "shape": SHAPE}, placed(3, [4])),
        ({"axis": 2, "shape": SHAPE}, placed(0, [])),
        ({"axis": 1, "shape": None}, placed(0, [])),
    ]),
]
@pytest.mark.parametrize("number,row,cases", edits_by_name(EDITS))
def test_shape_edit(number, row, cases):
    check_edits(number, row, cases, "rshape")


ALL_ROWS = SIZE_ROWS + [LARGEST, COUNT, SQUEEZE] + [row for row, _ in EDITS]


@pytest.mark.parametrize("number,row", by_name(ALL_ROWS))
def test_refused_buffer(number, row):
    check_refusals(number, row, {"seed": 1, "nd": 0, "n": 0, "axis": 0})
