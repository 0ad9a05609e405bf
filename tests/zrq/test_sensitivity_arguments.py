"""The argument conventions of the sensitivity methods: every message, the
order of the tests, the counts taken from the index lists, and the
bytearray outputs."""
import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32, i64, library_args, refused
from zarqo_hooks import RES

READONLY_F64 = memoryview(bytes(16)).cast("d")


def zeros(n):
    return memoryview(np.zeros(n))


def primal_views(numi, numj, **changed):
    """The eight outputs of the memoryview variant, of the right lengths
    unless `changed` names one."""
    names = ["leftpricei", "rightpricei", "leftrangei", "rightrangei",
             "leftpricej", "rightpricej", "leftrangej", "rightrangej"]
    return [changed.get(name, zeros(numi if name.endswith("i") else numj)) for name in names]


PRIMAL = "primalsensitivity_OOOOOOOOOOOO_13"
DUAL = "dualsensitivity_OOOOO_6"
TWO = (i32(0, 1), i32(0, 1))

REFUSALS = [
    # (method, arguments, message)
    # The four inputs, then the eight outputs, each by type and stride.
    (PRIMAL, ([0], None, None, None, *primal_views(1, 0)), "Expected a memoryview object for argument subi"),
    (PRIMAL, (None, i64(0, 1), None, None, *primal_views(2, 0)),
     "Expected a continuous memoryview object for argument marki"),
    (PRIMAL, (None, None, bytearray(4), None, *primal_views(0, 1)), "Expected a memoryview object for argument subj"),
    (PRIMAL, (None, None, None, f64(0), *primal_views(0, 1)),
     "Expected a continuous memoryview object for argument markj"),
    (PRIMAL, (*TWO, None, None, *primal_views(2, 0, leftpricei=i32(0, 0))),
     "Expected a continuous memoryview object for argument leftpricei"),
    (PRIMAL, (None, None, *TWO, *primal_views(0, 2, rightrangej=READONLY_F64)),
     "Expected a writable memoryview object for argument rightrangej"),
    # Types come before the length groups, which come before the lengths.
    (PRIMAL, (i32(0, 1), i32(0), None, None, *primal_views(2, 0, rightrangei=[0.0, 0.0])),
     "Expected a memoryview object for argument rightrangei"),
    (PRIMAL, (i32(0, 1), i32(0), i32(0), i32(0, 1), *primal_views(2, 1)),
     "Mismatching lengths of arguments subi,marki"),
    (PRIMAL, (*TWO, i32(0), i32(0, 1), *primal_views(2, 1, leftpricei=zeros(3))),
     "Mismatching lengths of arguments subj,markj"),
    # Each output exactly as long as its list, longer or shorter.
    (PRIMAL, (*TWO, None, None, *primal_views(2, 0, leftpricei=zeros(3))), "Array is too short in argument leftpricei"),
    (PRIMAL, (*TWO, None, None, *primal_views(2, 0, rightrangei=zeros(1))),
     "Array is too short in argument rightrangei"),
    (PRIMAL, (*TWO, None, None, *primal_views(2, 0, leftpricej=zeros(2))), "Array is too short in argument leftpricej"),
    (PRIMAL, (None, None, None, i32(0), *primal_views(0, 1, rightrangej=zeros(0))),
     "Array is too short in argument rightrangej"),
    (DUAL, (i64(0), None, None, None, None), "Expected a continuous memoryview object for argument subj"),
    (DUAL, (i32(0), None, None, None, READONLY_F64[:1]), "Expected a writable memoryview object for argument rightrangej"),
    (DUAL, (i32(0), zeros(1), (0.0,), None, None), "Expected a memoryview object for argument rightpricej"),
    (DUAL, (i32(0), zeros(1), zeros(2), None, None), "Array is too short in argument rightpricej"),
    (DUAL, (None, None, None, zeros(1), None), "Array is too short in argument leftrangej"),
]


