"""The block view: setting it up from a shape on the operand stack (prefix,
middle and suffix sizes, then the strides) in every argument order and both
stride widths."""
import math
from array import array

import pytest

import fragments as F
from _buffer_probe import Probe
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, i64, int32_stack

POS = 2  # where the shape stands on the operand stack


def wrap32(v):
    return (v + 2**31) % 2**32 - 2**31


def reference_view(shape, a, b):
    """dim and row-major strides (stride[4] = 1) of matrix axes a < b."""
    dim = [math.prod(shape[:a]), shape[a], math.prod(shape[a + 1:b]), shape[b], math.prod(shape[b + 1:])]
    stride = [1] * 5
    for k in range(3, -1, -1):
        stride[k] = dim[k + 1] * stride[k + 1]
    return dim, stride


# The three size kernels, each in its two argument orders, called with the
# ranges the set-up protocol gives for matrix axes a < b of an nd-axis shape.
PREFIX = [lambda d, w, a: F._c_closure_557(d, a, POS, w), lambda d, w, a: F._c_closure_545(d, POS, w, a)]
MIDDLE = [lambda d, w, f, l: F._c_closure_558(d, f, l, POS, w), lambda d, w, f, l: F._c_closure_546(d, POS, w, f, l)]
SUFFIX = [lambda d, w, f, l: F._c_closure_559(d, f, l, POS, w), lambda d, w, f, l: F._c_closure_547(d, l, POS, w, f)]


def set_up(shape, a, b, order, stride_type="q"):
    w = int32_stack(POS + len(shape) + 2)
    w[POS:POS + len(shape)] = i32(shape)
    dim = i32([1, shape[a], 1, shape[b], 1])
    stride = array(stride_type, [INT64_SENTINEL] * 4 + [1])
    assert PREFIX[order](dim, w, a) is None
    assert MIDDLE[order](dim, w, a, b) is None
    assert SUFFIX[order](dim, w, b, len(shape)) is None
    (F._c_closure_560 if stride_type == "q" else F._c_closure_548)(dim, stride)
    return list(dim), list(stride)


@pytest.mark.parametrize("order", [0, 1])
@pytest.mark.parametrize("shape,a,b", [
    ((4, 4), 0, 1),
    ((2, 3, 4, 3, 5), 1, 3),
    ((3, 3, 2), 0, 1),        # adjacent axes: the middle keeps its preset
    ((2, 3, 0, 3), 1, 3),     # a zero-size middle zeroes the outer strides
    ((2, 2, 7, 6, 2), 0, 4),
])
def test_set_up_protocol_gives_the_row_major_view(shape, a, b, order):
    assert set_up(shape, a, b, order) == reference_view(shape, a, b)
    assert set_up(shape, a, b, order, "i") == reference_view(shape, a, b)


def test_the_reference_example():
    assert set_up((2, 3, 4, 3, 5), 1, 3, 0) == ([2, 3, 4, 3, 5], [180, 60, 15, 5, 1])


@pytest.mark.parametrize("call,slot", [
    (lambda d, w: F._c_closure_557(d, 3, POS, w), 0),
    (lambda d, w: F._c_closure_545(d, POS, w, 3), 0),
    (lambda d, w: F._c_closure_558(d, -1, 3, POS, w), 2),
    (lambda d, w: F._c_closure_546(d, POS, w, -1, 3), 2),
    (lambda d, w: F._c_closure_559(d, -1, 3, POS, w), 4),
    (lambda d, w: F._c_closure_547(d, 3, POS, w, -1), 4),
])
def test_size_kernels_multiply_their_own_slot_only_wrapping_in_32_bits(call, slot):
    w = int32_stack(8)
    w[POS:POS + 3] = i32([65536, 3, -1])
    dim = int32_stack(5)
    dim[slot] = 5
    call(dim, w)
    expected = [INT32_SENTINEL] * 5
    expected[slot] = wrap32(5 * 65536 * 3 * -1)
    assert list(dim) == expected


@pytest.mark.parametrize("call", [
    lambda d, w: F._c_closure_557(d, 0, POS, w),
    lambda d, w: F._c_closure_545(d, POS, w, -2),
    lambda d, w: F._c_closure_558(d, 1, 2, POS, w),
    lambda d, w: F._c_closure_546(d, POS, w, 3, 1),
    lambda d, w: F._c_closure_559(d, 2, 2, POS, w),
    lambda d, w: F._c_closure_547(d, 2**31 - 1, POS, w, 2**31 - 1),
])
def test_empty_ranges_leave_the_preset(call):
    dim = i32([7, 7, 7, 7, 7])
    call(dim, int32_stack(8))
    assert list(dim) == [7] * 5


def test_strides_use_each_value_just_written_and_never_read_dim0():
    dim = i32([INT32_SENTINEL, 3, 4, 5, 6])
    wide, narrow = i64([0, 0, 0, 0, 2]), i32([0, 0, 0, 0, 2])
    F._c_closure_560(dim, wide)
    assert list(wide) == [720, 240, 60, 12, 2]
    for number in (548, 266):
        F.__dict__[f"_c_closure_{number}"](dim, narrow)
        assert list(narrow) == [720, 240, 60, 12, 2]


def test_int64_strides_widen_signed_and_int32_strides_wrap():
    dim = i32([1, 65536, 65536, -2, 1])
    wide, narrow = i64([0, 0, 0, 0, 1]), i32([0, 0, 0, 0, 1])
    F._c_closure_560(dim, wide)
    F._c_closure_548(dim, narrow)
    assert list(wide) == [-2**33, -2**17, -2, 1, 1]
    assert list(narrow) == [0, -2**17, -2, 1, 1]  # -2^33 wraps to 0


@pytest.mark.parametrize("number", [560, 548, 266])
def test_stride_has_no_absent_form(number):
    log = []
    dim = i32([1, 2, 1, 2, 1])
    with pytest.raises(TypeError):
        F.__dict__[f"_c_closure_{number}"](Probe(dim, "dim", log), None)
    assert log == [("get", "dim"), ("release", "dim")]
    assert list(dim) == [1, 2, 1, 2, 1]


@pytest.mark.parametrize("number,stride", [(560, array("i", [0] * 5)), (548, array("q", [0] * 5))])
def test_stride_of_the_other_width_is_refused(number, stride):
    with pytest.raises(ValueError, match="^Invalid array shape or type for argument 'stride'$"):
        F.__dict__[f"_c_closure_{number}"](i32([1, 2, 1, 2, 1]), stride)
