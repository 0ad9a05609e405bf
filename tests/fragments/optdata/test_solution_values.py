"""Solution vectors mapped back by native index and by signed constraint
index, the range resets and the dual differences; the sign of zero is
checked wherever a kernel writes one."""
import math

import pytest

import fragments as F
from stacks import FLOAT64_SENTINEL, after_writes, f64, float64_stack, i32, i64

SF = FLOAT64_SENTINEL


def signed(values):
    """Values with the sign of zero made visible."""
    return [(v, math.copysign(1.0, v)) for v in values]


XX = f64([-7.0, 1.5, 0.0, -2.0, 4.0, 0.0, 9.0])       # index 0 is the constant term's column
BARX = f64([10.0, 11.0, -0.0, 13.0])
BARS = f64([20.0, 21.0, 22.0, 23.0])
YX = f64([-1.0, 0.5, -0.0, 3.0, 6.0, 2.5, 0.0])


# (kernel, nativeidxs, expected values)
BY_NATIVE_INDEX = [
    (lambda n, idx, pos, res: F._c_closure_19(BARX, n, idx, pos, res, XX),
     [3, 0, -3, 2, -1, 6], [-2.0, 0.0, -0.0, 0.0, 10.0, 9.0]),
    (lambda n, idx, pos, res: F._c_closure_17(n, idx, pos, res, XX),
     [3, 0, -3, 2, 6], [-2.0, 0.0, 0.0, 0.0, 9.0]),
    (lambda n, idx, pos, res: F._c_closure_18(n, idx, pos, res, XX),
     [3, 0, -3, 2, 6, 5], [2.0, 0.0, 0.0, -0.0, -9.0, -0.0]),
]


@pytest.mark.parametrize("kernel,nidxs,expected", BY_NATIVE_INDEX, ids=["19", "17", "18"])
def test_values_by_native_index(kernel, nidxs, expected):
    res = float64_stack(5 + len(nidxs) + 2)
    kernel(len(nidxs), i64(nidxs), 5, res)
    assert signed(res) == signed(after_writes(res, {5: expected}))
    before = list(res)
    for n in (0, -1):
        kernel(n, i64(nidxs), 0, res)
    assert list(res) == before


def test_duals_by_native_index_through_the_acc_membership():
    # Variable 4 is row 1 of ACC 4 (its dual unscaled), variable 3 is in no
    # ACC, variable 5 is row 0 of ACC 2.
    accptr = i32([0, 2, 5, 7, 10])
    accy = f64([float(k) for k in range(14)])
    idx = i32([-9, -9, -9, -1, 4, 2, -9])
    ofs = i32([0, 0, 0, 7, 1, 0, 0])
    nidxs = i64([4, 3, 0, -2, 5, 2])
    res = float64_stack(9)
    F._c_closure_20(accptr, accy, BARS, 6, nidxs, 2, res, idx, ofs, YX)
    assert signed(res) == signed(after_writes(res, {2: [11.0, 3.0, 0.0, 21.0, 5.0, -0.0]}))


ACCPTR = i32([0, 3, 5])
ACC_ELEMENT_TABLES = dict(accid=i32([1, 2, 0, 1]), ofs=i32([0, 1, 2, 1]), scale=f64([2.0, 1.0, 0.5, -1.0]))


@pytest.mark.parametrize("kernel,linear,acc", [(F._c_closure_16, "y", "accy"), (F._c_closure_15, "xc", "accx")])
def test_values_by_signed_constraint_index(kernel, linear, acc):
    rows = f64([0.25, -0.0, 4.0])
    accv = f64([1.0, 2.0, 3.0, 0.5, 5.0, 6.0, 7.0])
    t = ACC_ELEMENT_TABLES
    # c = -1: ACC element 0, row 0 of ACC 1 (accv[3] = 0.5) times 2.0;
    # c = -4: element 3, row 1 of ACC 1 (accv[4]) times -1.0; and so on.
    conidxs = i32([-1, 0, 2, -4, -3, 1, -2])
    expected = [1.0, 0.25, 4.0, -5.0, 1.5, -0.0, 7.0]
    res = float64_stack(10)
    kernel(ACCPTR, accv, t["accid"], t["ofs"], t["scale"], 7, conidxs, 1, res, rows)
    assert signed(res) == signed(after_writes(res, {1: expected}))
    kernel(ACCPTR, accv, t["accid"], t["ofs"], t["scale"], 0, conidxs, 1, res, rows)
    assert signed(res) == signed(after_writes(res, {1: expected}))


# (kernel, number of arrays, returns end)
RESETS = [(F._c_closure_133, 4, False), (F._c_closure_132, 4, True), (F._c_closure_131, 3, False),
          (F._c_closure_130, 4, True)]


@pytest.mark.parametrize("kernel,narrays,returns_end", RESETS, ids=["133", "132", "131", "130"])
@pytest.mark.parametrize("start,end", [(3, 7), (7, 3), (4, 4), (0, 2)])
def test_range_resets(kernel, narrays, returns_end, start, end):
    arrays = [f64([-1.0 - k] * 9) for k in range(narrays)]
    args = [end, arrays[0], start, *arrays[1:]]
    assert kernel(*args) == (end if returns_end else None)
    for k, a in enumerate(arrays):
        expected = [-1.0 - k] * 9
        expected[start:max(start, end)] = [0.0] * max(0, end - start)
        assert signed(a) == signed(expected)


@pytest.mark.parametrize("kernel", [F._c_closure_24, F._c_closure_23], ids=["24", "23"])
def test_dual_differences(kernel):
    lower, upper = f64([1.0, 0.0, 2.5, 0.0, 9.0]), f64([0.25, 0.0, 3.0, -0.0, 1.0])
    out = float64_stack(5)
    kernel(4, lower, upper, out)
    assert signed(out) == signed([0.75, 0.0, -0.5, 0.0, SF])
    kernel(0, lower, upper, out)
    kernel(-3, lower, upper, out)
    assert out[4] == SF
