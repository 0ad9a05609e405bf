"""Sensitivity analysis on the optimal basis: prices and ranges of bounds
and objective coefficients worked out by hand, checked by solving again,
the refusals, and the report."""
import numpy as np
import pytest

from binding_checks import i64
from tasks import ENUM, INF, SMALL_LP, Problem, f64, i32, random_lp, solution
from zarqo_hooks import RES

LO, UP = ENUM["MARK_LO"], ENUM["MARK_UP"]
FIGURES = ("leftprice", "rightprice", "leftrange", "rightrange")


def solved(p):
    t = p.task()
    assert t.optimizetrm__1() == (0, 0)
    return t


def primal(t, cons, variables, variant="bytearray"):
    """{("con" or "var", index, mark): (left price, right price, left range,
    right range)} of the bounds listed as (index, mark) pairs."""
    subi, marki = i32(*[i for i, _ in cons]), i32(*[k for _, k in cons])
    subj, markj = i32(*[j for j, _ in variables]), i32(*[k for _, k in variables])
    if variant == "bytearray":
        out = [bytearray() for _ in range(8)]
        assert t.primalsensitivity_OOOOOOOOOOOO_5(subi, marki, subj, markj, *out) == (0, None)
        out = [np.frombuffer(b) for b in out]
    else:
        out = [np.full(n, 99997.0) for n in [len(cons)] * 4 + [len(variables)] * 4]
        assert t.primalsensitivity_OOOOOOOOOOOO_13(subi, marki, subj, markj, *map(memoryview, out)) == (0, None)
    figures = {("con",) + c: tuple(o[k] for o in out[:4]) for k, c in enumerate(cons)}
    figures.update({("var",) + v: tuple(o[k] for o in out[4:]) for k, v in enumerate(variables)})
    return figures


def dual(t, variables, variant="bytearray"):
    """{j: (left price, right price, left range, right range)}."""
    if variant == "bytearray":
        out = [bytearray() for _ in range(4)]
        assert t.dualsensitivity_OOOOO_2(i32(*variables), *out) == (0, None)
        out = [np.frombuffer(b) for b in out]
    else:
        out = [np.full(len(variables), 99997.0) for _ in range(4)]
        assert t.dualsensitivity_OOOOO_6(i32(*variables), *map(memoryview, out)) == (0, None)
    return {j: tuple(o[k] for o in out) for k, j in enumerate(variables)}


ALL_BOUNDS = [(0, LO), (0, UP), (1, LO), (1, UP)]

# min x0 + 2 x1 s.t. x0 + x1 >= 1, x0 - x1 <= 0.5, 0 <= x <= 10, at
# x = (0.75, 0.25), both variables basic.
# Row 0 at b: x = ((b + 0.5)/2, (b - 0.5)/2), objective 1.5 b - 0.25; x1 >= 0
# holds down to b = 0.5, x0 <= 10 up to b = 19.5.
# Row 1 at u: x = ((1 + u)/2, (1 - u)/2), objective 1.5 - 0.5 u; x0 >= 0
# down to u = -1, x1 >= 0 up to u = 1.
# The vertex stays optimal while c = y0 (1, 1) + y1 (1, -1) with y0 >= 0,
# y1 <= 0: c0 in [-2, 2], c1 >= 1.
SMALL_PRIMAL = {
    ("con", 0, LO): (1.5, 1.5, 0.5, 18.5),
    ("con", 0, UP): (0.0, 0.0, INF, INF),
    ("con", 1, LO): (0.0, 0.0, INF, INF),
    ("con", 1, UP): (-0.5, -0.5, 1.5, 0.5),
    # Bounds the optimum does not rest on move freely up to the value.
    ("var", 0, LO): (0.0, 0.0, INF, 0.75),
    ("var", 0, UP): (0.0, 0.0, 9.25, INF),
    ("var", 1, LO): (0.0, 0.0, INF, 0.25),
    ("var", 1, UP): (0.0, 0.0, 9.75, INF),
}
SMALL_DUAL = {0: (0.75, 0.75, 3.0, 1.0), 1: (0.25, 0.25, 1.0, INF)}

# The same problem maximizing -x0 - 2 x1: the prices change sign, and the
# coefficients' ranges are mirrored (c0 in [-2, 2], c1 <= -1).
NEGATED = Problem(SMALL_LP.a, SMALL_LP.blc, SMALL_LP.buc, SMALL_LP.blx, SMALL_LP.bux, -SMALL_LP.c, maximize=True)
NEGATED_PRIMAL = {k: (-lp + 0.0, -rp + 0.0, lr, rr) for k, (lp, rp, lr, rr) in SMALL_PRIMAL.items()}
NEGATED_DUAL = {0: (0.75, 0.75, 1.0, 3.0), 1: (0.25, 0.25, INF, 1.0)}

