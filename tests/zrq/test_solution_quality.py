"""Solution quality through the stand-in: violations vanish at a
hand-checked optimum and appear exactly at the items a changed solution
breaks, in list order; distances from every kind of domain and cone and
from their duals; PSD variables, DJCs and integrality; the information
figures are the objective values and the largest values of the queries;
the stored information items follow updatesolutioninfo and optimizetrm;
norms are those of the arrays."""
import math

import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32, i64
from solution_parts import M, N, put_whole, random_solution, shaped_task
from tasks import BK, ENUM, INF, SMALL_LP, SOL_BAS, SOL_ITG, SOL_ITR, Problem, random_lp, solution
from zarqo_hooks import RES

# The violation queries, by the items they list: (method stem, count of items, int64 list).
PRIMAL = {"con": "getpviolcon_iOO", "var": "getpviolvar_iOO", "barvar": "getpviolbarvar_iOO",
          "cone": "getpviolcones_iOO", "acc": "getpviolacc_iOO", "djc": "getpvioldjc_iOO"}
DUAL = {"con": "getdviolcon_iOO", "var": "getdviolvar_iOO", "barvar": "getdviolbarvar_iOO",
        "cone": "getdviolcones_iOO", "acc": "getdviolacc_iOO"}
COUNTS = {"con": "getnumcon__1", "var": "getnumvar__1", "barvar": "getnumbarvar__1", "cone": "getnumcone__1",
          "acc": "getnumacc__1", "djc": "getnumdjc__1"}
# The figures of getsolutioninfo and getsolutioninfonew, in their order.
INFO = ["pobj", "p:con", "p:var", "p:barvar", "p:cone", "itg", "dobj", "d:con", "d:var", "d:barvar", "d:cone"]
INFO_NEW = ["pobj", "p:con", "p:var", "p:barvar", "p:cone", "p:acc", "p:djc", "itg", "dobj", "d:con", "d:var",
            "d:barvar", "d:cone", "d:acc"]


def viol(t, sol, queries, kind, items, variant="memoryview"):
    """One violation per listed item, by either variant."""
    stem = queries[kind]
    index = i64(*items) if kind in ("acc", "djc") else i32(*items)
    if variant == "memoryview":
        out = np.full(len(items), -1.0)
        assert getattr(t, stem + "_4")(sol, index, memoryview(out)) == (0, None)
        return out.tolist()
    out = bytearray()
    assert getattr(t, stem + "_3")(sol, index, out) == (0, None)
    return np.frombuffer(out).tolist()


def every(t, sol, queries, kind):
    return viol(t, sol, queries, kind, range(getattr(t, COUNTS[kind])()[1]))


def solved_small_lp():
    t = SMALL_LP.task()
    assert t.optimizetrm__1() == (0, 0)
    return t


# ---- linear parts -----------------------------------------------------------------------

@pytest.mark.parametrize("sol", [SOL_BAS, SOL_ITR])
def test_no_violation_at_a_hand_checked_optimum(sol):
    t = solved_small_lp()
    _, s = solution(t, sol)
    np.testing.assert_allclose(s["xx"], [0.75, 0.25])
    np.testing.assert_allclose(s["y"], [1.5, -0.5])
    for queries in (PRIMAL, DUAL):
        for kind in ("con", "var"):
            assert every(t, sol, queries, kind) == pytest.approx([0.0, 0.0], abs=1e-12)
    code, info = t.getsolutioninfo_i_2(sol)
    assert code == 0 and info == pytest.approx([1.25, 0, 0, 0, 0, 0, 1.25, 0, 0, 0, 0], abs=1e-12)


# (what is changed, the setter and its new values, expected violations of
# constraints and variables, primal and dual). At the optimum xc = (1, 0.5),
# xx = (0.75, 0.25), y = slc - suc = (1.5, -0.5), slx = sux = 0.
BREAKS = [
    ("xc above its upper bound", "putxcslice_iiiO_5", (1, 2, f64(0.7)),
     {"p:con": [0, 0.2], "p:var": [0, 0], "d:con": [0, 0], "d:var": [0, 0]}),
    ("xx below its lower bound", "putxx_iO_3", (f64(-0.5, 0.25),),
     {"p:con": [0, 0], "p:var": [0.5, 0], "d:con": [0, 0], "d:var": [0, 0]}),
    ("y out of balance", "puty_iO_3", (f64(1.75, -0.5),),
     {"p:con": [0, 0], "p:var": [0, 0], "d:con": [0.25, 0], "d:var": [0.25, 0.25]}),
    ("a bound dual of the wrong sign", "putslx_iO_3", (f64(0, -0.125),),
     {"p:con": [0, 0], "p:var": [0, 0], "d:con": [0, 0], "d:var": [0, 0.125]}),
    ("a dual on a side that does not bind", "putsucslice_iiiO_5", (0, 1, f64(0.5)),
     {"p:con": [0, 0], "p:var": [0, 0], "d:con": [0.5, 0], "d:var": [0, 0]}),
]


