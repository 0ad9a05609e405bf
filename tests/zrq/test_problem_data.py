"""Bounds, the objective, variable types and quadratic terms through the
stand-in: what each setter stores every getter returns, the library's
rules for keys, lists and null arrays, and its refusals."""
import math

import numpy as np
import pytest

import _zrq
from tasks import BK, ENUM, INF, f64, i32, mv
from zarqo_hooks import RES

M, N = 3, 4
INT = ENUM["VAR_TYPE_INT"]
# Bounds of three items: a key with a lower and an upper value each.
KEYS, LOWER, UPPER = [BK["RA"], BK["FX"], BK["UP"]], [-1.0, 2.0, -INF], [1.5, 2.0, 7.0]


def empty_task(m=M, n=N):
    t = _zrq.Task(None)
    t.appendcons_i_2(m)
    t.appendvars_i_2(n)
    return t


# ---- bounds ------------------------------------------------------------------

def by_single(t, kind):
    for k in range(3):
        assert getattr(t, f"put{kind}bound_iidd_5")(k, KEYS[k], LOWER[k], UPPER[k]) == (0, None)


def by_list(t, kind):
    order = [2, 0, 1]
    args = [i32(*order), i32(*[KEYS[k] for k in order]), f64(*[LOWER[k] for k in order]),
            f64(*[UPPER[k] for k in order])]
    assert getattr(t, f"put{kind}boundlist_OOOO_5")(*args) == (0, None)


def by_slice(t, kind):
    assert getattr(t, f"put{kind}boundslice_iiOOO_6")(0, 3, i32(*KEYS), f64(*LOWER), f64(*UPPER)) == (0, None)


def by_const(t, kind):
    # One bound for many, then the rest one at a time.
    assert getattr(t, f"put{kind}boundlistconst_Oidd_5")(i32(0), KEYS[0], LOWER[0], UPPER[0]) == (0, None)
    assert getattr(t, f"put{kind}boundsliceconst_iiidd_6")(1, 2, KEYS[1], LOWER[1], UPPER[1]) == (0, None)
    assert getattr(t, f"put{kind}bound_iidd_5")(2, KEYS[2], LOWER[2], UPPER[2]) == (0, None)


def read_single(t, kind):
    return [getattr(t, f"get{kind}bound_i_2")(k)[1] for k in range(3)]


def read_slice(t, kind):
    bk, bl, bu = np.zeros(3, np.int32), np.zeros(3), np.zeros(3)
    assert getattr(t, f"get{kind}boundslice_iiOOO_6")(0, 3, memoryview(bk), memoryview(bl), memoryview(bu)) == (0, None)
    return list(zip(bk.tolist(), bl.tolist(), bu.tolist()))


def read_bytes(t, kind):
    bk, bl, bu = bytearray(), bytearray(), bytearray()
    assert getattr(t, f"get{kind}boundslice_iiOOO_3")(0, 3, bk, bl, bu) == (0, None)
    return list(zip(np.frombuffer(bk, np.int32).tolist(), np.frombuffer(bl).tolist(), np.frombuffer(bu).tolist()))


@pytest.mark.parametrize("read", [read_single, read_slice, read_bytes], ids=lambda f: f.__name__)
@pytest.mark.parametrize("write", [by_single, by_list, by_slice, by_const], ids=lambda f: f.__name__)
@pytest.mark.parametrize("kind", ["con", "var"])
def test_bounds_round_trip(kind, write, read):
    t = empty_task(3, 3)
    write(t, kind)
    assert read(t, kind) == list(zip(KEYS, LOWER, UPPER))


def test_new_items_are_free_and_inputdata_sets_bounds():
    t = empty_task()
    assert t.getconbound_i_2(0) == (0, (BK["FR"], -INF, INF)) and t.getvarbound_i_2(3) == (0, (BK["FR"], -INF, INF))
    assert t.inputdata64_iiOdOOOOOOOOOO_15(0, 0, f64(1, 2), 0.5, None, None, None, None, i32(BK["LO"]), f64(3),
                                           None, None, None, f64(9, 8)) == (0, None)
    assert t.getconbound_i_2(0) == (0, (BK["LO"], 3.0, INF))
    assert t.getvarbound_i_2(1) == (0, (BK["FR"], -INF, 8.0))  # an upper value kept, not binding


