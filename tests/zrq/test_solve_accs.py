"""ACCs in the solve through _zrq: rows over the whole space, the orthants
and the zero point bound F x + g - b as their domain says, and their
duals come back in doty with the signs of the constraint duals. LP and
MILP optima worked out by hand, random tasks against the same rows
written as constraints, certificates and the repair with ACC rows; ACCs
over the other domains and PSD variables cannot be solved and leave no
solution."""
import numpy as np
import pytest

from binding_checks import f64, i32, i64
from tasks import ENUM, INF, KEY_ARRAYS, SOL_BAS, SOL_ITG, SOL_ITR, SOLUTION_ARRAYS, Problem, assert_optimal, random_lp
from zarqo_hooks import RES

PRO = {k[len("PRO_STA_"):]: v for k, v in ENUM.items() if k.startswith("PRO_STA_")}
STA = {k[len("SOL_STA_"):]: v for k, v in ENUM.items() if k.startswith("SOL_STA_")}
SK = {k[len("SK_"):]: v for k, v in ENUM.items() if k.startswith("SK_")}

LINEAR = {"R": "appendrdomain_L_2", "RPLUS": "appendrplusdomain_L_2", "RMINUS": "appendrminusdomain_L_2",
          "RZERO": "appendrzerodomain_L_2"}


class Accs:
    """ACCs over AFEs of their own: F dense (a row per AFE), g per AFE, and
    per ACC its domain kind, its AFE indices and its b."""

    def __init__(self, f, g, accs):
        self.f, self.g, self.accs = np.array(f, float), np.array(g, float), accs

    def put(self, t):
        first, n = t.getnumafe__1()[1], len(self.g)
        assert t.appendafes_L_2(n) == (0, None)
        r, c = np.nonzero(self.f)
        assert t.putafefentrylist_OOO_4(i64(*(first + r)), i32(*c), f64(*self.f[r, c])) == (0, None)
        assert t.putafeglist_OO_3(i64(*range(first, first + n)), f64(*self.g)) == (0, None)
        for kind, afes, b in self.accs:
            code, domidx = getattr(t, LINEAR[kind])(len(afes))
            assert code == 0
            assert t.appendacc_LOO_4(domidx, i64(*(first + a for a in afes)), f64(*b)) == (0, None)
        return t

    def kinds(self):
        return [kind for kind, afes, _ in self.accs for _ in afes]

    def rows(self):
        """The ACC rows as rows of F x with their bounds: b - g on the sides
        that the domain binds."""
        f, lower, upper = [], [], []
        for kind, afes, b in self.accs:
            for a, b_r in zip(afes, b):
                f.append(self.f[a])
                lower.append(b_r - self.g[a] if kind in ("RPLUS", "RZERO") else -INF)
                upper.append(b_r - self.g[a] if kind in ("RMINUS", "RZERO") else INF)
        return np.array(f).reshape(-1, self.f.shape[1]), np.array(lower), np.array(upper)

    def as_constraints(self, p):
        """p with the ACC rows as constraints after its own."""
        f, lower, upper = self.rows()
        return Problem(np.vstack([p.a, f]), np.r_[p.blc, lower], np.r_[p.buc, upper], p.blx, p.bux, p.c, p.cfix,
                       p.q, p.maximize, p.integers)


def read(t, sol):
    """(prosta, solsta), the solution arrays by name, and doty."""
    buffers = [bytearray() for _ in range(len(SOLUTION_ARRAYS) + 1)]
    code, statuses = t.getsolutionnew_iOOOOOOOOOOOO_2(sol, *buffers)
    assert code == 0
    arrays = {name: np.frombuffer(b, np.int32 if name in KEY_ARRAYS else np.float64)
              for name, b in zip(SOLUTION_ARRAYS, buffers)}
    return statuses, arrays, np.frombuffer(buffers[-1], np.float64)


def combined(s, doty, maximize):
    """The solution of the task as one of the task with the ACC rows as
    constraints: doty is their y, split by sign as the bounds' multipliers."""
    part = np.minimum if maximize else np.maximum
    both = dict(s)
    both["y"] = np.r_[s["y"], doty]
    both["slc"] = np.r_[s["slc"], part(doty, 0)]
    both["suc"] = np.r_[s["suc"], part(-doty, 0)]
    return both


def defined(t):
    return [t.solutiondef_i_2(sol)[1] for sol in (SOL_ITR, SOL_BAS, SOL_ITG)]


