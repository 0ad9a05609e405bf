"""Streams, progress and information reports, and the data writer: the
library's callbacks reaching Python, from the calling thread and from
threads of the library's own, and how their failures surface."""
import threading
import weakref

import pytest

import _zrq
from zarqo_hooks import RES

CALLER_BEGIN_COMMIT, CALLER_END_COMMIT = 1, 2
IINF_NUMCON = 0


def raising(exc):
    def callable_(*args):
        raise exc
    return callable_


@pytest.fixture
def task():
    t = _zrq.Task(None)
    yield t
    t.dispose()


# ---- streams ---------------------------------------------------------------

def test_task_and_env_streams_receive_the_library_messages():
    env, got_env, got_task = _zrq.Env(), [], []
    env.set_Stream(0, got_env.append)
    t = _zrq.Task(env)
    t.set_Stream(0, got_task.append)
    t.appendcons_i_2(2)
    t.getaij_ii_3(5, 0)
    t.set_Stream(2, got_task.append)
    t.getaij_ii_3(5, 0)
    assert got_env == ["Made an empty task.\n"]
    assert got_task == [
        "Appended 2 constraints; the task has 2.\n",
        f"Error {RES['ERR_INDEX']}: ZRQ_getaij: Argument i is 5, outside [0, 2).\n",
    ]


def test_a_raising_task_stream_makes_the_method_raise(task):
    task.set_Stream(0, raising(KeyError("from the stream")))
    with pytest.raises(KeyError, match="from the stream"):
        task.appendcons_i_2(2)
    assert task.getnumcon__1() == (0, 2)  # the library did its work and returned 0


def test_a_stored_none_fails_as_a_call(task):
    task.set_Stream(0, None)
    with pytest.raises(TypeError, match="not callable"):
        task.appendcons_i_2(1)


def test_a_raising_env_stream_is_silenced(journal):
    env = _zrq.Env()
    env.set_Stream(0, raising(KeyError("env")))
    t = _zrq.Task(env)
    journal.emit_next("ZRQ_getnumcon", "to the env", stream=0, on_env=True)
    assert t.getnumcon__1() == (0, 0)


@pytest.mark.parametrize("on_thread", [False, True])
def test_messages_from_either_thread_reach_python(journal, task, on_thread):
    got = []
    task.set_Stream(3, lambda m: got.append((m, threading.get_ident())))
    journal.emit_next("ZRQ_getnumvar", "hello", stream=3, on_thread=on_thread)
    assert task.getnumvar__1() == (0, 0)
    assert [m for m, _ in got] == ["hello"]
    assert (got[0][1] != threading.get_ident()) == on_thread


def test_commit_reports_from_a_thread_of_the_library(task):
    got = []
    task.appendcons_i_2(1)
    task.set_Stream(0, lambda m: got.append((m, threading.get_ident())))
    assert task.commitchanges__1() == (0, None)
    assert got[0][0] == "Committed 1 constraints, 0 variables and 0 nonzeros.\n"
    assert got[0][1] != threading.get_ident()


def test_a_raising_stream_on_a_library_thread_does_not_reach_the_method(journal, task):
    task.set_Stream(0, raising(KeyError("lost with its thread")))
    journal.emit_next("ZRQ_getnumvar", "x", on_thread=True)
    assert task.getnumvar__1() == (0, 0)


def test_after_a_raise_later_messages_are_not_delivered(journal, task):
    seen = []

    def callable_(message):
        seen.append(message)
        raise ValueError(message)

    task.set_Stream(1, callable_)
    journal.emit_next("ZRQ_getnumcon", "first", stream=1)
    journal.emit_next("ZRQ_getnumcon", "second", stream=1)
    with pytest.raises(ValueError, match="^first$"):
        task.getnumcon__1()
    assert seen == ["first"]


