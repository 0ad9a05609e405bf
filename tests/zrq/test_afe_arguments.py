"""The argument conventions of the affine-expression methods: every
message, None where it is allowed, the order of the tests and count
queries, the bytearray variants, and the slice that ends before it
begins."""
import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32, i64, library_args, refused
from zarqo_hooks import RES


@pytest.fixture
def task():
    """Three AFEs over two variables; row 1 holds F entries at both
    variables and one barF entry of two terms; one block triplet."""
    t = _zrq.Task(None)
    t.appendvars_i_2(2)
    t.appendafes_L_2(3)
    t.appendbarvars_O_2(i32(2))
    t.appendsparsesymmat_iOOO_5(2, i32(0), i32(0), f64(1.0))
    t.putafefrow_LOO_4(1, i32(0, 1), f64(1.0, 2.0))
    t.putafebarfentry_LiOO_5(1, 0, i64(0, 0), f64(1.0, 2.0))
    t.putafebarfblocktriplet_OOOOO_6(i64(2), i32(0), i32(1), i32(0), f64(3.0))
    yield t
    t.dispose()


def zeros(n, dtype):
    return memoryview(np.zeros(n, dtype))


READONLY_I32 = memoryview(bytes(8)).cast("i")

REFUSALS = [
    # (method, arguments, message)
    # Types and strides, in argument order, before any group.
    ("putafefentrylist_OOO_4", ([0], None, None), "Expected a memoryview object for argument afeidx"),
    ("putafefentrylist_OOO_4", (i32(0), None, None), "Expected a continuous memoryview object for argument afeidx"),
    ("putafefentrylist_OOO_4", (i64(0, 1), i32(1), (1.0,)), "Expected a memoryview object for argument val"),
    ("putafefrowlist_OOOOO_6", (None, i64(0), None, None, None),
     "Expected a continuous memoryview object for argument numnzrow"),
    ("putafebarfentrylist_OOOOOO_7", (None, None, None, i32(0), None, None),
     "Expected a continuous memoryview object for argument ptrterm"),
    ("putafebarfrow_LOOOOO_7", (0, None, None, None, i32(0, 0), f64(1)),
     "Expected a continuous memoryview object for argument termidx"),
    ("putafebarfblocktriplet_OOOOO_6", (None, None, None, i64(0), None),
     "Expected a continuous memoryview object for argument subl"),
    ("emptyafebarfrowlist_O_2", (i32(0, 0),), "Expected a continuous memoryview object for argument afeidxlist"),
    ("emptyafefcollist_O_2", (b"\0\0\0\0",), "Expected a memoryview object for argument varidx"),
    ("getafefrow_LOO_4", (1, READONLY_I32, None), "Expected a writable memoryview object for argument varidx"),
    # Length groups, the first group before the second.
    ("putafefentrylist_OOO_4", (i64(0), i32(0, 1), None), "Mismatching lengths of arguments afeidx,varidx,val"),
    ("putafefentrylist_OOO_4", (None, i32(0), f64(1, 2)), "Mismatching lengths of arguments afeidx,varidx,val"),
    ("putafefrow_LOO_4", (0, i32(0), f64(1, 2)), "Mismatching lengths of arguments varidx,val"),
    ("putafefrowlist_OOOOO_6", (i64(0), i32(0, 0), None, i32(0), f64(1, 2)),
     "Mismatching lengths of arguments afeidx,numnzrow,ptrrow"),
    ("putafefrowlist_OOOOO_6", (i64(0), None, i64(0), i32(0), f64(1, 2)),
     "Mismatching lengths of arguments varidx,val"),
    ("putafefcol_iOO_4", (0, i64(0, 1, 2), f64(1, 2)), "Mismatching lengths of arguments afeidx,val"),
    ("putafebarfentry_LiOO_5", (0, 0, i64(0), f64(1, 2)), "Mismatching lengths of arguments termidx,termweight"),
    ("putafebarfentrylist_OOOOOO_7", (i64(0), i32(0), None, i64(0, 0), i64(0), f64(1, 2)),
     "Mismatching lengths of arguments afeidx,barvaridx,numterm,ptrterm"),
    ("putafebarfentrylist_OOOOOO_7", (i64(0), i32(0), i64(1), i64(0), i64(0), f64(1, 2)),
     "Mismatching lengths of arguments termidx,termweight"),
    ("putafebarfrow_LOOOOO_7", (0, None, i64(1), i64(0, 0), None, None),
     "Mismatching lengths of arguments barvaridx,numterm,ptrterm"),
    ("putafebarfrow_LOOOOO_7", (0, i32(0), i64(1), i64(0), i64(0), f64(1, 2)),
     "Mismatching lengths of arguments termidx,termweight"),
    ("putafeglist_OO_3", (i64(0, 1), f64(1)), "Mismatching lengths of arguments afeidx,g"),
    # Block triplets: the first array that differs from the first given one.
    ("putafebarfblocktriplet_OOOOO_6", (None, i32(0, 0, 0), i32(0, 0), None, None),
     "Array is too short in argument subk"),
    ("putafebarfblocktriplet_OOOOO_6", (i64(0), i32(0, 0), None, None, None),
     "Array is too short in argument barvaridx"),
    ("putafebarfblocktriplet_OOOOO_6", (None, None, None, i32(0), f64(1, 2)), "Array is too short in argument valkl"),
    ("putafebarfblocktriplet_OOOOO_6", (i64(0, 0), None, None, i32(0), f64(1)), "Array is too short in argument subl"),
    # Sized outputs, longer or shorter than the count.
    ("getafefrow_LOO_4", (1, zeros(3, np.int32), None), "Array is too short in argument varidx"),
    ("getafefrow_LOO_4", (1, None, zeros(1, np.float64)), "Array is too short in argument val"),
    ("getafeftrip_OOO_4", (zeros(1, np.int64), None, None), "Array is too short in argument afeidx"),
    ("getafeftrip_OOO_4", (None, zeros(3, np.int32), None), "Array is too short in argument varidx"),
    ("getafeftrip_OOO_4", (None, None, zeros(0, np.float64)), "Array is too short in argument val"),
    ("getafebarfblocktriplet_OOOOO_6", (zeros(2, np.int64), None, None, None, None),
     "Array is too short in argument afeidx"),
    ("getafebarfblocktriplet_OOOOO_6", (None, zeros(0, np.int32), None, None, None),
     "Array is too short in argument barvaridx"),
    ("getafebarfblocktriplet_OOOOO_6", (None, None, zeros(2, np.int32), None, None),
     "Array is too short in argument subk"),
    ("getafebarfblocktriplet_OOOOO_6", (None, None, None, zeros(2, np.int32), None),
     "Array is too short in argument subl"),
    ("getafebarfblocktriplet_OOOOO_6", (None, None, None, None, zeros(0, np.float64)),
     "Array is too short in argument valkl"),
    ("getafebarfrow_LOOOOO_7", (1, zeros(2, np.int32), None, None, None, None),
     "Array is too short in argument barvaridx"),
    ("getafebarfrow_LOOOOO_7", (1, None, zeros(0, np.int64), None, None, None),
     "Array is too short in argument ptrterm"),
    ("getafebarfrow_LOOOOO_7", (1, None, None, zeros(2, np.int64), None, None),
     "Array is too short in argument numterm"),
    # termidx sized by the entries instead of the terms.
    ("getafebarfrow_LOOOOO_7", (1, None, None, None, zeros(1, np.int64), None),
     "Array is too short in argument termidx"),
    ("getafebarfrow_LOOOOO_7", (1, None, None, None, None, zeros(3, np.float64)),
     "Array is too short in argument termweight"),
    # Slices.
    ("getafegslice_LLO_4", (0, 2, zeros(3, np.float64)), "Array is too short in argument g"),
    ("getafegslice_LLO_4", (1, 1, zeros(1, np.float64)), "Array is too short in argument g"),
    ("putafegslice_LLO_4", (0, 2, f64(1)), "Array is too short in argument slice"),
    ("putafegslice_LLO_4", (2, 1, f64()), "Array is too short in argument slice"),
    # Bytearray variants.
    ("getafefrow_LOO_2", (1, b"", bytearray()), "Bytearray object for argument varidx"),
    ("getafefrow_LOO_2", (1, bytearray(), None), "Bytearray object for argument val"),
    ("getafeftrip_OOO_1", (bytearray(), bytearray(), zeros(0, np.float64)), "Bytearray object for argument val"),
    ("getafebarfblocktriplet_OOOOO_1", (bytearray(), None, bytearray(), bytearray(), bytearray()),
     "Bytearray object for argument barvaridx"),
    ("getafebarfrow_LOOOOO_2", (1, bytearray(), bytearray(), bytearray(), [], bytearray()),
     "Bytearray object for argument termidx"),
    ("getafegslice_LLO_3", (0, 1, None), "Bytearray object for argument g"),
]


