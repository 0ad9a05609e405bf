"""The argument conventions of the ACC methods: every message, None where
it is allowed, the order of the tests and count queries, and the
bytearray variants."""
import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32, i64, library_args, refused
from zarqo_hooks import RES


@pytest.fixture
def task():
    """Two AFEs, F entries in AFE 1, a block triplet in AFE 0, domains of
    sizes 2 and 0; ACC 0 has rows AFE 1, 0, 1 (a domain of size 3), ACC 1
    none."""
    t = _zrq.Task(None)
    t.appendvars_i_2(2)
    t.appendafes_L_2(2)
    t.putafefrow_LOO_4(1, i32(0, 1), f64(1.0, 2.0))
    t.appendbarvars_O_2(i32(2))
    t.putafebarfblocktriplet_OOOOO_6(i64(0), i32(0), i32(1), i32(0), f64(3.0))
    t.appendrdomain_L_2(2)
    t.appendrzerodomain_L_2(0)
    t.appendrplusdomain_L_2(3)
    assert t.appendaccs_OOO_4(i64(2, 1), i64(1, 0, 1), f64(1.0, 2.0, 3.0)) == (0, None)
    yield t
    t.dispose()


def zeros(n, dtype):
    return memoryview(np.zeros(n, dtype))


READONLY_I64 = memoryview(bytes(16)).cast("q")