def test_a_list_naming_an_item_twice_keeps_the_last_and_null_arrays_keep_what_was_held():
    t = empty_task()
    assert t.putvarboundlist_OOOO_5(i32(1, 1), i32(BK["LO"], BK["UP"]), f64(1, 2), f64(3, 4)) == (0, None)
    assert t.getvarbound_i_2(1) == (0, (BK["UP"], 2.0, 4.0))
    assert t.putvarboundlist_OOOO_5(i32(1), None, f64(-5), None) == (0, None)
    assert t.getvarbound_i_2(1) == (0, (BK["UP"], -5.0, 4.0))
    assert t.putconboundslice_iiOOO_6(0, 2, i32(BK["FX"], BK["FX"]), None, None) == (0, None)
    # The values kept were infinite outwards: the bound binds nothing.
    assert t.getconbound_i_2(1) == (0, (BK["FX"], -INF, INF))


@pytest.mark.parametrize("start,lower,finite,value,expected", [
    ((BK["FR"], -INF, INF), 1, 1, 2.0, (BK["LO"], 2.0, INF)),
    ((BK["LO"], 2.0, INF), 0, 1, 2.0, (BK["FX"], 2.0, 2.0)),
    ((BK["LO"], 2.0, INF), 0, 1, 5.0, (BK["RA"], 2.0, 5.0)),
    ((BK["RA"], 2.0, 5.0), 1, 0, 0.0, (BK["UP"], -INF, 5.0)),
    ((BK["UP"], -INF, 5.0), 0, 0, 0.0, (BK["FR"], -INF, INF)),
    # A side the key left open: its stored value does not count.
    ((BK["UP"], 1.0, 5.0), 0, 0, 9.0, (BK["FR"], 1.0, INF)),
])
@pytest.mark.parametrize("kind", ["con", "var"])
def test_changing_one_side(kind, start, lower, finite, value, expected):
    t = empty_task()
    getattr(t, f"put{kind}bound_iidd_5")(1, *start)
    assert getattr(t, f"chg{kind}bound_iiid_5")(1, lower, finite, value) == (0, None)
    assert getattr(t, f"get{kind}bound_i_2")(1) == (0, expected)


@pytest.mark.parametrize("call,code", [
    (lambda t: t.putconbound_iidd_5(0, 5, 0.0, 1.0), "ERR_VALUE"),
    (lambda t: t.putconbound_iidd_5(0, BK["RA"], math.nan, 1.0), "ERR_VALUE"),
    (lambda t: t.putvarbound_iidd_5(0, BK["LO"], INF, INF), "ERR_VALUE"),
    (lambda t: t.putvarbound_iidd_5(0, BK["UP"], 0.0, -INF), "ERR_VALUE"),
    (lambda t: t.putconbound_iidd_5(M, BK["FR"], 0.0, 0.0), "ERR_INDEX"),
    (lambda t: t.getvarbound_i_2(-1), "ERR_INDEX"),
    (lambda t: t.chgvarbound_iiid_5(0, 2, 1, 0.0), "ERR_VALUE"),
    (lambda t: t.chgconbound_iiid_5(0, 1, 1, INF), "ERR_VALUE"),
    (lambda t: t.putvarboundlist_OOOO_5(i32(0, N), None, None, None), "ERR_INDEX"),
    (lambda t: t.putvarboundlist_OOOO_5(i32(0, 1), i32(BK["LO"], 9), None, None), "ERR_VALUE"),
    (lambda t: t.putconboundsliceconst_iiidd_6(2, 1, BK["FR"], 0.0, 0.0), "ERR_INCONSISTENT"),
    (lambda t: t.putconboundslice_iiOOO_6(2, 4, i32(0, 0), None, None), "ERR_INDEX"),
    (lambda t: t.putconboundsliceconst_iiidd_6(0, 2, 7, 0.0, 0.0), "ERR_VALUE"),
    (lambda t: t.putvarboundlistconst_Oidd_5(i32(5), BK["FR"], 0.0, 0.0), "ERR_INDEX"),
])
def test_refused_bounds_change_nothing(call, code):
    t = empty_task()
    t.putvarbound_iidd_5(0, BK["RA"], 1.0, 2.0)
    assert call(t) == (RES[code], None)
    assert t.getvarbound_i_2(0) == (0, (BK["RA"], 1.0, 2.0)) and t.getvarbound_i_2(1) == (0, (BK["FR"], -INF, INF))
    assert t.getconbound_i_2(0) == (0, (BK["FR"], -INF, INF))


