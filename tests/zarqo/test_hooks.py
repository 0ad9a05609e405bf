"""The stand-in's test hooks: what they refuse, and that an injection is
used up by the one call it names."""
import pytest

import _zrq
import zarqo_hooks
from zarqo_hooks import RES


@pytest.fixture(autouse=True)
def clean():
    zarqo_hooks.reset()
    yield
    zarqo_hooks.reset()


@pytest.mark.parametrize("function", ["ZRQ_makeemptytask", "ZRQ_writedatahandle", "ZRQ_getlasterror"])
def test_no_library_thread_during_calls_made_holding_the_lock(function):
    # Such a thread would wait for the interpreter lock forever.
    assert zarqo_hooks.emit_next(function, "x", on_thread=True) != 0
    assert zarqo_hooks.progress_next(function, 1, on_thread=True) != 0
    assert zarqo_hooks.emit_next(function, "x") == 0


@pytest.mark.parametrize("stream", [-1, 4])
def test_a_bad_stream_is_refused(stream):
    assert zarqo_hooks.emit_next("ZRQ_getnumcon", "x", stream=stream) != 0


def test_an_injection_is_used_up_by_one_call():
    t = _zrq.Task(None)
    got = []
    t.set_Stream(0, got.append)
    zarqo_hooks.fail_next("ZRQ_getnumcon", 123)
    zarqo_hooks.emit_next("ZRQ_getnumcon", "once")
    assert t.getnumcon__1() == (123, None)
    assert t.getnumcon__1() == (0, 0)
    assert got == ["once"]
    assert t.getlasterror() == (123, "ZRQ_getnumcon: Injected failure.")


def test_reset_drops_pending_injections():
    t = _zrq.Task(None)
    zarqo_hooks.fail_next("ZRQ_getnumvar", RES["ERR_INDEX"])
    zarqo_hooks.reset()
    assert t.getnumvar__1() == (0, 0)
    assert zarqo_hooks.names() == ["ZRQ_getnumvar"]