def test_an_env_message_keeps_the_task_streams_exception(journal):
    env, seen = _zrq.Env(), []
    t = _zrq.Task(env)
    env.set_Stream(0, lambda m: (seen.append(m), 1 / 0))
    t.set_Stream(1, raising(KeyError("task")))
    journal.emit_next("ZRQ_getnumcon", "to the task", stream=1)
    journal.emit_next("ZRQ_getnumcon", "to the env", stream=0, on_env=True)
    with pytest.raises(KeyError, match="task"):
        t.getnumcon__1()
    assert seen == ["to the env"]


def test_a_message_that_is_not_utf8(journal):
    env = _zrq.Env()
    env.set_Stream(0, lambda m: None)
    t = _zrq.Task(env)
    t.set_Stream(0, lambda m: None)
    journal.emit_next("ZRQ_getnumcon", b"\xff on the env", on_env=True)
    assert t.getnumcon__1() == (0, 0)
    journal.emit_next("ZRQ_getnumcon", b"\xff on the task")
    with pytest.raises(UnicodeDecodeError):
        t.getnumcon__1()


@pytest.mark.parametrize("action", ["remove", "replace", "dispose"])
def test_a_callable_may_drop_its_own_slot_while_it_runs(action):
    t, seen = _zrq.Task(None), []

    def callable_(message):
        if action == "remove":
            t.remove_Stream(0)
        elif action == "replace":
            t.set_Stream(0, lambda m: None)
        else:
            t.dispose()
        seen.append(message)

    ref = weakref.ref(callable_)
    t.set_Stream(0, callable_)
    del callable_
    assert t.appendcons_i_2(1) == (0, None)
    assert seen == ["Appended 1 constraints; the task has 1.\n"]
    assert ref() is None


def test_a_task_disposed_between_count_query_and_call(journal):
    t = _zrq.Task(None)
    t.appendvars_i_2(1)
    t.set_Stream(0, lambda m: t.dispose())
    journal.reset()
    journal.emit_next("ZRQ_getacolnumnz", "dispose now")
    assert t.getacol_iOO_2(0, bytearray(), bytearray()) == (RES["ERR_NULL_HANDLE"], None)
    # The second query reads the handle again and finds it gone.
    assert journal.names() == ["ZRQ_getacolnumnz", "ZRQ_deletetask", "ZRQ_getacolnumnz"]


# ---- progress and information ------------------------------------------------

@pytest.mark.parametrize("answer,stops", [(None, False), (0, False), (False, False), (True, True), (7, True)])
def test_the_progress_answer_decides(journal, task, answer, stops):
    task.appendcons_i_2(2)
    codes, infos = [], []
    task.set_Progress(lambda code: codes.append(code) or answer)
    task.set_InfoCallback(lambda *args: infos.append(args))
    journal.progress_next("ZRQ_getnumcon", 42)
    result = task.getnumcon__1()
    assert codes == [42]
    if stops:
        assert result == (RES["TRM_STOPPED"], None)
        assert infos == []
    else:
        assert result == (0, 2)
        [(code, dinf, iinf, liinf)] = infos
        assert code == 42 and iinf[IINF_NUMCON] == 2


def test_an_info_callable_alone_gets_the_three_item_lists(journal, task):
    infos = []
    task.set_InfoCallback(lambda *args: infos.append(args))
    journal.progress_next("ZRQ_getnumcon", 5)
    assert task.getnumcon__1() == (0, 0)
    [(code, dinf, iinf, liinf)] = infos
    assert (len(dinf), len(iinf), len(liinf)) == (111, 117, 21)
    assert all(isinstance(x, float) for x in dinf)
    assert all(isinstance(x, int) for x in iinf + liinf)


def test_a_report_without_items_skips_the_info_callable(journal, task):
    codes, infos = [], []
    task.set_Progress(codes.append)
    task.set_InfoCallback(lambda *args: infos.append(args))
    journal.progress_next("ZRQ_getnumcon", 9, with_items=False)
    assert task.getnumcon__1() == (0, 0)
    assert codes == [9] and infos == []


