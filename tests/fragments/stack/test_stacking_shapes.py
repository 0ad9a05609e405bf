"""What a caller computes before a stacking fill: the result extent from an
array of shape objects, shape copies, the stacking geometry, offsets,
totals and the compatibility test."""
from array import array

import numpy as np
import pytest

import fragments as F
from _buffer_probe import Probe
from stacks import INT32_SENTINEL, after_writes, i32, int32_stack


def object_array(items):
    out = np.empty(len(items), dtype=object)
    for k, item in enumerate(items):
        out[k] = item
    return out


def shapes_array(*shapes):
    return object_array([None if s is None else i32(s) for s in shapes])


@pytest.mark.parametrize("axis,preset,shapes,extent", [
    (0, 2, [(2, 3), (4, 3), None], 7),
    (1, 3, [(2, 3), (4, 3), None], 7),
    (2, 1, [(2, 3), (4, 3, 5), (1,)], 1 + 5 + 1),  # no such axis: counts 1
    (0, 9, [(2, 3)], 9),                           # entry 0 adds nothing
])
def test_extent_along_the_axis_from_shape_objects(axis, preset, shapes, extent):
    resshape = int32_stack(3)
    resshape[axis] = preset
    assert F._c_closure_444(axis, resshape, shapes_array(*shapes)) is None
    assert list(resshape) == after_writes(resshape, {axis: [extent]})


@pytest.mark.parametrize("shapes", [None, np.array([], dtype=object)])
def test_no_shape_objects_leave_the_result_shape(shapes):
    resshape = i32([4, 4])
    F._c_closure_444(0, resshape, shapes)
    assert list(resshape) == [4, 4]


@pytest.mark.parametrize("shapes,error", [
    (np.empty((1, 2), dtype=object), ValueError),                       # two dimensions
    (object_array([i32([1]), array("d", [1.0])]), ValueError),  # an entry of doubles
    (object_array([i32([1]), array("q", [1])]), ValueError),
    (object_array([1.5, i32([1])]), TypeError),                # an entry without a buffer
    (array("q", [0, 0]), ValueError),                                    # not an object array
])
def test_bad_shape_objects(shapes, error):
    resshape = i32([4, 4])
    with pytest.raises(error) as err:
        F._c_closure_444(0, resshape, shapes)
    if error is ValueError:
        assert str(err.value) == "Invalid array shape or type for argument 'shapes'"
    assert list(resshape) == [4, 4]


@pytest.mark.parametrize("bad", [False, True])
def test_shape_object_views_are_released_before_the_argument_views(bad):
    log = []
    entries = [Probe(i32([2, 3]), "e0", log), None,
               Probe(i32([4, 3]), "e2", log, "d" if bad else None), Probe(i32([1, 3]), "e3", log)]
    shapes = Probe(object_array(entries), "shapes", log)
    resshape = Probe(i32([2, 3]), "resshape", log)
    if bad:
        with pytest.raises(ValueError):
            F._c_closure_444(0, resshape, shapes)
        assert log == [("get", "resshape"), ("get", "shapes"), ("get", "e0"), ("get", "e2"),
                       ("release", "e2"), ("release", "e0"), ("release", "shapes"), ("release", "resshape")]
    else:
        F._c_closure_444(0, resshape, shapes)
        assert log == [("get", n) for n in ("resshape", "shapes", "e0", "e2", "e3")] + [
            ("release", n) for n in ("e3", "e2", "e0", "shapes", "resshape")]


@pytest.mark.parametrize("number", [443, 426])
@pytest.mark.parametrize("nd,copied", [(3, [5, 6, 7]), (2, [5, 6]), (0, []), (-1, [])])
def test_shape_copies(number, nd, copied):
    target = int32_stack(4)
    getattr(F, f"_c_closure_{number}")(nd, target, i32([5, 6, 7, 8]))
    assert list(target) == after_writes(target, {0: copied})


def test_sums_and_offsets_along_the_axis():
    d1s = i32([2, 3, 4])
    assert F._c_closure_432(10, d1s, 3) == 19
    assert F._c_closure_432(10, d1s, 0) == 10
    offset = int32_stack(3)
    offset[0] = 0
    F._c_closure_431(d1s, 3, offset)
    assert list(offset) == [0, 2, 5]
    for n in (1, 0, -2):  # slot 0 is the caller's; nothing else to write
        offset = int32_stack(3)
        F._c_closure_431(d1s, n, offset)
        assert list(offset) == [INT32_SENTINEL] * 3


