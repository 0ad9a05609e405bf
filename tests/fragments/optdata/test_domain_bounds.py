"""Domain bound expansion: the scalar, bypass, dense and sparse forms of the
two-array expansion, and the one-array scatter over ready strides."""
import random

import numpy as np
import pytest

import fragments
from child_process import run_child
from stacks import FLOAT64_SENTINEL, f64, float64_stack, i32
from tables import LAYOUTS, table

expand = fragments._c_closure_82     # (bl, bu, bypass, domlb, domscalar, domsp, domub, nd, nelem, ri32, rshape)
scatter = fragments._c_closure_100   # (b, dombnd, domsp, nd, stride)

S = FLOAT64_SENTINEL
PATTERN = np.array([[0, 1], [1, 0]], np.int32)


# The form is chosen by domscalar, then bypass, then the presence of domsp.
@pytest.mark.parametrize("domscalar,bypass,domsp,bl,bu", [
    (True, False, None, [0.0] * 3 + [S], [1.0] * 3 + [S]),
    (True, True, None, [0.0] * 3 + [S], [1.0] * 3 + [S]),       # bypass is not looked at
    (True, True, PATTERN, [0.0] * 3 + [S], [1.0] * 3 + [S]),
    (False, True, None, [S] * 4, [S] * 4),
    (False, True, PATTERN, [S] * 4, [S] * 4),
    (False, False, None, [0.0, 5.0, 6.0, S], [1.0, 7.0, 8.0, S]),
    (False, False, PATTERN, [S, 0.0, 5.0, S], [S, 1.0, 7.0, S]),  # elements (0, 1) and (1, 0) of 2 x 2
])
def test_form_choice(domscalar, bypass, domsp, bl, bu):
    lower, upper = float64_stack(4), float64_stack(4)
    expand(lower, upper, bypass, f64([0.0, 5.0, 6.0]) if domsp is None else f64([0.0, 5.0]), domscalar, domsp,
           f64([1.0, 7.0, 8.0]) if domsp is None else f64([1.0, 7.0]), 2, 3, i32([9, 2, 2]), 1)
    assert (list(lower), list(upper)) == (bl, bu)


def test_scalar_and_dense_forms_without_elements_read_nothing():
    lower, upper = float64_stack(2), float64_stack(2)
    for domscalar in (True, False):
        for nelem in (0, -2):
            expand(lower, upper, False, None, domscalar, None, None, 1, nelem, None, 0)
    assert list(lower) == list(upper) == [S] * 2


def test_sparse_example():
    bl, bu = float64_stack(6), float64_stack(6)
    expand(bl, bu, False, f64([-1.0, -2.0]), False, np.array([[0, 2], [1, 0]], np.int32), f64([1.0, 2.0]),
           2, 3, i32([2, 3]), 0)
    assert list(bl) == [S, S, -1.0, -2.0, S, S]
    assert list(bu) == [S, S, 1.0, 2.0, S, S]


def random_sparse_domain(rng, nd, layout):
    """(shape, element multi-indices, pattern table with two spare columns
    and two spare rows, lower values, upper values). The spare rows name
    elements that are not stored, so reading them would show."""
    shape = [rng.randint(1, 4) for _ in range(nd)]
    size = int(np.prod(shape))
    stored = rng.sample(range(size), rng.randint(1, size))
    spare = [e for e in range(size) if e not in stored][:2]
    rows = [list(np.unravel_index(e, shape)) + [77, 77] for e in stored + spare]
    domsp, _ = table(rows, np.int32, layout)
    values = [float(rng.randint(-50, 50)) for _ in stored]
    return shape, stored, domsp, values, [v + 100.0 for v in values]


@pytest.mark.parametrize("nd", [1, 2, 3])
@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("seed", range(3))
def test_sparse_form_against_numpy(nd, layout, seed):
    rng = random.Random(seed * 10 + nd)
    shape, stored, domsp, lower, upper = random_sparse_domain(rng, nd, layout)
    size = int(np.prod(shape))
    ri32 = i32([55] + shape + [66])  # the shape from rshape 1
    bl, bu = float64_stack(size + 1), float64_stack(size + 1)
    expand(bl, bu, False, f64(lower), False, domsp, f64(upper), nd, 0, ri32, 1)  # nelem 0: unused here
    expected_l, expected_u = [S] * (size + 1), [S] * (size + 1)
    for e, lo, up in zip(stored, lower, upper):
        expected_l[e], expected_u[e] = lo, up
    assert (list(bl), list(bu)) == (expected_l, expected_u)


