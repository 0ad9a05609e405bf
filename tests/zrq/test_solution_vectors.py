"""Solution vectors, slices and items through the stand-in: one solution
written by each family of setters reads back identically through every
family of getters; setters write exactly their entries; ACC rows evaluate
to F xx + g - b (+ <barF, barX>) and follow xx; slots follow the task's
shape; refusals give their codes and change nothing."""
import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32, i64
from solution_parts import (ACC_ROWS, ITEMS, KEYS, M, N, PACKED, VALUES, VARIANTS, blank, offsets, put_doty,
                            put_psd, put_slices, put_vectors, put_whole, random_solution, read_items,
                            read_psd_slice, read_slices, read_vectors, read_whole, shaped_task)
from tasks import ENUM, SOL_BAS, SOL_ITG, SOL_ITR
from zarqo_hooks import RES

UNK = ENUM["SK_UNK"]
WRITERS = {
    "whole": put_whole,
    "vectors": put_vectors,
    "vectors, bytearray putxc and putaccdoty": lambda t, sol, s: put_vectors(t, sol, s, bytes_=True),
    "slices": put_slices,
}


def expected_after(writer, s):
    """skn has no vector or slice setter: it stays unknown unless put whole."""
    if writer == "whole":
        return s
    return {**s, "skn": np.full(len(s["skn"]), UNK, np.int32)}


def assert_same(got, want):
    for name, values in got.items():
        if name in ("barx", "bars"):
            for a, b in zip(values, want[name]):
                np.testing.assert_array_equal(a, b)
        else:
            np.testing.assert_array_equal(values, want[name], err_msg=name)


@pytest.mark.parametrize("variant", VARIANTS)
@pytest.mark.parametrize("writer", WRITERS)
def test_every_getter_reads_back_what_every_setter_wrote(writer, variant):
    t = shaped_task()
    given = random_solution(1)
    WRITERS[writer](t, SOL_BAS, given)
    want = expected_after(writer, given)
    assert_same(read_whole(t, SOL_BAS, variant), want)
    assert_same(read_vectors(t, SOL_BAS, variant), want)
    assert_same(read_items(t, SOL_BAS, variant), want)
    for first, last in [(0, 99), (2, 2), (1, 3), (3, 99)]:  # whole, empty, inner, last (clipped per array)
        got = read_slices(t, SOL_BAS, variant, first, last)
        assert_same(got, {name: want[name][first:last] for name in got})
    for name in ("barx", "bars"):
        np.testing.assert_array_equal(read_psd_slice(t, SOL_BAS, variant, name, 0, 2), np.concatenate(want[name]))
        np.testing.assert_array_equal(read_psd_slice(t, SOL_BAS, variant, name, 1, 2), want[name][1])
        assert read_psd_slice(t, SOL_BAS, variant, name, 1, 1).size == 0


def test_solutions_of_two_selectors_are_kept_apart():
    t = shaped_task()
    first, second = random_solution(2), random_solution(3)
    put_whole(t, SOL_ITR, first)
    put_vectors(t, SOL_ITG, second)
    assert_same(read_whole(t, SOL_ITR, "bytearray"), first)
    assert_same(read_items(t, SOL_ITR, "bytearray"), first)
    assert_same(read_vectors(t, SOL_ITG, "memoryview"), expected_after("vectors", second))
    assert t.solutiondef_i_2(SOL_BAS) == (0, 0)


# (setter, arguments from the new values, arrays it changes: name -> slice of entries)
SETTERS = [
    ("putxx_iO_3", lambda s: (memoryview(s["xx"]),), {"xx": slice(None)}),
    ("putxc_iO_2", lambda s: (bytearray(s["xc"].tobytes()),), {"xc": slice(None)}),
    ("putskc_iO_3", lambda s: (memoryview(s["skc"]),), {"skc": slice(None)}),
    ("putsnx_iO_3", lambda s: (memoryview(s["snx"]),), {"snx": slice(None)}),
    ("putyslice_iiiO_5", lambda s: (1, 3, memoryview(s["y"][1:3])), {"y": slice(1, 3)}),
    ("putskxslice_iiiO_5", lambda s: (0, 1, memoryview(s["skx"][:1])), {"skx": slice(0, 1)}),
    ("putsuxslice_iiiO_5", lambda s: (4, 4, memoryview(s["sux"][4:])), {}),
    ("putaccdoty_iLO_4", lambda s: (1, memoryview(s["doty"][3:])), {"doty": slice(3, 5)}),
]


