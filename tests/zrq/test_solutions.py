"""Whole solutions through the stand-in: written and read back, single
items, statuses, objective values by their formulas, deletion, status
keys by name, and solutions following the items they hold values for."""
import numpy as np
import pytest

import _zrq
from tasks import BK, ENUM, INF, KEY_ARRAYS, SOL_BAS, SOL_ITG, SOL_ITR, SOLUTION_ARRAYS, f64, i32, mv, solution
from zarqo_hooks import RES

M, N = 2, 3
SK = {k[len("SK_"):]: v for k, v in ENUM.items() if k.startswith("SK_")}
UNKNOWN = (ENUM["PRO_STA_UNKNOWN"], ENUM["SOL_STA_UNKNOWN"])


def empty_task():
    t = _zrq.Task(None)
    t.appendcons_i_2(M)
    t.appendvars_i_2(N)
    return t


def values(seed):
    """The eleven arrays of a solution, by name."""
    rng = np.random.default_rng(seed)
    out = {}
    for name in SOLUTION_ARRAYS:
        size = {"skc": M, "skx": N, "skn": 0, "xc": M, "y": M, "slc": M, "suc": M}.get(name, N)
        out[name] = (rng.integers(0, 7, size).astype(np.int32) if name in KEY_ARRAYS else rng.normal(size=size))
    return out


def put(t, sol, arrays, new=False):
    views = [None if arrays.get(n) is None else memoryview(arrays[n]) for n in SOLUTION_ARRAYS]
    if new:
        return t.putsolutionnew_iOOOOOOOOOOOO_14(sol, *views, None)
    return t.putsolution_iOOOOOOOOOOO_13(sol, *views)


def read_views(t, sol):
    arrays = {n: np.zeros(len(values(0)[n]), np.int32 if n in KEY_ARRAYS else float) for n in SOLUTION_ARRAYS}
    code, statuses = t.getsolution_iOOOOOOOOOOO_13(sol, *(memoryview(arrays[n]) for n in SOLUTION_ARRAYS))
    assert code == 0
    return statuses, arrays


def read_new(t, sol):
    buffers = [bytearray() for _ in range(12)]
    code, statuses = t.getsolutionnew_iOOOOOOOOOOOO_2(sol, *buffers)
    assert code == 0 and buffers[-1] == b""  # no rows of affine conic constraints
    return statuses, {n: np.frombuffer(b, np.int32 if n in KEY_ARRAYS else float)
                      for n, b in zip(SOLUTION_ARRAYS, buffers)}


@pytest.mark.parametrize("read", [read_views, solution, read_new], ids=["memoryview", "bytearray", "new"])
@pytest.mark.parametrize("sol,new", [(SOL_ITR, False), (SOL_BAS, True), (SOL_ITG, False)])
def test_a_solution_put_is_read_back(sol, new, read):
    t = empty_task()
    given = values(sol)
    assert put(t, sol, given, new) == (0, None)
    statuses, got = read(t, sol)
    assert statuses == UNKNOWN
    for name in SOLUTION_ARRAYS:
        np.testing.assert_array_equal(got[name], given[name])
    assert [t.solutiondef_i_2(s)[1] for s in (SOL_ITR, SOL_BAS, SOL_ITG)] == [int(s == sol) for s in range(3)]


def test_arrays_left_out_keep_what_the_solution_held():
    t = empty_task()
    assert put(t, SOL_BAS, {}) == (0, None)  # all None: zeros and unknown keys
    _, got = solution(t, SOL_BAS)
    assert all(not got[n].any() for n in SOLUTION_ARRAYS)
    first, second = values(1), values(2)
    put(t, SOL_BAS, first)
    put(t, SOL_BAS, {"xx": second["xx"], "skc": second["skc"]})
    _, got = solution(t, SOL_BAS)
    for name in SOLUTION_ARRAYS:
        np.testing.assert_array_equal(got[name], (second if name in ("xx", "skc") else first)[name])


