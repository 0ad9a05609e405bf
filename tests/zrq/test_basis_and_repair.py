"""After a solve: the basis routines against numpy, the primal repair, the
infeasible subproblem as a new Task, and the reports on the streams."""
import gc

import numpy as np
import pytest

import _zrq
import zarqo_hooks
from tasks import BK, ENUM, INF, SMALL_LP, SOL_BAS, Problem, f64, i32, random_lp, solution
from zarqo_hooks import RES

STA = {k[len("SOL_STA_"):]: v for k, v in ENUM.items() if k.startswith("SOL_STA_")}


def solved(p):
    t = p.task()
    assert t.optimizetrm__1() == (0, 0)
    return t


def basis_matrix(p, basis):
    """The columns of [A, -I] of the basic items: item k < m is constraint
    k, the others variable k - m."""
    m = p.a.shape[0]
    return np.hstack([-np.eye(m), p.a])[:, np.asarray(basis, dtype=int)]


@pytest.mark.parametrize("seed", [21, 22])
@pytest.mark.parametrize("variant", ["memoryview", "bytearray"])
def test_solves_with_the_optimal_basis(seed, variant):
    p = random_lp(seed)
    t = solved(p)
    m = p.a.shape[0]
    if variant == "memoryview":
        basis = np.zeros(m, np.int32)
        assert t.initbasissolve_O_2(memoryview(basis)) == (0, None)
    else:
        raw = bytearray()
        assert t.initbasissolve_O_1(raw) == (0, None)
        basis = np.frombuffer(raw, np.int32)
    _, s = solution(t, SOL_BAS)
    basic = [i for i in range(m) if s["skc"][i] == ENUM["SK_BAS"]]
    basic += [m + j for j in range(p.a.shape[1]) if s["skx"][j] == ENUM["SK_BAS"]]
    assert basis.tolist() == basic
    b = basis_matrix(p, basis)
    rhs = np.zeros(m)
    rhs[[0, 2]] = [1.5, -2.0]
    for transp, expected in [(0, np.linalg.solve(b, rhs)), (1, np.linalg.solve(b.T, rhs))]:
        sub, val = np.array([2, 0] + [7] * (m - 2), np.int32), rhs.copy()
        val[1] = 99.0  # not listed in sub: not part of b
        code, numnzout = t.solvewithbasis_iiOO_5(transp, 2, memoryview(sub), memoryview(val))
        assert code == 0
        np.testing.assert_allclose(val, expected, atol=1e-12)
        assert sub[:numnzout].tolist() == np.flatnonzero(expected).tolist()
    nrm, nrminv = t.basiscond__1()[1]
    assert nrm == pytest.approx(np.linalg.norm(b, 1)) and nrminv == pytest.approx(np.linalg.norm(np.linalg.inv(b), 1))


def test_basis_routines_refuse_without_a_basis():
    t = SMALL_LP.task()
    basis = memoryview(np.zeros(2, np.int32))
    assert t.initbasissolve_O_2(basis) == (RES["ERR_UNDEF_SOLUTION"], None)
    assert t.basiscond__1() == (RES["ERR_UNDEF_SOLUTION"], None)
    sub, val = memoryview(np.zeros(2, np.int32)), memoryview(np.zeros(2))
    assert t.solvewithbasis_iiOO_5(0, 0, sub, val) == (RES["ERR_BASIS"], None)
    # Keys that name no basis: one basic item for two constraints.
    t.putsolution_iOOOOOOOOOOO_13(SOL_BAS, i32(1, 3), i32(3, 3), *([None] * 9))
    assert t.initbasissolve_O_2(basis) == (RES["ERR_BASIS"], None)
    # Two basic variables whose columns of A are equal: a singular basis.
    t.putacol_iOO_4(1, i32(0, 1), f64(1, 1))
    t.putsolution_iOOOOOOOOOOO_13(SOL_BAS, i32(3, 3), i32(1, 1), *([None] * 9))
    assert t.initbasissolve_O_2(basis) == (RES["ERR_BASIS"], None)


