"""Row-major strides of a shape, over every name of the stride kernels."""
from collections import namedtuple

import pytest

import fragments
from stacks import INT32_SENTINEL, INT64_SENTINEL, i32, int32_stack, int64_stack

Kernel = namedtuple("Kernel", "number width shape strides strides_first writes_last")
KERNELS = [Kernel(n, 64, "shape", "strides", False, False) for n in (306, 257, 180, 175, 43)] + [
    Kernel(299, 64, "rshape", "rstrides", False, False),
    Kernel(273, 64, "shape", "st", False, False),
    Kernel(576, 64, "shp", "s", True, False), Kernel(574, 64, "shp", "s", True, False),
    Kernel(99, 32, "shape", "stride", False, False),
    Kernel(62, 32, "shape", "strides", False, True), Kernel(49, 32, "shape", "strides", False, True),
]
IDS = [f"_c_closure_{k.number}" for k in KERNELS]


def kernel_of(kernel):
    return getattr(fragments, f"_c_closure_{kernel.number}")


def new_strides(kernel, n):
    return (int64_stack if kernel.width == 64 else int32_stack)(n)


def call(kernel, nd, shape, strides):
    args = (strides, shape) if kernel.strides_first else (shape, strides)
    assert kernel_of(kernel)(nd, *args) is None


def run(kernel, shape, last):
    """Strides over the whole of `shape`, the last slot preset to `last`."""
    strides = new_strides(kernel, len(shape))
    strides[-1] = last
    call(kernel, len(shape), i32(shape), strides)
    return list(strides)


def untouched(kernel, n):
    return [INT64_SENTINEL if kernel.width == 64 else INT32_SENTINEL] * n


# (shape, preset last stride, strides when the last is kept, when it is written as 1)
CASES = [
    ([2, 3, 4], 1, [12, 4, 1], [12, 4, 1]),
    ([2, 3, 4], 5, [60, 20, 5], [12, 4, 1]),
    ([2, 0, 4], 1, [0, 4, 1], [0, 4, 1]),     # an inner 0 zeroes the strides before it
    ([0, 3, 4], 1, [12, 4, 1], [12, 4, 1]),   # shape[0] never enters
    ([2, -3, 4], 1, [-12, 4, 1], [-12, 4, 1]),  # extents sign-extended
    ([5, 7], 3, [21, 3], [7, 1]),
]


@pytest.mark.parametrize("kernel", KERNELS, ids=IDS)
@pytest.mark.parametrize("shape,last,kept,written", CASES)
def test_strides_of_a_shape(kernel, shape, last, kept, written):
    assert run(kernel, shape, last) == (written if kernel.writes_last else kept)


@pytest.mark.parametrize("kernel", KERNELS, ids=IDS)
def test_product_width(kernel):
    assert run(kernel, [2, 65536, 65536], 1)[0] == (2**32 if kernel.width == 64 else 0)  # int32 wraps


@pytest.mark.parametrize("kernel", KERNELS, ids=IDS)
def test_nd_bounds_the_walk(kernel):
    strides = new_strides(kernel, 3)
    strides[1] = 2
    call(kernel, 2, i32([9, 3, 4]), strides)
    assert list(strides) == ([3, 1] if kernel.writes_last else [6, 2]) + untouched(kernel, 1)


@pytest.mark.parametrize("kernel", KERNELS, ids=IDS)
def test_one_and_no_axes(kernel):
    strides = new_strides(kernel, 2)
    call(kernel, 1, i32([6, 5]), strides)
    assert list(strides) == ([1] if kernel.writes_last else untouched(kernel, 1)) + untouched(kernel, 1)
    strides = new_strides(kernel, 2)
    call(kernel, 0, i32([6, 5]), strides)
    assert list(strides) == untouched(kernel, 2)
    # Neither buffer is reached, so both may be absent.
    call(kernel, 0, None, None)
    call(kernel, -1, None, None)
    if not kernel.writes_last:
        call(kernel, 1, None, None)


@pytest.mark.parametrize("kernel", KERNELS, ids=IDS)
def test_refused_buffers(kernel):
    shape, strides = i32([2, 3, 4]), new_strides(kernel, 3)
    wrong_strides = (int32_stack if kernel.width == 64 else int64_stack)(3)
    for bad_shape, bad_strides, name in [(int64_stack(3), strides, kernel.shape),
                                         (shape, wrong_strides, kernel.strides)]:
        with pytest.raises(ValueError) as err:
            call(kernel, 3, bad_shape, bad_strides)
        assert str(err.value) == f"Invalid array shape or type for argument '{name}'"