@pytest.mark.parametrize("name,args,changes", SETTERS, ids=[s[0] for s in SETTERS])
def test_a_setter_writes_exactly_its_entries_and_nothing_is_recomputed(name, args, changes):
    t = shaped_task()
    old, new = random_solution(4), random_solution(5)
    put_whole(t, SOL_ITR, old)
    assert getattr(t, name)(SOL_ITR, *args(new)) == (0, None)
    got = read_whole(t, SOL_ITR, "bytearray")
    for array, values in got.items():
        want = old[array].copy()
        if array in changes:
            want[changes[array]] = new[array][changes[array]]
        np.testing.assert_array_equal(values, want, err_msg=array)
    assert (t.getprosta_i_2(SOL_ITR), t.getsolsta_i_2(SOL_ITR)) == ((0, 0), (0, 0))


def test_a_setter_defines_an_undefined_solution_with_zeros_and_unknown_keys():
    t = shaped_task()
    assert t.putbarsj_iiO_4(SOL_ITG, 0, f64(1, 2, 3)) == (0, None)
    got = read_whole(t, SOL_ITG, "bytearray")
    assert all(not v.any() for v in got.values())
    items = read_items(t, SOL_ITG, "memoryview")
    assert items["bars"][0].tolist() == [1, 2, 3] and not items["barx"][0].any() and not items["bars"][1].any()


UNDEFINED = [
    lambda t: t.getxc_iO_3(SOL_ITR, None),
    lambda t: t.getskn_iO_2(SOL_ITR, bytearray()),
    lambda t: t.getaccdotys_iO_2(SOL_ITR, bytearray()),
    lambda t: t.evaluateacc_iLO_4(SOL_ITR, 0, None),
    lambda t: t.getbarxj_iiO_4(SOL_ITR, 1, None),
    lambda t: t.getsuxslice_iiiO_5(SOL_ITR, 0, 1, None),
    lambda t: t.getreducedcosts_iiiO_4(SOL_ITR, 0, N, bytearray()),
    lambda t: t.getsolutionslice_iiiiO_5(SOL_ITR, ITEMS["y"], 0, M, bytearray()),
    lambda t: t.getbarsslice_iiiLO_6(SOL_ITR, 0, 2, 4, None),
]


@pytest.mark.parametrize("call", UNDEFINED)
def test_getters_of_an_undefined_solution(call):
    assert call(shaped_task()) == (RES["ERR_UNDEF_SOLUTION"], None)