# Row 0 fixed at 1: either mark moves both of its bounds, with the prices
# and ranges of its lower bound above. Its dual y0 may now take either
# sign, so c0 can fall without limit.
FIXED_ROW = Problem(SMALL_LP.a, [1, -INF], [1, 0.5], SMALL_LP.blx, SMALL_LP.bux, SMALL_LP.c)
FIXED_PRIMAL = {**SMALL_PRIMAL, ("con", 0, UP): SMALL_PRIMAL["con", 0, LO]}
FIXED_DUAL = {0: (0.75, 0.75, INF, 1.0), 1: SMALL_DUAL[1]}

# min 2 x0 + x1 s.t. x0 + x1 >= 3, 1 <= x0 <= 10, 0 <= x1 <= 1.5: x1 at
# its upper bound, x0 = 1.5 basic. Row 0 at b: x0 = b - 1.5 in [1, 10],
# so b in [2.5, 11.5], price 2. x1's upper bound at u: x0 = 3 - u,
# objective 6 - u, x0 >= 1 up to u = 2, and u cannot fall below x1's
# lower bound 0. c0 stays optimal while the reduced costs keep their
# signs: row 0's is c0 >= 0, x1's 1 - c0 <= 0; c1 up to 2.
AT_BOUND = Problem([[1, 1]], [3], [INF], [1, 0], [10, 1.5], [2, 1])
AT_BOUND_PRIMAL = {
    ("con", 0, LO): (2.0, 2.0, 0.5, 8.5),
    ("con", 0, UP): (0.0, 0.0, INF, INF),
    ("var", 0, LO): (0.0, 0.0, INF, 0.5),
    ("var", 0, UP): (0.0, 0.0, 8.5, INF),
    ("var", 1, LO): (0.0, 0.0, INF, 1.5),
    ("var", 1, UP): (-1.0, -1.0, 1.5, 0.5),
}
AT_BOUND_DUAL = {0: (1.5, 1.5, 1.0, INF), 1: (1.5, 1.5, INF, 1.0)}

# min x0 - 2 x1 over the box [0, 1] x [-1, 3], with no rows (an empty
# basis): each variable rests on one bound, which may move as far as the
# other bound; c0 may fall by 1 and c1 rise by 2 before the optimum moves.
BOX = Problem(np.zeros((0, 2)), [], [], [0, -1], [1, 3], [1, -2])
BOX_PRIMAL = {
    ("var", 0, LO): (1.0, 1.0, INF, 1.0),
    ("var", 0, UP): (0.0, 0.0, 1.0, INF),
    ("var", 1, LO): (0.0, 0.0, INF, 4.0),
    ("var", 1, UP): (-2.0, -2.0, 4.0, INF),
}
BOX_DUAL = {0: (0.0, 0.0, 1.0, INF), 1: (3.0, 3.0, INF, 2.0)}

CASES = {
    "small": (SMALL_LP, ALL_BOUNDS, SMALL_PRIMAL, SMALL_DUAL),
    "maximized": (NEGATED, ALL_BOUNDS, NEGATED_PRIMAL, NEGATED_DUAL),
    "fixed row": (FIXED_ROW, ALL_BOUNDS, FIXED_PRIMAL, FIXED_DUAL),
    "at a variable bound": (AT_BOUND, [(0, LO), (0, UP)], AT_BOUND_PRIMAL, AT_BOUND_DUAL),
    "no rows": (BOX, [], BOX_PRIMAL, BOX_DUAL),
}


@pytest.mark.parametrize("variant", ["memoryview", "bytearray"])
@pytest.mark.parametrize("case", CASES)
def test_prices_and_ranges_worked_out_by_hand(case, variant):
    p, cons, primal_expected, dual_expected = CASES[case]
    t = solved(p)
    got = primal(t, cons, [(0, LO), (0, UP), (1, LO), (1, UP)], variant)
    assert got.keys() == primal_expected.keys()
    for key, expected in primal_expected.items():
        assert got[key] == pytest.approx(expected, abs=1e-9), key
    got = dual(t, [0, 1], variant)
    for j, expected in dual_expected.items():
        assert got[j] == pytest.approx(expected, abs=1e-9), j


# min x1 s.t. x0 + x1 >= 1, 0 <= x0 <= 1, 0 <= x1 <= 10: the optimum
# (1, 0) rests on three bounds, so every basis of its one row is
# degenerate. The optimal objective max(0, b - 1) of the row's lower bound
# b has slope 0 to the left and 1 to the right; each basis sees one side.
DEGENERATE = Problem([[1, 1]], [1], [INF], [0, 0], [1, 10], [0, 1])
DEGENERATE_ROW = {
    # x0 basic at its upper bound: b cannot rise, x0 falls to 0 as b does.
    "x0": (0.0, 0.0, 1.0, 0.0),
    # x1 basic at its lower bound: b cannot fall, x1 = b - 1 rises to 10.
    "x1": (1.0, 1.0, 0.0, 10.0),
    # The row basic, resting on its lower bound: price 0, up to its value.
    "row": (0.0, 0.0, INF, 0.0),
}


