"""The prefix, middle and suffix sizes of a block view, multiplied into
slots 0, 2 and 4 of its dim buffer."""
import math

import pytest

from shape_kernels import S, Row, by_name, call, check_refusals, entries, fresh, invoke, sentinel_buffer, wrap32

ROWS = [
    Row(263, "nd dim shape", slot=0, run=lambda c: (0, c["nd"])),
    Row(264, "lo hi dim shape", slot=2, run=lambda c: (c["lo"] + 1, c["hi"])),
    Row(265, "lo dim hi shape", slot=4, run=lambda c: (c["lo"] + 1, c["hi"])),
]
SHAPE = [2, 3, 5, 7, 11]

# (nd, lo, hi, shape, value in the slot beforehand)
CASES = [
    (1, 1, 3, SHAPE, 1),
    (3, 0, 4, SHAPE, 4),
    (5, 2, 5, SHAPE, -2),
    (0, 3, 4, SHAPE, 6),       # empty ranges: the slot keeps its value
    (-1, 4, 2, SHAPE, 6),
    (2, 0, 4, [2, -3, 5, -7, 11], 1),
    (2, 0, 3, [46341, 46341, 46341], 3),
]


@pytest.mark.parametrize("number,row", by_name(ROWS))
@pytest.mark.parametrize("nd,lo,hi,shape,before", CASES)
def test_block_view_slot(number, row, nd, lo, hi, shape, before):
    dim = sentinel_buffer(5)
    dim[row.slot] = before
    case = {"nd": nd, "lo": lo, "hi": hi, "shape": shape, "dim": dim}
    _, passed = call(number, row, case)
    expected = [S] * 5
    expected[row.slot] = wrap32(math.prod(entries(shape, *row.run(case)), start=before))
    assert list(passed["dim"]) == expected


def test_block_view_of_a_shape():
    """Shape (2, 3, 5, 7, 11) with matrix axes 1 and 3, slots preset to 1."""
    values = {"nd": 1, "lo": 1, "hi": 3, "dim": fresh([1, S, 1, S, 1]), "shape": fresh(SHAPE)}
    invoke(263, ROWS[0], values)
    invoke(264, ROWS[1], values)
    invoke(265, ROWS[2], {**values, "lo": 3, "hi": 5})
    assert list(values["dim"]) == [2, S, 5, S, 11]


def test_running_product_is_stored_after_every_factor():
    # dim and shape one buffer: the factor at k = 2 is the product stored so far.
    buffer = fresh([2, 3, 5, 7, 11])
    invoke(264, ROWS[1], {"lo": 0, "hi": 4, "dim": buffer, "shape": buffer})
    assert list(buffer) == [2, 3, 5 * 3 * (5 * 3) * 7, 7, 11]


@pytest.mark.parametrize("number,row", by_name(ROWS))
def test_refused_buffer(number, row):
    check_refusals(number, row, {"nd": 2, "lo": 0, "hi": 2})