# ---- the linear objective, sense, variable types --------------------------------

def test_objective_coefficients_constant_and_sense():
    t = empty_task()
    assert t.putcslice_iiO_4(0, N, f64(1, 2, 3, 4)) == (0, None)
    assert t.putclist_OO_3(i32(3, 1, 3), f64(-1, -2, 9)) == (0, None)
    assert t.putcj_id_3(0, 0.5) == (0, None)
    c = np.zeros(N)
    assert t.getc_O_2(memoryview(c)) == (0, None) and c.tolist() == [0.5, -2, 3, 9]
    b = bytearray()
    assert t.getc_O_1(b) == (0, None) and np.frombuffer(b).tolist() == [0.5, -2, 3, 9]
    some = np.zeros(2)
    assert t.getclist_OO_3(i32(2, 0), memoryview(some)) == (0, None) and some.tolist() == [3, 0.5]
    assert t.getcslice_iiO_3(1, 3, b) == (0, None) and np.frombuffer(b).tolist() == [-2, 3]
    assert t.getcj_i_2(3) == (0, 9.0)
    assert t.putcfix_d_2(-4.5) == (0, None) and t.getcfix__1() == (0, -4.5)
    assert t.getobjsense__1() == (0, ENUM["OBJECTIVE_SENSE_MINIMIZE"])
    assert t.putobjsense_i_2(ENUM["OBJECTIVE_SENSE_MAXIMIZE"]) == (0, None)
    assert t.getobjsense__1() == (0, ENUM["OBJECTIVE_SENSE_MAXIMIZE"])


def test_variable_types():
    t = empty_task()
    assert t.getnumintvar__1() == (0, 0) and t.getvartype_i_2(2) == (0, ENUM["VAR_TYPE_CONT"])
    assert t.putvartypelist_OO_3(i32(3, 1), i32(INT, INT)) == (0, None)
    assert t.putvartype_ii_3(3, ENUM["VAR_TYPE_CONT"]) == (0, None)
    types = np.zeros(3, np.int32)
    assert t.getvartypelist_OO_3(i32(1, 2, 3), memoryview(types)) == (0, None) and types.tolist() == [INT, 0, 0]
    b = bytearray()
    assert t.getvartypelist_OO_2(i32(1), b) == (0, None) and np.frombuffer(b, np.int32).tolist() == [INT]
    assert t.getnumintvar__1() == (0, 1)


@pytest.mark.parametrize("call,code", [
    (lambda t: t.putcj_id_3(N, 1.0), "ERR_INDEX"),
    (lambda t: t.putcj_id_3(0, math.inf), "ERR_VALUE"),
    (lambda t: t.putcfix_d_2(math.nan), "ERR_VALUE"),
    (lambda t: t.putclist_OO_3(i32(0, 1), f64(1, math.nan)), "ERR_VALUE"),
    (lambda t: t.putcslice_iiO_4(1, 3, f64(1, math.inf)), "ERR_VALUE"),
    (lambda t: t.putcslice_iiO_4(3, 5, f64(1, 2)), "ERR_INDEX"),
    (lambda t: t.getclist_OO_3(i32(-1), None), "ERR_INDEX"),
    (lambda t: t.putobjsense_i_2(2), "ERR_VALUE"),
    (lambda t: t.putvartype_ii_3(0, 2), "ERR_VALUE"),
    (lambda t: t.putvartypelist_OO_3(i32(0, 1), i32(INT, -1)), "ERR_VALUE"),
    (lambda t: t.getvartype_i_2(N), "ERR_INDEX"),
])
def test_refused_objective_and_types_change_nothing(call, code):
    t = empty_task()
    assert call(t) == (RES[code], None)
    c = np.ones(N)
    t.getc_O_2(memoryview(c))
    assert c.tolist() == [0] * N and t.getcfix__1() == (0, 0.0) and t.getnumintvar__1() == (0, 0)


# ---- quadratic terms -------------------------------------------------------------

