"""A file linked to a task stream, and the summary of the last read."""
import pytest

import _zrq
from task_texts import ENUM, linear_task, text_of
from zarqo_hooks import RES

LOG, MSG = ENUM["STREAM_LOG"], ENUM["STREAM_MSG"]


def test_a_linked_file_receives_the_messages_and_the_function_still_does(tmp_path):
    t = _zrq.Task(None)
    seen = []
    t.set_Stream(LOG, seen.append)
    path = tmp_path / "log.txt"
    path.write_text("old\n")
    assert t.linkfiletotaskstream_isi_4(LOG, str(path), 0) == (0, None)
    t.appendcons_i_2(2)
    assert path.read_text() == "".join(seen) and "Appended 2 constraints" in seen[-1]
    t.appendvars_i_2(1)  # written through at once
    assert path.read_text() == "".join(seen)
    assert t.linkfiletotaskstream_isi_4(LOG, str(path), 1) == (0, None)
    t.appendvars_i_2(1)
    assert path.read_text() == "".join(seen)
    assert t.linkfiletotaskstream_isi_4(LOG, str(path), 0) == (0, None)
    assert path.read_text() == ""
    t.dispose()


def test_linking_refuses_a_bad_stream_or_file(tmp_path):
    t = _zrq.Task(None)
    assert t.linkfiletotaskstream_isi_4(4, str(tmp_path / "f"), 0) == (RES["ERR_VALUE"], None)
    assert t.linkfiletotaskstream_isi_4(0, str(tmp_path / "no" / "f"), 0) == (RES["ERR_FILE_OPEN"], None)


def test_readsummary_tells_of_the_last_read(tmp_path):
    t = _zrq.Task(None)
    seen = []
    t.set_Stream(MSG, seen.append)
    assert t.readsummary_i_2(MSG) == (0, None)
    assert seen == ["No task data has been read.\n"]
    path = tmp_path / "small.lp"
    linear_task().writedata_s_2(str(path))
    assert t.readdataautoformat_s_2(str(path)) == (0, None)
    assert t.readsummary_i_2(MSG) == (0, None)
    assert f"'{path}' in LP" in seen[-1]
    assert "3 constraints, 4 variables (2 integer), 7 nonzeros in A" in seen[-1]
    assert t.readsummary_i_2(9) == (RES["ERR_VALUE"], None)
    # A failed read leaves the summary of the good one.
    assert t.readlpstring_s_2("nonsense") == (RES["ERR_MALFORMED"], None)
    t.readsummary_i_2(MSG)
    assert seen[-1] == seen[-2]
    assert text_of(t) == text_of(linear_task())
