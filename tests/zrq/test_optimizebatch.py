"""Batch optimization: each task of the list solved as optimizetrm would
solve it, the codes per task, and the argument rules of the list and of
the two code arrays."""
import numpy as np
import pytest

import _zrq
from binding_checks import i32, library_args, refused
from tasks import ENUM, SMALL_LP, SOL_BAS, random_lp, solution
from zarqo_hooks import RES


def run(env, tasks, variant):
    """(response, trmcode list, rcode list) of a batch in either variant."""
    n = len(tasks) if tasks is not None else 0
    if variant == "memoryview":
        trmcode, rcode = np.full(n, -9999, np.int32), np.full(n, -9999, np.int32)
        code = env.optimizebatch_idiOOO_7(0, 0.0, 1, tasks, memoryview(trmcode), memoryview(rcode))
    else:
        trmcode, rcode = bytearray(b"old"), bytearray()
        code = env.optimizebatch_idiOOO_5(0, 0.0, 1, tasks, trmcode, rcode)
        trmcode, rcode = np.frombuffer(trmcode, np.int32), np.frombuffer(rcode, np.int32)
    return code, trmcode.tolist(), rcode.tolist()


def with_cone(t):
    t.appendconeseq_idii_5(ENUM["CT_QUAD"], 0.0, 2, 0)
    return t


@pytest.mark.parametrize("variant", ["memoryview", "bytearray"])
def test_each_task_as_optimizetrm_solves_it(variant):
    env = _zrq.Env()
    problems = [SMALL_LP, random_lp(41), random_lp(42, maximize=True)]
    tasks = [p.task(env) for p in problems]
    logs = [[] for _ in tasks]
    for t, log in zip(tasks, logs):
        t.set_Stream(0, log.append)
    refused_task = with_cone(SMALL_LP.task(env))
    gone = SMALL_LP.task(env)
    gone.dispose()
    batch = tasks[:2] + [gone, refused_task] + tasks[2:]
    code, trmcode, rcode = run(env, batch, variant)
    assert code == (0, None)
    # A disposed task gets the null-handle code, a refused one its code in
    # both arrays; the others are solved all the same.
    assert rcode == [0, 0, RES["ERR_NULL_HANDLE"], RES["ERR_UNSUPPORTED"], 0]
    assert trmcode == [0, 0, RES["ERR_NULL_HANDLE"], RES["ERR_UNSUPPORTED"], 0]
    for p, t, log in zip(problems, tasks, logs):
        alone = p.task(env)
        assert alone.optimizetrm__1() == (0, 0)
        _, expected = solution(alone, SOL_BAS)
        _, got = solution(t, SOL_BAS)
        for name in expected:
            np.testing.assert_array_equal(got[name], expected[name])
        # Its own stream heard its own solve.
        assert any("Optimizer terminated" in line for line in log)
    assert refused_task.getlasterror()[0] == RES["ERR_UNSUPPORTED"]


def test_a_stopped_task_and_its_own_progress_callable():
    env = _zrq.Env()
    first, second = SMALL_LP.task(env), SMALL_LP.task(env)
    first.set_Progress(lambda caller: True)
    heard = []
    second.set_Progress(heard.append)
    code, trmcode, rcode = run(env, [first, second], "memoryview")
    assert (code, trmcode, rcode) == ((0, None), [RES["TRM_STOPPED"], 0], [0, 0])
    assert heard and first.solutiondef_i_2(SOL_BAS) == (0, 0)


def test_the_pass_through_values_and_the_handle_table(journal):
    env = _zrq.Env()
    t = SMALL_LP.task(env)
    args = library_args(journal, env.optimizebatch_idiOOO_7, 1, 2.5, 3, [t, t], memoryview(np.zeros(2, np.int32)),
                        memoryview(np.zeros(2, np.int32)))
    assert args == {"israce": 1, "maxtime": 2.5, "numthreads": 3, "numtask": 2, "task": "ptr", "trmcode": "ptr",
                    "rcode": "ptr"}
    # The tasks' optimizations are the batch's work, not calls of their own.
    assert journal.names() == ["ZRQ_optimizebatch"]
    # No tasks: a null table and empty arrays.
    for tasks in (None, []):
        args = library_args(journal, env.optimizebatch_idiOOO_7, 0, 0.0, 0, tasks, i32(), i32())
        assert (args["numtask"], args["task"]) == (0, None)
    assert run(env, [], "bytearray") == ((0, None), [], [])
    # A list subclass is a list.
    assert run(env, type("Tasks", (list,), {})([t]), "memoryview") == ((0, None), [0], [0])