def objective_terms(t, variant="memoryview"):
    n = t.getnumqobjnz64__1()[1]
    if variant == "memoryview":
        arrays = np.zeros(n, np.int32), np.zeros(n, np.int32), np.zeros(n)
        assert t.getqobj64_OOO_4(*(memoryview(a) for a in arrays)) == (0, n)
    else:
        buffers = [bytearray() for _ in range(3)]
        assert t.getqobj64_OOO_1(*buffers) == (0, n)
        arrays = np.frombuffer(buffers[0], np.int32), np.frombuffer(buffers[1], np.int32), np.frombuffer(buffers[2])
    return list(zip(*(a.tolist() for a in arrays)))


def constraint_terms(t, k, variant="memoryview"):
    n = t.getnumqconknz64_i_2(k)[1]
    if variant == "memoryview":
        arrays = np.zeros(n, np.int32), np.zeros(n, np.int32), np.zeros(n)
        assert t.getqconk64_iOOO_5(k, *(memoryview(a) for a in arrays)) == (0, n)
    else:
        buffers = [bytearray() for _ in range(3)]
        assert t.getqconk64_iOOO_2(k, *buffers) == (0, n)
        arrays = np.frombuffer(buffers[0], np.int32), np.frombuffer(buffers[1], np.int32), np.frombuffer(buffers[2])
    return list(zip(*(a.tolist() for a in arrays)))


@pytest.mark.parametrize("variant", ["memoryview", "bytearray"])
def test_objective_terms_by_lower_triangle(variant):
    t = empty_task()
    # (3, 0) twice adds up, (2, 2) sums to zero and is not held.
    assert t.putqobj_OOO_4(i32(3, 1, 3, 2, 2), i32(0, 1, 0, 2, 2), f64(1.5, 2.0, 0.5, 1.0, -1.0)) == (0, None)
    assert objective_terms(t, variant) == [(1, 1, 2.0), (3, 0, 2.0)]
    assert t.getqobjij_ii_3(3, 0) == (0, 2.0) and t.getqobjij_ii_3(0, 3) == (0, 2.0)  # the mirror reads the same
    assert t.putqobjij_iid_4(2, 1, -3.0) == (0, None) and t.putqobjij_iid_4(1, 1, 0.0) == (0, None)
    assert objective_terms(t, variant) == [(2, 1, -3.0), (3, 0, 2.0)]
    assert t.getprobtype__1() == (0, ENUM["PROBTYPE_QO"])
    # A new call replaces the matrix.
    assert t.putqobj_OOO_4(i32(0), i32(0), f64(4.0)) == (0, None) and objective_terms(t) == [(0, 0, 4.0)]


@pytest.mark.parametrize("variant", ["memoryview", "bytearray"])
def test_constraint_terms(variant):
    t = empty_task()
    assert t.putqconk_iOOO_5(1, i32(2, 0), i32(1, 0), f64(1.0, 2.0)) == (0, None)
    assert constraint_terms(t, 1, variant) == [(0, 0, 2.0), (2, 1, 1.0)]
    assert t.getprobtype__1() == (0, ENUM["PROBTYPE_QCQO"])
    # putqcon replaces the terms of every constraint.
    assert t.putqcon_OOOO_5(i32(2, 0, 2), i32(1, 3, 1), i32(1, 3, 0), f64(1.0, 5.0, 2.0)) == (0, None)
    assert [t.getnumqconknz64_i_2(k)[1] for k in range(M)] == [1, 0, 2]
    assert constraint_terms(t, 2, variant) == [(1, 0, 2.0), (1, 1, 1.0)]
    assert constraint_terms(t, 0, variant) == [(3, 3, 5.0)]


def test_the_capacity_for_quadratic_terms():
    t = empty_task()
    assert t.putmaxnumqnz_L_2(2 ** 33) == (0, None) and t.getmaxnumqnz64__1() == (0, 2 ** 33)
    assert t.putmaxnumqnz_L_2(0) == (0, None)
    t.putqobj_OOO_4(i32(0, 1), i32(0, 0), f64(1, 1))
    t.putqconk_iOOO_5(0, i32(2), i32(2), f64(1))
    assert t.getmaxnumqnz64__1() == (0, 3)  # grown to what is held
    assert t.putmaxnumqnz_L_2(2) == (RES["ERR_SIZE"], None)
    assert t.resizetask_iiiLL_6(M, N, 0, 0, 2) == (RES["ERR_SIZE"], None)


