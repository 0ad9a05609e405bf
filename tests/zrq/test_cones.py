"""Cones through every writer and reader: what is put comes back, members
in the order given; refusals come by class and change nothing; removal of
cones and of variables renumbers."""
import numpy as np
import pytest

import _zrq
from zarqo_hooks import RES

QUAD, RQUAD, PEXP, DEXP, PPOW, DPOW = range(6)
NAMES = ["ZRQ_CT_QUAD", "ZRQ_CT_RQUAD", "ZRQ_CT_PEXP", "ZRQ_CT_DEXP", "ZRQ_CT_PPOW", "ZRQ_CT_DPOW"]
NUMVAR = 8


def i32(*values):
    return memoryview(np.array(values, np.int32))


def f64(*values):
    return memoryview(np.array(values, np.float64))


@pytest.fixture
def task():
    t = _zrq.Task(None)
    t.appendvars_i_2(NUMVAR)
    yield t
    t.dispose()


def cones(t, variant="views"):
    """Every cone as (type, parameter, members), read back one way."""
    out = []
    for k in range(t.getnumcone__1()[1]):
        if variant == "views":
            submem = np.full(t.getnumconemem_i_2(k)[1], -9999, np.int32)
            code, (ct, par, n) = t.getcone_iO_3(k, memoryview(submem))
            members = submem.tolist()
        elif variant == "bytes":
            buffer = bytearray(b"sentinel")
            code, (ct, par, n) = t.getcone_iO_2(k, buffer)
            members = np.frombuffer(bytes(buffer), np.int32).tolist()
        else:
            code, (ct, par, n) = t.getconeinfo_i_2(k)
            members = [None] * n
        assert code == 0 and n == len(members)
        out.append((ct, par, members))
    return out


def fill(t):
    """Five cones by every writer."""
    assert t.appendcone_idO_4(QUAD, 0.0, i32(5, 1, 3)) == (0, None)
    assert t.appendconeseq_idii_5(PPOW, 0.25, 3, 2) == (0, None)
    assert t.appendconesseq_OOOi_5(i32(RQUAD, PEXP), f64(1.5, -2.0), i32(2, 3), 3) == (0, None)
    assert t.appendcone_idO_4(DPOW, 0.75, i32(7, 0)) == (0, None)
    assert t.putcone_iidO_5(0, DEXP, 9.0, i32(6, 6, 2)) == (0, None)


FILLED = [(DEXP, 9.0, [6, 6, 2]), (PPOW, 0.25, [2, 3, 4]), (RQUAD, 1.5, [3, 4]), (PEXP, -2.0, [5, 6, 7]),
          (DPOW, 0.75, [7, 0])]


@pytest.mark.parametrize("variant", ["views", "bytes", "info"])
def test_every_writer_round_trips(task, variant):
    fill(task)
    expected = FILLED if variant != "info" else [(ct, par, [None] * len(m)) for ct, par, m in FILLED]
    assert cones(task, variant) == expected
    assert task.getnumcone__1() == (0, 5)


def test_appendconesseq_without_parameters(task):
    assert task.appendconesseq_OOOi_5(None, None, i32(), 0) == (0, None)
    assert task.appendconesseq_OOOi_5(i32(QUAD, QUAD), None, i32(1, 2), 5) == (0, None)
    assert cones(task) == [(QUAD, 0.0, [5]), (QUAD, 0.0, [6, 7])]


def test_getcone_passes_a_null_array(task, journal):
    fill(task)
    journal.reset()
    assert task.getcone_iO_3(1, None) == (0, (PPOW, 0.25, 3))
    assert [(c.name, c.args.get("submem", "-")) for c in journal.calls()] == [
        ("ZRQ_getconeinfo", "-"), ("ZRQ_getcone", None)]


@pytest.mark.parametrize("name,code", list(zip(NAMES, range(6))))
def test_strtoconetype(task, name, code):
    assert task.strtoconetype_s_2(name) == (0, code)


@pytest.mark.parametrize("name", ["", "ZRQ_CT_quad", "quad", "ZRQ_CT_QUAD "])
def test_strtoconetype_refuses_other_names(task, name):
    assert task.strtoconetype_s_2(name) == (RES["ERR_VALUE"], None)


