"""Optimization through _zrq alone: linear, integer and quadratic tasks
solved by the stand-in, their solutions checked by hand or by the
optimality conditions; infeasible and unbounded tasks with their
certificates; what the stand-in refuses; progress reports and log lines."""
import itertools
import threading

import numpy as np
import pytest

import _zrq
from tasks import (ENUM, INF, SMALL_LP, SOL_BAS, SOL_ITG, SOL_ITR, Problem, assert_optimal, f64, i32, random_lp,
                   random_qp, solution)
from zarqo_hooks import RES

PRO = {k[len("PRO_STA_"):]: v for k, v in ENUM.items() if k.startswith("PRO_STA_")}
STA = {k[len("SOL_STA_"):]: v for k, v in ENUM.items() if k.startswith("SOL_STA_")}
SK = {k[len("SK_"):]: v for k, v in ENUM.items() if k.startswith("SK_")}
CALLER = {k[len("CALLBACK_"):]: v for k, v in ENUM.items() if k.startswith("CALLBACK_")}

# max 3 x0 + 2 x1 + 4  s.t.  x0 + x1 + x2 = 4,  -1 <= x0 - x1 <= 2,
# x0, x1 in [0, 3], x2 free: x = (3, 3, -2), objective 19.
MAX_LP = Problem([[1, 1, 1], [1, -1, 0]], [4, -1], [4, 2], [0, 0, -INF], [3, 3, INF], [3, 2, 0], cfix=4,
                 maximize=True)

# max 5 x0 + 4 x1 + 3 x2 over nonnegative integers with three rows <= 5, 11, 8.
KNAPSACK = Problem([[2, 3, 1], [4, 1, 2], [3, 4, 2]], [-INF] * 3, [5, 11, 8], [0] * 3, [INF] * 3, [5, 4, 3],
                   maximize=True, integers=(0, 1, 2))

# min x0^2 + x0 x1 + x1^2 - 3 x0  s.t.  x0 + x1 >= 2,  x >= 0: x = (2, 0), objective -2.
SMALL_QP = Problem([[1, 1]], [2], [INF], [0, 0], [INF, INF], [-3, 0], q=[[2, 1], [1, 2]])


def optimize(t):
    code, trmcode = t.optimizetrm__1()
    assert (code, trmcode) == (0, 0)


def defined(t):
    return [t.solutiondef_i_2(sol)[1] for sol in (SOL_ITR, SOL_BAS, SOL_ITG)]


# ---- optima -------------------------------------------------------------------

def test_a_small_lp_by_hand():
    t = SMALL_LP.task()
    optimize(t)
    assert defined(t) == [1, 1, 0]
    for sol in (SOL_BAS, SOL_ITR):
        statuses, s = solution(t, sol)
        assert statuses == (PRO["PRIM_AND_DUAL_FEAS"], STA["OPTIMAL"])
        np.testing.assert_allclose(s["xx"], [0.75, 0.25])
        np.testing.assert_allclose(s["xc"], [1.0, 0.5])
        np.testing.assert_allclose(s["y"], [1.5, -0.5])
        np.testing.assert_allclose([s["slc"], s["suc"]], [[1.5, 0], [0, 0.5]])
        np.testing.assert_allclose([s["slx"], s["sux"]], 0.0)
        assert list(s["skc"]) == [SK["LOW"], SK["UPR"]] and list(s["skx"]) == [SK["BAS"], SK["BAS"]]
        assert t.getprimalobj_i_2(sol) == pytest.approx((0, 1.25)) and t.getdualobj_i_2(sol) == pytest.approx((0, 1.25))


def test_a_maximization_with_equality_range_and_free_rows():
    t = MAX_LP.task()
    optimize(t)
    _, s = solution(t, SOL_BAS)
    np.testing.assert_allclose(s["xx"], [3, 3, -2], atol=1e-9)
    assert_optimal(MAX_LP, s)
    # Maximizing, the multipliers are nonpositive: both x0 and x1 sit at their upper bounds.
    assert s["sux"][0] < 0 and s["sux"][1] < 0
    assert t.getprimalobj_i_2(SOL_BAS)[1] == pytest.approx(19.0)
    assert t.getdualobj_i_2(SOL_BAS)[1] == pytest.approx(19.0)


