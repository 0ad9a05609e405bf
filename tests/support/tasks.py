"""Building small tasks through _zrq, reading their solutions back, and an
independent check of an optimum: primal and dual feasibility,
complementary slackness and equal objective values, with the stand-in's
sign convention of the duals."""
import re

import numpy as np

import _zrq
from binding_checks import f64, i32, mv  # noqa: F401 (the tests take them from here too)
from zarqo_hooks import HEADER

# ZRQ_SK_BAS and the rest of the enumerations, as the header defines them.
ENUM = {name: int(value) for name, value in re.findall(r"ZRQ_(\w+) = (\d+)", HEADER.read_text())}
BK = {k: ENUM[f"BK_{k}"] for k in ("LO", "UP", "FX", "FR", "RA")}
SOL_ITR, SOL_BAS, SOL_ITG = ENUM["SOL_ITR"], ENUM["SOL_BAS"], ENUM["SOL_ITG"]
MAXIMIZE = ENUM["OBJECTIVE_SENSE_MAXIMIZE"]
INF = np.inf

KEY_ARRAYS = ("skc", "skx", "skn")
VALUE_ARRAYS = ("xc", "xx", "y", "slc", "suc", "slx", "sux", "snx")
SOLUTION_ARRAYS = KEY_ARRAYS + VALUE_ARRAYS


def key_of(lower, upper):
    if np.isinf(lower) and np.isinf(upper):
        return BK["FR"]
    if np.isinf(upper):
        return BK["LO"]
    if np.isinf(lower):
        return BK["UP"]
    return BK["FX"] if lower == upper else BK["RA"]


class Problem:
    """minimize or maximize c'x + cfix + x'Qx/2 subject to blc <= Ax <= buc,
    blx <= x <= bux; Q given whole (symmetric), integer variables by index."""

    def __init__(self, a, blc, buc, blx, bux, c, cfix=0.0, q=None, maximize=False, integers=()):
        self.a = np.array(a, dtype=float)
        m, n = self.a.shape
        self.blc, self.buc = np.array(blc, float).reshape(m), np.array(buc, float).reshape(m)
        self.blx, self.bux = np.array(blx, float).reshape(n), np.array(bux, float).reshape(n)
        self.c, self.cfix = np.array(c, float), cfix
        self.q = np.zeros((n, n)) if q is None else np.array(q, float)
        self.maximize, self.integers = maximize, tuple(integers)

    def task(self, env=None):
        t = _zrq.Task(env)
        m, n = self.a.shape
        assert t.appendcons_i_2(m) == (0, None) and t.appendvars_i_2(n) == (0, None)
        i, j = np.nonzero(self.a)
        assert t.putaijlist64_OOO_4(mv(i, np.int32), mv(j, np.int32), mv(self.a[i, j], np.float64)) == (0, None)
        bkc = [key_of(lo, up) for lo, up in zip(self.blc, self.buc)]
        bkx = [key_of(lo, up) for lo, up in zip(self.blx, self.bux)]
        assert t.putconboundslice_iiOOO_6(0, m, mv(bkc, np.int32), mv(self.blc, float), mv(self.buc, float)) == (0, None)
        assert t.putvarboundslice_iiOOO_6(0, n, mv(bkx, np.int32), mv(self.blx, float), mv(self.bux, float)) == (0, None)
        assert t.putcslice_iiO_4(0, n, mv(self.c, float)) == (0, None)
        assert t.putcfix_d_2(self.cfix) == (0, None)
        qi, qj = np.nonzero(np.tril(self.q))
        assert t.putqobj_OOO_4(mv(qi, np.int32), mv(qj, np.int32), mv(self.q[qi, qj], float)) == (0, None)
        assert t.putobjsense_i_2(MAXIMIZE if self.maximize else 0) == (0, None)
        for j in self.integers:
            assert t.putvartype_ii_3(j, ENUM["VAR_TYPE_INT"]) == (0, None)
        return t

    def objective(self, x):
        return self.c @ x + self.cfix + 0.5 * x @ self.q @ x