@pytest.mark.parametrize("name,args,message", REFUSALS, ids=lambda x: x if isinstance(x, str) else "")
def test_refusals_come_before_the_main_call(journal, task, name, args, message):
    refused(journal, TypeError, message, getattr(task, name), *args)


@pytest.mark.parametrize("name,args,expected", [
    ("putafefrowlist_OOOOO_6", (i64(0, 2), i32(0, 0), i64(0, 0), None, None),
     {"n": 2, "afeidx": "ptr", "m": 0, "varidx": None, "val": None}),
    ("putafefrowlist_OOOOO_6", (None, None, None, None, None), {"n": 0, "afeidx": None, "m": 0}),
    ("emptyafefcollist_O_2", (None,), {"n": 0, "varidx": None}),
    ("emptyafefrowlist_O_2", (i64(0, 2),), {"n": 2, "afeidx": "ptr"}),
    ("emptyafebarfrowlist_O_2", (None,), {"n": 0, "afeidxlist": None}),
    ("putafebarfblocktriplet_OOOOO_6", (None,) * 5, {"n": 0, "afeidx": None, "valkl": None}),
    ("putafebarfblocktriplet_OOOOO_6", (None, None, i32(1), None, None), {"n": 1, "subk": "ptr", "subl": None}),
    ("putafefentrylist_OOO_4", (None, None, None), {"n": 0}),
    ("putafeglist_OO_3", (None, None), {"n": 0, "afeidx": None, "g": None}),
    ("putafebarfentry_LiOO_5", (0, 0, None, None), {"n": 0, "termidx": None}),
    ("putafebarfrow_LOOOOO_7", (0, None, None, None, None, None), {"n": 0, "m": 0}),
    ("putafebarfentrylist_OOOOOO_7", (None, i32(0), i64(0), i64(0), None, None), {"n": 1, "afeidx": None, "m": 0}),
    ("getafegslice_LLO_4", (1, 1, None), {"first": 1, "last": 1, "g": None}),
    ("putafegslice_LLO_4", (0, 3, None), {"slice": None}),
])
def test_none_and_the_counts_the_library_receives(journal, task, name, args, expected):
    received = library_args(journal, getattr(task, name), *args)
    assert {k: received[k] for k in expected} == expected