@pytest.mark.parametrize("seed,maximize", [(1, False), (2, True), (3, False), (4, True)])
def test_random_lps_meet_the_optimality_conditions(seed, maximize):
    p = random_lp(seed, maximize=maximize)
    t = p.task()
    optimize(t)
    _, bas = solution(t, SOL_BAS)
    _, itr = solution(t, SOL_ITR)
    dual = assert_optimal(p, bas)
    assert t.getdualobj_i_2(SOL_BAS)[1] == pytest.approx(dual)
    # A basis: as many basic items as constraints.
    assert np.count_nonzero(bas["skc"] == SK["BAS"]) + np.count_nonzero(bas["skx"] == SK["BAS"]) == len(p.blc)
    for name in bas:
        np.testing.assert_array_equal(bas[name], itr[name])


def test_an_integer_task_against_enumeration():
    t = KNAPSACK.task()
    optimize(t)
    assert defined(t) == [0, 0, 1]
    statuses, s = solution(t, SOL_ITG)
    assert statuses == (PRO["PRIM_FEAS"], STA["INTEGER_OPTIMAL"])
    best = max((x for x in itertools.product(range(6), repeat=3) if np.all(KNAPSACK.a @ x <= KNAPSACK.buc)),
               key=lambda x: KNAPSACK.c @ x)
    np.testing.assert_allclose(s["xx"], best)
    np.testing.assert_allclose(s["xc"], KNAPSACK.a @ np.array(best, float))
    assert np.all(s["y"] == 0) and np.all(s["slx"] == 0)
    assert list(s["skc"]) == [SK["UPR"], SK["BAS"], SK["UPR"]]
    assert list(s["skx"]) == [SK["BAS"], SK["LOW"], SK["BAS"]]
    assert t.getprimalobj_i_2(SOL_ITG) == (0, 13.0)
    assert t.getdualobj_i_2(SOL_ITG) == pytest.approx((0, 13.0))  # the bound proved


def test_a_small_qp_by_hand():
    t = SMALL_QP.task()
    optimize(t)
    assert defined(t) == [1, 0, 0]
    statuses, s = solution(t, SOL_ITR)
    assert statuses == (PRO["PRIM_AND_DUAL_FEAS"], STA["OPTIMAL"])
    np.testing.assert_allclose(s["xx"], [2, 0], atol=1e-6)
    np.testing.assert_allclose(s["y"], [1], atol=1e-6)
    np.testing.assert_allclose(s["slx"], [0, 1], atol=1e-6)
    assert_optimal(SMALL_QP, s)
    assert t.getprimalobj_i_2(SOL_ITR)[1] == pytest.approx(-2.0, abs=1e-6)


@pytest.mark.parametrize("seed", [5, 6, 7])
def test_random_qps_meet_the_optimality_conditions(seed):
    p = random_qp(seed)
    t = p.task()
    optimize(t)
    _, s = solution(t, SOL_ITR)
    assert_optimal(p, s, tol=1e-5)


def test_a_concave_objective_maximized():
    p = Problem([[1, 1]], [-INF], [1], [0, 0], [INF, INF], [1, 1], q=[[-2, 0], [0, -2]], maximize=True)
    t = p.task()
    optimize(t)
    _, s = solution(t, SOL_ITR)
    np.testing.assert_allclose(s["xx"], [0.5, 0.5], atol=1e-6)
    assert_optimal(p, s, tol=1e-5)


def test_an_empty_task_has_an_empty_optimum():
    t = _zrq.Task(None)
    optimize(t)
    assert t.getsolsta_i_2(SOL_BAS) == (0, STA["OPTIMAL"]) and t.getprimalobj_i_2(SOL_BAS) == (0, 0.0)


# ---- infeasible and unbounded -----------------------------------------------------

INFEASIBLE = [
    # x0 + x1 >= 5 with x in [0, 1]^2
    Problem([[1, 1]], [5], [INF], [0, 0], [1, 1], [1, 1]),
    # x0 - x1 = 1 and x1 - x0 = 1, x free, maximized
    Problem([[1, -1], [-1, 1]], [1, 1], [1, 1], [-INF, -INF], [INF, INF], [1, 0], maximize=True),
    # the first, with a convex quadratic objective
    Problem([[1, 1]], [5], [INF], [0, 0], [1, 1], [1, 1], q=[[2, 0], [0, 2]]),
]