@pytest.mark.parametrize("what,setter,args,expected", BREAKS, ids=[b[0] for b in BREAKS])
def test_violations_appear_exactly_where_a_changed_solution_breaks(what, setter, args, expected):
    t = solved_small_lp()
    assert getattr(t, setter)(SOL_BAS, *args) == (0, None)
    for key, want in expected.items():
        side, kind = key.split(":")
        queries = PRIMAL if side == "p" else DUAL
        assert every(t, SOL_BAS, queries, kind) == pytest.approx(want, abs=1e-12), key
        # In list order, an item as often as it is listed, by either variant.
        assert viol(t, SOL_BAS, queries, kind, [1, 0, 1], "bytearray") == pytest.approx(
            [want[1], want[0], want[1]], abs=1e-12)
    assert every(t, SOL_ITR, DUAL, "var") == pytest.approx([0, 0], abs=1e-12)  # the other solution stays


def test_the_dual_signs_follow_the_objective_sense():
    p = Problem([[1, 1], [1, -1]], [1, -INF], [INF, 0.5], [0, 0], [10, 10], [-1, -2], maximize=True)
    t = p.task()
    assert t.optimizetrm__1() == (0, 0)
    _, s = solution(t, SOL_BAS)
    assert (s["slc"] <= 0).all() and (s["suc"] <= 0).all()
    assert every(t, SOL_BAS, DUAL, "con") == pytest.approx([0, 0], abs=1e-12)
    t.putslcslice_iiiO_5(SOL_BAS, 0, 1, f64(0.25))   # positive: the wrong sign when maximizing
    t.putyslice_iiiO_5(SOL_BAS, 0, 1, f64(0.25 - s["suc"][0]))
    assert every(t, SOL_BAS, DUAL, "con") == pytest.approx([0.25, 0], abs=1e-12)


def test_reduced_costs_of_a_solved_lp_are_slx_less_sux():
    t = random_lp(3).task()
    assert t.optimizetrm__1() == (0, 0)
    _, s = solution(t, SOL_BAS)
    n = len(s["xx"])
    out = np.zeros(n)
    assert t.getreducedcosts_iiiO_5(SOL_BAS, 0, n, memoryview(out)) == (0, None)
    np.testing.assert_array_equal(out, s["slx"] - s["sux"])
    assert np.abs(out).max() > 0
    assert max(every(t, SOL_BAS, DUAL, "var")) < 1e-9


def test_integrality_of_integer_variables():
    t = SMALL_LP.task()
    t.putvartype_ii_3(1, ENUM["VAR_TYPE_INT"])
    t.putxx_iO_3(SOL_ITG, f64(0.3, 2.75))
    info = dict(zip(INFO, t.getsolutioninfo_i_2(SOL_ITG)[1]))
    assert info["itg"] == pytest.approx(0.25)
    # The integer solution has no dual part.
    t.puty_iO_3(SOL_ITG, f64(5, 5))
    assert every(t, SOL_ITG, DUAL, "var") == [0, 0] and info["d:var"] == 0


# ---- domains and cones ----------------------------------------------------------------------