def optimize(t):
    assert t.optimizetrm__1() == (0, 0)


# ---- optima by hand ------------------------------------------------------------

# minimize x0 + 2 x1 + 3 x2  s.t.  x0 + x1 + x2 <= 10,  x >= 0, and the rows
#   R       (x0 + 5 x2 + 7) - 2           free
#   RPLUS   (x0 + x1 + 1) - 4 >= 0,  (x1) - 0.5 >= 0
#   RMINUS  (x0 - x1 + 2) - 3 <= 0
#   RZERO   (x2 - 1) - 1 = 0
# x2 = 2; x0 + x1 >= 3 and x0 - x1 <= 1 bind at x = (2, 1, 2), objective 10.
# c = F'doty: 1 = d1 + d3, 2 = d1 + d2 - d3 with d2 = 0 (x1 > 0.5), 3 = d4:
# doty = (0, 1.5, 0, -0.5, 3); (b - g)'doty = 3 * 1.5 + 1 * -0.5 + 2 * 3 = 10.
HAND_LP = Problem([[1, 1, 1]], [-INF], [10], [0, 0, 0], [INF, INF, INF], [1, 2, 3])
HAND_ACCS = Accs([[1, 0, 5], [1, 1, 0], [0, 1, 0], [1, -1, 0], [0, 0, 1]], [7, 1, 0, 2, -1],
                 [("R", [0], [2]), ("RPLUS", [1, 2], [4, 0.5]), ("RMINUS", [3], [3]), ("RZERO", [4], [1])])
HAND_DOTY = [0, 1.5, 0, -0.5, 3]


def solved_at_hand_point(t, sol, statuses):
    """Solves t: only sol defined, with these statuses, at x = (2, 1, 2)
    with xc = 5; its arrays and doty."""
    optimize(t)
    assert defined(t) == [int(k == sol) for k in (SOL_ITR, SOL_BAS, SOL_ITG)]
    got, s, doty = read(t, sol)
    assert got == (PRO[statuses[0]], STA[statuses[1]])
    np.testing.assert_allclose(s["xx"], [2, 1, 2], atol=1e-9)
    np.testing.assert_allclose(s["xc"], [5], atol=1e-9)
    return s, doty


@pytest.mark.parametrize("maximize", [False, True])
def test_an_lp_with_rows_in_the_four_linear_domains_by_hand(maximize):
    sign = -1.0 if maximize else 1.0
    p = Problem(HAND_LP.a, HAND_LP.blc, HAND_LP.buc, HAND_LP.blx, HAND_LP.bux, sign * HAND_LP.c, maximize=maximize)
    t = HAND_ACCS.put(p.task())
    # The ACC rows have no keys: the interior-point solution only.
    s, doty = solved_at_hand_point(t, SOL_ITR, ("PRIM_AND_DUAL_FEAS", "OPTIMAL"))
    np.testing.assert_allclose(doty, sign * np.array(HAND_DOTY), atol=1e-9)
    assert doty[0] == 0.0  # a row in the whole space
    np.testing.assert_allclose(np.r_[s["y"], s["slc"], s["suc"], s["slx"], s["sux"]], 0.0, atol=1e-9)
    assert list(s["skc"]) == [SK["BAS"]] and list(s["skx"]) == [SK["BAS"]] * 3
    assert t.getprimalobj_i_2(SOL_ITR)[1] == pytest.approx(sign * 10)
    assert t.getdualobj_i_2(SOL_ITR)[1] == pytest.approx(sign * 10)
    assert t.getsolsta_i_2(SOL_BAS) == (RES["ERR_UNDEF_SOLUTION"], None)


def test_a_milp_with_rows_in_the_four_linear_domains_by_hand():
    # The rows of HAND_ACCS with 2 x0 + 2 x1 + 1 - 6 >= 0: the relaxation's
    # optimum is x0 + x1 = 2.5, x0 - x1 = 1; with x0, x1 integer, x0 + x1
    # >= 3 and x0 <= x1 + 1 leave (2, 1) the best, objective 2 + 2 + 6.
    accs = Accs(HAND_ACCS.f * [[1], [2], [1], [1], [1]], HAND_ACCS.g,
                [("R", [0], [2]), ("RPLUS", [1, 2], [6, 0.5]), ("RMINUS", [3], [3]), ("RZERO", [4], [1])])
    p = Problem(HAND_LP.a, HAND_LP.blc, HAND_LP.buc, HAND_LP.blx, HAND_LP.bux, HAND_LP.c, integers=(0, 1))
    t = accs.put(p.task())
    s, doty = solved_at_hand_point(t, SOL_ITG, ("PRIM_FEAS", "INTEGER_OPTIMAL"))
    assert np.all(doty == 0) and len(doty) == 5  # no duals
    assert t.getprimalobj_i_2(SOL_ITG)[1] == pytest.approx(10)
    assert t.getdualobj_i_2(SOL_ITG)[1] == pytest.approx(10)  # the bound proved


