"""The argument conventions, shown through the constraint-matrix methods
(and, for what none of them uses yet, the probe module): every refusal
comes before any library call, count queries come in their order, and
bytearrays are resized and let go on every way out."""
import array

import numpy as np
import pytest

import _zrq
import _zrq_probe
from binding_checks import f64, i32, i64, mv, refused
from zarqo_hooks import RES


@pytest.fixture
def task():
    """Three constraints, four variables, column 1 holding rows 0 and 2."""
    t = _zrq.Task(None)
    t.appendcons_i_2(3)
    t.appendvars_i_2(4)
    t.putacol_iOO_4(1, i32(0, 2), f64(1.5, -2.0))
    yield t
    t.dispose()


REFUSALS = [
    # (method, arguments, exception, message)
    ("putacol_iOO_4", (0, [1], None), TypeError, "Expected a memoryview object for argument subj"),
    ("putacol_iOO_4", (0, b"\0\0\0\0", None), TypeError, "Expected a memoryview object for argument subj"),
    ("putacol_iOO_4", (0, i64(1), None), TypeError, "Expected a continuous memoryview object for argument subj"),
    ("putacol_iOO_4", (0, memoryview(np.zeros(4, np.int32))[::2], None), TypeError,
     "Expected a continuous memoryview object for argument subj"),
    ("putacol_iOO_4", (0, memoryview(np.int32(1)), None), TypeError,
     "Expected a continuous memoryview object for argument subj"),
    ("putacol_iOO_4", (0, i32(1), f64(1, 2)), TypeError, "Mismatching lengths of arguments subj,valj"),
    ("putaijlist64_OOO_4", (i32(0), i32(1, 2), None), TypeError,
     "Mismatching lengths of arguments subi,subj,valij"),
    ("putarowlist64_OOOOO_6", (i32(0, 1, 2), i64(0, 0, 0, 0), None, None, None), TypeError,
     "Mismatching lengths of arguments sub,ptrb,ptre"),
    ("inputdata64_iiOdOOOOOOOOOO_15", (0, 0, None, 0.0, None, None, None, None, None, f64(1), f64(1, 2), None,
                                       None, None), TypeError, "Mismatching lengths of arguments buc,blc,bkc"),
    ("inputdata64_iiOdOOOOOOOOOO_15", (0, 0, f64(1), 0.0, None, i64(0, 0), None, None, None, None, None, None,
                                       None, None), TypeError,
     "Mismatching lengths of arguments c,bux,blx,bkx,aptrb,aptre"),
    ("getacol_iOO_4", (1, mv([0] * 3, np.int32), None), TypeError, "Array is too short in argument subj"),
    ("getacol_iOO_4", (1, None, mv([0] * 3, np.float64)), TypeError, "Array is too short in argument valj"),
    ("getacol_iOO_4", (1, None, mv([0], np.float64)), TypeError, "Array is too short in argument valj"),
    ("getacolslice64_iiOOOO_7", (0, 2, mv([0] * 3, np.int64), None, None, None), TypeError,
     "Array is too short in argument ptrb"),
    ("getarowslice64_iiOOOO_7", (0, 2, None, mv([0] * 1, np.int64), None, None), TypeError,
     "Array is too short in argument ptre"),
    ("getatrip_OOO_4", (None, None, mv([0] * 3, np.float64)), TypeError, "Array is too short in argument val"),
    ("getatruncatetol_O_2", (mv([0, 0], np.float64),), TypeError, "Array is too short in argument tolzero"),
    ("getacol_iOO_2", (1, b"", bytearray()), TypeError, "Bytearray object for argument subj"),
    ("getacol_iOO_2", (1, bytearray(), None), TypeError, "Bytearray object for argument valj"),
    ("getatrip_OOO_1", (bytearray(), memoryview(bytearray()), bytearray()), TypeError,
     "Bytearray object for argument subj"),
    # Outputs must be writable; inputs need not be.
    ("getacol_iOO_4", (1, memoryview(bytes(8)).cast("i"), None), TypeError,
     "Expected a writable memoryview object for argument subj"),
    ("getatruncatetol_O_2", (memoryview(bytes(8)).cast("d"),), TypeError,
     "Expected a writable memoryview object for argument tolzero"),
    # The library reads asub and aval through ptrb and ptre alone.
    ("putarowslice64_iiOOOO_7", (0, 2, i64(0, 1), i64(1, 3), i32(0, 1), f64(1, 2, 3)), TypeError,
     "Array is too short in argument asub"),
    ("putacolslice64_iiOOOO_7", (0, 2, i64(0, 2), i64(2, 3), i32(0, 1, 2), f64(1, 2)), TypeError,
     "Array is too short in argument aval"),
    ("putacolslice64_iiOOOO_7", (0, 2, i64(0, 1, 2), i64(1, 2, 3), None, None), TypeError,
     "Array is too short in argument ptrb"),
    ("putacolslice64_iiOOOO_7", (0, 2, i64(0, 1), i64(1), None, None), TypeError,
     "Array is too short in argument ptre"),
    ("putarowlist64_OOOOO_6", (i32(0), i64(-1), i64(1), i32(0), f64(1)), TypeError,
     "Array is too short in argument asub"),
    ("putacollist64_OOOOO_6", (i32(0), i64(0), i64(2), i32(0, 1), f64(1)), TypeError,
     "Array is too short in argument aval"),
    ("inputdata64_iiOdOOOOOOOOOO_15", (0, 0, None, 0.0, i64(0), i64(2), i32(0), f64(1, 2), None, None, None,
                                       None, None, None), TypeError, "Array is too short in argument asub"),
]