R2 = math.sqrt(2.0)
# (domain: its append method and arguments, a vector, the distance of the
# vector from the domain, the distance from its dual)
DOMAINS = [
    ("appendrplusdomain_L_2", (3,), [1, -2, 0.5], 2, 2),
    ("appendrminusdomain_L_2", (2,), [1, -2], 1, 1),
    ("appendrdomain_L_2", (2,), [3, -4], 0, 4),
    ("appendrzerodomain_L_2", (2,), [0.5, -1], 1, 0),
    ("appendquadraticconedomain_L_2", (3,), [1, 3, 4], 4, 4),
    ("appendquadraticconedomain_L_2", (3,), [5, 3, -4], 0, 0),
    ("appendrquadraticconedomain_L_2", (3,), [1, 2, 2], 0, 0),
    ("appendrquadraticconedomain_L_2", (3,), [1, 1, 2], 2 - R2, 2 - R2),
    ("appendrquadraticconedomain_L_2", (2,), [-1, 0], R2, R2),
    ("appendprimalexpconedomain__1", (), [1, 1, 0], 0, 0),
    ("appendprimalexpconedomain__1", (), [1, 1, 1], math.e - 1, 1),
    ("appendprimalexpconedomain__1", (), [1, -0.5, -3], 0.5, 3 * math.exp(-5 / 6) - 1),
    ("appenddualexpconedomain__1", (), [1, 0, -1], 0, 0),
    ("appenddualexpconedomain__1", (), [0.1, 0, -1], math.exp(-1) - 0.1, 0),
    ("appendprimalpowerconedomain_LO_3", (3, f64(1, 1)), [4, 1, 3], 1, 0),
    ("appenddualpowerconedomain_LO_3", (3, f64(2, 2)), [4, 1, 3], 0, 1),
    ("appendprimalgeomeanconedomain_L_2", (3,), [4, 1, -3], 1, 0),
    ("appenddualgeomeanconedomain_L_2", (3,), [1, 1, 3], 1, 2),
    ("appendsvecpsdconedomain_L_2", (3,), [1, 2 * R2, 1], 1, 1),
    ("appendsvecpsdconedomain_L_2", (3,), [2, R2, 2], 0, 0),
]


@pytest.mark.parametrize("append,args,vector,primal,dual", DOMAINS,
                         ids=[f"{d[0]}{d[2]}" for d in DOMAINS])
def test_distances_from_a_domain_and_from_its_dual(append, args, vector, primal, dual):
    t = _zrq.Task(None)
    n = len(vector)
    t.appendafes_L_2(n)
    # Row values g - b: b takes one off every row, g adds it back.
    t.putafeglist_OO_3(i64(*range(n)), f64(*(v + 1 for v in vector)))
    code, dom = getattr(t, append)(*args)
    assert code == 0
    assert t.appendacc_LOO_4(dom, i64(*range(n)), f64(*[1.0] * n)) == (0, None)
    assert t.putaccdoty_iLO_4(SOL_ITR, 0, f64(*vector)) == (0, None)
    assert viol(t, SOL_ITR, PRIMAL, "acc", [0]) == pytest.approx([primal], abs=1e-12)
    assert viol(t, SOL_ITR, DUAL, "acc", [0]) == pytest.approx([dual], abs=1e-12)
    # When maximizing the duals lie in the negated dual cone.
    t.putobjsense_i_2(ENUM["OBJECTIVE_SENSE_MAXIMIZE"])
    t.putaccdoty_iLO_4(SOL_ITR, 0, f64(*(-v for v in vector)))
    assert viol(t, SOL_ITR, DUAL, "acc", [0]) == pytest.approx([dual], abs=1e-12)


# (cone type, parameter, member values, primal distance, dual distance)
CONES = [
    ("CT_QUAD", 0.0, [1, 3, 4], 4, 4),
    ("CT_RQUAD", 0.0, [1, 1, 2], 2 - R2, 2 - R2),
    ("CT_PEXP", 0.0, [1, 1, 1], math.e - 1, 1),
    ("CT_DEXP", 0.0, [1, 0, -1], 0, 0),
    ("CT_PPOW", 0.5, [4, 1, 3], 1, 0),
    ("CT_DPOW", 0.5, [4, 1, 3], 0, 1),
]


@pytest.mark.parametrize("ct,parameter,values,primal,dual", CONES, ids=[c[0] for c in CONES])
def test_distances_from_a_cone_of_the_cone_list(ct, parameter, values, primal, dual):
    t = _zrq.Task(None)
    t.appendvars_i_2(4)
    # The members in another order than the variables.
    members = [3, 0, 2]
    assert t.appendcone_idO_4(ENUM[ct], parameter, i32(*members)) == (0, None)
    xx = np.zeros(4)
    xx[members] = values
    t.putxx_iO_3(SOL_ITR, memoryview(xx))
    t.putsnx_iO_3(SOL_ITR, memoryview(xx))
    assert viol(t, SOL_ITR, PRIMAL, "cone", [0]) == pytest.approx([primal], abs=1e-12)
    assert viol(t, SOL_ITR, DUAL, "cone", [0]) == pytest.approx([dual], abs=1e-12)