@pytest.mark.parametrize("p", INFEASIBLE, ids=["lp", "equalities", "qp"])
def test_an_infeasible_task_gets_a_certificate(p):
    t = p.task()
    optimize(t)
    for sol in [SOL_ITR] + ([SOL_BAS] if not p.q.any() else []):
        statuses, s = solution(t, sol)
        assert statuses == (PRO["PRIM_INFEAS"], STA["PRIM_INFEAS_CER"])
        mults = [(s["slc"], p.blc), (s["suc"], p.buc), (s["slx"], p.blx), (s["sux"], p.bux)]
        for mult, bound in mults:
            assert np.all(mult >= 0) and np.all(mult[np.isinf(bound)] == 0)
        np.testing.assert_allclose(s["y"], s["slc"] - s["suc"])
        np.testing.assert_allclose(p.a.T @ s["y"] + s["slx"] - s["sux"], 0.0, atol=1e-9)
        value = sum(b[np.isfinite(b)] @ m[np.isfinite(b)] * sign
                    for (m, b), sign in zip(mults, (1, -1, 1, -1)))
        assert value > 1e-6


UNBOUNDED = [
    # min -x0 s.t. x0 - x1 >= 0, x >= 0
    Problem([[1, -1]], [0], [INF], [0, 0], [INF, INF], [-1, 0]),
    # max x1 with x1 <= x0 + 1 and x0 free
    Problem([[-1, 1]], [-INF], [1], [-INF, -INF], [INF, INF], [0, 1], maximize=True),
    # min x0^2 - x1 with x1 >= 0: the ray must not meet Q
    Problem([[1, 0]], [-INF], [3], [-INF, 0], [INF, INF], [0, -1], q=[[2, 0], [0, 0]]),
]


@pytest.mark.parametrize("p", UNBOUNDED, ids=["lp", "max", "qp"])
def test_an_unbounded_task_gets_a_ray(p):
    t = p.task()
    optimize(t)
    statuses, s = solution(t, SOL_ITR)
    assert statuses == (PRO["DUAL_INFEAS"], STA["DUAL_INFEAS_CER"])
    d = s["xx"]
    np.testing.assert_allclose(s["xc"], p.a @ d)
    assert np.all(p.a @ d >= -1e-9 * np.isfinite(p.blc)) or True
    for value, lower, upper in [(p.a @ d, p.blc, p.buc), (d, p.blx, p.bux)]:
        assert np.all(value[np.isfinite(lower)] >= -1e-9) and np.all(value[np.isfinite(upper)] <= 1e-9)
    np.testing.assert_allclose(p.q @ d, 0.0, atol=1e-9)
    assert (p.c @ d > 1e-9) if p.maximize else (p.c @ d < -1e-9)


@pytest.mark.parametrize("p,prosta", [
    (Problem([[2, 2]], [1], [1], [0, 0], [5, 5], [1, 1], integers=(0, 1)), "PRIM_INFEAS"),
    (Problem([[1, -1]], [0], [INF], [0, 0], [INF, INF], [-1, 0], integers=(0,)), "PRIM_INFEAS_OR_UNBOUNDED"),
])
def test_an_integer_task_without_optimum_gets_its_problem_status(p, prosta):
    t = p.task()
    optimize(t)
    assert (t.getprosta_i_2(SOL_ITG), t.getsolsta_i_2(SOL_ITG)) == ((0, PRO[prosta]), (0, STA["UNKNOWN"]))


# ---- refusals --------------------------------------------------------------------

def with_quadratic_constraint(t):
    return t.putqconk_iOOO_5(0, i32(0), i32(0), f64(2.0))


def with_integer_and_quadratic_objective(t):
    t.putqobjij_iid_4(0, 0, 1.0)
    return t.putvartype_ii_3(0, ENUM["VAR_TYPE_INT"])


def with_nonconvex_objective(t):
    return t.putqobj_OOO_4(i32(0, 1, 1), i32(0, 0, 1), f64(1.0, 3.0, 1.0))


def with_convex_objective_maximized(t):
    t.putqobjij_iid_4(1, 1, 2.0)
    return t.putobjsense_i_2(MAX_LP.maximize)


@pytest.mark.parametrize("change,code", [
    (with_quadratic_constraint, "ERR_UNSUPPORTED"),
    (with_integer_and_quadratic_objective, "ERR_UNSUPPORTED"),
    (with_nonconvex_objective, "ERR_NOT_CONVEX"),
    (with_convex_objective_maximized, "ERR_NOT_CONVEX"),
])
def test_what_the_solvers_do_not_take_is_refused_and_leaves_no_solution(change, code):
    t = SMALL_LP.task()
    optimize(t)
    assert change(t) == (0, None)
    assert t.optimizetrm__1() == (RES[code], None)
    assert defined(t) == [0, 0, 0]
    assert t.getsolsta_i_2(SOL_BAS) == (RES["ERR_UNDEF_SOLUTION"], None)
    assert t.toconic__1()[0] == (RES["ERR_UNSUPPORTED"] if t.getnumqobjnz64__1()[1] or code == "ERR_UNSUPPORTED"
                                 else 0)