def test_single_items():
    t = empty_task()
    assert t.putvarsolutionj_iiidddd_8(2, SOL_ITR, SK["UPR"], 1.5, 0.25, 0.5, 0.75) == (0, None)
    assert t.putconsolutioni_iiiddd_7(1, SOL_ITR, SK["LOW"], -1.0, 2.0, 3.0) == (0, None)
    assert t.putsolutionyi_iid_4(0, SOL_ITR, 4.0) == (0, None)
    statuses, s = solution(t, SOL_ITR)
    assert statuses == UNKNOWN
    assert (s["skx"].tolist(), s["xx"].tolist(), s["slx"][2], s["sux"][2], s["snx"][2]) == (
        [0, 0, SK["UPR"]], [0, 0, 1.5], 0.25, 0.5, 0.75)
    assert (s["skc"].tolist(), s["xc"].tolist(), s["slc"].tolist(), s["suc"].tolist(), s["y"].tolist()) == (
        [0, SK["LOW"]], [0, -1.0], [0, 2.0], [0, 3.0], [4.0, 0])


def test_a_changed_optimum_is_no_longer_known_to_be_optimal():
    t = empty_task()
    t.putconbound_iidd_5(0, BK["LO"], 1.0, 0.0)
    t.putaij_iid_4(0, 0, 1.0)
    t.putvarbound_iidd_5(0, BK["LO"], 0.0, 0.0)
    t.putcj_id_3(0, 1.0)
    assert t.optimizetrm__1() == (0, 0)
    assert t.getsolsta_i_2(SOL_BAS) == (0, ENUM["SOL_STA_OPTIMAL"])
    assert t.putsolutionyi_iid_4(0, SOL_BAS, 0.5) == (0, None)
    assert (t.getprosta_i_2(SOL_BAS)[1], t.getsolsta_i_2(SOL_BAS)[1]) == UNKNOWN
    assert t.getsolsta_i_2(SOL_ITR) == (0, ENUM["SOL_STA_OPTIMAL"])


def test_objective_values_follow_their_formulas():
    t = empty_task()
    c, cfix = np.array([1.0, -2.0, 0.5]), 3.0
    t.putcslice_iiO_4(0, N, mv(c, float))
    t.putcfix_d_2(cfix)
    t.putqobj_OOO_4(i32(0, 2), i32(0, 1), f64(2.0, 1.0))  # Q = [[2,0,0],[0,0,1],[0,1,0]]
    q = np.array([[2.0, 0, 0], [0, 0, 1], [0, 1, 0]])
    t.putconboundslice_iiOOO_6(0, M, i32(BK["RA"], BK["UP"]), f64(-1, 5), f64(2, 4))
    t.putvarboundslice_iiOOO_6(0, N, i32(BK["LO"], BK["FR"], BK["FX"]), f64(0.5, 9, 3), f64(9, 9, 3))
    s = values(3)
    put(t, SOL_BAS, s)
    x = s["xx"]
    assert t.getprimalobj_i_2(SOL_BAS)[1] == pytest.approx(c @ x + cfix + 0.5 * x @ q @ x)
    # Only the sides that bind count: constraint 1 binds its upper 4, variable 1 nothing.
    dual = (-1 * s["slc"][0] - 2 * s["suc"][0] - 4 * s["suc"][1] + 0.5 * s["slx"][0] + 3 * s["slx"][2]
            - 3 * s["sux"][2] + cfix - 0.5 * x @ q @ x)
    assert t.getdualobj_i_2(SOL_BAS)[1] == pytest.approx(dual)