def test_sparse_form_counts_domlb_and_never_reads_the_first_extent():
    bl, bu = float64_stack(4), float64_stack(4)
    ri32 = i32([-12345, 2])
    expand(bl, bu, False, f64([]), False, np.array([[1, 1]], np.int32), f64([3.0]), 2, 4, ri32, 0)
    assert list(bl) == list(bu) == [S] * 4   # empty domlb: nothing
    expand(bl, bu, False, f64([3.0]), False, np.array([[1, 1], [0, 0]], np.int32), f64([4.0, 5.0]), 2, 0, ri32, 0)
    assert (list(bl), list(bu)) == ([S, S, S, 3.0], [S, S, S, 4.0])


def test_linear_indices_are_32_bit():
    bl, bu = float64_stack(3), float64_stack(3)
    # (1, 0, 1) over (3, 65536, 65536) is 2**32 + 1, which is 1 in 32 bits.
    expand(bl, bu, False, f64([2.0]), False, np.array([[1, 0, 1]], np.int32), f64([3.0]), 3, 1,
           i32([3, 65536, 65536]), 0)
    assert (list(bl), list(bu)) == ([S, 2.0, S], [S, 3.0, S])
    b = float64_stack(5)
    scatter(b, f64([8.0]), np.array([[65536, 3]], np.int32), 2, i32([65536, 1]))
    assert list(b) == [S, S, S, 8.0, S]


# With no axes every stored element has linear index 0: the last one stays
# in slot 0. The pattern has no column to read and there is no shape, so a
# read of either, or a write past slot 0, shows in the child.
@pytest.mark.parametrize("nd", [0, -1])
def test_sparse_form_without_axes(nd):
    out = run_child(f"""
        import numpy as np
        from array import array
        import fragments
        bl, bu = array("d", [-7.0] * 4), array("d", [-8.0] * 4)
        domsp = np.zeros((3, 0), np.int32)
        fragments._c_closure_82(bl, bu, False, array("d", [1.0, 2.0, 3.0]), False, domsp,
                                array("d", [4.0, 5.0, 6.0]), {nd}, 4, None, 0)
        print(list(bl), list(bu))
    """)
    assert out.strip() == "[3.0, -7.0, -7.0, -7.0] [6.0, -8.0, -8.0, -8.0]"


@pytest.mark.parametrize("layout", LAYOUTS)
def test_scatter_example(layout):
    domsp, _ = table([[1, 1, 50], [0, 2, 50]], np.int32, layout)
    b = float64_stack(6)
    scatter(b, f64([4.0, 9.0]), domsp, 2, i32([3, 1]))
    assert list(b) == [S, S, 9.0, S, 4.0, S]


@pytest.mark.parametrize("nd", [3, 2])
@pytest.mark.parametrize("layout", LAYOUTS)
def test_scatter_against_numpy(nd, layout):
    rng = random.Random(nd)
    shape, stored, domsp, values, _ = random_sparse_domain(rng, nd, layout)
    size = int(np.prod(shape))
    strides = [int(np.prod(shape[k + 1:])) for k in range(nd)]
    b = float64_stack(size)
    scatter(b, f64(values + [0.0, 0.0]), domsp[:len(stored)], nd, i32(strides))  # the rows count here
    expected = [S] * size
    for e, v in zip(stored, values):
        expected[e] = v
    assert list(b) == expected


def test_scatter_without_pattern_or_axes():
    b = float64_stack(3)
    scatter(b, f64([1.0]), None, 2, i32([1, 1]))
    assert list(b) == [S] * 3
    scatter(b, f64([1.0, 2.0]), np.zeros((2, 0), np.int32), 0, None)
    assert list(b) == [2.0, S, S]


@pytest.mark.parametrize("kernel,args,name", [
    (expand, (None, None, False, None, False, np.zeros(2, np.int32), None, 1, 0, None, 0), "domsp"),
    (expand, (None, None, False, None, False, None, None, 1, 0, np.zeros(2, np.int64), 0), "ri32"),
    (scatter, (None, i32([1]), None, 1, None), "dombnd"),
    (scatter, (None, None, None, 1, np.zeros((1, 1), np.int32)), "stride"),
])
def test_refused_buffers_name_the_argument(kernel, args, name):
    with pytest.raises(ValueError) as err:
        kernel(*args)
    assert str(err.value) == f"Invalid array shape or type for argument '{name}'"
