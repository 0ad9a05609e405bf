"""Env and Task: construction, the callable slots, dispose and
deallocation, and which library calls each makes."""
import gc
import sys

import pytest

import _zrq

RES = __import__("zarqo_hooks").RES


class SubEnv(_zrq.Env):
    pass


class SubTask(_zrq.Task):
    pass


CONSTRUCTION = [
    # (call, expected exception or None, its message)
    (lambda: _zrq.Env(), None, None),
    (lambda: _zrq.Env(globalenv=True), None, None),
    (lambda: _zrq.Env(globalenv=[]), None, None),
    (lambda: _zrq.Env(dbgfile=None), TypeError, None),
    (lambda: _zrq.Env(dbgfile="/nonexistent/folder/debug.txt"), ValueError, "Failed to create Env object"),
    (lambda: _zrq.Env(3), TypeError, None),
    (lambda: _zrq.Task(), TypeError, "Expected a zarqo.Env value or None"),
    (lambda: _zrq.Task(None), None, None),
    (lambda: _zrq.Task(env=None), None, None),
    (lambda: _zrq.Task(_zrq.Env()), None, None),
    (lambda: _zrq.Task(_zrq.Env(globalenv=True)), None, None),
    (lambda: _zrq.Task(SubEnv()), TypeError, "Expected a zarqo.Env value or None"),
    (lambda: _zrq.Task(5), TypeError, "Expected a zarqo.Env value or None"),
    (lambda: _zrq.Task(None, 3, 4), None, None),
    (lambda: _zrq.Task(None, "3"), TypeError, None),
    (lambda: _zrq.Task(5, other=_zrq.Task(None)), None, None),
    (lambda: _zrq.Task(None, other=None), None, None),
    (lambda: _zrq.Task(None, other=5), TypeError, "Expected a zarqo.Task value for argument other"),
    (lambda: _zrq.Task(None, other=SubTask(None)), None, None),
    (lambda: _zrq.Task(None, other=_zrq.Env()), TypeError, "Expected a zarqo.Task value for argument other"),
]


@pytest.mark.parametrize("make,error,message", CONSTRUCTION)
def test_construction(make, error, message):
    if error is None:
        assert make() is not None
    else:
        with pytest.raises(error) as info:
            make()
        if message is not None:
            assert str(info.value) == message


def test_env_makes_and_links_its_streams(journal):
    env = _zrq.Env()
    assert [(c.name, c.args.get("whichstream")) for c in journal.calls()] == [
        ("ZRQ_makeenv", None),
        ("ZRQ_linkfunctoenvstream", 0),
        ("ZRQ_linkfunctoenvstream", 1),
        ("ZRQ_linkfunctoenvstream", 3),
        ("ZRQ_linkfunctoenvstream", 2),
    ]
    journal.reset()
    env.dispose()
    assert journal.names() == ["ZRQ_deleteenv"]


def test_global_env_calls_no_library_function(journal):
    env = _zrq.Env(globalenv=True)
    assert env.enablegarcolenv() == 0
    env.dispose()
    assert journal.names() == []
    assert _zrq.Env().enablegarcolenv() == 0


def test_task_is_wired(journal):
    t = _zrq.Task(None)
    assert [(c.name, c.args.get("whichstream")) for c in journal.calls()] == [
        ("ZRQ_makeemptytask", None),
        ("ZRQ_linkfunctotaskstream", 0),
        ("ZRQ_linkfunctotaskstream", 1),
        ("ZRQ_linkfunctotaskstream", 3),
        ("ZRQ_linkfunctotaskstream", 2),
        ("ZRQ_putcallbackfunc", None),
    ]
    del t


@pytest.mark.parametrize("function,make", [
    ("ZRQ_makeemptytask", lambda: _zrq.Task(None)),
    ("ZRQ_clonetask", lambda: _zrq.Task(other=_zrq.Task(None))),
])
def test_a_failing_library_call_fails_the_task(journal, function, make):
    journal.fail_next(function, RES["ERR_INDEX"])
    with pytest.raises(ValueError, match="^Failed to create Task object$"):
        make()


def test_cloning_a_disposed_task_fails():
    t = _zrq.Task(None)
    t.dispose()
    with pytest.raises(ValueError, match="^Failed to create Task object$"):
        _zrq.Task(other=t)


def test_numcon_and_numvar_change_nothing():
    t = _zrq.Task(None, 3, 4)
    assert (t.getnumcon__1(), t.getnumvar__1()) == ((0, 0), (0, 0))