@pytest.mark.parametrize("call", [
    lambda t, sol: t.getsolsta_i_2(sol),
    lambda t, sol: t.getprosta_i_2(sol),
    lambda t, sol: t.getprimalobj_i_2(sol),
    lambda t, sol: t.getdualobj_i_2(sol),
    lambda t, sol: t.getsolution_iOOOOOOOOOOO_2(sol, *(bytearray() for _ in range(11))),
    lambda t, sol: t.getsolutionnew_iOOOOOOOOOOOO_2(sol, *(bytearray() for _ in range(12))),
    lambda t, sol: t.analyzesolution_ii_3(0, sol),
])
def test_an_undefined_solution_and_an_unknown_selector(call):
    t = empty_task()
    put(t, SOL_BAS, values(4))
    assert call(t, SOL_ITR) == (RES["ERR_UNDEF_SOLUTION"], None)
    assert call(t, 3) == (RES["ERR_VALUE"], None)
    assert call(t, -1) == (RES["ERR_VALUE"], None)
    assert call(t, SOL_BAS)[0] == 0
    assert t.deletesolution_i_2(SOL_BAS) == (0, None) and t.solutiondef_i_2(SOL_BAS) == (0, 0)
    assert call(t, SOL_BAS) == (RES["ERR_UNDEF_SOLUTION"], None)


@pytest.mark.parametrize("call", [
    lambda t: t.solutiondef_i_2(3),
    lambda t: t.deletesolution_i_2(3),
    lambda t: t.putsolutionyi_iid_4(0, 7, 1.0),
    lambda t: t.putconsolutioni_iiiddd_7(0, -1, 0, 0, 0, 0),
    lambda t: t.putsolution_iOOOOOOOOOOO_13(3, *([None] * 11)),
])
def test_unknown_selectors_of_the_other_methods(call):
    assert call(empty_task()) == (RES["ERR_VALUE"], None)


@pytest.mark.parametrize("call,code", [
    (lambda t: t.putsolution_iOOOOOOOOOOO_13(SOL_BAS, i32(0, 7), *([None] * 10)), "ERR_VALUE"),
    (lambda t: t.putconsolutioni_iiiddd_7(M, SOL_BAS, 0, 0, 0, 0), "ERR_INDEX"),
    (lambda t: t.putvarsolutionj_iiidddd_8(0, SOL_BAS, -1, 0, 0, 0, 0), "ERR_VALUE"),
    (lambda t: t.putsolutionyi_iid_4(-1, SOL_BAS, 0), "ERR_INDEX"),
])
def test_refused_solutions_change_nothing(call, code):
    t = empty_task()
    given = values(5)
    put(t, SOL_BAS, given)
    assert call(t) == (RES[code], None)
    _, got = solution(t, SOL_BAS)
    for name in SOLUTION_ARRAYS:
        np.testing.assert_array_equal(got[name], given[name])


@pytest.mark.parametrize("name,key", [
    ("UNK", "UNK"), ("BAS", "BAS"), ("supbas", "SUPBAS"), ("Low", "LOW"), ("UPR", "UPR"), ("FIX", "FIX"),
    ("INF", "INF"),
])
def test_status_keys_by_name(name, key):
    assert _zrq.Task(None).strtosk_s_2(name) == (0, SK[key])


@pytest.mark.parametrize("name", ["", "BASIC", "SK_BAS", "BAS "])
def test_an_unknown_status_key_name(name):
    assert _zrq.Task(None).strtosk_s_2(name) == (RES["ERR_VALUE"], None)


def test_solutions_follow_the_items():
    t = empty_task()
    given = values(6)
    put(t, SOL_ITG, given)
    assert t.appendcons_i_2(1) == (0, None) and t.appendvars_i_2(2) == (0, None)
    assert t.removevars_O_2(i32(0)) == (0, None)
    _, got = solution(t, SOL_ITG)
    assert got["skc"].tolist() == given["skc"].tolist() + [SK["UNK"]]
    np.testing.assert_array_equal(got["xc"], given["xc"].tolist() + [0.0])
    np.testing.assert_array_equal(got["xx"], given["xx"][1:].tolist() + [0.0, 0.0])
    assert t.solutiondef_i_2(SOL_BAS) == (0, 0)