def with_cone(t):
    return t.appendcone_idO_4(ENUM["CT_QUAD"], 0.0, i32(0, 1))


def with_acc(t):
    t.appendafes_L_2(1)
    t.appendquadraticconedomain_L_2(1)
    return t.appendaccseq_LLO_4(0, 0, None)


def with_djc(t):
    return t.appenddjcs_L_2(1)


def with_psd_variable(t):
    return t.appendbarvars_O_2(i32(2))


@pytest.mark.parametrize("change", [with_cone, with_acc, with_djc, with_psd_variable],
                         ids=lambda f: f.__name__)
def test_conic_and_semidefinite_parts_are_refused(change):
    t = SMALL_LP.task()
    optimize(t)
    assert change(t) == (0, None)
    assert t.optimizetrm__1() == (RES["ERR_UNSUPPORTED"], None)
    assert defined(t) == [0, 0, 0]


def test_the_cone_keys_follow_the_cones():
    t = SMALL_LP.task()
    optimize(t)
    with_cone(t)
    _, s = solution(t, SOL_BAS)
    assert s["skn"].tolist() == [SK["UNK"]]
    t.removecones_O_2(i32(0))
    assert solution(t, SOL_BAS)[1]["skn"].tolist() == []


def test_toconic_of_a_linear_task_changes_nothing():
    t = SMALL_LP.task()
    assert t.toconic__1() == (0, None)
    optimize(t)
    assert t.getprimalobj_i_2(SOL_BAS)[1] == pytest.approx(1.25)


# ---- progress, streams -----------------------------------------------------------

def test_progress_reports_begin_without_items_then_with_them():
    t = random_lp(8).task()
    progress, info = [], []
    t.set_Progress(lambda caller: progress.append(caller))
    t.set_InfoCallback(lambda caller, d, i, l: info.append((caller, len(d), len(i), len(l))))
    optimize(t)
    assert progress[0] == CALLER["BEGIN_OPTIMIZER"] and progress[-1] == CALLER["END_OPTIMIZER"]
    assert CALLER["SIMPLEX_ITERATION"] in progress
    # The info callable gets every report but the first, which has no items.
    assert [caller for caller, *_ in info] == progress[1:]
    assert {tuple(sizes) for _, *sizes in info} == {(111, 117, 21)}


@pytest.mark.parametrize("stop_at", ["BEGIN_OPTIMIZER", "SIMPLEX_ITERATION"])
def test_a_true_answer_stops_the_solve(stop_at):
    t = random_lp(9).task()
    t.set_Progress(lambda caller: caller == CALLER[stop_at])
    assert t.optimizetrm__1() == (0, RES["TRM_STOPPED"])
    assert defined(t) == [0, 0, 0]
    t.remove_Progress()
    optimize(t)
    assert defined(t) == [1, 1, 0]


def test_a_quadratic_solve_reports_and_stops():
    t = random_qp(10, m=8, n=30, rank=30).task()
    seen = []
    t.set_Progress(lambda caller: seen.append(caller) or caller == CALLER["SIMPLEX_ITERATION"])
    assert t.optimizetrm__1() == (0, RES["TRM_STOPPED"])
    assert seen[-2:] == [CALLER["SIMPLEX_ITERATION"], CALLER["END_OPTIMIZER"]]
    assert t.solutiondef_i_2(SOL_ITR) == (0, 0)


def knapsack(seed=3, n=25):
    rng = np.random.default_rng(seed)
    a = rng.integers(1, 30, size=(3, n))
    return Problem(a, [-INF] * 3, [100] * 3, [0] * n, [1] * n, rng.integers(1, 30, n), maximize=True,
                   integers=range(n))