def test_solvewithbasis_refusals_and_a_resized_task():
    t = solved(SMALL_LP)
    assert t.initbasissolve_O_2(None) == (0, None)
    sub, val = memoryview(np.zeros(2, np.int32)), memoryview(np.zeros(2))
    assert t.solvewithbasis_iiOO_5(2, 0, sub, val) == (RES["ERR_VALUE"], None)
    assert t.solvewithbasis_iiOO_5(0, 3, sub, val) == (RES["ERR_SIZE"], None)
    np.asarray(sub)[:] = [1, 1]
    assert t.solvewithbasis_iiOO_5(0, 2, sub, val) == (RES["ERR_INCONSISTENT"], None)
    np.asarray(sub)[:] = [2, 0]
    assert t.solvewithbasis_iiOO_5(0, 1, sub, val) == (RES["ERR_INDEX"], None)
    t.appendcons_i_2(1)
    sub, val = memoryview(np.zeros(3, np.int32)), memoryview(np.zeros(3))
    assert t.solvewithbasis_iiOO_5(0, 0, sub, val) == (RES["ERR_BASIS"], None)


# ---- repair ----------------------------------------------------------------------

# x0 + x1 >= 5 with x in [0, 1]^2: a total of 3 must be relaxed.
INFEASIBLE = Problem([[1, 1], [1, -1]], [5, -INF], [INF, 10], [0, 0], [1, 1], [1, 1])


def bounds(t):
    return ([t.getconbound_i_2(i)[1] for i in range(2)], [t.getvarbound_i_2(j)[1] for j in range(2)])


def test_repair_relaxes_the_cheapest_bounds_and_optimizes_the_repaired_task():
    t = INFEASIBLE.task()
    log = []
    t.set_Stream(0, log.append)
    # Relaxing a variable bound costs 10, the constraint's lower bound 1.
    assert t.primalrepair_OOOO_5(None, None, f64(10, 10), f64(10, 10)) == (0, None)
    cons, variables = bounds(t)
    assert cons[0] == (BK["LO"], 2.0, INF) and variables == [(BK["RA"], 0.0, 1.0)] * 2
    assert "Repair: the lower bound of constraint 0 relaxed by 3 to 2.\n" in log
    assert "Repair: 1 bounds relaxed, weighted total 3.\n" in log
    assert t.getsolsta_i_2(SOL_BAS) == (0, STA["OPTIMAL"])
    assert solution(t, SOL_BAS)[1]["xx"].tolist() == [1.0, 1.0]


def test_repair_by_the_variables_when_they_are_cheaper():
    t = INFEASIBLE.task()
    assert t.primalrepair_OOOO_5(f64(10, 10), f64(10, 10), None, None) == (0, None)
    cons, variables = bounds(t)
    assert cons[0] == (BK["LO"], 5.0, INF)
    assert sum(up - 1.0 for _, _, up in variables) == pytest.approx(3.0)
    _, s = solution(t, SOL_BAS)
    assert s["xc"][0] == pytest.approx(5.0)


def test_a_repair_whose_optimization_is_stopped_restores_the_bounds():
    t = INFEASIBLE.task()
    before = bounds(t)
    t.set_Progress(lambda caller: True)
    assert t.primalrepair_OOOO_5(None, None, None, None) == (RES["TRM_STOPPED"], None)
    assert bounds(t) == before and t.solutiondef_i_2(SOL_BAS) == (0, 0)


def test_a_feasible_task_needs_no_repair_and_weights_are_checked():
    t = SMALL_LP.task()
    before = bounds(t)
    assert t.primalrepair_OOOO_5(None, f64(-1, 1), None, None) == (RES["ERR_VALUE"], None)
    assert t.primalrepair_OOOO_5(None, None, None, f64(1, np.nan)) == (RES["ERR_VALUE"], None)
    assert t.primalrepair_OOOO_5(None, None, None, None) == (0, None)
    assert bounds(t) == before and t.getsolsta_i_2(SOL_BAS) == (0, STA["OPTIMAL"])


# ---- infeasible subproblem -----------------------------------------------------------

def test_the_infeasible_subproblem_is_a_task_of_its_own():
    t = solved(INFEASIBLE)
    code, sub = t.getinfeasiblesubproblem_i_2(SOL_BAS)
    assert code == 0 and type(sub) is _zrq.Task
    _, cert = solution(t, SOL_BAS)
    # Every item stays; only the bounds the certificate uses bind.
    assert (sub.getnumcon__1(), sub.getnumvar__1()) == ((0, 2), (0, 2))
    cons, variables = bounds(sub)
    assert cons == [(BK["LO"], 5.0, INF), (BK["FR"], -INF, INF)]
    assert variables == [(BK["UP"], -INF, 1.0)] * 2
    assert cert["sux"].tolist() == [1.0, 1.0]
    assert sub.getcfix__1() == (0, 0.0) and sub.solutiondef_i_2(SOL_BAS) == (0, 0)
    # It is wired, silent until given a stream, and lives on without its source.
    t.dispose()
    gc.collect()
    got = []
    sub.set_Stream(0, got.append)
    assert sub.optimizetrm__1() == (0, 0)
    assert sub.getsolsta_i_2(SOL_BAS) == (0, STA["PRIM_INFEAS_CER"]) and got
    sub.dispose()