REFUSALS = [
    # (method, arguments, message)
    # Types and strides in argument order, before any length.
    ("appendacc_LOO_4", (0, [0, 1], None), "Expected a memoryview object for argument afeidxlist"),
    ("appendacc_LOO_4", (0, i32(0, 1), None), "Expected a continuous memoryview object for argument afeidxlist"),
    ("appendacc_LOO_4", (0, i64(0, 1), i32(0, 0)), "Expected a continuous memoryview object for argument b"),
    ("appendaccs_OOO_4", (i32(0), None, None), "Expected a continuous memoryview object for argument domidxs"),
    ("appendaccs_OOO_4", (i64(0), i64(0, 1, 0), (1.0,)), "Expected a memoryview object for argument b"),
    ("appendaccseq_LLO_4", (0, 0, bytearray(16)), "Expected a memoryview object for argument b"),
    ("appendaccsseq_OLLO_5", (i32(0), 2, 0, None), "Expected a continuous memoryview object for argument domidxs"),
    ("putacc_LLOO_5", (0, 0, bytearray(16), None), "Expected a memoryview object for argument afeidxlist"),
    ("putacclist_OOOO_5", (i32(0), None, None, None), "Expected a continuous memoryview object for argument accidxs"),
    ("putacclist_OOOO_5", (i64(0), i64(0, 1), i32(0), None),
     "Expected a continuous memoryview object for argument afeidxlist"),
    ("putaccb_LO_3", (0, i32(1, 2)), "Expected a continuous memoryview object for argument b"),
    ("getaccs_OOO_4", (None, None, i32(0, 0)), "Expected a continuous memoryview object for argument b"),
    ("getaccafeidxlist_LO_3", (0, READONLY_I64), "Expected a writable memoryview object for argument afeidxlist"),
    ("getaccftrip_OOO_4", (None, READONLY_I64, None), "Expected a continuous memoryview object for argument fcol"),
    # b has one value per row, longer or shorter, also with afeidxlist None.
    ("appendacc_LOO_4", (0, i64(0, 1), f64(1)), "Array is too short in argument b"),
    ("appendacc_LOO_4", (0, i64(0), f64(1, 2)), "Array is too short in argument b"),
    ("appendacc_LOO_4", (1, None, f64(1)), "Array is too short in argument b"),
    ("appendaccs_OOO_4", (None, None, f64(1)), "Array is too short in argument b"),
    ("putacc_LLOO_5", (0, 0, i64(0, 1), f64(1)), "Array is too short in argument b"),
    ("putacclist_OOOO_5", (i64(0, 1), None, i64(0), f64(1, 2)), "Array is too short in argument b"),
    # The domain's size, from its count query.
    ("appendaccseq_LLO_4", (0, 0, f64(1)), "Array is too short in argument b"),
    ("appendaccseq_LLO_4", (1, 0, f64(1)), "Array is too short in argument b"),
    # The caller's numafeidx.
    ("appendaccsseq_OLLO_5", (i64(0), 2, 0, f64(1)), "Array is too short in argument b"),
    ("appendaccsseq_OLLO_5", (None, 0, 0, f64(1)), "Array is too short in argument b"),
    ("putacclist_OOOO_5", (i64(0), i64(0, 1), None, None), "Mismatching lengths of arguments domidxs,accidxs"),
    ("putacclist_OOOO_5", (i64(0, 1), i64(0), i64(0), f64(1, 2)), "Mismatching lengths of arguments domidxs,accidxs"),
    # Sized outputs.
    ("getaccafeidxlist_LO_3", (0, zeros(2, np.int64)), "Array is too short in argument afeidxlist"),
    ("getaccafeidxlist_LO_3", (1, zeros(1, np.int64)), "Array is too short in argument afeidxlist"),
    ("getaccb_LO_3", (0, zeros(4, np.float64)), "Array is too short in argument b"),
    ("getaccs_OOO_4", (zeros(3, np.int64), None, None), "Array is too short in argument domidxlist"),
    ("getaccs_OOO_4", (None, zeros(2, np.int64), None), "Array is too short in argument afeidxlist"),
    ("getaccs_OOO_4", (None, None, zeros(4, np.float64)), "Array is too short in argument b"),
    ("getaccftrip_OOO_4", (zeros(3, np.int64), None, None), "Array is too short in argument frow"),
    ("getaccftrip_OOO_4", (None, zeros(5, np.int32), None), "Array is too short in argument fcol"),
    ("getaccftrip_OOO_4", (None, None, zeros(0, np.float64)), "Array is too short in argument fval"),
    ("getaccgvector_O_2", (zeros(2, np.float64),), "Array is too short in argument g"),
    ("getaccbarfblocktriplet_OOOOO_6", (zeros(2, np.int64), None, None, None, None),
     "Array is too short in argument acc_afe"),
    ("getaccbarfblocktriplet_OOOOO_6", (None, zeros(0, np.int32), None, None, None),
     "Array is too short in argument bar_var"),
    ("getaccbarfblocktriplet_OOOOO_6", (None, None, zeros(2, np.int32), None, None),
     "Array is too short in argument blk_row"),
    ("getaccbarfblocktriplet_OOOOO_6", (None, None, None, zeros(3, np.int32), None),
     "Array is too short in argument blk_col"),
    ("getaccbarfblocktriplet_OOOOO_6", (None, None, None, None, zeros(0, np.float64)),
     "Array is too short in argument blk_val"),
    # Bytearray variants.
    ("getaccafeidxlist_LO_2", (0, None), "Bytearray object for argument afeidxlist"),
    ("getaccb_LO_2", (0, memoryview(bytearray(24))), "Bytearray object for argument b"),
    ("getaccs_OOO_1", (bytearray(), b"", bytearray()), "Bytearray object for argument afeidxlist"),
    ("getaccftrip_OOO_1", (bytearray(), bytearray(), None), "Bytearray object for argument fval"),
    ("getaccgvector_O_1", (None,), "Bytearray object for argument g"),
    ("getaccbarfblocktriplet_OOOOO_1", (bytearray(), bytearray(), [], bytearray(), bytearray()),
     "Bytearray object for argument blk_row"),
]


@pytest.mark.parametrize("name,args,message", REFUSALS, ids=lambda x: x if isinstance(x, str) else "")
def test_refusals_come_before_the_main_call(journal, task, name, args, message):
    refused(journal, TypeError, message, getattr(task, name), *args)