def test_the_solve_reads_the_afes_as_they_are_and_an_afe_used_twice():
    # min x0 + x1, x >= 0, with one AFE x0 + x1 (g 1) in two RPLUS rows,
    # b = 2 and b = 4: x0 + x1 >= 3 binds; the other row's dual is 0.
    p = Problem(np.zeros((0, 2)), [], [], [0, 0], [INF, INF], [1, 1])
    t = Accs([[1, 1]], [1], [("RPLUS", [0, 0], [2, 4])]).put(p.task())
    optimize(t)
    _, s, doty = read(t, SOL_ITR)
    assert sum(s["xx"]) == pytest.approx(3) and np.allclose(doty, [0, 1])
    # Doubling F of the AFE after the append halves x and the dual.
    assert t.putafefrow_LOO_4(0, i32(0, 1), f64(2, 2)) == (0, None)
    optimize(t)
    _, s, doty = read(t, SOL_ITR)
    assert sum(s["xx"]) == pytest.approx(1.5) and np.allclose(doty, [0, 0.5])
    assert t.getdualobj_i_2(SOL_ITR)[1] == pytest.approx(1.5)


def test_a_quadratic_objective_with_an_acc_row():
    # min x0^2 + x1^2 with (x0 + x1 + 0.5) - 2.5 >= 0: x = (1, 1), and
    # c + Qx = (2, 2) = F'doty gives doty = 2; the dual objective
    # 2 * 2 - x'Qx/2 = 2 equals the primal one.
    p = Problem(np.zeros((0, 2)), [], [], [-INF, -INF], [INF, INF], [0, 0], q=[[2, 0], [0, 2]])
    t = Accs([[1, 1]], [0.5], [("RPLUS", [0], [2.5])]).put(p.task())
    optimize(t)
    assert defined(t) == [1, 0, 0]
    _, s, doty = read(t, SOL_ITR)
    np.testing.assert_allclose(s["xx"], [1, 1], atol=1e-6)
    np.testing.assert_allclose(doty, [2], atol=1e-6)
    assert t.getdualobj_i_2(SOL_ITR)[1] == pytest.approx(2, abs=1e-6)


def accs_met_by(p, x, seed, kinds=("R", "RPLUS", "RMINUS", "RZERO")):
    """Random ACCs of one to three rows over six AFEs, some AFEs named
    twice, all met by the point x (inside p's bounds)."""
    rng = np.random.default_rng(seed)
    n = p.a.shape[1]
    f = rng.normal(size=(6, n)) * (rng.random((6, n)) < 0.5)
    g = rng.normal(size=6)
    value = f @ x + g
    accs = []
    for k in range(6):
        kind = kinds[k % len(kinds)]
        afes = list(rng.integers(0, 6, rng.integers(1, 4)))
        slack = {"R": rng.normal(size=len(afes)), "RPLUS": -rng.uniform(0, 1, len(afes)),
                 "RMINUS": rng.uniform(0, 1, len(afes)), "RZERO": np.zeros(len(afes))}[kind]
        accs.append((kind, afes, list(value[afes] + slack)))
    return Accs(f, g, accs)


@pytest.mark.parametrize("seed,maximize,integer", [(21, False, False), (22, True, False), (23, False, True),
                                                   (24, True, True)])