class BadTruth:
    def __bool__(self):
        raise ArithmeticError("no truth")


@pytest.mark.parametrize("slot,callable_,error", [
    ("set_Progress", raising(KeyError("progress")), KeyError),
    ("set_Progress", lambda code: BadTruth(), ArithmeticError),
    ("set_InfoCallback", raising(KeyError("info")), KeyError),
])
def test_a_raising_report_stops_and_the_method_raises(journal, task, slot, callable_, error):
    getattr(task, slot)(callable_)
    journal.progress_next("ZRQ_getnumcon", 1)
    with pytest.raises(error):
        task.getnumcon__1()


def test_commit_reports_progress_on_both_threads(task):
    task.appendcons_i_2(3)
    codes, infos = [], []
    task.set_Progress(lambda code: codes.append((code, threading.get_ident())))
    task.set_InfoCallback(lambda code, d, i, l: infos.append((code, i[IINF_NUMCON])))
    assert task.commitchanges__1() == (0, None)
    assert [c for c, _ in codes] == [CALLER_BEGIN_COMMIT, CALLER_END_COMMIT]
    assert codes[0][1] == threading.get_ident() != codes[1][1]
    assert infos == [(CALLER_END_COMMIT, 3)]


def test_a_stop_asked_on_a_library_thread(journal, task):
    task.set_Progress(raising(KeyError("lost with its thread")))
    journal.progress_next("ZRQ_getnumvar", 3, on_thread=True)
    assert task.getnumvar__1() == (RES["TRM_STOPPED"], None)


def test_a_pending_exception_stops_progress_without_calling(journal, task):
    codes = []
    task.set_Progress(codes.append)
    task.set_Stream(1, raising(KeyError("stream")))
    journal.emit_next("ZRQ_getnumcon", "x", stream=1)
    journal.progress_next("ZRQ_getnumcon", 1)
    with pytest.raises(KeyError, match="stream"):
        task.getnumcon__1()
    assert codes == []


# ---- data writer -------------------------------------------------------------

class Sink:
    def __init__(self, error=None):
        self.views, self.error = [], error

    def write(self, view):
        self.views.append(view)
        if self.error:
            raise self.error
        return "ignored"


def test_writedatastream_writes_the_task_in_chunks(task):
    task.appendcons_i_2(2)
    task.appendvars_i_2(2)
    task.putaij_iid_4(1, 0, 2.5)
    sink = Sink()
    assert task.writedatastream(0, 0, sink) == 0
    assert len(sink.views) > 3
    assert all(v.readonly for v in sink.views)
    text = b"".join(bytes(v) for v in sink.views).decode()  # read after write returned
    assert text.startswith("ZARQO TASK 1\nnumcon 2\nnumvar 2\n")
    assert "a 1 0 2.5\n" in text and text.endswith("end\n")


def test_writedatastream_with_a_raising_write(task):
    sink = Sink(OSError("disk full"))
    with pytest.raises(OSError, match="disk full"):
        task.writedatastream(0, 0, sink)
    assert len(sink.views) == 1


def test_writedatastream_without_a_write_method(task):
    with pytest.raises(AttributeError):
        task.writedatastream(0, 0, object())


def test_writedatastream_returns_the_code_as_an_int(task):
    assert task.writedatastream(9, 0, Sink()) == RES["ERR_FORMAT"]


# ---- last error ----------------------------------------------------------------

def test_getlasterror(task):
    assert task.getlasterror() == (0, "")
    task.appendcons_i_2(3)
    assert task.getaij_ii_3(5, 0) == (RES["ERR_INDEX"], None)
    expected = (RES["ERR_INDEX"], "ZRQ_getaij: Argument i is 5, outside [0, 3).")
    assert task.getlasterror() == expected
    assert task.getnumcon__1() == (0, 3)
    assert task.getlasterror() == expected  # kept until the next failure
