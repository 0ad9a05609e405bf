"""What the binding never asks of the stand-in's ACC and PSD coefficient
functions: room below what is held, null arrays with items to read, and
refused reads, which must write nothing."""
import ctypes

import numpy as np
import pytest

from zarqo_hooks import RES, lib

I32, I64 = ctypes.POINTER(ctypes.c_int32), ctypes.POINTER(ctypes.c_int64)
F64 = ctypes.POINTER(ctypes.c_double)
L = ctypes.c_int64


def ptr(array, kind):
    return array.ctypes.data_as(kind)


@pytest.fixture
def task():
    """Two AFEs (AFE 1 with a block triplet), a domain of size 2 and an ACC
    over it; one constraint, a PSD variable of order 2 and a matrix of its
    order; barA entry (0, 0) of two terms, barC entry 0, a block triplet of
    each."""
    t = ctypes.c_void_p()
    assert lib.ZRQ_makeemptytask(None, ctypes.byref(t)) == 0
    assert lib.ZRQ_appendafes(t, L(2)) == 0
    assert lib.ZRQ_appendcons(t, ctypes.c_int32(1)) == 0
    dims = np.array([2], np.int32)
    assert lib.ZRQ_appendbarvars(t, ctypes.c_int32(1), ptr(dims, I32)) == 0
    one = np.zeros(1, np.int32)
    idx = ctypes.c_int64()
    assert lib.ZRQ_appendsparsesymmat(t, ctypes.c_int32(2), L(1), ptr(one, I32), ptr(one, I32),
                                      ptr(np.ones(1), F64), ctypes.byref(idx)) == 0
    afe, k = np.array([1], np.int64), np.array([1], np.int32)
    assert lib.ZRQ_putafebarfblocktriplet(t, L(1), ptr(afe, I64), ptr(one, I32), ptr(k, I32), ptr(one, I32),
                                          ptr(np.ones(1), F64)) == 0
    domidx = ctypes.c_int64()
    assert lib.ZRQ_appendrdomain(t, L(2), ctypes.byref(domidx)) == 0
    rows = np.array([1, 1], np.int64)
    assert lib.ZRQ_appendacc(t, L(0), L(2), ptr(rows, I64), None) == 0
    sub, weights = np.zeros(2, np.int64), np.array([1.0, 2.0])
    assert lib.ZRQ_putbaraij(t, ctypes.c_int32(0), ctypes.c_int32(0), L(2), ptr(sub, I64), ptr(weights, F64)) == 0
    assert lib.ZRQ_putbarcj(t, ctypes.c_int32(0), L(1), ptr(sub, I64), ptr(weights, F64)) == 0
    assert lib.ZRQ_putbarablocktriplet(t, L(1), ptr(one, I32), ptr(one, I32), ptr(one, I32), ptr(one, I32),
                                       ptr(np.ones(1), F64)) == 0
    assert lib.ZRQ_putbarcblocktriplet(t, L(1), ptr(one, I32), ptr(one, I32), ptr(one, I32),
                                       ptr(np.ones(1), F64)) == 0
    yield t
    assert lib.ZRQ_deletetask(ctypes.byref(t)) == 0


def sentinels(*kinds):
    fill = {I32: (np.int32, 99999), I64: (np.int64, 99998), F64: (np.float64, 99997.0)}
    return [np.full(4, fill[k][1], fill[k][0]) for k in kinds]


def untouched(arrays):
    return all((a == a[0]).all() and a[0] in (99999, 99998, 99997.0) for a in arrays)