def test_random_tasks_solve_as_the_same_rows_written_as_constraints(seed, maximize, integer):
    p = random_lp(seed, maximize=maximize)
    n = p.a.shape[1]
    if integer:
        p.integers = tuple(range(0, n, 2))
    # 0 meets every row and bound, so that the task is feasible.
    p.blc, p.buc = np.minimum(p.blc, 0), np.maximum(p.buc, 0)
    accs = accs_met_by(p, np.zeros(n), seed)
    t = accs.put(p.task())
    optimize(t)
    reference = accs.as_constraints(p).task()
    optimize(reference)
    sol = SOL_ITG if integer else SOL_ITR
    _, s, doty = read(t, sol)
    assert len(doty) == len(accs.kinds())
    assert t.getprimalobj_i_2(sol)[1] == pytest.approx(reference.getprimalobj_i_2(sol)[1], abs=1e-7)
    if integer:
        assert np.all(doty == 0)
        return
    # The optimality conditions of the rows written as constraints, from
    # the problem alone, with doty as their duals.
    f, _, _ = accs.rows()
    both = combined(s, doty, maximize)
    both["xc"] = np.r_[s["xc"], f @ s["xx"]]
    dual = assert_optimal(accs.as_constraints(p), both)
    assert t.getdualobj_i_2(SOL_ITR)[1] == pytest.approx(dual)
    kinds = np.array(accs.kinds())
    sign = -1.0 if maximize else 1.0
    assert np.all(doty[kinds == "R"] == 0)
    assert np.all(sign * doty[kinds == "RPLUS"] >= -1e-9) and np.all(sign * doty[kinds == "RMINUS"] <= 1e-9)


# ---- certificates ------------------------------------------------------------------

BOX = Problem(np.zeros((0, 2)), [], [], [0, 0], [1, 1], [1, 1])


@pytest.mark.parametrize("accs", [
    # x0 + x1 >= 5 in each of three forms, x in [0, 1]^2.
    Accs([[1, 1]], [1], [("RPLUS", [0], [6])]),
    Accs([[-1, -1]], [0], [("RMINUS", [0], [-5])]),
    Accs([[1, 1], [1, 0]], [-2, 0], [("R", [1], [0]), ("RZERO", [0], [3])]),
], ids=["rplus", "rminus", "rzero"])
def test_an_infeasible_task_with_acc_rows_gets_a_certificate_through_them(accs):
    t = accs.put(BOX.task())
    optimize(t)
    assert defined(t) == [1, 0, 0]
    statuses, s, doty = read(t, SOL_ITR)
    assert statuses == (PRO["PRIM_INFEAS"], STA["PRIM_INFEAS_CER"])
    f, lower, upper = accs.rows()
    kinds = np.array(accs.kinds())
    # doty in the dual cone of each row's domain.
    assert np.all(doty[kinds == "R"] == 0) and np.all(doty[kinds == "RPLUS"] >= 0)
    assert np.all(doty[kinds == "RMINUS"] <= 0)
    np.testing.assert_allclose(f.T @ doty + s["slx"] - s["sux"], 0.0, atol=1e-9)
    rhs = np.where(np.isfinite(lower), lower, upper)
    value = rhs[kinds != "R"] @ doty[kinds != "R"] + BOX.blx @ s["slx"] - BOX.bux @ s["sux"]
    assert value > 1e-6
    assert t.getdualobj_i_2(SOL_ITR)[1] == pytest.approx(value)

    report = []
    t.set_Stream(1, report.append)
    assert t.infeasibilityreport_ii_3(1, SOL_ITR) == (0, None)
    row = int(np.flatnonzero(kinds != "R")[0])
    assert f"  ACC row {row}: b - g {rhs[row]:.10g}, multiplier {doty[row]:.10g}\n" in "".join(report)
    # The subproblem keeps the ACCs and is infeasible as well.
    code, sub = t.getinfeasiblesubproblem_i_2(SOL_ITR)
    assert code == 0 and sub.getnumacc__1() == (0, len(accs.accs))
    optimize(sub)
    assert sub.getsolsta_i_2(SOL_ITR) == (0, STA["PRIM_INFEAS_CER"])


@pytest.mark.parametrize("maximize", [False, True])
def test_an_unbounded_task_with_acc_rows_gets_a_ray_they_allow(maximize):
    # x1 <= x0 + 1 as an RMINUS row, x0 - 2 x1 free as an R row, x0 >= 0,
    # x1 free: x0 grows without end.
    sign = -1.0 if maximize else 1.0
    p = Problem(np.zeros((0, 2)), [], [], [0, -INF], [INF, INF], [-sign, 0], maximize=maximize)
    accs = Accs([[-1, 1], [1, -2]], [0, 3], [("RMINUS", [0], [1]), ("R", [1], [0])])
    t = accs.put(p.task())
    optimize(t)
    statuses, s, _ = read(t, SOL_ITR)
    assert statuses == (PRO["DUAL_INFEAS"], STA["DUAL_INFEAS_CER"])
    d = s["xx"]
    f, _, _ = accs.rows()
    assert (f @ d)[0] <= 1e-9 and d[0] >= -1e-9 and sign * (p.c @ d) < -1e-9