@pytest.mark.parametrize("name,args,message", REFUSALS)
def test_refusals(journal, name, args, message):
    t = _zrq.Task(None)
    refused(journal, TypeError, message, getattr(t, name), *args)


@pytest.mark.parametrize("variant", ["memoryview", "bytearray"])
def test_counts_come_from_the_index_lists(journal, variant):
    t = _zrq.Task(None)
    # subi None: numi is the length of marki, and the library gets null.
    inputs = (None, i32(0, 1, 0), i32(0, 1), None)
    if variant == "memoryview":
        call = (t.primalsensitivity_OOOOOOOOOOOO_13, *inputs, *primal_views(3, 2))
    else:
        call = (t.primalsensitivity_OOOOOOOOOOOO_5, *inputs, *[bytearray(b"old") for _ in range(8)])
    args = library_args(journal, *call)
    assert (args["numi"], args["subi"], args["marki"]) == (3, None, "ptr")
    assert (args["numj"], args["subj"], args["markj"]) == (2, "ptr", None)
    if variant == "bytearray":
        assert [len(b) for b in call[5:]] == [24] * 4 + [16] * 4
    args = library_args(journal, t.dualsensitivity_OOOOO_6, None, None, None, None, None)
    assert (args["numj"], args["subj"], args["leftpricej"]) == (0, None, None)


def test_no_lists_and_no_outputs(journal):
    t = _zrq.Task(None)
    empty = [zeros(0)] * 4 + [None] * 4
    args = library_args(journal, t.primalsensitivity_OOOOOOOOOOOO_13, None, None, None, None, *empty)
    assert (args["numi"], args["numj"]) == (0, 0)
    outputs = [bytearray(b"old") for _ in range(8)]
    library_args(journal, t.primalsensitivity_OOOOOOOOOOOO_5, None, None, None, None, *outputs)
    assert outputs == [bytearray()] * 8
    outputs = [bytearray(b"old") for _ in range(4)]
    library_args(journal, t.dualsensitivity_OOOOO_2, None, *outputs)
    assert outputs == [bytearray()] * 4


def test_a_mismatch_leaves_the_bytearrays_as_they_were(journal):
    t = _zrq.Task(None)
    outputs = [bytearray(b"old") for _ in range(8)]
    refused(journal, TypeError, "Mismatching lengths of arguments subi,marki", t.primalsensitivity_OOOOOOOOOOOO_5,
            i32(0, 1, 2, 3), i32(0, 0, 0), None, None, *outputs)
    assert outputs == [bytearray(b"old")] * 8


@pytest.mark.parametrize("position,name", [(2, "leftrangei"), (4, "leftpricej"), (7, "rightrangej")])
def test_each_output_must_be_a_bytearray(journal, position, name):
    t = _zrq.Task(None)
    outputs = [bytearray(b"old") for _ in range(8)]
    outputs[position] = None
    refused(journal, TypeError, f"Bytearray object for argument {name}", t.primalsensitivity_OOOOOOOOOOOO_5,
            *TWO, i32(0), i32(1), *outputs)
    # The earlier ones were sized and let go again; the later ones untouched.
    for k, b in enumerate(outputs):
        if k < position:
            assert len(b) == 8 * (2 if k < 4 else 1)
            b.append(0)  # no export left behind
        elif k > position:
            assert b == b"old"
    refused(journal, TypeError, "Bytearray object for argument rightpricej", t.dualsensitivity_OOOOO_2,
            i32(0), bytearray(), memoryview(bytearray(8)), bytearray(), bytearray())


def test_bytearrays_stay_resizable_after_a_refusal_by_the_library():
    t = _zrq.Task(None)  # no solution: the library refuses
    outputs = [bytearray() for _ in range(8)]
    assert t.primalsensitivity_OOOOOOOOOOOO_5(*TWO, None, None, *outputs)[0] == RES["ERR_INDEX"]
    assert t.dualsensitivity_OOOOO_2(None, *outputs[:4]) == (RES["ERR_UNDEF_SOLUTION"], None)
    for b in outputs:
        b.extend(b"more")