def test_a_degenerate_basis_keeps_its_price_on_the_side_of_range_0():
    t = solved(DEGENERATE)
    _, s = solution(t, ENUM["SOL_BAS"])
    basic = {"row": s["skc"][0], "x0": s["skx"][0], "x1": s["skx"][1]}
    [item] = [name for name, key in basic.items() if key == ENUM["SK_BAS"]]
    got = primal(t, [(0, LO)], [])
    assert got["con", 0, LO] == pytest.approx(DEGENERATE_ROW[item], abs=1e-9)


def test_items_may_repeat_and_come_in_any_order():
    t = solved(SMALL_LP)
    subi, marki = i32(1, 0, 1), i32(UP, LO, UP)
    out = [bytearray() for _ in range(8)]
    assert t.primalsensitivity_OOOOOOOOOOOO_5(subi, marki, None, None, *out) == (0, None)
    assert np.frombuffer(out[0]).tolist() == [-0.5, 1.5, -0.5]
    assert [len(b) for b in out] == [24] * 4 + [0] * 4
    assert dual(t, [1, 1, 0])[0] == pytest.approx(SMALL_DUAL[0])


def objective_after(p, change):
    """The optimal objective of p after change(p) on a copy."""
    q = Problem(p.a, p.blc.copy(), p.buc.copy(), p.blx.copy(), p.bux.copy(), p.c.copy(), p.cfix,
                maximize=p.maximize)
    change(q)
    t = solved(q)
    return t.getprimalobj_i_2(ENUM["SOL_BAS"])[1]


def moved(kind, index, mark, delta):
    """Moves one bound by delta; an item with equal bounds moves both."""
    def change(q):
        lower, upper = (q.blc, q.buc) if kind == "con" else (q.blx, q.bux)
        together = lower[index] == upper[index]
        if mark == LO or together:
            lower[index] += delta
        if mark == UP or together:
            upper[index] += delta
    return change


@pytest.mark.parametrize("maximize", [False, True])
@pytest.mark.parametrize("seed", [31, 32])
def test_within_its_range_the_objective_moves_by_the_price(seed, maximize):
    """Each finite bound and each coefficient moved by half its range (at
    most 0.5) each way: solving again changes the objective at the rate
    the prices give."""
    p = random_lp(seed, maximize=maximize)
    m, n = p.a.shape
    t = solved(p)
    base = t.getprimalobj_i_2(ENUM["SOL_BAS"])[1]
    bounds = [(i, mark) for i in range(m) for mark in (LO, UP)]
    got = primal(t, bounds, [(j, mark) for j in range(n) for mark in (LO, UP)])
    checked = 0
    for (kind, index, mark), (left_price, right_price, left_range, right_range) in got.items():
        lower, upper = (p.blc, p.buc) if kind == "con" else (p.blx, p.bux)
        if np.isinf(lower[index] if mark == LO else upper[index]):
            assert (left_price, right_price, left_range, right_range) == (0.0, 0.0, INF, INF)
            continue
        for price, reach, sign in [(left_price, left_range, -1.0), (right_price, right_range, 1.0)]:
            delta = sign * min(reach / 2, 0.5)
            if delta == 0.0:
                continue
            changed = objective_after(p, moved(kind, index, mark, delta))
            assert changed == pytest.approx(base + price * delta, abs=1e-7), (kind, index, mark, sign)
            checked += 1
    for j, (left_price, right_price, left_range, right_range) in dual(t, list(range(n))).items():
        assert left_price == right_price
        for reach, sign in [(left_range, -1.0), (right_range, 1.0)]:
            delta = sign * min(reach / 2, 0.5)
            if delta == 0.0:
                continue
            def change(q, j=j, delta=delta):
                q.c[j] += delta
            assert objective_after(p, change) == pytest.approx(base + left_price * delta, abs=1e-7)
            checked += 1
    assert checked > 2 * (m + n)


