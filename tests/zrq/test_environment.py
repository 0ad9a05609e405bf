"""Environment routines: the version, the description of every response
code, the introduction and files linked to environment streams."""
import pytest

import _zrq
from zarqo_hooks import RES


def listening_env():
    """An Env whose four streams each collect their messages."""
    env = _zrq.Env()
    heard = {k: [] for k in range(4)}
    for k in range(4):
        env.set_Stream(k, heard[k].append)
    return env, heard


def text(buffer):
    return buffer[:buffer.index(0)].decode()


def test_getversion_is_static():
    assert _zrq.Env.getversion__0() == (0, (10, 2, 1))
    assert _zrq.Env().getversion__0() == (0, (10, 2, 1))


@pytest.mark.parametrize("symbol,code", sorted(RES.items(), key=lambda item: item[1]))
def test_every_code_has_a_name_and_a_description(symbol, code):
    symname, description = bytearray(b"old"), bytearray()
    assert _zrq.Env.getcodedesc_iOO_1(code, symname, description) == (0, None)
    assert len(symname) == len(description) == 1024
    assert text(symname) == "ZRQ_RES_" + symbol
    assert 0 < len(text(description)) < 1024
    symname.append(0)  # no export left behind


def test_an_unknown_code(journal):
    symname, description = bytearray(b"a"), bytearray(b"b")
    assert _zrq.Env.getcodedesc_iOO_1(-1, symname, description) == (RES["ERR_VALUE"], None)
    assert len(symname) == len(description) == 1024
    assert journal.names() == ["ZRQ_getcodedesc"]


def test_both_bytearrays_are_tested_before_either_is_resized(journal):
    first = bytearray(b"keep")
    with pytest.raises(TypeError, match="^Bytearray object for argument str$"):
        _zrq.Env.getcodedesc_iOO_1(0, first, memoryview(bytearray(4)))
    with pytest.raises(TypeError, match="^Bytearray object for argument symname$"):
        _zrq.Env.getcodedesc_iOO_1(0, None, first)
    assert first == b"keep"
    assert journal.names() == []


@pytest.mark.parametrize("stream", range(4))
def test_echointro_writes_on_its_stream_only(stream):
    env, heard = listening_env()
    assert env.echointro_i_2(stream) == (0, None)
    assert [k for k in heard if heard[k]] == [stream]
    [intro] = heard[stream]
    assert "zarqo64_10_2" in intro and "10.2.1" in intro


@pytest.mark.parametrize("stream", [-1, 4])
def test_echointro_refuses_other_streams(stream):
    env, heard = listening_env()
    assert env.echointro_i_2(stream) == (RES["ERR_VALUE"], None)
    assert heard[0] == heard[1] == heard[3] == []  # the refusal is reported on the error stream


def test_a_linked_file_gets_every_message_besides_the_callable(tmp_path):
    env, heard = listening_env()
    path = tmp_path / "log.txt"
    assert env.linkfiletoenvstream_isi_4(1, str(path), 0) == (0, None)
    env.echointro_i_2(1)
    env.echointro_i_2(0)
    # Written as it arrives, before the environment goes.
    assert path.read_text() == heard[1][0]
    env.echointro_i_2(1)
    assert path.read_text() == heard[1][0] * 2
    env.dispose()
    assert path.read_text() == heard[1][0] * 2


def test_the_error_stream_can_go_to_a_file(tmp_path):
    env, heard = listening_env()
    path = tmp_path / "errors.txt"
    env.linkfiletoenvstream_isi_4(2, str(path), 0)
    assert env.axpy_idOO_5(-1, 1.0, None, None) == (RES["ERR_SIZE"], None)
    assert path.read_text() == "".join(heard[2]) and "ZRQ_axpy" in path.read_text()


@pytest.mark.parametrize("append,expected", [(1, "before\n{intro}"), (0, "{intro}")])
def test_append_or_truncate(tmp_path, append, expected):
    env, heard = listening_env()
    path = tmp_path / "log.txt"
    path.write_text("before\n")
    env.linkfiletoenvstream_isi_4(3, str(path), append)
    env.echointro_i_2(3)
    assert path.read_text() == expected.format(intro=heard[3][0])


def test_linking_again_closes_the_first_file(tmp_path):
    env, heard = listening_env()
    first, second = tmp_path / "first.txt", tmp_path / "second.txt"
    env.linkfiletoenvstream_isi_4(0, str(first), 0)
    env.echointro_i_2(0)
    env.linkfiletoenvstream_isi_4(0, str(second), 0)
    env.echointro_i_2(0)
    assert first.read_text() == second.read_text() == heard[0][0]


@pytest.mark.parametrize("stream,name,code", [
    (0, "missing-folder/log.txt", "ERR_FILE_OPEN"),
    (4, "log.txt", "ERR_VALUE"),
    (-1, "log.txt", "ERR_VALUE"),
])
def test_link_refusals_keep_the_link_before(tmp_path, stream, name, code):
    env, heard = listening_env()
    kept = tmp_path / "kept.txt"
    env.linkfiletoenvstream_isi_4(0, str(kept), 0)
    assert env.linkfiletoenvstream_isi_4(stream, str(tmp_path / name), 0) == (RES[code], None)
    env.echointro_i_2(0)
    assert kept.read_text() == heard[0][0]
    assert not (tmp_path / name).exists()