def test_a_djc_takes_its_best_term():
    t = _zrq.Task(None)
    t.appendafes_L_2(3)
    t.putafeglist_OO_3(i64(0, 1, 2), f64(-3.0, 0.5, -1.0))
    plus, zero = t.appendrplusdomain_L_2(1)[1], t.appendrzerodomain_L_2(1)[1]
    t.appenddjcs_L_2(3)
    # DJC 0: (AFE 0 in R+) or (AFE 1 in {0} and AFE 2 in R+): term violations 3 and max(0.5, 1).
    assert t.putdjc_LOOOO_6(0, i64(plus, zero, plus), i64(0, 1, 2), None, i64(1, 2)) == (0, None)
    # DJC 1: the second term alone, with b moving AFE 1 to 0 and AFE 2 into R+: it holds.
    assert t.putdjc_LOOOO_6(1, i64(zero, plus), i64(1, 2), f64(0.5, -1.25), i64(2)) == (0, None)
    t.putxx_iO_3(SOL_ITG, None)
    assert viol(t, SOL_ITG, PRIMAL, "djc", [0, 1, 2]) == pytest.approx([1.0, 0.0, 0.0])


# ---- PSD variables ---------------------------------------------------------------------------

def psd_task():
    """One constraint, one PSD variable of order 2: barA_00 = 1 on entry
    (0, 0) as a weighted sum, barC = diag(2, 3) as block triplets."""
    t = _zrq.Task(None)
    t.appendcons_i_2(1)
    t.appendbarvars_O_2(i32(2))
    code, idx = t.appendsparsesymmat_iOOO_5(2, i32(0), i32(0), f64(2.0))
    assert code == 0 and t.putbaraij_iiOO_5(0, 0, i64(idx), f64(0.5)) == (0, None)
    assert t.putbarcblocktriplet_OOOO_5(i32(0, 0), i32(0, 1), i32(0, 1), f64(2.0, 3.0)) == (0, None)
    t.putyslice_iiiO_5(SOL_ITR, 0, 1, f64(1.0))
    return t


@pytest.mark.parametrize("barx,primal", [([1, 0, 1], 0), ([1, 2, 1], 1), ([0, 0, -0.5], 0.5)])
def test_a_psd_variable_below_semidefinite(barx, primal):
    t = psd_task()
    t.putbarxj_iiO_4(SOL_ITR, 0, f64(*barx))
    assert viol(t, SOL_ITR, PRIMAL, "barvar", [0]) == pytest.approx([primal], abs=1e-12)
    # <barC, X> enters the primal objective.
    assert t.getprimalobj_i_2(SOL_ITR) == (0, pytest.approx(2 * barx[0] + 3 * barx[2]))


# barS must be barC - y barA = diag(1, 3) here, and semidefinite.
@pytest.mark.parametrize("bars,dual", [([1, 0, 3], 0), ([1, 0.5, 3], 0.5), ([-1, 0, 3], 2), ([1, 0, 2.5], 0.5)])
def test_bars_against_barc_less_y_bara(bars, dual):
    t = psd_task()
    t.putbarsj_iiO_4(SOL_ITR, 0, f64(*bars))
    assert viol(t, SOL_ITR, DUAL, "barvar", [0]) == pytest.approx([dual], abs=1e-12)


# ---- figures, information items and norms ---------------------------------------------------------

def rich_task():
    """shaped_task() with bounds, an integer variable and a random
    solution: every kind of violation is nonzero somewhere."""
    t = shaped_task()
    t.putconboundslice_iiOOO_6(0, M, i32(BK["RA"], BK["LO"], BK["UP"]), f64(-0.5, 0.2, -INF), f64(0.5, INF, 0.1))
    t.putvarboundslice_iiOOO_6(0, N, i32(BK["LO"], BK["FR"], BK["RA"], BK["UP"]), f64(0, -INF, -1, -INF),
                               f64(INF, INF, 1, 0.3))
    t.putcslice_iiO_4(0, N, f64(1, -2, 0.5, 3))
    t.putvartype_ii_3(1, ENUM["VAR_TYPE_INT"])
    # ACC 1 (R+ over AFEs 3 and 4) and a DJC of one term over the same rows.
    t.putafeglist_OO_3(i64(3, 4), f64(-1.0, 0.5))
    t.appenddjcs_L_2(1)
    t.putdjc_LOOOO_6(0, i64(1), i64(3, 4), None, i64(1))
    put_whole(t, SOL_ITR, random_solution(11))
    return t