# min x0 + 2 x1  s.t.  x0 + x1 >= 1,  x0 - x1 <= 0.5,  0 <= x <= 10:
# both rows bind at x = (0.75, 0.25), with duals y = (1.5, -0.5).
SMALL_LP = Problem([[1, 1], [1, -1]], [1, -INF], [INF, 0.5], [0, 0], [10, 10], [1, 2])

def random_lp(seed, m=6, n=9, maximize=False):
    """A feasible box-bounded LP with rows of every kind."""
    rng = np.random.default_rng(seed)
    a = rng.normal(size=(m, n)) * (rng.random((m, n)) < 0.6)
    x0 = rng.uniform(-1, 1, n)
    r = a @ x0
    blc = np.where(np.arange(m) % 3 == 1, -INF, r - rng.uniform(0, 1, m))
    buc = np.where(np.arange(m) % 3 == 0, INF, r + rng.uniform(0, 1, m))
    buc[m - 1] = blc[m - 1] = r[m - 1]
    return Problem(a, blc, buc, np.full(n, -2.0), np.full(n, 2.0), rng.normal(size=n), cfix=rng.normal(),
                   maximize=maximize)


def random_qp(seed, m=4, n=7, rank=4):
    """A convex QP with a rank-deficient Q and a few free variables."""
    rng = np.random.default_rng(seed)
    f = rng.normal(size=(rank, n))
    p = random_lp(seed, m, n)
    p.q = f.T @ f
    p.blx[:2], p.bux[:2] = -INF, INF
    return p


def solution(t, sol):
    """(prosta, solsta) and the eleven arrays of a solution, by name."""
    buffers = [bytearray() for _ in SOLUTION_ARRAYS]
    code, statuses = t.getsolution_iOOOOOOOOOOO_2(sol, *buffers)
    assert code == 0
    arrays = {name: np.frombuffer(b, np.int32 if name in KEY_ARRAYS else np.float64)
              for name, b in zip(SOLUTION_ARRAYS, buffers)}
    return statuses, arrays


def assert_optimal(p, s, tol=1e-6):
    """The optimality conditions of the stand-in's convention, checked here
    from the problem alone."""
    x, xc = s["xx"], s["xc"]
    scale = 1.0 + np.abs(p.c).max(initial=0.0) + np.abs(p.a).max(initial=0.0)
    np.testing.assert_allclose(xc, p.a @ x, atol=tol * scale)
    for value, lower, upper in [(xc, p.blc, p.buc), (x, p.blx, p.bux)]:
        assert np.all(value >= lower - tol * (1 + np.abs(lower))) and np.all(value <= upper + tol * (1 + np.abs(upper)))
    np.testing.assert_allclose(s["y"], s["slc"] - s["suc"], atol=tol)
    np.testing.assert_allclose(p.a.T @ s["y"] + s["slx"] - s["sux"], p.c + p.q @ x, atol=tol * scale)
    sign = -1.0 if p.maximize else 1.0
    for mult, bound, value in [(s["slc"], p.blc, xc), (s["suc"], p.buc, xc), (s["slx"], p.blx, x), (s["sux"], p.bux, x)]:
        assert np.all(sign * mult >= -tol)
        assert np.all(mult[np.isinf(bound)] == 0.0)
        finite = ~np.isinf(bound)
        np.testing.assert_allclose(mult[finite] * (value[finite] - bound[finite]), 0.0, atol=tol * scale)
    dual = (p.blc[np.isfinite(p.blc)] @ s["slc"][np.isfinite(p.blc)]
            - p.buc[np.isfinite(p.buc)] @ s["suc"][np.isfinite(p.buc)]
            + p.blx[np.isfinite(p.blx)] @ s["slx"][np.isfinite(p.blx)]
            - p.bux[np.isfinite(p.bux)] @ s["sux"][np.isfinite(p.bux)] + p.cfix - 0.5 * x @ p.q @ x)
    np.testing.assert_allclose(dual, p.objective(x), rtol=tol, atol=tol * scale)
    return dual