def test_a_clone_copies_the_task_whatever_env_says():
    t = _zrq.Task(None)
    t.appendcons_i_2(2)
    t.appendvars_i_2(3)
    t.putaij_iid_4(1, 2, 4.5)
    clone = _zrq.Task("not an env", other=t)
    assert clone.getnumcon__1() == (0, 2)
    assert clone.getaij_ii_3(1, 2) == (0, 4.5)
    t.putaij_iid_4(1, 2, 1.0)
    assert clone.getaij_ii_3(1, 2) == (0, 4.5)


def test_debug_file_gets_the_calls_of_the_environment(tmp_path):
    path = tmp_path / "debug.txt"
    env = _zrq.Env(str(path))
    t = _zrq.Task(env)
    t.appendcons_i_2(2)
    t.dispose()
    env.dispose()
    assert "ZRQ_appendcons num=2" in path.read_text().splitlines()


def test_tasks_outlive_their_env():
    env = _zrq.Env()
    t = _zrq.Task(env)
    env.dispose()
    del env
    gc.collect()
    assert t.appendcons_i_2(3) == (0, None)
    assert t.getnumcon__1() == (0, 3)


# ---- slots -----------------------------------------------------------------

def callable_():
    return lambda *a: None


@pytest.mark.parametrize("cls", [lambda: _zrq.Env(), lambda: _zrq.Task(None)])
def test_stream_slots_keep_one_reference(cls):
    obj = cls()
    f, g = callable_(), callable_()
    base_f, base_g = sys.getrefcount(f), sys.getrefcount(g)
    assert obj.set_Stream(0, f) is None
    assert sys.getrefcount(f) == base_f + 1
    obj.set_Stream(0, g)
    assert (sys.getrefcount(f), sys.getrefcount(g)) == (base_f, base_g + 1)
    obj.set_Stream(3, g)
    assert sys.getrefcount(g) == base_g + 2
    assert obj.remove_Stream(0) is None
    assert obj.remove_Stream(0) is None
    assert sys.getrefcount(g) == base_g + 1
    for which in (4, -1):
        assert obj.set_Stream(which, f) is None
    assert obj.remove_Stream(9) is None
    assert sys.getrefcount(f) == base_f
    obj.set_Stream(1, f)
    obj.dispose()
    assert (sys.getrefcount(f), sys.getrefcount(g)) == (base_f, base_g)
    obj.set_Stream(2, f)  # also on a disposed object
    del obj
    assert sys.getrefcount(f) == base_f


def test_progress_and_info_slots_keep_one_reference():
    t = _zrq.Task(None)
    f, g = callable_(), callable_()
    base_f, base_g = sys.getrefcount(f), sys.getrefcount(g)
    assert t.set_Progress(f) is None and t.set_InfoCallback(g) is None
    assert (sys.getrefcount(f), sys.getrefcount(g)) == (base_f + 1, base_g + 1)
    t.set_Progress(g)
    assert (sys.getrefcount(f), sys.getrefcount(g)) == (base_f, base_g + 2)
    assert t.remove_Progress() is None and t.remove_InfoCallback() is None
    assert sys.getrefcount(g) == base_g
    t.set_Progress(f)
    t.set_InfoCallback(g)
    del t
    assert (sys.getrefcount(f), sys.getrefcount(g)) == (base_f, base_g)


def test_dispose_twice_and_deallocation_after_it(journal):
    t = _zrq.Task(None)
    journal.reset()
    t.dispose()
    t.dispose()
    del t
    gc.collect()
    assert journal.names() == ["ZRQ_deletetask"]


def test_methods_of_a_disposed_task_pass_a_null_handle(journal):
    t = _zrq.Task(None)
    t.dispose()
    journal.reset()
    assert t.getnumcon__1() == (RES["ERR_NULL_HANDLE"], None)
    assert t.getlasterror() == (0, "")
    assert journal.names() == ["ZRQ_getnumcon", "ZRQ_getlasterror"]


def test_env_deallocation_deletes_also_a_global_env(journal):
    env = _zrq.Env(globalenv=True)
    del env
    gc.collect()
    assert journal.names() == ["ZRQ_deleteenv"]


def test_reinitialisation_lets_go_of_what_was_held(journal):
    t = _zrq.Task(None)
    f = callable_()
    base = sys.getrefcount(f)
    t.set_Stream(0, f)
    journal.reset()
    t.__init__(None)
    assert sys.getrefcount(f) == base
    assert journal.names()[:2] == ["ZRQ_deletetask", "ZRQ_makeemptytask"]