def largest(t, sol, key):
    side, kind = key.split(":")
    return max(every(t, sol, PRIMAL if side == "p" else DUAL, kind), default=0.0)


def test_the_figures_are_the_objectives_and_the_largest_violations():
    t = rich_task()
    code, new = t.getsolutioninfonew_i_2(SOL_ITR)
    assert code == 0 and len(new) == 14
    figures = dict(zip(INFO_NEW, new))
    assert figures["pobj"] == t.getprimalobj_i_2(SOL_ITR)[1]
    assert figures["dobj"] == t.getdualobj_i_2(SOL_ITR)[1]
    for key in INFO_NEW:
        if ":" in key:
            assert figures[key] == largest(t, SOL_ITR, key), key
            assert figures[key] > 0, key
    _, s = solution(t, SOL_ITR)
    assert figures["itg"] == pytest.approx(abs(s["xx"][1] - round(s["xx"][1])))
    code, old = t.getsolutioninfo_i_2(SOL_ITR)
    assert code == 0 and list(old) == [figures[k] for k in INFO]


def test_the_dual_objective_counts_the_acc_rows():
    t = shaped_task()
    s = random_solution(12)
    put_whole(t, SOL_ITR, s)
    before = t.getdualobj_i_2(SOL_ITR)[1]
    # ACC 1 is AFEs 3 and 4 with b = 0: b - g = -g.
    t.putafeglist_OO_3(i64(3, 4), f64(2.0, -1.0))
    assert t.getdualobj_i_2(SOL_ITR)[1] == pytest.approx(before - 2.0 * s["doty"][3] + s["doty"][4])


def stored_figures(t, sol):
    first = ENUM["DINF_SOL_FIRST"] + sol * ENUM["DINF_SOL_FIGURES"]
    # The items in ZRQ_SOLINF_* order.
    order = ["pobj", "dobj", "p:con", "p:var", "p:barvar", "p:cone", "itg", "p:acc", "p:djc", "d:con", "d:var",
             "d:barvar", "d:cone", "d:acc"]
    return {key: t.getdouinf_i_2(first + k)[1] for k, key in enumerate(order)}


def test_updatesolutioninfo_stores_the_figures():
    t = rich_task()
    assert stored_figures(t, SOL_ITR) == dict.fromkeys(stored_figures(t, SOL_ITR), 0.0)
    assert t.updatesolutioninfo_i_2(SOL_ITR) == (0, None)
    assert stored_figures(t, SOL_ITR) == dict(zip(INFO_NEW, t.getsolutioninfonew_i_2(SOL_ITR)[1]))
    assert t.updatesolutioninfo_i_2(SOL_BAS) == (RES["ERR_UNDEF_SOLUTION"], None)
    assert t.updatesolutioninfo_i_2(3) == (RES["ERR_VALUE"], None)
    assert t.getsolutioninfo_i_2(SOL_BAS) == (RES["ERR_UNDEF_SOLUTION"], None)


def test_optimizetrm_stores_the_figures_of_its_solutions():
    t = solved_small_lp()
    for sol in (SOL_BAS, SOL_ITR):
        figures = stored_figures(t, sol)
        assert figures == dict(zip(INFO_NEW, t.getsolutioninfonew_i_2(sol)[1]))
        assert figures["pobj"] == pytest.approx(1.25) and figures["dobj"] == pytest.approx(1.25)
    # A changed solution keeps the stored figures until they are refreshed.
    t.putxx_iO_3(SOL_BAS, f64(-1.0, 0.25))
    assert stored_figures(t, SOL_BAS)["p:var"] == 0.0
    t.updatesolutioninfo_i_2(SOL_BAS)
    assert stored_figures(t, SOL_BAS)["p:var"] == 1.0