@pytest.mark.parametrize("name,args,expected", [
    ("appendacc_LOO_4", (1, None, None), {"domidx": 1, "numafeidx": 0, "afeidxlist": None, "b": None}),
    ("appendaccs_OOO_4", (None, None, None), {"numaccs": 0, "domidxs": None, "numafeidx": 0}),
    ("appendaccs_OOO_4", (i64(0, 1), i64(1, 1), None), {"numaccs": 2, "numafeidx": 2, "b": None}),
    ("appendaccseq_LLO_4", (0, 0, None), {"domidx": 0, "numafeidx": 2, "afeidxfirst": 0, "b": None}),
    ("appendaccsseq_OLLO_5", (i64(0, 1), 2, 0, None), {"numaccs": 2, "numafeidx": 2, "afeidxfirst": 0}),
    ("putacc_LLOO_5", (1, 1, None, None), {"accidx": 1, "numafeidx": 0, "afeidxlist": None}),
    ("putacclist_OOOO_5", (i64(1), None, i64(0, 1), None), {"numaccs": 1, "domidxs": None, "numafeidx": 2}),
    ("putacclist_OOOO_5", (None, None, None, None), {"numaccs": 0, "accidxs": None}),
    # The length of b goes to the library, which judges it.
    ("putaccb_LO_3", (0, f64(1, 2, 3, 4, 5)), {"lengthb": 5, "b": "ptr"}),
    ("putaccb_LO_3", (1, None), {"lengthb": 0, "b": None}),
    ("getaccs_OOO_4", (None, None, None), {"domidxlist": None, "afeidxlist": None, "b": None}),
])
def test_none_and_the_counts_the_library_receives(journal, task, name, args, expected):
    received = library_args(journal, getattr(task, name), *args)
    assert {k: received[k] for k in expected} == expected


def bytearrays(n):
    return tuple(bytearray(b"stale") for _ in range(n))


@pytest.mark.parametrize("name,args,expected", [
    ("appendaccseq_LLO_4", (0, 0, None), ["ZRQ_getdomainn", "ZRQ_appendaccseq"]),
    ("appendaccsseq_OLLO_5", (i64(0), 2, 0, None), ["ZRQ_appendaccsseq"]),
    ("getaccafeidxlist_LO_3", (0, None), ["ZRQ_getaccn", "ZRQ_getaccafeidxlist"]),
    ("getaccb_LO_2", (0, bytearray()), ["ZRQ_getaccn", "ZRQ_getaccb"]),
    ("getaccs_OOO_4", (None,) * 3, ["ZRQ_getnumacc", "ZRQ_getaccntot", "ZRQ_getaccntot", "ZRQ_getaccs"]),
    ("getaccs_OOO_1", bytearrays(3), ["ZRQ_getnumacc", "ZRQ_getaccntot", "ZRQ_getaccntot", "ZRQ_getaccs"]),
    ("getaccftrip_OOO_4", (None,) * 3, ["ZRQ_getaccfnumnz"] * 3 + ["ZRQ_getaccftrip"]),
    ("getaccftrip_OOO_1", bytearrays(3), ["ZRQ_getaccfnumnz"] * 3 + ["ZRQ_getaccftrip"]),
    ("getaccgvector_O_1", bytearrays(1), ["ZRQ_getaccntot", "ZRQ_getaccgvector"]),
    ("getaccbarfblocktriplet_OOOOO_6", (None,) * 5, ["ZRQ_getaccbarfnumblocktriplets", "ZRQ_getaccbarfblocktriplet"]),
    ("getaccbarfblocktriplet_OOOOO_1", bytearrays(5),
     ["ZRQ_getaccbarfnumblocktriplets", "ZRQ_getaccbarfblocktriplet"]),
])
def test_count_queries_precede_the_call(journal, task, name, args, expected):
    journal.reset()
    assert getattr(task, name)(*args)[0] == 0
    assert journal.names() == expected