@pytest.mark.parametrize("name,args,error,message", REFUSALS, ids=lambda x: x if isinstance(x, str) else "")
def test_refusals_come_before_the_main_call(journal, task, name, args, error, message):
    refused(journal, error, message, getattr(task, name), *args)


def test_a_released_memoryview_is_refused(journal, task):
    view = i32(1)
    view.release()
    journal.reset()
    with pytest.raises(ValueError, match="released"):
        task.putacol_iOO_4(0, view, None)
    assert journal.names() == []


def test_a_view_cannot_be_released_during_the_call(journal, task):
    subj = i32(0)
    task.set_Stream(0, lambda m: subj.release())
    journal.emit_next("ZRQ_putacol", "release now")
    with pytest.raises(BufferError):
        task.putacol_iOO_4(0, subj, f64(2.0))
    assert task.getaij_ii_3(0, 0) == (0, 2.0)


def test_a_read_only_input_passes(task):
    assert task.putacol_iOO_4(0, memoryview(np.int32([2]).tobytes()).cast("i"), f64(5.0)) == (0, None)
    assert task.getaij_ii_3(2, 0) == (0, 5.0)


def test_the_item_format_is_not_tested(task):
    # float32 items have the width of int32 ones.
    assert task.removecons_O_2(memoryview(np.float32([0.0]))) == (0, None)


def test_a_count_of_2_31_entries_is_refused(journal, task):
    huge = np.lib.stride_tricks.as_strided(np.zeros(1, np.int32), shape=(2 ** 31,), strides=(4,))
    journal.reset()
    with pytest.raises(TypeError, match="^Array is too long in argument subset$"):
        task.removecons_O_2(memoryview(huge))
    with pytest.raises(TypeError, match="^Array is too long in argument subj$"):
        task.putacol_iOO_4(0, memoryview(huge), None)
    assert journal.names() == []


# ---- None ------------------------------------------------------------------

def test_none_passes_a_null_pointer(journal, task):
    assert task.removecons_O_2(None) == (0, None)
    assert task.getacol_iOO_4(1, None, None) == (0, 2)
    assert task.getatruncatetol_O_2(None) == (0, None)
    assert [(c.name, c.args) for c in journal.calls()[-5:]] == [
        ("ZRQ_removecons", {"num": 0, "subset": None}),
        ("ZRQ_getacolnumnz", {"j": 1}),
        ("ZRQ_getacolnumnz", {"j": 1}),
        ("ZRQ_getacol", {"j": 1, "subj": None, "valj": None}),
        ("ZRQ_getatruncatetol", {"tolzero": None}),
    ]