@pytest.mark.parametrize("prepare,code", [
    (lambda t: None, "ERR_UNDEF_SOLUTION"),
    (lambda t: t.optimizetrm__1(), "ERR_NOT_INFEASIBLE"),
])
def test_no_subproblem_without_a_certificate(prepare, code):
    t = SMALL_LP.task()
    prepare(t)
    assert t.getinfeasiblesubproblem_i_2(SOL_BAS) == (RES[code], None)


def test_the_library_task_is_deleted_when_no_task_object_can_be_made(journal):
    _testcapi = pytest.importorskip("_testcapi")
    t = solved(INFEASIBLE)
    method = t.getinfeasiblesubproblem_i_2
    # Find the allocation that makes the Task object fail; earlier ones
    # fail before the library is called.
    for start in range(20):
        journal.reset()
        _testcapi.set_nomemory(start, start + 1)
        try:
            method(SOL_BAS)
        except MemoryError:
            pass
        else:
            continue
        finally:
            _testcapi.remove_mem_hooks()
        names = journal.names()
        if "ZRQ_getinfeasiblesubproblem" in names:
            break
    else:
        pytest.fail("no allocation failed after the library call")
    calls = journal.calls()
    assert [c.name for c in calls][-2:] == ["ZRQ_getinfeasiblesubproblem", "ZRQ_deletetask"]
    assert calls[-1].args["task"] == "ptr"


def test_the_library_task_is_deleted_when_a_callback_raised(journal):
    t = solved(INFEASIBLE)
    t.set_Stream(0, lambda m: 1 / 0)
    with pytest.raises(ZeroDivisionError):
        t.getinfeasiblesubproblem_i_2(SOL_BAS)
    assert journal.names()[-2:] == ["ZRQ_getinfeasiblesubproblem", "ZRQ_deletetask"]


# ---- reports -----------------------------------------------------------------------

REPORTS = [
    ("analyzeproblem_i_2", (), "Problem\n  Objective: minimize, 2 nonzero coefficients in [1, 1], constant 0"),
    ("analyzenames_ii_3", (ENUM["NAME_TYPE_LP"],), "Names: none of the 2 constraints and 2 variables is named.\n"),
    ("solutionsummary_i_2", (), "The interior-point solution: problem status PRIM_INFEAS, solution status "
                                "PRIM_INFEAS_CER"),
    ("onesolutionsummary_ii_3", (ENUM["SOL_ITG"],), "The integer solution is not defined.\n"),
    ("optimizersummary_i_2", (), "Optimizer: dual simplex, "),
    ("analyzesolution_ii_3", (SOL_BAS,), "  Largest bound violation: constraints 5, variables 0\n"),
    ("infeasibilityreport_ii_3", (SOL_BAS,), "The bounds that together cannot hold, with their multipliers:\n"
                                             "  Constraint 0 lower bound 5, multiplier 1\n"),
]


@pytest.mark.parametrize("name,args,text", REPORTS, ids=[r[0] for r in REPORTS])
def test_reports_go_to_the_stream_asked_for(name, args, text):
    t = solved(INFEASIBLE)
    streams = {k: [] for k in range(4)}
    for k in range(4):
        t.set_Stream(k, streams[k].append)
    assert getattr(t, name)(3, *args) == (0, None)
    assert text in "".join(streams[3]) and not streams[1]
    assert getattr(t, name)(4, *args) == (RES["ERR_INDEX"], None)


@pytest.mark.parametrize("call,code", [
    (lambda t: t.analyzenames_ii_3(0, 3), "ERR_VALUE"),
    (lambda t: t.infeasibilityreport_ii_3(0, SOL_BAS), "ERR_NOT_INFEASIBLE"),
    (lambda t: t.infeasibilityreport_ii_3(0, ENUM["SOL_ITG"]), "ERR_UNDEF_SOLUTION"),
])
def test_report_refusals(call, code):
    assert call(solved(SMALL_LP)) == (RES[code], None)


def test_no_optimization_yet():
    t = _zrq.Task(None)
    got = []
    t.set_Stream(1, got.append)
    assert t.optimizersummary_i_2(1) == (0, None) and got == ["No optimization has run.\n"]