@pytest.mark.parametrize("name,args,expected", [
    ("getafefrow_LOO_4", (1, None, None), ["ZRQ_getafefrownumnz"] * 2 + ["ZRQ_getafefrow"]),
    ("getafefrow_LOO_2", (1, bytearray(), bytearray()), ["ZRQ_getafefrownumnz"] * 2 + ["ZRQ_getafefrow"]),
    ("getafeftrip_OOO_1", (bytearray(), bytearray(), bytearray()), ["ZRQ_getafefnumnz"] * 3 + ["ZRQ_getafeftrip"]),
    ("getafebarfblocktriplet_OOOOO_6", (None,) * 5, ["ZRQ_getafebarfnumblocktriplets", "ZRQ_getafebarfblocktriplet"]),
    ("getafebarfblocktriplet_OOOOO_1", tuple(bytearray() for _ in range(5)),
     ["ZRQ_getafebarfnumblocktriplets", "ZRQ_getafebarfblocktriplet"]),
    ("getafebarfrow_LOOOOO_7", (1,) + (None,) * 5, ["ZRQ_getafebarfrowinfo"] * 5 + ["ZRQ_getafebarfrow"]),
    ("getafebarfrow_LOOOOO_2", (1,) + tuple(bytearray() for _ in range(5)),
     ["ZRQ_getafebarfrowinfo"] * 5 + ["ZRQ_getafebarfrow"]),
    ("getafegslice_LLO_3", (0, 3, bytearray()), ["ZRQ_getafegslice"]),
])
def test_count_queries_precede_the_call(journal, task, name, args, expected):
    journal.reset()
    assert getattr(task, name)(*args)[0] == 0
    assert journal.names() == expected


def test_the_block_triplet_count_goes_to_the_library(journal, task):
    journal.reset()
    assert task.getafebarfblocktriplet_OOOOO_1(*(bytearray() for _ in range(5))) == (0, 1)
    assert journal.calls()[-1].args["n"] == 1