def test_a_refused_call_writes_nothing():
    t = solved(SMALL_LP)
    out = [np.full(2, 99997.0) for _ in range(8)]
    views = list(map(memoryview, out))
    cases = [
        ((i32(0, 2), i32(LO, LO), None, None), "ERR_INDEX"),
        ((i32(0, -1), i32(LO, LO), None, None), "ERR_INDEX"),
        ((None, None, i32(0, 2), i32(LO, UP)), "ERR_INDEX"),
        ((i32(0, 1), i32(LO, 2), None, None), "ERR_VALUE"),
        ((None, None, i32(0, 1), i32(-1, UP)), "ERR_VALUE"),
        # A null list with entries: the length comes from the other one.
        ((None, i32(LO, UP), None, None), "ERR_NULL_ARGUMENT"),
        ((i32(0, 1), None, None, None), "ERR_NULL_ARGUMENT"),
        ((None, None, None, i32(LO, UP)), "ERR_NULL_ARGUMENT"),
    ]
    for inputs, code in cases:
        lengths = [2 if inputs[0] is not None or inputs[1] is not None else 0] * 4
        lengths += [2 if inputs[2] is not None or inputs[3] is not None else 0] * 4
        outputs = [v if k == 2 else None for v, k in zip(views, lengths)]
        assert t.primalsensitivity_OOOOOOOOOOOO_13(*inputs, *outputs) == (RES[code], None), inputs
    assert t.dualsensitivity_OOOOO_6(i32(0, 5), *views[4:]) == (RES["ERR_INDEX"], None)
    assert all((o == 99997.0).all() for o in out)


@pytest.mark.parametrize("prepare", [
    pytest.param(lambda t: None, id="never solved"),
    pytest.param(lambda t: t.putvartype_ii_3(0, ENUM["VAR_TYPE_INT"]) or t.optimizetrm__1(), id="integer"),
    pytest.param(lambda t: t.putconbound_iidd_5(0, ENUM["BK_LO"], 5.0, INF) or t.putvarbound_iidd_5(0, ENUM["BK_RA"], 0, 1)
                 or t.putvarbound_iidd_5(1, ENUM["BK_RA"], 0, 1) or t.optimizetrm__1(), id="infeasible"),
    # An ACC row is solved, but it has no status key: no basic solution.
    pytest.param(lambda t: t.appendafes_L_2(1) or t.putafefentrylist_OOO_4(i64(0), i32(0), f64(1.0))
                 or t.appendacc_LOO_4(t.appendrplusdomain_L_2(1)[1], i64(0), f64(0.0)) or t.optimizetrm__1(),
                 id="with an ACC"),
])
def test_without_an_optimal_basic_solution(prepare):
    t = SMALL_LP.task()
    prepare(t)
    out = np.full(2, 99997.0)
    assert t.dualsensitivity_OOOOO_6(i32(0, 1), memoryview(out), None, None, None) == (RES["ERR_UNDEF_SOLUTION"], None)
    assert t.primalsensitivity_OOOOOOOOOOOO_5(None, None, None, None, *[bytearray()] * 8) == \
        (RES["ERR_UNDEF_SOLUTION"], None)
    assert t.sensitivityreport_i_2(1) == (RES["ERR_UNDEF_SOLUTION"], None)
    assert (out == 99997.0).all()


def test_keys_that_name_no_basis():
    t = solved(SMALL_LP)
    # An optimal solution whose keys name one basic item for two rows.
    t.putsolution_iOOOOOOOOOOO_13(ENUM["SOL_BAS"], i32(1, 3), i32(3, 3), *([None] * 9))
    assert t.getsolsta_i_2(ENUM["SOL_BAS"])[1] != ENUM["SOL_STA_OPTIMAL"]
    assert t.dualsensitivity_OOOOO_2(None, *[bytearray()] * 4) == (RES["ERR_UNDEF_SOLUTION"], None)


def test_the_report_on_one_stream(journal):
    t = solved(SMALL_LP)
    t.putconname_is_3(1, "cap")
    heard = {k: [] for k in range(4)}
    for k in range(4):
        t.set_Stream(k, heard[k].append)
    assert t.sensitivityreport_i_2(3) == (0, None)
    assert [k for k in heard if heard[k]] == [3]
    [report] = heard[3]
    lines = report.splitlines()
    for title in ("Constraint bounds", "Variable bounds", "Objective coefficients"):
        assert title in lines
    # Each figure line: item, what, left and right price, left and right range.
    rows = [line.split() for line in lines if line.startswith("  ") and "price" not in line]
    assert len(rows) == 4 + 4 + 2
    assert [float(v) for v in rows[0][2:]] == [1.5, 1.5, 0.5, 18.5]
    assert rows[2][:2] == ["cap", "lower"] and rows[3][:2] == ["cap", "upper"]
    assert [float(v) for v in rows[3][2:]] == [-0.5, -0.5, 1.5, 0.5]
    assert rows[8][1] == "coefficient" and [float(v) for v in rows[8][2:]] == [0.75, 0.75, 3.0, 1.0]


@pytest.mark.parametrize("stream", [-1, 4])
def test_the_report_refuses_other_streams(stream):
    assert solved(SMALL_LP).sensitivityreport_i_2(stream) == (RES["ERR_VALUE"], None)