@pytest.mark.parametrize("call,code", [
    (lambda t: t.putqobj_OOO_4(i32(0), i32(1), f64(1.0)), "ERR_INDEX"),  # above the diagonal
    (lambda t: t.putqobjij_iid_4(1, 2, 1.0), "ERR_INDEX"),
    (lambda t: t.putqobj_OOO_4(i32(N), i32(0), f64(1.0)), "ERR_INDEX"),
    (lambda t: t.putqobj_OOO_4(i32(1), i32(0), f64(math.inf)), "ERR_VALUE"),
    (lambda t: t.putqconk_iOOO_5(M, i32(0), i32(0), f64(1.0)), "ERR_INDEX"),
    (lambda t: t.putqcon_OOOO_5(i32(0, M), i32(0, 0), i32(0, 0), f64(1, 1)), "ERR_INDEX"),
    (lambda t: t.putqcon_OOOO_5(None, i32(0), i32(0), f64(1)), "ERR_NULL_ARGUMENT"),
    (lambda t: t.putmaxnumqnz_L_2(-1), "ERR_SIZE"),
    (lambda t: t.getnumqconknz64_i_2(-1), "ERR_INDEX"),
])
def test_refused_quadratic_terms_change_nothing(call, code):
    t = empty_task()
    t.putqobjij_iid_4(1, 0, 2.0)
    assert call(t) == (RES[code], None)
    assert objective_terms(t) == [(1, 0, 2.0)]
    assert [t.getnumqconknz64_i_2(k)[1] for k in range(M)] == [0] * M


# ---- what belongs to each item -------------------------------------------------

def test_removal_takes_what_belongs_to_the_items_and_renumbers_the_rest():
    t = empty_task()
    t.putcslice_iiO_4(0, N, f64(1, 2, 3, 4))
    t.putvartype_ii_3(3, INT)
    t.putvarbound_iidd_5(2, BK["LO"], 5.0, 0.0)
    t.putqobj_OOO_4(i32(1, 3, 3), i32(1, 1, 3), f64(1, 2, 3))
    t.putqconk_iOOO_5(2, i32(3), i32(0), f64(7))
    t.putqconk_iOOO_5(0, i32(0), i32(0), f64(8))
    assert t.removevars_O_2(i32(1)) == (0, None)
    c = np.zeros(N - 1)
    t.getc_O_2(memoryview(c))
    assert c.tolist() == [1, 3, 4] and t.getvartype_i_2(2) == (0, INT) and t.getvarbound_i_2(1) == (0, (BK["LO"], 5.0, 0.0))
    assert objective_terms(t) == [(2, 2, 3.0)]
    assert constraint_terms(t, 2) == [(2, 0, 7.0)]
    assert t.removecons_O_2(i32(0)) == (0, None)
    assert [t.getnumqconknz64_i_2(k)[1] for k in range(M - 1)] == [0, 1]
    assert t.appendvars_i_2(1) == (0, None)
    assert (t.getvartype_i_2(N - 1), t.getcj_i_2(N - 1)) == ((0, 0), (0, 0.0))


def test_inputdata_makes_a_new_problem_and_keeps_the_capacities():
    t = empty_task()
    t.putvartype_ii_3(0, INT)
    t.putqobj_OOO_4(i32(1, 3), i32(0, 3), f64(1, 2))
    t.putmaxnumqnz_L_2(50)
    t.putobjsense_i_2(ENUM["OBJECTIVE_SENSE_MAXIMIZE"])
    t.putsolution_iOOOOOOOOOOO_13(ENUM["SOL_BAS"], *[None] * 11)
    assert t.inputdata64_iiOdOOOOOOOOOO_15(0, 0, f64(1, 2), 0.0, None, None, None, None, None, None, None, None,
                                           None, None) == (0, None)
    assert (t.getnumvar__1(), t.getnumintvar__1(), t.getnumqobjnz64__1()) == ((0, 2), (0, 0), (0, 0))
    assert t.getobjsense__1() == (0, ENUM["OBJECTIVE_SENSE_MINIMIZE"]) and t.getmaxnumqnz64__1() == (0, 50)
    assert t.solutiondef_i_2(ENUM["SOL_BAS"]) == (0, 0)