def test_readers_need_room_for_all_they_write(task):
    count = ctypes.c_int64(-9)
    outs = sentinels(I64, I32, I32, I32, F64)
    args = [ptr(a, kind) for a, kind in zip(outs, (I64, I32, I32, I32, F64))]
    # The ACC's two rows name AFE 1: two triplets.
    assert lib.ZRQ_getaccbarfblocktriplet(task, L(1), ctypes.byref(count), *args) == RES["ERR_SPACE"]
    assert count.value == -9 and untouched(outs)
    assert lib.ZRQ_getaccbarfblocktriplet(task, L(4), ctypes.byref(count), *args) == 0
    assert count.value == 2 and outs[0][:2].tolist() == [0, 1] and outs[2][:3].tolist() == [1, 1, 99999]

    (idx,) = sentinels(I64)
    assert lib.ZRQ_getbarasparsity(task, L(0), ctypes.byref(count), ptr(idx, I64)) == RES["ERR_SPACE"]
    assert lib.ZRQ_getbarcsparsity(task, L(0), ctypes.byref(count), ptr(idx, I64)) == RES["ERR_SPACE"]
    assert count.value == 2 and untouched([idx])

    i, j = ctypes.c_int32(-9), ctypes.c_int32(-9)
    sub, weights = sentinels(I64, F64)
    assert lib.ZRQ_getbaraidx(task, L(0), L(1), ctypes.byref(i), ctypes.byref(j), ctypes.byref(count),
                              ptr(sub, I64), ptr(weights, F64)) == RES["ERR_SPACE"]
    assert lib.ZRQ_getbarcidx(task, L(0), L(0), ctypes.byref(j), ctypes.byref(count), ptr(sub, I64),
                              ptr(weights, F64)) == RES["ERR_SPACE"]
    assert (i.value, j.value, count.value) == (-9, -9, 2) and untouched([sub, weights])

    outs = sentinels(I32, I32, I32, I32, F64)
    args = [ptr(a, kind) for a, kind in zip(outs, (I32, I32, I32, I32, F64))]
    assert lib.ZRQ_getbarablocktriplet(task, L(0), ctypes.byref(count), *args) == RES["ERR_SPACE"]
    assert lib.ZRQ_getbarcblocktriplet(task, L(0), ctypes.byref(count), *args[1:]) == RES["ERR_SPACE"]
    assert count.value == 2 and untouched(outs)


def test_a_refused_read_writes_nothing(task):
    afeidxlist, b = sentinels(I64, F64)
    assert lib.ZRQ_getaccafeidxlist(task, L(1), ptr(afeidxlist, I64)) == RES["ERR_INDEX"]
    assert lib.ZRQ_getaccb(task, L(-1), ptr(b, F64)) == RES["ERR_INDEX"]
    n, num = ctypes.c_int64(-9), ctypes.c_int64(-9)
    i, j = ctypes.c_int32(-9), ctypes.c_int32(-9)
    assert lib.ZRQ_getaccn(task, L(1), ctypes.byref(n)) == RES["ERR_INDEX"]
    assert lib.ZRQ_getbaraidxinfo(task, L(1), ctypes.byref(num)) == RES["ERR_INDEX"]
    assert lib.ZRQ_getbaraidxij(task, L(1), ctypes.byref(i), ctypes.byref(j)) == RES["ERR_INDEX"]
    assert (n.value, num.value, i.value, j.value) == (-9, -9, -9, -9) and untouched([afeidxlist, b])


@pytest.mark.parametrize("call", [
    # Rows to give and no AFE indices, ACCs to give and no domains.
    lambda t: lib.ZRQ_appendacc(t, L(0), L(2), None, None),
    lambda t: lib.ZRQ_appendaccs(t, L(1), None, L(2), None, None),
    lambda t: lib.ZRQ_putacc(t, L(0), L(0), L(2), None, None),
    lambda t: lib.ZRQ_putacclist(t, L(1), None, None, L(0), None, None),
    lambda t: lib.ZRQ_putbaraij(t, ctypes.c_int32(0), ctypes.c_int32(0), L(1), None, None),
    lambda t: lib.ZRQ_putbararowlist(t, ctypes.c_int32(1), None, None, None, None, None, None, None),
    lambda t: lib.ZRQ_putbarcblocktriplet(t, L(1), None, None, None, None),
])
def test_null_arrays_with_items_to_read(task, call):
    assert call(task) == RES["ERR_NULL_ARGUMENT"]


def test_a_negative_count_is_refused(task):
    subi, ptrb, ptre = np.zeros(1, np.int32), np.zeros(1, np.int64), np.ones(1, np.int64)
    subj, nummat = np.zeros(1, np.int32), np.array([-1], np.int64)
    assert lib.ZRQ_putbararowlist(task, ctypes.c_int32(1), ptr(subi, I32), ptr(ptrb, I64), ptr(ptre, I64),
                                  ptr(subj, I32), ptr(nummat, I64), None, None) == RES["ERR_SIZE"]
    assert lib.ZRQ_putbaraij(task, ctypes.c_int32(0), ctypes.c_int32(0), L(-1), None, None) == RES["ERR_SIZE"]
    assert lib.ZRQ_appendaccs(task, L(-1), None, L(0), None, None) == RES["ERR_SIZE"]
    count = ctypes.c_int64()
    assert lib.ZRQ_getnumbaranz(task, ctypes.byref(count)) == 0 and count.value == 1
