"""What the binding never asks of the stand-in's conic-data readers: room
below what is held, and a refused read that must write nothing."""
import ctypes

import numpy as np
import pytest

from zarqo_hooks import RES, lib

I32, I64 = ctypes.POINTER(ctypes.c_int32), ctypes.POINTER(ctypes.c_int64)
F64 = ctypes.POINTER(ctypes.c_double)


def ptr(array, kind):
    return array.ctypes.data_as(kind)


@pytest.fixture
def task():
    """Two AFEs, one PSD variable of order 2, one stored matrix of two
    triplets and two block triplets."""
    t = ctypes.c_void_p()
    assert lib.ZRQ_makeemptytask(None, ctypes.byref(t)) == 0
    assert lib.ZRQ_appendafes(t, ctypes.c_int64(2)) == 0
    dims = np.array([2], np.int32)
    assert lib.ZRQ_appendbarvars(t, ctypes.c_int32(1), ptr(dims, I32)) == 0
    subi, subj, val = np.array([0, 1], np.int32), np.array([0, 0], np.int32), np.array([1.0, 2.0])
    idx = ctypes.c_int64(-1)
    assert lib.ZRQ_appendsparsesymmat(t, ctypes.c_int32(2), ctypes.c_int64(2), ptr(subi, I32), ptr(subj, I32),
                                      ptr(val, F64), ctypes.byref(idx)) == 0 and idx.value == 0
    afe, barvar = np.array([1, 0], np.int64), np.zeros(2, np.int32)
    k, l, v = np.array([1, 0], np.int32), np.array([0, 0], np.int32), np.array([3.0, 4.0])
    assert lib.ZRQ_putafebarfblocktriplet(t, ctypes.c_int64(2), ptr(afe, I64), ptr(barvar, I32), ptr(k, I32),
                                          ptr(l, I32), ptr(v, F64)) == 0
    yield t
    assert lib.ZRQ_deletetask(ctypes.byref(t)) == 0


def test_block_triplets_need_room_for_all(task):
    outs = [np.full(2, 99998, np.int64), *(np.full(2, 99999, np.int32) for _ in range(3)), np.full(2, 99997.0)]
    kinds = [I64, I32, I32, I32, F64]
    numtrip = ctypes.c_int64(-9)
    args = [ptr(a, kind) for a, kind in zip(outs, kinds)]
    assert lib.ZRQ_getafebarfblocktriplet(task, ctypes.c_int64(1), ctypes.byref(numtrip), *args) == RES["ERR_SPACE"]
    assert numtrip.value == -9 and all((a == a[0]).all() for a in outs)
    assert lib.ZRQ_getafebarfblocktriplet(task, ctypes.c_int64(3), ctypes.byref(numtrip), *args) == 0
    assert numtrip.value == 2 and outs[0].tolist() == [0, 1] and outs[4].tolist() == [4.0, 3.0]


def test_a_stored_matrix_needs_room_for_its_triplets(task):
    subi, subj, val = np.full(2, 99999, np.int32), np.full(2, 99999, np.int32), np.full(2, 99997.0)
    args = ptr(subi, I32), ptr(subj, I32), ptr(val, F64)
    assert lib.ZRQ_getsparsesymmat(task, ctypes.c_int64(0), ctypes.c_int64(1), *args) == RES["ERR_SPACE"]
    assert (subi == 99999).all() and (val == 99997.0).all()
    assert lib.ZRQ_getsparsesymmat(task, ctypes.c_int64(0), ctypes.c_int64(2), *args) == 0
    assert (subi.tolist(), subj.tolist(), val.tolist()) == ([0, 1], [0, 0], [1.0, 2.0])


def test_a_refused_read_writes_nothing(task):
    numentry, numtermtot = ctypes.c_int32(-9), ctypes.c_int64(-9)
    assert lib.ZRQ_getafebarfrowinfo(task, ctypes.c_int64(2), ctypes.byref(numentry),
                                     ctypes.byref(numtermtot)) == RES["ERR_INDEX"]
    dim, nz, mattype = ctypes.c_int32(-9), ctypes.c_int64(-9), ctypes.c_int32(-9)
    assert lib.ZRQ_getsymmatinfo(task, ctypes.c_int64(1), ctypes.byref(dim), ctypes.byref(nz),
                                 ctypes.byref(mattype)) == RES["ERR_INDEX"]
    g = np.full(3, 99997.0)
    assert lib.ZRQ_getafegslice(task, ctypes.c_int64(0), ctypes.c_int64(3), ptr(g, F64)) == RES["ERR_INDEX"]
    assert (numentry.value, numtermtot.value, dim.value, nz.value, mattype.value) == (-9,) * 5
    assert (g == 99997.0).all()


def test_a_negative_triplet_count_is_refused_by_the_library_too(task):
    dims, nz = np.array([1, 1], np.int32), np.array([5, -5], np.int64)
    idx = np.full(2, 99998, np.int64)
    assert lib.ZRQ_appendsparsesymmatlist(task, ctypes.c_int32(2), ptr(dims, I32), ptr(nz, I64), None, None, None,
                                          ptr(idx, I64)) == RES["ERR_SIZE"]
    count = ctypes.c_int64()
    assert lib.ZRQ_getnumsymmat(task, ctypes.byref(count)) == 0 and count.value == 1
    assert (idx == 99998).all()