def test_norms_are_the_largest_magnitudes_of_the_arrays():
    t = shaped_task()
    s = random_solution(13)
    put_whole(t, SOL_BAS, s)
    code, primal = t.getprimalsolutionnorms_i_2(SOL_BAS)
    assert code == 0 and len(primal) == 3
    big = lambda a: float(np.abs(np.concatenate(a) if isinstance(a, list) else a).max())  # noqa: E731
    assert list(primal) == [big(s[n]) for n in ("xc", "xx", "barx")]
    code, dual = t.getdualsolutionnorms_i_2(SOL_BAS)
    assert code == 0 and list(dual) == [big(s[n]) for n in ("y", "slc", "suc", "slx", "sux", "snx", "bars")]
    assert _zrq.Task(None).getprimalsolutionnorms_i_2(SOL_BAS) == (RES["ERR_UNDEF_SOLUTION"], None)
    empty = _zrq.Task(None)
    empty.putsolution_iOOOOOOOOOOO_13(SOL_ITR, *[None] * 11)
    assert empty.getdualsolutionnorms_i_2(SOL_ITR) == (0, (0.0,) * 7)


# Refused by the library, before any violation is written.
QUERY_REFUSALS = [
    (lambda t, v: t.getpviolcon_iOO_4(SOL_ITR, i32(0, M), v), "ERR_INDEX"),
    (lambda t, v: t.getdviolacc_iOO_4(SOL_ITR, i64(-1, 0), v), "ERR_INDEX"),
    (lambda t, v: t.getpvioldjc_iOO_4(SOL_ITR, i64(0, 0), v), "ERR_INDEX"),
    (lambda t, v: t.getdviolcones_iOO_4(SOL_BAS, i32(0, 0), v), "ERR_UNDEF_SOLUTION"),
    (lambda t, v: t.getpviolbarvar_iOO_4(7, i32(0, 1), v), "ERR_VALUE"),
]


@pytest.mark.parametrize("call,code", QUERY_REFUSALS)
def test_refused_queries_write_nothing(call, code):
    t = shaped_task()
    put_whole(t, SOL_ITR, random_solution(14))
    out = np.full(2, 7.0)
    assert call(t, memoryview(out)) == (RES[code], None)
    assert out.tolist() == [7.0, 7.0]


@pytest.mark.parametrize("maximize", [False, True])
def test_no_violation_at_an_optimum_with_acc_rows_and_one_where_doty_breaks(maximize):
    # min x0 + 2 x1, x >= 0, with the ACC rows (x0 + x1 + 1) - 4 in R+,
    # (x1 - x0) in R and (x0) - 5 in R-: x = (3, 0), doty = (1, 0, 0) and
    # slx = (0, 1) (negated when maximizing the negated objective).
    sign = -1.0 if maximize else 1.0
    t = Problem(np.zeros((0, 2)), [], [], [0, 0], [INF, INF], [sign, 2 * sign], maximize=maximize).task()
    t.appendafes_L_2(3)
    t.putafefentrylist_OOO_4(i64(0, 0, 1, 1, 2), i32(0, 1, 0, 1, 0), f64(1, 1, -1, 1, 1))
    t.putafeglist_OO_3(i64(0), f64(1.0))
    for append, afe, b in [("appendrplusdomain_L_2", 0, 4.0), ("appendrdomain_L_2", 1, 0.0),
                           ("appendrminusdomain_L_2", 2, 5.0)]:
        assert t.appendacc_LOO_4(getattr(t, append)(1)[1], i64(afe), f64(b)) == (0, None)
    assert t.optimizetrm__1() == (0, 0)
    doty = np.zeros(3)
    t.getaccdotys_iO_3(SOL_ITR, memoryview(doty))
    np.testing.assert_allclose(doty, [sign, 0, 0], atol=1e-9)
    figures = dict(zip(INFO_NEW, t.getsolutioninfonew_i_2(SOL_ITR)[1]))
    assert figures["pobj"] == pytest.approx(3 * sign) and figures["dobj"] == pytest.approx(3 * sign)
    assert all(abs(v) < 1e-9 for k, v in figures.items() if k not in ("pobj", "dobj"))
    # A dual on the row in R, whose dual cone is {0}: it also unbalances
    # both variables through F'doty.
    t.putaccdoty_iLO_4(SOL_ITR, 1, f64(0.5))
    assert viol(t, SOL_ITR, DUAL, "acc", [1, 0, 2]) == pytest.approx([0.5, 0, 0], abs=1e-9)
    assert every(t, SOL_ITR, DUAL, "var") == pytest.approx([0.5, 0.5], abs=1e-9)