@pytest.mark.parametrize("axis,nd,rd1,extent", [
    (1, 2, 0, 3 + 1 + 5),
    (1, 2, 10, 10 + 9),
    (0, 2, 0, 2 + 4 + 6),
    (2, 2, 77, 3),   # a new axis after the last: the number of operands
    (5, 2, 77, 3),
])
def test_stacked_extent_from_the_operand_shapes(axis, nd, rd1, extent):
    w = int32_stack(12)
    w[1:3], w[4:6], w[8:10] = i32([2, 3]), i32([4, 1]), i32([6, 5])
    assert F._c_closure_428(axis, 3, nd, rd1, i32([1, 4, 8]), w) == extent


@pytest.mark.parametrize("p,ncodeatom,nelem,nnz,totals", [
    (False, [0, 0], [2, 3], [4, 5], (False, 100, 15, 19)),     # no programs: atoms untouched
    (False, [10, 0], [2, 3], [7, 4], (True, 114, 15, 21)),     # 10 atoms + 4 placeholders
    (True, [0, -1], [2, 3], [4, 5], (True, 109, 15, 19)),      # p passed in: one placeholder per entry
    (True, [3, 2], [0, 0], [0, 0], (True, 105, 10, 10)),
])
def test_totals(p, ncodeatom, nelem, nnz, totals):
    n = len(nnz)
    assert F._c_closure_429(n, i32(ncodeatom), i32(nelem), i32(nnz), p, 100, 10, 10) == totals


def test_totals_of_no_operands_come_back_as_passed():
    assert F._c_closure_429(0, None, None, None, False, 1, 2, 3) == (False, 1, 2, 3)
    assert F._c_closure_429(0, None, None, None, True, 1, 2, 3) == (True, 1, 2, 3)


# Reference shape (2, 3, 4) at 0; operand shapes from 4 on, 4 slots apart.
OPERAND_SHAPES = {"same": (2, 3, 4), "axis": (2, 9, 4), "other": (2, 3, 5), "first": (7, 3, 4)}


@pytest.mark.parametrize("alldense,incompat,shapes,nds,hassp,expected", [
    (True, False, ["same", "axis", "same"], [3, 3, 3], [0, 0, 0], (True, False)),
    (True, False, ["same", "other", "same"], [3, 3, 3], [0, 0, 0], (True, True)),
    (True, False, ["same", "first"], [3, 3], [0, 0], (True, True)),
    (True, False, ["same", "same"], [3, 2], [0, 0], (True, True)),       # another number of axes
    (True, False, ["same", "other", "same"], [3, 3, 3], [0, 0, 1], (False, True)),  # sparse after incompat
    (True, False, ["other", "same"], [2, 3], [1, 0], (True, False)),     # operand 0 is not tested
    (False, False, ["same", "same"], [3, 3], [0, 0], (False, False)),
    (True, True, ["same", "other"], [3, 3], [0, 0], (True, True)),
    (True, False, ["other"], [3], [1], (True, False)),                   # n < 2: as passed
])
def test_compatibility(alldense, incompat, shapes, nds, hassp, expected):
    w = int32_stack(4 + 4 * len(shapes))
    w[0:3] = i32(OPERAND_SHAPES["same"])
    for k, name in enumerate(shapes):
        w[4 + 4 * k:7 + 4 * k] = i32(OPERAND_SHAPES[name])
    shape_base = i32([4 + 4 * k for k in range(len(shapes))])
    got = F._c_closure_427(alldense, 1, i32(hassp), incompat, len(shapes), 3, i32(nds), 0, shape_base, w)
    assert got == expected


def test_compatibility_stops_comparing_once_incompatible():
    # Operand 1 differs off the stacking axis 0; operand 2's shape would lie
    # just past the end of wi32, where the sanitizer run would see a read.
    w = i32([2, 3, 2, 5])
    assert F._c_closure_427(True, 0, i32([0, 0, 1]), False, 3, 2, i32([2, 2, 2]), 0, i32([0, 2, 4]), w) == (
        False, True)


@pytest.mark.parametrize("axis", [2, 5, -1, -3])
def test_compatibility_compares_only_the_axes_of_the_shape(axis):
    # Both shapes are (2, 3); the slots after them differ and are no axes.
    w = i32([2, 3, 7, 2, 3, 8])
    assert F._c_closure_427(True, axis, i32([0, 0]), False, 2, 2, i32([2, 2]), 0, i32([0, 3]), w) == (True, False)
