"""Information items that follow the task, the same store as the progress
reports see, and the task's memory figures and memory check."""
import re

import pytest

import _zrq
from binding_checks import f64, i32
from zarqo_hooks import HEADER, RES

ITEMS = {name: int(value) for name, value in re.findall(r"(ZRQ_L?[DI]INF_\w+) = (\d+)", HEADER.read_text())}
GETTERS = {"D": "getdouinf_i_2", "I": "getintinf_i_2", "L": "getlintinf_i_2"}


def item(t, name):
    kind = name[4]
    code, value = getattr(t, GETTERS[kind])(ITEMS[name])
    assert code == 0
    return value


@pytest.fixture
def task():
    t = _zrq.Task(None)
    yield t
    t.dispose()


COUNTS = ["ZRQ_IINF_NUMCON", "ZRQ_IINF_NUMVAR", "ZRQ_LIINF_NUMANZ", "ZRQ_IINF_NUMCONE", "ZRQ_IINF_NUMBARVAR",
          "ZRQ_IINF_NUMACC", "ZRQ_IINF_NUMDJC", "ZRQ_IINF_NUMINTVAR", "ZRQ_LIINF_NUMQNZ"]


def counts(t):
    return [item(t, name) for name in COUNTS]


def test_the_counts_follow_the_task(task):
    assert counts(task) == [0] * len(COUNTS)
    task.appendcons_i_2(3)
    task.appendvars_i_2(4)
    task.putarow_iOO_4(1, i32(0, 2, 3), f64(1, 2, 3))
    assert counts(task)[:3] == [3, 4, 3]
    task.removevars_O_2(i32(2))
    task.removecons_O_2(i32(0))
    assert counts(task)[:3] == [2, 3, 2]
    task.putatruncatetol_d_2(0.125)
    assert item(task, "ZRQ_DINF_ATRUNCATETOL") == 0.125


def test_items_of_the_last_optimization_are_zero_before_one(task):
    stored = [n for n in ITEMS if not n.endswith("_END") and n not in COUNTS and "ATRUNCATETOL" not in n
              and n[4:] not in ("DINF_SOL_FIRST", "DINF_SOL_FIGURES", "DINF_SOL_SLOTS")]
    assert stored and [item(task, n) for n in stored] == [0] * len(stored)


@pytest.mark.parametrize("getter,end", [("getdouinf_i_2", "ZRQ_DINF_END"), ("getintinf_i_2", "ZRQ_IINF_END"),
                                        ("getlintinf_i_2", "ZRQ_LIINF_END")])
def test_an_unknown_item_returns_a_code(task, getter, end):
    for identifier in (-1, ITEMS[end]):
        assert getattr(task, getter)(identifier) == (RES["ERR_INFO_ITEM"], None)
    assert getattr(task, getter)(ITEMS[end] - 1) == (0, 0)


def test_the_progress_reports_carry_the_same_items(journal, task):
    task.appendcons_i_2(2)
    task.appendvars_i_2(5)
    task.putaij_iid_4(1, 4, 2.5)
    reports = []
    task.set_InfoCallback(lambda caller, dinf, iinf, liinf: reports.append((dinf, iinf, liinf)))
    journal.progress_next("ZRQ_getnumcon", 7)
    task.getnumcon__1()
    [(dinf, iinf, liinf)] = reports
    assert (len(dinf), len(iinf), len(liinf)) == (ITEMS["ZRQ_DINF_END"], ITEMS["ZRQ_IINF_END"],
                                                  ITEMS["ZRQ_LIINF_END"])
    for values, getter in [(dinf, task.getdouinf_i_2), (iinf, task.getintinf_i_2), (liinf, task.getlintinf_i_2)]:
        assert values == [getter(k)[1] for k in range(len(values))]
    assert (iinf[ITEMS["ZRQ_IINF_NUMVAR"]], liinf[ITEMS["ZRQ_LIINF_NUMANZ"]]) == (5, 1)


def test_memory_figures_follow_what_the_task_holds(task):
    code, (empty, _) = task.getmemusagetask__1()
    assert code == 0 and empty > 0
    task.appendvars_i_2(2000)
    for j in range(0, 2000, 7):
        task.putvarname_is_3(j, f"a rather long variable name {j}")
    _, (grown, peak) = task.getmemusagetask__1()
    assert grown > empty + 2000 * 8 and peak == grown
    task.removevars_O_2(i32(*range(1000, 2000)))
    _, (shrunk, peak) = task.getmemusagetask__1()
    assert empty < shrunk < grown and peak == grown


def test_the_memory_check_finds_a_broken_store(journal, task):
    task.appendcons_i_2(2)
    assert task.checkmemtask_si_3("caller.py", 12) == (0, None)
    journal.damage_next("ZRQ_checkmemtask")
    assert task.checkmemtask_si_3("caller.py", 12) == (RES["ERR_STORE"], None)
    code, message = task.getlasterror()
    assert code == RES["ERR_STORE"] and "caller.py:12" in message