@pytest.mark.parametrize("args,num", [
    ((None, i32(1, 2), f64(1, 2)), 2),
    ((i32(0, 1), i32(1, 2), None), 2),
    ((None, None, None), 0),
])
def test_a_length_group_counts_its_first_given_array(journal, task, args, num):
    journal.reset()
    code, _ = task.putaijlist64_OOO_4(*args)
    [call] = journal.calls()
    assert call.args["num"] == num
    # The library needs all three arrays once there are entries.
    assert code == (RES["ERR_NULL_ARGUMENT"] if num else 0)


@pytest.mark.parametrize("given,numcon,numvar", [
    ({}, 0, 0),
    ({"bkc": i32(0, 0)}, 2, 0),
    ({"bux": f64(1, 2, 3)}, 0, 3),
    ({"blx": f64(0, 0)}, 0, 2),
    ({"aptre": i64(0)}, 0, 1),
])
def test_inputdata_counts_from_its_groups(journal, task, given, numcon, numvar):
    names = "c aptrb aptre asub aval bkc blc buc bkx blx bux".split()
    arrays = [given.get(n) for n in names]
    journal.reset()
    task.inputdata64_iiOdOOOOOOOOOO_15(0, 0, arrays[0], 0.0, *arrays[1:])
    [call] = journal.calls()
    assert (call.args["numcon"], call.args["numvar"]) == (numcon, numvar)


# ---- count queries -----------------------------------------------------------

@pytest.mark.parametrize("name,args,expected", [
    ("getacol_iOO_4", (1, None, None), ["ZRQ_getacolnumnz", "ZRQ_getacolnumnz", "ZRQ_getacol"]),
    ("getarow_iOO_2", (0, bytearray(), bytearray()), ["ZRQ_getarownumnz", "ZRQ_getarownumnz", "ZRQ_getarow"]),
    ("getacolslice64_iiOOOO_7", (0, 4, None, None, None, None), ["ZRQ_getacolslicenumnz64", "ZRQ_getacolslice64"]),
    ("getatrip_OOO_1", (bytearray(), bytearray(), bytearray()), ["ZRQ_getnumanz64", "ZRQ_getatrip"]),
    ("getacolslicetrip_iiOOO_6", (0, 4, None, None, None), ["ZRQ_getacolslicenumnz64", "ZRQ_getacolslicetrip"]),
])
def test_count_queries_precede_the_call(journal, task, name, args, expected):
    journal.reset()
    assert getattr(task, name)(*args)[0] == 0
    assert journal.names() == expected


def test_the_slice_reader_passes_its_count_as_capacity(journal, task):
    journal.reset()
    task.getacolslice64_iiOOOO_3(0, 4, bytearray(), bytearray(), bytearray(), bytearray())
    assert journal.calls()[-1].args["nz"] == 2


def test_a_failing_count_query_returns_its_code_at_once(journal, task):
    subj, valj = bytearray(b"ab"), bytearray(b"cd")
    journal.reset()
    journal.fail_next("ZRQ_getacolnumnz", 77)
    assert task.getacol_iOO_2(1, subj, valj) == (77, None)
    assert (subj, valj) == (b"ab", b"cd")
    assert journal.names() == ["ZRQ_getacolnumnz"]


def test_a_pending_exception_after_a_count_query_raises(journal, task):
    task.set_Stream(0, lambda m: 1 / 0)
    subj, valj = bytearray(), bytearray()
    journal.reset()
    journal.emit_next("ZRQ_getacolnumnz", "x")
    with pytest.raises(ZeroDivisionError):
        task.getacol_iOO_2(1, subj, valj)
    assert journal.names() == ["ZRQ_getacolnumnz"]
    subj.extend(b"resizable")


# ---- bytearray variants ------------------------------------------------------

class SubBytearray(bytearray):
    pass


def test_bytearrays_are_resized_and_filled(task):
    subj, valj = SubBytearray(b"old contents"), bytearray()
    assert task.getacol_iOO_2(1, subj, valj) == (0, 2)
    assert array.array("i", subj).tolist() == [0, 2]
    assert array.array("d", valj).tolist() == [1.5, -2.0]
    ptrb, ptre, sub, val = (bytearray(b"x") for _ in range(4))
    assert task.getarowslice64_iiOOOO_3(1, 1, ptrb, ptre, sub, val) == (0, None)
    assert (ptrb, ptre, sub, val) == (b"", b"", b"", b"")
    tol = bytearray()
    assert task.getatruncatetol_O_1(tol) == (0, None) and len(tol) == 8