REFUSALS = [
    # (what, call, code)
    ("member past numvar", lambda t: t.appendcone_idO_4(QUAD, 0.0, i32(0, NUMVAR)), "ERR_INDEX"),
    ("negative member", lambda t: t.putcone_iidO_5(1, QUAD, 0.0, i32(-1)), "ERR_INDEX"),
    ("sequence past numvar", lambda t: t.appendconeseq_idii_5(QUAD, 0.0, 3, NUMVAR - 2), "ERR_INDEX"),
    ("sequence before 0", lambda t: t.appendconeseq_idii_5(QUAD, 0.0, 2, -1), "ERR_INDEX"),
    ("later cone past numvar", lambda t: t.appendconesseq_OOOi_5(i32(QUAD, QUAD), None, i32(4, 4), 1), "ERR_INDEX"),
    ("cone index", lambda t: t.putcone_iidO_5(5, QUAD, 0.0, i32(0)), "ERR_INDEX"),
    ("negative cone index", lambda t: t.putcone_iidO_5(-1, QUAD, 0.0, i32(0)), "ERR_INDEX"),
    ("empty quadratic", lambda t: t.appendcone_idO_4(QUAD, 0.0, None), "ERR_SIZE"),
    ("rotated of 1", lambda t: t.appendcone_idO_4(RQUAD, 0.0, i32(1)), "ERR_SIZE"),
    ("exponential of 2", lambda t: t.appendcone_idO_4(PEXP, 0.0, i32(1, 2)), "ERR_SIZE"),
    ("exponential of 4", lambda t: t.appendconeseq_idii_5(DEXP, 0.0, 4, 0), "ERR_SIZE"),
    ("power of 1", lambda t: t.putcone_iidO_5(0, DPOW, 0.5, i32(1)), "ERR_SIZE"),
    ("negative count", lambda t: t.appendconeseq_idii_5(QUAD, 0.0, -1, 0), "ERR_SIZE"),
    ("negative count in a list", lambda t: t.appendconesseq_OOOi_5(i32(QUAD, QUAD), None, i32(1, -1), 0),
     "ERR_SIZE"),
    ("unknown type", lambda t: t.appendcone_idO_4(6, 0.0, i32(1)), "ERR_VALUE"),
    ("unknown type in a list", lambda t: t.appendconesseq_OOOi_5(i32(QUAD, -1), None, i32(1, 1), 0), "ERR_VALUE"),
    ("power parameter 0", lambda t: t.appendcone_idO_4(PPOW, 0.0, i32(1, 2)), "ERR_VALUE"),
    ("power parameter 1", lambda t: t.appendconeseq_idii_5(DPOW, 1.0, 2, 0), "ERR_VALUE"),
    ("power parameter nan", lambda t: t.putcone_iidO_5(0, PPOW, float("nan"), i32(1, 2)), "ERR_VALUE"),
    ("power parameter in a list", lambda t: t.appendconesseq_OOOi_5(i32(PPOW), f64(2.0), i32(2), 0), "ERR_VALUE"),
    ("null types", lambda t: t.appendconesseq_OOOi_5(None, None, i32(1), 0), "ERR_NULL_ARGUMENT"),
    ("null counts", lambda t: t.appendconesseq_OOOi_5(i32(QUAD), None, None, 0), "ERR_NULL_ARGUMENT"),
    ("removal index", lambda t: t.removecones_O_2(i32(5)), "ERR_INDEX"),
    ("removal twice", lambda t: t.removecones_O_2(i32(1, 1)), "ERR_INCONSISTENT"),
    ("capacity below count", lambda t: t.putmaxnumcone_i_2(4), "ERR_SIZE"),
    ("capacity negative", lambda t: t.putmaxnumcone_i_2(-1), "ERR_SIZE"),
    ("resize below count", lambda t: t.resizetask_iiiLL_6(0, NUMVAR, 4, 0, 0), "ERR_SIZE"),
    ("reading past the end", lambda t: t.getconeinfo_i_2(5), "ERR_INDEX"),
    ("member count past the end", lambda t: t.getnumconemem_i_2(-1), "ERR_INDEX"),
]