def test_bytearray_sizes_and_the_triplet_count(journal, task):
    frow, fcol, fval = bytearrays(3)
    assert task.getaccftrip_OOO_1(frow, fcol, fval) == (0, None)
    assert (len(frow), len(fcol), len(fval)) == (32, 16, 32)
    outs = bytearrays(5)
    journal.reset()
    assert task.getaccbarfblocktriplet_OOOOO_1(*outs) == (0, 1)
    assert [len(b) for b in outs] == [8, 4, 4, 4, 8]
    assert journal.calls()[-1].args["maxnumtrip"] == 1
    assert task.getaccbarfblocktriplet_OOOOO_6(None, None, None, None, None) == (0, 1)


@pytest.mark.parametrize("name,args,query,calls", [
    # b of the wrong length is not looked at after the failed query.
    ("appendaccseq_LLO_4", (0, 0, f64(1, 2, 3)), "ZRQ_getdomainn", 1),
    ("getaccafeidxlist_LO_2", (0, bytearray(b"keep")), "ZRQ_getaccn", 1),
    ("getaccs_OOO_1", bytearrays(3), "ZRQ_getnumacc", 1),
    ("getaccbarfblocktriplet_OOOOO_1", bytearrays(5), "ZRQ_getaccbarfnumblocktriplets", 1),
    ("getaccs_OOO_4", (zeros(9, np.int64), zeros(9, np.int64), zeros(9, np.float64)), "ZRQ_getnumacc", 1),
    ("getaccftrip_OOO_4", (zeros(9, np.int64), None, None), "ZRQ_getaccfnumnz", 1),
])
def test_a_failing_count_query_comes_back_before_the_outputs_are_touched(journal, task, name, args, query, calls):
    journal.reset()
    journal.fail_next(query, 77)
    assert getattr(task, name)(*args) == (77, None)
    assert journal.names() == [query] * calls
    for out in args:
        if isinstance(out, bytearray):
            assert out in (b"keep", b"stale")
            out.extend(b"!")  # still resizable


def test_a_later_count_query_failing_leaves_the_later_outputs_alone(journal, task):
    # The first query arms a failure of the second one.
    task.set_Stream(0, lambda message: journal.fail_next("ZRQ_getaccntot", 78))
    outs = bytearrays(3)
    journal.reset()
    journal.emit_next("ZRQ_getnumacc", "x")
    assert task.getaccs_OOO_1(*outs) == (78, None)
    assert journal.names() == ["ZRQ_getnumacc", "ZRQ_getaccntot"]
    assert len(outs[0]) == 16 and outs[1:] == (b"stale", b"stale")


def test_bytearrays_stay_resizable_after_a_nonzero_code(journal, task):
    outs = bytearrays(3)
    journal.fail_next("ZRQ_getaccs", 55)
    assert task.getaccs_OOO_1(*outs) == (55, None)
    assert [len(b) for b in outs] == [16, 24, 24]
    for b in outs:
        b.extend(b"more")


def test_a_null_output_is_not_written_and_the_others_are(task):
    afeidxlist = memoryview(np.full(3, -1, np.int64))
    assert task.getaccs_OOO_4(None, afeidxlist, None) == (0, None)
    assert afeidxlist.tolist() == [1, 0, 1]
    fcol = memoryview(np.full(4, -1, np.int32))
    assert task.getaccftrip_OOO_4(None, fcol, None) == (0, None)
    assert fcol.tolist() == [0, 1, 0, 1]
    blk_val = memoryview(np.full(1, -1.0))
    assert task.getaccbarfblocktriplet_OOOOO_6(None, None, None, None, blk_val) == (0, 1)
    assert blk_val.tolist() == [3.0]


def test_scalar_results(task):
    assert task.getnumacc__1() == (0, 2)
    assert task.getaccn_L_2(0) == (0, 3)
    assert task.getaccntot__1() == (0, 3)
    assert task.getaccdomain_L_2(1) == (0, 1)
    assert task.getaccfnumnz__1() == (0, 4)
    assert task.getaccbarfnumblocktriplets__1() == (0, 1)
    assert task.putmaxnumacc_L_2(5) == (0, None)
    assert task.putaccbj_LLd_4(0, 2, 1.5) == (0, None)
    assert task.getaccn_L_2(2) == (RES["ERR_INDEX"], None)