def test_triplets_of_an_empty_task_resize_to_nothing(journal):
    t = _zrq.Task(None)
    arrays = [bytearray(b"abcd") for _ in range(3)]
    assert t.getatrip_OOO_1(*arrays) == (0, None)
    assert arrays == [b"", b"", b""]


@pytest.mark.parametrize("code_of", [None, "ZRQ_getacol"])
def test_no_export_is_left_behind(journal, task, code_of):
    subj, valj = bytearray(), bytearray()
    if code_of:
        journal.fail_next(code_of, 55)
    assert task.getacol_iOO_2(1, subj, valj)[0] == (55 if code_of else 0)
    assert (len(subj), len(valj)) == (8, 16)  # resized before the call
    subj.extend(b"more")
    valj.clear()


def test_no_export_is_left_behind_after_a_later_refusal(task):
    subj = bytearray()
    with pytest.raises(TypeError, match="^Bytearray object for argument valj$"):
        task.getacol_iOO_2(1, subj, [])
    assert len(subj) == 8
    subj.clear()


def test_a_bytearray_exported_elsewhere_cannot_be_resized(task):
    subj = bytearray()
    holder = memoryview(subj)
    with pytest.raises(BufferError):
        task.getacol_iOO_2(1, subj, bytearray())
    holder.release()


# ---- kinds no method uses yet, through the probe module -------------------------

@pytest.fixture
def probe():
    t = _zrq_probe.Task(None)
    yield t
    t.dispose()


@pytest.mark.parametrize("first,last,bk,message", [
    (0, 2, None, "Expected a memoryview object for argument bk"),
    (0, 2, i32(1, 2, 3), "Argument bk is too short"),
    (0, 2, i32(1), "Argument bk is too short"),
    (0, 2, [1, 2], "Expected a memoryview object for argument bk"),
    (0, 2, i64(1, 2), "Expected a continuous memoryview object for argument bk"),
])
def test_an_enum_array_of_fixed_length(probe, first, last, bk, message):
    with pytest.raises(TypeError) as info:
        probe.keys_iiO_4(first, last, bk)
    assert str(info.value) == message


def test_an_enum_array_of_the_right_length_passes(probe):
    assert probe.keys_iiO_4(3, 5, i32(1, 2)) == (0, None)
    bk = bytearray()
    assert probe.keys_iiO_3(3, 5, bk) == (0, None) and len(bk) == 8


@pytest.mark.parametrize("method,message", [
    ("keys_iiO_3", "Argument bk is too short"),
    ("slice_iiO_3", "Array is too short in argument val"),
])
def test_a_slice_ending_before_it_begins_resizes_nothing(probe, method, message):
    b = bytearray(b"keep")
    with pytest.raises(TypeError) as info:
        getattr(probe, method)(5, 3, b)
    assert str(info.value) == message
    assert b == b"keep"


def test_bytearray_types_tested_before_any_resize(probe):
    first = bytearray(b"keep")
    with pytest.raises(TypeError, match="^Bytearray object for argument str$"):
        probe.pair_iOO_2(16, first, None)
    assert first == b"keep"
    second = bytearray()
    assert probe.pair_iOO_2(16, first, second) == (0, None)
    assert (len(first), len(second)) == (16, 16)


def test_response_formats_and_static_methods(probe):
    assert _zrq_probe.Env.values_idL_3(-1, 2.5, 2 ** 40) == (0, (-1, 2.5, 2 ** 40))
    assert _zrq_probe.Env.single_L_1(2 ** 40) == (0, 2 ** 40)
    assert _zrq_probe.Env.newlist__0() == (0, [])
    assert probe.isnone_O_2(None) == (0, 1) and probe.isnone_O_2(probe) == (0, 0)
    assert _zrq_probe.Env().enablegarcolenv__1() == (0, None)
    with pytest.raises(TypeError):
        _zrq_probe.Env.single_L_1()