@pytest.mark.parametrize("name,args,query", [
    ("getafefrow_LOO_2", (1, bytearray(b"keep"), bytearray(b"keep")), "ZRQ_getafefrownumnz"),
    ("getafebarfblocktriplet_OOOOO_1", tuple(bytearray(b"keep") for _ in range(5)), "ZRQ_getafebarfnumblocktriplets"),
    ("getafebarfrow_LOOOOO_2", (1,) + tuple(bytearray(b"keep") for _ in range(5)), "ZRQ_getafebarfrowinfo"),
    ("getafefrow_LOO_4", (1, zeros(5, np.int32), zeros(5, np.float64)), "ZRQ_getafefrownumnz"),
])
def test_a_failing_count_query_comes_back_before_the_outputs_are_touched(journal, task, name, args, query):
    journal.reset()
    journal.fail_next(query, 77)
    assert getattr(task, name)(*args) == (77, None)
    assert journal.names() == [query]
    for out in args[1:] if isinstance(args[0], int) else args:
        if isinstance(out, bytearray):
            assert out == b"keep"
            out.extend(b"!")  # still resizable


def test_a_later_count_query_failing_stops_before_that_output_is_tested(journal, task):
    # The first count query arms a failure of the second.
    task.set_Stream(0, lambda message: journal.fail_next("ZRQ_getafefnumnz", 78))
    journal.reset()
    journal.emit_next("ZRQ_getafefnumnz", "x")
    wrong = zeros(7, np.int32)
    assert task.getafeftrip_OOO_4(None, wrong, None) == (78, None)
    assert journal.names() == ["ZRQ_getafefnumnz"] * 2


def test_bytearrays_stay_resizable_after_a_nonzero_code(journal, task):
    outs = [bytearray() for _ in range(5)]
    journal.fail_next("ZRQ_getafebarfrow", 55)
    assert task.getafebarfrow_LOOOOO_2(1, *outs) == (55, None)
    assert [len(b) for b in outs] == [4, 8, 8, 16, 16]
    for b in outs:
        b.extend(b"more")


def test_a_null_output_is_not_written_and_the_others_are(task):
    varidx = zeros(2, np.int32)
    assert task.getafeftrip_OOO_4(None, varidx, None) == (0, None)
    assert varidx.tolist() == [0, 1]
    termweight = memoryview(np.full(2, -1.0))
    assert task.getafebarfrow_LOOOOO_7(1, None, None, None, None, termweight) == (0, None)
    assert termweight.tolist() == [1.0, 2.0]


@pytest.mark.parametrize("first,last", [(3, 1), (1, 0), (2 ** 63 - 1, -2 ** 63)])
def test_a_slice_ending_before_it_begins_is_refused_before_any_resize(journal, task, first, last):
    g = bytearray(b"contents")
    journal.reset()
    with pytest.raises(TypeError, match="^Array is too short in argument g$"):
        task.getafegslice_LLO_3(first, last, g)
    assert g == b"contents"
    assert journal.names() == []
    g.extend(b"!")
    with pytest.raises(TypeError, match="^Array is too short in argument g$"):
        task.getafegslice_LLO_4(first, last, zeros(0, np.float64))


def test_a_slice_longer_than_int64_matches_no_array(journal, task):
    journal.reset()
    with pytest.raises(TypeError, match="^Array is too short in argument g$"):
        task.getafegslice_LLO_4(-2 ** 63, 2 ** 63 - 1, zeros(0, np.float64))
    assert journal.names() == []


def test_an_empty_slice_resizes_to_nothing(task):
    g = bytearray(b"contents")
    assert task.getafegslice_LLO_3(2, 2, g) == (0, None) and g == b""
    assert task.getafegslice_LLO_3(1, 3, g) == (0, None) and len(g) == 16


def test_scalar_results(task):
    assert task.getafefrownumnz_L_2(1) == (0, 2)
    assert task.getafefnumnz__1() == (0, 2)
    assert task.getafebarfnumblocktriplets__1() == (0, 1)
    assert task.getafebarfnumrowentries_L_2(1) == (0, 1)
    assert task.getafebarfrowinfo_L_2(1) == (0, (1, 2))
    assert task.putafeg_Ld_3(2, 1.5) == (0, None) and task.getafeg_L_2(2) == (0, 1.5)
    assert task.getafefrow_LOO_4(1, None, None) == (0, 2)
    assert task.getafeg_L_2(9) == (RES["ERR_INDEX"], None)
