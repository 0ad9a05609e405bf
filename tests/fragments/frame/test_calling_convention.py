"""The calling convention shared by every kernel, exercised through real
kernels: which buffers are accepted, how absent and strided buffers are read,
the exact refusal messages, and the order in which views are taken and given
back."""
from array import array

import numpy as np
import pytest

import fragments
from _buffer_probe import Probe
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL

fill_int32 = fragments._c_closure_608
fill_int64 = fragments._c_closure_607
fill_float64 = fragments._c_closure_606
FILLS = {"int32": (fill_int32, "i32"), "int64": (fill_int64, "i64"), "float64": (fill_float64, "f64")}


def probed(base, fmt):
    """`base` exposed under another item format; tests read back `base`."""
    return Probe(base, "p", [], fmt), base


def plain(buf):
    return buf, buf


# (element type, buffer factory, accepted)
FORMAT_CASES = [
    ("int32", lambda: plain(array("i", [0] * 4)), True),
    ("int32", lambda: plain(np.zeros(4, np.int32)), True),
    ("int32", lambda: probed(array("i", [0] * 4), "l"), True),  # "l" with 4-byte items
    ("int32", lambda: plain(array("l", [0] * 4)), False),  # "l" is 8 bytes here
    ("int32", lambda: plain(array("I", [0] * 4)), False),
    ("int32", lambda: plain(array("L", [0] * 4)), False),
    ("int32", lambda: plain(array("h", [0] * 4)), False),
    ("int32", lambda: plain(array("q", [0] * 4)), False),
    ("int32", lambda: probed(array("i", [0] * 4), "<i"), False),  # byte-order prefix
    ("int32", lambda: probed(array("i", [0] * 4), "=i"), False),
    ("int32", lambda: plain(np.zeros((2, 2), np.int32)), False),  # 2-D where 1-D is expected
    ("int64", lambda: plain(array("q", [0] * 4)), True),
    ("int64", lambda: plain(np.zeros(4, np.longlong)), True),
    ("int64", lambda: plain(np.zeros(4, np.int64)), False),  # numpy reports "l"
    ("int64", lambda: plain(array("Q", [0] * 4)), False),
    ("int64", lambda: plain(array("d", [0] * 4)), False),
    ("int64", lambda: probed(array("q", [0] * 4), "@q"), False),
    ("float64", lambda: plain(array("d", [0] * 4)), True),
    ("float64", lambda: plain(np.zeros(4)), True),
    ("float64", lambda: plain(array("f", [0] * 4)), False),
    ("float64", lambda: probed(array("d", [0] * 4), "<d"), False),
    ("float64", lambda: plain(np.zeros((4, 1))), False),
]


@pytest.mark.parametrize("etype,make,accepted", FORMAT_CASES)
def test_item_format_and_dimension_tests(etype, make, accepted):
    kernel, name = FILLS[etype]
    buf, base = make()
    if accepted:
        kernel(buf, 2, 1)
        values = list(base)
        sentinel = {"int32": INT32_SENTINEL, "int64": INT64_SENTINEL, "float64": FLOAT64_SENTINEL}[etype]
        assert values == [0, sentinel, sentinel, 0]
    else:
        with pytest.raises(ValueError) as err:
            kernel(buf, 2, 1)
        assert str(err.value) == f"Invalid array shape or type for argument '{name}'"


def test_refused_buffer_is_left_unwritten():
    buf = array("l", [7] * 4)
    with pytest.raises(ValueError):
        fill_int32(buf, 4, 0)
    assert list(buf) == [7] * 4


def test_none_is_an_absent_buffer():
    assert fill_int32(None, 0, 0) is None
    assert fragments._c_closure_377(0, None, 0) is None


def test_element_stride_comes_from_the_first_stride():
    base = np.zeros(10, np.int32)
    fill_int32(base[1::2], 3, 1)          # elements 1..3 of the view
    assert list(base) == [0, 0, 0, INT32_SENTINEL, 0, INT32_SENTINEL, 0, INT32_SENTINEL, 0, 0]


def test_objects_that_are_not_buffers_raise_the_view_error():
    with pytest.raises(TypeError):
        fill_int32(3, 1, 0)
    with pytest.raises(TypeError):
        fill_int32("abc", 1, 0)


@pytest.mark.parametrize("args,error", [
    ((None, 1), TypeError),                 # too few
    ((None, 1, 2, 3), TypeError),           # too many
    ((None, 1.5, 0), TypeError),            # float for "i"
    ((None, 2**31, 0), OverflowError),      # beyond C int
])
def test_argument_parsing_errors(args, error):
    with pytest.raises(error):
        fill_int32(*args)


def test_aliases_give_identical_results():
    results = []
    for kernel in (fragments._c_closure_377, fragments._c_closure_372, fragments._c_closure_332):
        buf = array("d", [5.0] * 6)
        assert kernel(2, buf, 3) is None
        results.append(list(buf))
    assert results[0] == [5.0, 5.0, 0.0, 0.0, 0.0, 5.0]
    assert results.count(results[0]) == 3


def test_views_are_given_back_after_the_call():
    buf = bytearray(16)
    fill_int32(memoryview(buf).cast("i"), 4, 0)
    buf.extend(b"x")   # would fail with BufferError while a view is held


# The variable push takes five buffers: basevar_nativeidxs, rf64, ri32, ri64,
# sparsity (in that order), with int and truth-value arguments between them.
def variable_push(basevar, rf64, ri32, ri64, sparsity):
    return fragments._c_closure_146(basevar, 0, True, 0, 2, 0, rf64, ri32, ri64, 2, sparsity)


def test_views_are_released_newest_first():
    log = []
    names = ["basevar_nativeidxs", "rf64", "ri32", "ri64", "sparsity"]
    bases = [array("q", [3, 4]), array("d", [0.0] * 2), array("i", [0] * 3), array("q", [0] * 4), array("q", [1, 5])]
    variable_push(*[Probe(b, n, log) for b, n in zip(bases, names)])
    assert log == [("get", n) for n in names] + [("release", n) for n in reversed(names)]
    assert list(bases[2]) == [0, 1, 2] and list(bases[3]) == [3, 4, 1, 5]


def test_a_bad_later_buffer_releases_the_earlier_ones_and_writes_nothing():
    log = []
    rf64 = array("d", [9.0] * 2)
    args = [Probe(array("q", [3, 4]), "basevar_nativeidxs", log), Probe(rf64, "rf64", log),
            Probe(array("i", [0] * 3), "ri32", log, "d"), array("q", [0] * 4), array("q", [1, 5])]
    with pytest.raises(ValueError) as err:
        variable_push(*args)
    assert str(err.value) == "Invalid array shape or type for argument 'ri32'"
    assert log == [("get", "basevar_nativeidxs"), ("get", "rf64"), ("get", "ri32"),
                   ("release", "ri32"), ("release", "rf64"), ("release", "basevar_nativeidxs")]
    assert list(rf64) == [9.0, 9.0]