class SubTask(_zrq.Task):
    pass


def views(n, dtype=np.int32):
    return memoryview(np.zeros(n, dtype))


READONLY_I32 = memoryview(bytes(4)).cast("i")


@pytest.mark.parametrize("variant", ["memoryview", "bytearray"])
@pytest.mark.parametrize("tasks,message", [
    ((), "Expected a list object for argument task"),
    ("tasks", "Expected a list object for argument task"),
    ([_zrq.Env()], "Expected a list of Tasks for argument task"),
    ([None], "Expected a list of Tasks for argument task"),
    ([SubTask(None)], "Expected a list of Tasks for argument task"),
])
def test_the_task_list_is_tested_first(journal, variant, tasks, message):
    env = _zrq.Env()
    method = env.optimizebatch_idiOOO_7 if variant == "memoryview" else env.optimizebatch_idiOOO_5
    # Both code arrays are wrong as well: the list comes first.
    refused(journal, ValueError, message, method, 0, 0.0, 0, tasks, None, [])


@pytest.mark.parametrize("trmcode,rcode,message", [
    (None, None, "Expected a memoryview object for argument trmcode"),
    (views(1), None, "Expected a memoryview object for argument rcode"),
    ([0], views(1), "Expected a memoryview object for argument trmcode"),
    # Both types and strides before either length.
    (views(2), views(1, np.int64), "Expected a continuous memoryview object for argument rcode"),
    (views(1), READONLY_I32, "Expected a writable memoryview object for argument rcode"),
    (views(2), views(1), "Argument trmcode is too short"),
    (views(0), views(1), "Argument trmcode is too short"),
    (views(1), views(2), "Argument rcode is too short"),
])
def test_the_code_arrays_of_the_memoryview_variant(journal, trmcode, rcode, message):
    env = _zrq.Env()
    refused(journal, TypeError, message, env.optimizebatch_idiOOO_7, 0, 0.0, 0, [SMALL_LP.task(env)], trmcode, rcode)


@pytest.mark.parametrize("trmcode,rcode,message", [
    (None, bytearray(), "Bytearray object for argument trmcode"),
    (bytearray(b"keep"), views(1), "Bytearray object for argument rcode"),
])
def test_both_bytearrays_are_tested_before_either_is_resized(journal, trmcode, rcode, message):
    env = _zrq.Env()
    refused(journal, TypeError, message, env.optimizebatch_idiOOO_5, 0, 0.0, 0, [SMALL_LP.task(env)], trmcode, rcode)
    if trmcode is not None:
        assert trmcode == b"keep"


def test_an_empty_batch_with_none_is_refused_and_with_empty_views_solves_nothing(journal):
    env = _zrq.Env()
    refused(journal, TypeError, "Expected a memoryview object for argument trmcode", env.optimizebatch_idiOOO_7, 0,
            0.0, 0, None, None, None)
    journal.reset()
    assert env.optimizebatch_idiOOO_7(0, 0.0, 0, None, i32(), i32()) == (0, None)
    assert journal.names() == ["ZRQ_optimizebatch"]


def test_a_failed_batch_writes_nothing_and_leaves_bytearrays_resizable(journal):
    env = _zrq.Env()
    t = SMALL_LP.task(env)
    trmcode, rcode = bytearray(), bytearray()
    journal.fail_next("ZRQ_optimizebatch", RES["ERR_MEMORY"])
    assert env.optimizebatch_idiOOO_5(0, 0.0, 0, [t], trmcode, rcode) == (RES["ERR_MEMORY"], None)
    assert len(trmcode) == len(rcode) == 4
    trmcode.extend(b"more")
    rcode.extend(b"more")
    assert t.solutiondef_i_2(SOL_BAS) == (0, 0)