# Refused by the library; the solution stays as it was.
REFUSED = [
    ("selector of none", lambda t: t.putxx_iO_3(3, f64(*range(N))), "ERR_VALUE"),
    ("selector of none", lambda t: t.getskxslice_iiiO_5(-1, 0, 0, i32()), "ERR_VALUE"),
    ("range starting below 0", lambda t: t.getxcslice_iiiO_5(SOL_BAS, -1, 1, f64(0, 0)), "ERR_INDEX"),
    ("range beyond the count", lambda t: t.putslxslice_iiiO_5(SOL_BAS, 2, N + 1, f64(1, 2, 3)), "ERR_INDEX"),
    ("range ending before it begins", lambda t: t.getxxslice_iiiO_5(SOL_BAS, 2, 1, None), "ERR_INCONSISTENT"),
    ("range ending before it begins", lambda t: t.putyslice_iiiO_5(SOL_BAS, 2, 1, None), "ERR_INCONSISTENT"),
    ("range beyond the count", lambda t: t.getreducedcosts_iiiO_5(SOL_BAS, 0, N + 1, None), "ERR_INDEX"),
    ("range beyond the count", lambda t: t.getsolutionslice_iiiiO_6(SOL_BAS, ITEMS["xc"], 0, M + 1, None),
     "ERR_INDEX"),
    ("no solution item", lambda t: t.getsolutionslice_iiiiO_6(SOL_BAS, 8, 0, 0, None), "ERR_VALUE"),
    ("ACC index", lambda t: t.putaccdoty_iLO_4(SOL_BAS, 2, f64()), "ERR_INDEX"),
    ("ACC index", lambda t: t.evaluateacc_iLO_4(SOL_BAS, -1, None), "ERR_INDEX"),
    ("PSD index", lambda t: t.putbarxj_iiO_4(SOL_BAS, 2, f64()), "ERR_INDEX"),
    ("PSD range", lambda t: t.getbarxslice_iiiLO_6(SOL_BAS, 1, 3, 1, f64(0)), "ERR_INDEX"),
    ("size of the PSD slice", lambda t: t.getbarxslice_iiiLO_6(SOL_BAS, 0, 2, 3, f64(0, 0, 0)), "ERR_SIZE"),
    ("size of the PSD slice", lambda t: t.getbarsslice_iiiLO_5(SOL_BAS, 1, 2, 0, bytearray()), "ERR_SIZE"),
    ("no status key", lambda t: t.putskc_iO_3(SOL_BAS, i32(0, 1, 7)), "ERR_VALUE"),
    ("no status key", lambda t: t.putskxslice_iiiO_5(SOL_BAS, 1, 3, i32(1, -1)), "ERR_VALUE"),
]


@pytest.mark.parametrize("what,call,code", REFUSED, ids=[r[0] for r in REFUSED])
def test_refusals_give_their_code_and_change_nothing(what, call, code):
    t = shaped_task()
    given = random_solution(6)
    put_whole(t, SOL_BAS, given)
    assert call(t) == (RES[code], None)
    assert_same(read_whole(t, SOL_BAS, "bytearray"), given)
    assert_same(read_items(t, SOL_BAS, "bytearray"), given)
    assert (t.solutiondef_i_2(SOL_ITR), t.solutiondef_i_2(SOL_ITG)) == ((0, 0), (0, 0))


def test_reduced_costs_are_slx_less_sux():
    t = shaped_task()
    s = random_solution(7)
    put_whole(t, SOL_ITR, s)
    out = bytearray()
    assert t.getreducedcosts_iiiO_4(SOL_ITR, 1, N, out) == (0, None)
    np.testing.assert_array_equal(np.frombuffer(out), (s["slx"] - s["sux"])[1:])


# ---- ACC rows --------------------------------------------------------------------------

def acc_task():
    """Two variables, one PSD variable of order 2, AFEs with F, g and barF;
    ACC 0 over R^2 on AFEs (2, 0), ACC 1 over R+ on AFE 1."""
    t = _zrq.Task(None)
    t.appendvars_i_2(2)
    t.appendbarvars_O_2(i32(2))
    t.appendafes_L_2(3)
    t.putafefentrylist_OOO_4(i64(0, 0, 1, 2), i32(0, 1, 1, 0), f64(2.0, -1.0, 3.0, 0.5))
    t.putafeglist_OO_3(i64(0, 1, 2), f64(1.0, 0.0, -4.0))
    # barF of AFE 2: the block triplets (1,0) -> 1.5 and (1,1) -> 2.
    t.putafebarfblocktriplet_OOOOO_6(i64(2, 2), i32(0, 0), i32(1, 1), i32(0, 1), f64(1.5, 2.0))
    t.appendacc_LOO_4(t.appendrdomain_L_2(2)[1], i64(2, 0), f64(0.5, -1.0))
    t.appendacc_LOO_4(t.appendrplusdomain_L_2(1)[1], i64(1), f64(3.0))
    return t


def activities(t, sol, variant):
    per_acc = np.concatenate([call_acc(t, sol, variant, k, n) for k, n in enumerate((2, 1))])
    out = bytearray()
    assert t.evaluateaccs_iO_2(sol, out) == (0, None)
    np.testing.assert_array_equal(np.frombuffer(out), per_acc)
    return per_acc.tolist()