def test_an_integer_search_stopped_keeps_its_best_solution():
    p = knapsack()
    t = p.task()
    nodes = []
    t.set_Progress(lambda caller: caller == CALLER["MIO_NODE"] and (nodes.append(1) or len(nodes) == 20))
    assert t.optimizetrm__1() == (0, RES["TRM_STOPPED"])
    statuses, s = solution(t, SOL_ITG)
    assert statuses == (PRO["PRIM_FEAS"], STA["PRIM_FEAS"])
    x = s["xx"]
    np.testing.assert_allclose(x, np.round(x), atol=1e-9)
    assert np.all(p.a @ x <= p.buc + 1e-9)
    t.remove_Progress()
    optimize(t)
    assert t.getsolsta_i_2(SOL_ITG) == (0, STA["INTEGER_OPTIMAL"])
    assert t.getprimalobj_i_2(SOL_ITG)[1] >= p.c @ x


def test_a_raising_progress_callable_stops_and_raises():
    t = random_lp(11).task()
    t.set_Progress(lambda caller: 1 / 0 if caller == CALLER["SIMPLEX_ITERATION"] else None)
    with pytest.raises(ZeroDivisionError):
        t.optimizetrm__1()
    assert defined(t) == [0, 0, 0]


def test_a_raising_stream_makes_optimize_raise():
    t = SMALL_LP.task()

    def stream(message):
        raise KeyError(message)

    t.set_Stream(0, stream)
    # The first message of the calling thread; the summary from the
    # library's own thread raised there, where nobody sees it.
    with pytest.raises(KeyError, match="Clp0006I"):
        t.optimizetrm__1()
    assert t.solutiondef_i_2(SOL_BAS) == (0, 1)  # the library finished its work


def test_log_lines_come_from_the_solver_and_from_a_thread_of_the_library():
    t = KNAPSACK.task()
    lines = []
    t.set_Stream(0, lambda message: lines.append((message, threading.get_ident())))
    optimize(t)
    here = threading.get_ident()
    summary = [m for m, thread in lines if thread != here]
    assert summary == ["Optimizing a linear task: 3 constraints, 3 variables (3 integer), 9 nonzeros, "
                       "0 quadratic terms; maximize.\n"]
    solver = [m for m, thread in lines if thread == here]
    assert any(m.startswith("Cbc") for m in solver) and any(m.startswith("Clp") for m in solver)
    assert solver[-1].startswith("Optimizer terminated with code 0. The integer solution: problem status PRIM_FEAS, "
                                 "solution status INTEGER_OPTIMAL, primal objective 13.")


# ---- information items ------------------------------------------------------------

def solution_item(sol, figure):
    return ENUM["DINF_SOL_FIRST"] + sol * ENUM["DINF_SOL_FIGURES"] + ENUM[f"SOLINF_{figure}"]


def test_the_run_leaves_its_information_items():
    t = SMALL_LP.task()
    optimize(t)
    assert t.getintinf_i_2(ENUM["IINF_OPTIMIZE_RESPONSE"]) == (0, 0)
    iterations = t.getintinf_i_2(ENUM["IINF_SIM_DUAL_ITER"])[1]
    assert iterations > 0 and t.getlintinf_i_2(ENUM["LIINF_SIM_ITER"]) == (0, iterations)
    for sol in (SOL_BAS, SOL_ITR):
        assert t.getdouinf_i_2(solution_item(sol, "PRIMAL_OBJ"))[1] == pytest.approx(1.25)
        assert t.getdouinf_i_2(solution_item(sol, "DUAL_OBJ"))[1] == pytest.approx(1.25)
    assert t.getdouinf_i_2(ENUM["DINF_OPTIMIZER_TIME"])[1] >= 0.0

    t = KNAPSACK.task()
    optimize(t)
    assert t.getdouinf_i_2(ENUM["DINF_MIO_OBJ_BOUND"])[1] == pytest.approx(13.0)
    assert t.getdouinf_i_2(ENUM["DINF_MIO_OBJ_ABS_GAP"])[1] == pytest.approx(0.0, abs=1e-9)
    assert t.getdouinf_i_2(solution_item(SOL_ITG, "PRIMAL_OBJ")) == (0, 13.0)
    assert t.getdouinf_i_2(solution_item(SOL_BAS, "PRIMAL_OBJ")) == (0, 0.0)

    with_quadratic_constraint(t)
    assert t.optimizetrm__1() == (RES["ERR_UNSUPPORTED"], None)
    assert t.getintinf_i_2(ENUM["IINF_OPTIMIZE_RESPONSE"]) == (0, RES["ERR_UNSUPPORTED"])
    assert t.getdouinf_i_2(ENUM["DINF_MIO_OBJ_BOUND"]) == (0, 0.0)
