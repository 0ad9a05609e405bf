"""Minimum and maximum of values picked through an index range."""
import random
from array import array

import pytest

import fragments
from stacks import INT32_SENTINEL, INT64_SENTINEL, i64

# (kernel, item format of the values and results, sentinel, value range)
FORMS = {
    "int32": (fragments._c_closure_105, "i", INT32_SENTINEL, 2**31),
    "int64": (fragments._c_closure_104, "q", INT64_SENTINEL, 2**63),
}


@pytest.mark.parametrize("form", FORMS)
@pytest.mark.parametrize("seed", range(6))
def test_extrema_match_min_and_max(form, seed):
    kernel, code, sentinel, bound = FORMS[form]
    rng = random.Random(seed)
    vals1 = [rng.randrange(-bound, bound) for _ in range(12)]
    vals2 = [rng.randrange(-bound, bound) for _ in range(12)]
    idx = [rng.randrange(12) for _ in range(10)]
    lo = rng.randrange(0, 9)
    hi = rng.randrange(lo + 1, 11)
    res = array(code, [sentinel] * 5)
    kernel(lo, i64(idx), hi, res, array(code, vals1), array(code, vals2))
    picked1 = [vals1[k] for k in idx[lo:hi]]
    picked2 = [vals2[k] for k in idx[lo:hi]]
    assert list(res) == [min(picked1), max(picked1), min(picked2), max(picked2), sentinel]


@pytest.mark.parametrize("form", FORMS)
def test_one_position_and_no_second_values(form):
    kernel, code, sentinel, _ = FORMS[form]
    res = array(code, [sentinel] * 4)
    kernel(2, i64([0, 0, 3]), 3, res, array(code, [1, 2, 3, -4]), None)
    assert list(res) == [-4, -4, sentinel, sentinel]


@pytest.mark.parametrize("form", FORMS)
@pytest.mark.parametrize("lo,hi", [(2, 2), (3, 1), (3, 3)])
def test_empty_range_reads_and_writes_nothing(form, lo, hi):
    # idx has three positions: at lo = 3 a read would fall outside it.
    kernel, code, sentinel, _ = FORMS[form]
    res = array(code, [sentinel] * 4)
    kernel(lo, i64([0, 1, 2]), hi, res, array(code, [5, 6, 7]), array(code, [8, 9, 10]))
    assert list(res) == [sentinel] * 4
    kernel(lo, None, hi, None, None, None)


@pytest.mark.parametrize("form", FORMS)
def test_refused_value_width(form):
    kernel, code, _, _ = FORMS[form]
    other = "q" if code == "i" else "i"
    with pytest.raises(ValueError, match="argument 'vals1'"):
        kernel(0, i64([0]), 1, array(code, [0] * 4), array(other, [1]), None)
