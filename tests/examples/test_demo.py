"""The end-to-end program: the model built and emitted by the kernels,
solved by the stand-in through the binding, and mapped back; the optimum
checked by hand and against the optimality conditions of the task it
built."""
import importlib.util
import pathlib

import numpy as np
import pytest

from tasks import ENUM, INF, Problem, assert_optimal

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="module")
def demo():
    spec = importlib.util.spec_from_file_location("demo", ROOT / "examples" / "demo.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


@pytest.fixture(scope="module")
def run(demo):
    lines = []
    result = demo.solve(log=lines.append)
    return result, lines


def test_the_solution_mapped_back_is_the_hand_worked_optimum(run):
    result, _ = run
    assert result.statuses == (ENUM["PRO_STA_PRIM_AND_DUAL_FEAS"], ENUM["SOL_STA_OPTIMAL"])
    np.testing.assert_allclose(result.x, [2, 6, 2], atol=1e-9)
    assert result.objective == pytest.approx(-33.0)
    np.testing.assert_allclose(result.rows, [-2, 0, 0, 0], atol=1e-9)          # M x - b
    np.testing.assert_allclose(result.duals, [0, -5 / 3, -4 / 3, 1], atol=1e-9)


def test_the_task_it_built_meets_the_optimality_conditions(run):
    # Column 0 is the constant term, fixed at 1; rows are M x - b.
    result, _ = run
    a = [[-4, 1, 0, 0], [-12, 0, 2, 0], [-18, 3, 2, 0], [-10, 1, 1, 1]]
    task = Problem(a, [-INF, -INF, -INF, 0], [0, 0, 0, 0], [1, 0, 0, 0], [1, INF, INF, INF], [1, -3, -5, 1])
    s = {name: np.array(values) for name, values in result.solution.items()}
    assert_optimal(task, s)
    # The kernels read the arrays by index: x from columns 1..3, the rows as they stand.
    assert list(s["xx"][1:]) == result.x and list(s["xc"]) == result.rows and list(s["y"]) == result.duals


def test_the_emitted_arrays(run):
    result, _ = run
    subj, cof, ptrb = result.emitted.rows
    assert list(ptrb) == [0, 2, 4, 7, 11]
    assert list(zip(subj, cof)) == [(0, -4), (1, 1), (0, -12), (2, 2), (0, -18), (1, 3), (2, 2), (0, -10), (1, 1),
                                    (2, 1), (3, 1)]
    assert [list(a) for a in result.emitted.objective] == [[0, 1, 2, 3], [1, -3, -5, 1]]


def test_log_lines_arrive_during_the_run(run):
    _, lines = run
    assert any(line.startswith("Optimizing a linear task: 4 constraints, 4 variables") for line in lines)
    assert any(line.startswith("Optimizer terminated with code 0.") for line in lines)


def test_main_prints_the_model_and_the_solution_beside_the_expected_one(demo, capsys):
    demo.main()
    out = capsys.readouterr().out.splitlines()
    assert out[0] == "minimise    -3 x1 - 5 x2 + x3 + 1"
    assert "            x1 + x2 + x3 = 10" in out
    start = next(k for k, line in enumerate(out) if line.split() == ["solved", "expected"])
    table = {line[:14].strip(): line[14:].split() for line in out[start + 1:]}
    assert len(table) == 12 and all(solved == expected for solved, expected in table.values())
    assert table["objective"] == ["-33", "-33"]
