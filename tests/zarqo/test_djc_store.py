"""What the binding never asks of the stand-in's DJC writers and readers:
counts that are not lengths, null lists with entries, sizes whose sums
overflow, and null outputs."""
import ctypes

import numpy as np
import pytest

from zarqo_hooks import RES, lib

I64, F64 = ctypes.POINTER(ctypes.c_int64), ctypes.POINTER(ctypes.c_double)
MAX = 2 ** 63 - 1


def ptr(array, kind=I64):
    return None if array is None else array.ctypes.data_as(kind)


def longs(*values):
    return np.array(values, np.int64)


@pytest.fixture
def task():
    """Two AFEs, a domain of size 2 and one empty DJC."""
    t = ctypes.c_void_p()
    assert lib.ZRQ_makeemptytask(None, ctypes.byref(t)) == 0
    assert lib.ZRQ_appendafes(t, ctypes.c_int64(2)) == 0
    assert lib.ZRQ_appendrdomain(t, ctypes.c_int64(2), None) == 0
    assert lib.ZRQ_appenddjcs(t, ctypes.c_int64(1)) == 0
    yield t
    assert lib.ZRQ_deletetask(ctypes.byref(t)) == 0


def putdjc(t, numdom, dom, numafe, afe, b, numterms, terms):
    c = ctypes.c_int64
    return lib.ZRQ_putdjc(t, c(0), c(numdom), ptr(dom), c(numafe), ptr(afe), ptr(b, F64), c(numterms), ptr(terms))


def domain_total(t):
    n = ctypes.c_int64(-1)
    assert lib.ZRQ_getdjcnumdomaintot(t, ctypes.byref(n)) == 0
    return n.value


DOM, AFE, TERMS = longs(0), longs(1, 0), longs(1)


@pytest.mark.parametrize("args,code", [
    ((-1, DOM, 2, AFE, None, 1, TERMS), "ERR_SIZE"),
    ((1, DOM, -2, AFE, None, 1, TERMS), "ERR_SIZE"),
    ((1, DOM, 2, AFE, None, -1, TERMS), "ERR_SIZE"),
    ((1, None, 2, AFE, None, 1, TERMS), "ERR_NULL_ARGUMENT"),
    ((1, DOM, 2, None, None, 1, TERMS), "ERR_NULL_ARGUMENT"),
    ((1, DOM, 2, AFE, None, 1, None), "ERR_NULL_ARGUMENT"),
    # Term sizes whose sum overflows cover no list.
    ((1, DOM, 2, AFE, None, 2, longs(MAX, MAX)), "ERR_INCONSISTENT"),
])
def test_counts_and_null_lists(task, args, code):
    assert putdjc(task, *args) == RES[code]
    assert domain_total(task) == 0
    assert putdjc(task, 1, DOM, 2, AFE, None, 1, TERMS) == 0
    assert domain_total(task) == 1


def test_a_null_termsindjc_is_refused_for_a_slice_with_djcs(task):
    c = ctypes.c_int64
    assert lib.ZRQ_putdjcslice(task, c(0), c(1), c(0), None, c(0), None, None, c(0), None, None) == \
        RES["ERR_NULL_ARGUMENT"]
    assert lib.ZRQ_putdjcslice(task, c(1), c(1), c(0), None, c(0), None, None, c(0), None, None) == 0


def test_null_outputs_are_not_written(task):
    b = np.array([2.5, -1.0])
    assert putdjc(task, 1, DOM, 2, AFE, b, 1, TERMS) == 0
    afeidx, numterms = np.full(2, -9, np.int64), np.full(1, -9, np.int64)
    assert lib.ZRQ_getdjcs(task, None, ptr(afeidx), None, None, ptr(numterms)) == 0
    assert (afeidx.tolist(), numterms.tolist()) == ([1, 0], [1])
    assert lib.ZRQ_getdjcb(task, ctypes.c_int64(0), None) == 0
    assert lib.ZRQ_getdjcdomainidxlist(task, ctypes.c_int64(1), ptr(afeidx)) == RES["ERR_INDEX"]
    assert afeidx.tolist() == [1, 0]