@pytest.mark.parametrize("what,call,code", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_refusals_change_nothing(task, what, call, code):
    fill(task)
    capacity = task.getmaxnumcone__1()
    assert call(task) == (RES[code], None)
    assert cones(task) == FILLED
    assert task.getmaxnumcone__1() == capacity


def test_a_failing_count_query_skips_getcone(task, journal):
    submem = bytearray(b"keep")
    journal.reset()
    assert task.getcone_iO_2(0, submem) == (RES["ERR_INDEX"], None)
    assert journal.names() == ["ZRQ_getconeinfo"]
    assert submem == b"keep"


def test_removecones_keeps_the_order_of_the_rest(task):
    fill(task)
    assert task.removecones_O_2(i32(3, 0)) == (0, None)
    assert cones(task) == [FILLED[1], FILLED[2], FILLED[4]]
    assert task.removecones_O_2(None) == (0, None)
    assert task.getnumcone__1() == (0, 3)


def test_removevars_renumbers_members_and_drops_the_removed(task):
    fill(task)
    assert task.removevars_O_2(i32(6, 3)) == (0, None)
    # Variables 0, 1, 2, 4, 5, 7 become 0 to 5.
    assert cones(task) == [(DEXP, 9.0, [2]), (PPOW, 0.25, [2, 3]), (RQUAD, 1.5, [3]), (PEXP, -2.0, [4, 5]),
                           (DPOW, 0.75, [5, 0])]


def test_the_capacity_is_never_below_the_count_or_the_last_one_put(task):
    assert task.getmaxnumcone__1() == (0, 0)
    assert task.putmaxnumcone_i_2(3) == (0, None)
    fill(task)
    assert task.getmaxnumcone__1() == (0, 5)
    assert task.putmaxnumcone_i_2(10) == (0, None)
    task.removecones_O_2(i32(0, 1, 2))
    assert task.getmaxnumcone__1() == (0, 10)
    assert task.resizetask_iiiLL_6(0, NUMVAR, 7, 0, 0) == (0, None)
    assert task.getmaxnumcone__1() == (0, 7)


def test_a_clone_holds_the_same_cones(task):
    fill(task)
    clone = _zrq.Task(other=task)
    task.removecones_O_2(i32(0))
    assert cones(clone) == FILLED


def test_inputdata_replaces_the_cones_and_keeps_their_capacity(task):
    fill(task)
    task.putmaxnumcone_i_2(9)
    assert task.inputdata64_iiOdOOOOOOOOOO_15(0, 0, None, 0.0, None, None, None, None, None, None, None, None,
                                               None, None) == (0, None)
    assert task.getnumcone__1() == (0, 0)
    assert task.getmaxnumcone__1() == (0, 9)


@pytest.mark.parametrize("name,args,message", [
    ("appendconesseq_OOOi_5", (i32(0), f64(1, 2), None, 0), "Mismatching lengths of arguments ct,conepar,nummem"),
    ("appendconesseq_OOOi_5", (None, f64(1), i32(1, 2), 0), "Mismatching lengths of arguments ct,conepar,nummem"),
    ("appendconesseq_OOOi_5", (memoryview(np.zeros(1, np.int64)), None, None, 0),
     "Expected a continuous memoryview object for argument ct"),
    ("appendconesseq_OOOi_5", (None, i32(1), None, 0), "Expected a continuous memoryview object for argument conepar"),
    ("appendconesseq_OOOi_5", (None, None, [1], 0), "Expected a memoryview object for argument nummem"),
    ("appendcone_idO_4", (QUAD, 0.0, f64(1)), "Expected a continuous memoryview object for argument submem"),
    ("putcone_iidO_5", (0, QUAD, 0.0, bytearray(4)), "Expected a memoryview object for argument submem"),
    ("removecones_O_2", (b"\0\0\0\0",), "Expected a memoryview object for argument subset"),
    ("getcone_iO_3", (1, i32(0, 0)), "Array is too short in argument submem"),
    ("getcone_iO_3", (1, i32(0, 0, 0, 0)), "Array is too short in argument submem"),
    ("getcone_iO_3", (1, memoryview(bytes(12)).cast("i")), "Expected a writable memoryview object for argument submem"),
    ("getcone_iO_2", (1, memoryview(bytearray(12))), "Bytearray object for argument submem"),
])
def test_binding_refusals(task, journal, name, args, message):
    fill(task)
    journal.reset()
    with pytest.raises(TypeError) as info:
        getattr(task, name)(*args)
    assert str(info.value) == message
    main_call = "ZRQ_" + name.split("_")[0]
    assert main_call not in journal.names()


def test_counts_passed_to_the_library(task, journal):
    journal.reset()
    task.appendcone_idO_4(QUAD, 0.0, None)
    task.appendconesseq_OOOi_5(None, None, i32(1, 1), 2)
    task.removecones_O_2(None)
    appendcone, appendconesseq, removecones = journal.calls()
    assert (appendcone.args["nummem"], appendcone.args["submem"]) == (0, None)
    assert (appendconesseq.args["num"], appendconesseq.args["ct"], appendconesseq.args["j"]) == (2, None, 2)
    assert (removecones.args["num"], removecones.args["subset"]) == (0, None)