def call_acc(t, sol, variant, k, n):
    if variant == "memoryview":
        out = np.zeros(n)
        assert t.evaluateacc_iLO_4(sol, k, memoryview(out)) == (0, None)
        return out
    out = bytearray()
    assert t.evaluateacc_iLO_3(sol, k, out) == (0, None)
    return np.frombuffer(out)


@pytest.mark.parametrize("variant", VARIANTS)
def test_acc_rows_are_worked_out_from_xx_and_barx_and_follow_xx(variant):
    t = acc_task()
    t.putxx_iO_3(SOL_ITR, f64(1.0, 2.0))
    t.putbarxj_iiO_4(SOL_ITR, 0, f64(1.0, 0.25, 3.0))  # X = [[1, .25], [.25, 3]]
    # AFE 2: 0.5 x0 - 4 + <[[0, 1.5], [1.5, 2]], X> = 0.5 - 4 + 2 * 1.5 * 0.25 + 2 * 3, less b 0.5
    # AFE 0: 2 x0 - x1 + 1 = 1, less b -1; AFE 1: 3 x1 = 6, less b 3.
    assert activities(t, SOL_ITR, variant) == [0.5 - 4 + 0.75 + 6 - 0.5, 2.0, 3.0]
    t.putxxslice_iiiO_5(SOL_ITR, 1, 2, f64(-1.0))
    assert activities(t, SOL_ITR, variant) == [0.5 - 4 + 0.75 + 6 - 0.5, 5.0, -6.0]


# ---- slots following the task's shape ----------------------------------------------------

def test_slots_follow_appended_and_removed_cones_and_psd_variables():
    t = shaped_task()
    s = random_solution(8)
    put_whole(t, SOL_BAS, s)
    assert t.appendcone_idO_4(ENUM["CT_QUAD"], 0.0, i32(1)) == (0, None)
    assert t.appendbarvars_O_2(i32(3)) == (0, None)
    got, items = read_whole(t, SOL_BAS, "bytearray"), read_items_now(t, [3, 1, 6])
    assert got["skn"].tolist() == s["skn"].tolist() + [UNK]
    assert [v.tolist() for v in items["barx"]] == [v.tolist() for v in s["barx"]] + [[0.0] * 6]
    assert t.removecones_O_2(i32(0)) == (0, None) and t.removebarvars_O_2(i32(0)) == (0, None)
    got, items = read_whole(t, SOL_BAS, "bytearray"), read_items_now(t, [1, 6])
    assert got["skn"].tolist() == [UNK]
    assert [v.tolist() for v in items["bars"]] == [s["bars"][1].tolist(), [0.0] * 6]


def read_items_now(t, lengths):
    out = {}
    for name in ("barx", "bars"):
        out[name] = []
        for j, n in enumerate(lengths):
            b = bytearray()
            assert getattr(t, f"get{name}j_iiO_3")(SOL_BAS, j, b) == (0, None) and len(b) == 8 * n
            out[name].append(np.frombuffer(b))
    return out


def test_doty_follows_appended_and_replaced_accs():
    t = shaped_task()
    s = random_solution(9)
    put_whole(t, SOL_BAS, s)
    at = offsets(ACC_ROWS)
    # ACC 0 becomes one over R^1: it keeps its first row; ACC 1's rows move up.
    assert t.putacc_LLOO_5(0, t.appendrdomain_L_2(1)[1], i64(4), None) == (0, None)
    rows = [s["doty"][0]] + s["doty"][at[1]:].tolist()
    assert read_whole(t, SOL_BAS, "bytearray")["doty"].tolist() == rows
    # ... and back to three rows: the two it gains are zero.
    assert t.putacc_LLOO_5(0, 0, i64(0, 1, 2), None) == (0, None)
    rows = [s["doty"][0], 0.0, 0.0] + s["doty"][at[1]:].tolist()
    assert read_whole(t, SOL_BAS, "memoryview")["doty"].tolist() == rows
    assert t.appendacc_LOO_4(1, i64(0, 1), None) == (0, None)
    assert read_vectors(t, SOL_BAS, "bytearray")["doty"].tolist() == rows + [0.0, 0.0]