# ---- repair ----------------------------------------------------------------------------

def test_the_repair_relaxes_constraints_and_keeps_the_acc_rows():
    # x0 + x1 <= 1 as a constraint, x0 + x1 >= 3 as an ACC row, x in [0, 10].
    p = Problem([[1, 1]], [-INF], [1], [0, 0], [10, 10], [1, 1])
    t = Accs([[1, 1]], [0], [("RPLUS", [0], [3])]).put(p.task())
    log = []
    t.set_Stream(0, log.append)
    assert t.primalrepair_OOOO_5(None, None, f64(10, 10), f64(10, 10)) == (0, None)
    assert "Repair: the upper bound of constraint 0 relaxed by 2 to 3.\n" in log
    assert t.getconbound_i_2(0) == (0, (ENUM["BK_UP"], -INF, 3.0))
    _, s, doty = read(t, SOL_ITR)
    assert sum(s["xx"]) == pytest.approx(3) and t.getprimalobj_i_2(SOL_ITR)[1] == pytest.approx(3)
    assert doty[0] >= 0 and t.getdualobj_i_2(SOL_ITR)[1] == pytest.approx(3)


def test_acc_rows_that_contradict_each_other_cannot_be_repaired():
    p = Problem([[1, 0]], [-INF], [1], [0, 0], [10, 10], [1, 1])
    t = Accs([[1, 0]], [0], [("RPLUS", [0], [3]), ("RMINUS", [0], [2])]).put(p.task())
    assert t.primalrepair_OOOO_5(None, None, None, None) == (RES["TRM_STALL"], None)
    assert t.getconbound_i_2(0) == (0, (ENUM["BK_UP"], -INF, 1.0)) and defined(t) == [0, 0, 0]


# ---- what cannot be solved -----------------------------------------------------------

CONIC_DOMAINS = [
    ("appendquadraticconedomain_L_2", (3,)),
    ("appendrquadraticconedomain_L_2", (3,)),
    ("appendprimalexpconedomain__1", ()),
    ("appenddualexpconedomain__1", ()),
    ("appendprimalpowerconedomain_LO_3", (3, f64(1.0, 1.0))),
    ("appenddualpowerconedomain_LO_3", (3, f64(1.0, 1.0))),
    ("appendprimalgeomeanconedomain_L_2", (3,)),
    ("appenddualgeomeanconedomain_L_2", (3,)),
    ("appendsvecpsdconedomain_L_2", (3,)),
]


def solved_with_linear_acc():
    t = Accs([[1, 1], [1, 0], [0, 1]], [0, 0, 0], [("RPLUS", [0], [1])]).put(BOX.task())
    optimize(t)
    assert defined(t) == [1, 0, 0]
    return t


def cannot_solve(t, message):
    assert t.optimizetrm__1() == (RES["ERR_UNSUPPORTED"], None)
    code, text = t.getlasterror()
    assert code == RES["ERR_UNSUPPORTED"] and message in text
    assert defined(t) == [0, 0, 0]
    assert t.getsolsta_i_2(SOL_ITR) == (RES["ERR_UNDEF_SOLUTION"], None)
    assert t.getintinf_i_2(ENUM["IINF_OPTIMIZE_RESPONSE"]) == (0, RES["ERR_UNSUPPORTED"])


@pytest.mark.parametrize("method,args", CONIC_DOMAINS, ids=[m for m, _ in CONIC_DOMAINS])
def test_an_acc_over_a_conic_domain_cannot_be_solved_and_leaves_no_solution(method, args):
    t = solved_with_linear_acc()
    code, domidx = getattr(t, method)(*args)
    assert code == 0
    assert t.appendaccseq_LLO_4(domidx, 0, None) == (0, None)
    cannot_solve(t, f"ACC 1 is over a conic domain (type {t.getdomaintype_L_2(domidx)[1]})")


def test_a_psd_variable_cannot_be_solved_and_leaves_no_solution():
    t = solved_with_linear_acc()
    assert t.appendbarvars_O_2(i32(2)) == (0, None)
    cannot_solve(t, "semidefinite variables")
    # Gone again, the task is solved as before.
    assert t.removebarvars_O_2(i32(0)) == (0, None)
    optimize(t)
    assert defined(t) == [1, 0, 0]
