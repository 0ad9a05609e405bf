"""Parameters of the three kinds: set by identifier, by name and from text,
read back, tested by name, restored, cloned, and carried by parameter
files; what is refused changes nothing."""
import re

import pytest

import _zrq
from zarqo_hooks import HEADER, RES

IDS = {name: int(value) for name, value in re.findall(r"(ZRQ_[DIS]PAR_\w+) = (\d+)", HEADER.read_text())}


class Kind:
    def __init__(self, word, method, name, default, value, text):
        self.word, self.method, self.name = word, method, name
        self.id = IDS[name]
        self.default, self.value, self.text = default, value, text

    def get(self, t):
        if self.word == "str":
            buffer = bytearray()
            code, length = t.getstrparam_iO_2(self.id, buffer)
            assert code == 0 and len(buffer) == length + 1 and buffer[-1] == 0
            return buffer[:-1].decode()
        return getattr(t, f"get{self.word}param_i_2")(self.id)[1]

    def put(self, t, value, parameter=None):
        return getattr(t, f"put{self.word}param_i{self.method}_3")(self.id if parameter is None else parameter, value)

    def put_named(self, t, value, name=None):
        return getattr(t, f"putna{self.word}param_s{self.method}_3")(self.name if name is None else name, value)

    def __repr__(self):
        return self.word


DOU = Kind("dou", "d", "ZRQ_DPAR_BASIS_TOL_X", 1e-6, 1e-7, "1e-07")
INT = Kind("int", "i", "ZRQ_IPAR_PRESOLVE_USE", 1, 0, "0")
STR = Kind("str", "s", "ZRQ_SPAR_DATA_FILE_NAME", "", "größe lp.mps", "größe lp.mps")
KINDS = [DOU, INT, STR]
OTHER = {"dou": INT, "int": STR, "str": DOU}


@pytest.fixture
def task():
    t = _zrq.Task(None)
    yield t
    t.dispose()


@pytest.mark.parametrize("kind", KINDS, ids=repr)
def test_set_by_identifier_by_name_and_from_text(task, kind):
    assert kind.get(task) == kind.default
    assert kind.put(task, kind.value) == (0, None)
    assert kind.get(task) == kind.value
    assert task.setdefaults__1() == (0, None)
    assert kind.put_named(task, kind.value) == (0, None)
    assert kind.get(task) == kind.value
    task.setdefaults__1()
    assert task.putparam_ss_3(kind.name, kind.text) == (0, None)
    assert kind.get(task) == kind.value


@pytest.mark.parametrize("kind", KINDS, ids=repr)
def test_names_map_to_identifiers_of_their_own_kind(task, kind):
    test = getattr(task, f"is{kind.word}parname_s_2")
    assert test(kind.name) == (0, kind.id)
    for name in (OTHER[kind.word].name, "ZRQ_NO_SUCH_PARAMETER", "", kind.name.lower()):
        assert test(name) == (RES["ERR_PARAM_UNKNOWN"], None)
        assert kind.put_named(task, kind.value, name) == (RES["ERR_PARAM_UNKNOWN"], None)
    assert task.putparam_ss_3("ZRQ_NO_SUCH_PARAMETER", "1") == (RES["ERR_PARAM_UNKNOWN"], None)
    assert kind.get(task) == kind.default


@pytest.mark.parametrize("kind,end", [(DOU, "ZRQ_DPAR_END"), (INT, "ZRQ_IPAR_END"), (STR, "ZRQ_SPAR_END")],
                         ids=["dou", "int", "str"])
def test_an_identifier_outside_the_kind_returns_a_code(task, kind, end):
    for parameter in (-1, IDS[end]):
        assert kind.put(task, kind.value, parameter) == (RES["ERR_PARAM_UNKNOWN"], None)
        getter = "getstrparamlen_i_2" if kind.word == "str" else f"get{kind.word}param_i_2"
        assert getattr(task, getter)(parameter) == (RES["ERR_PARAM_UNKNOWN"], None)


BAD_VALUES = [
    (DOU, 2.0, ["2", "", " 1e-7", "1e-7 ", "1e-7x", "nan", "0x1p-20", "1,5"]),
    (INT, 2, ["2", "", "1.0", "+-1", "2147483648", "0x1", "one"]),
    (STR, "a\nb", ["a\nb", "a\rb"]),
]


@pytest.mark.parametrize("kind,value,texts", BAD_VALUES, ids=["dou", "int", "str"])
def test_bad_values_return_a_code_and_change_nothing(task, kind, value, texts):
    kind.put(task, kind.value)
    assert kind.put(task, value) == (RES["ERR_PARAM_VALUE"], None)
    assert kind.put_named(task, value) == (RES["ERR_PARAM_VALUE"], None)
    for text in texts:
        assert task.putparam_ss_3(kind.name, text) == (RES["ERR_PARAM_VALUE"], None), text
    assert kind.get(task) == kind.value


@pytest.mark.parametrize("name,text,value", [
    ("ZRQ_DPAR_OPTIMIZER_MAX_TIME", "inf", float("inf")),
    ("ZRQ_DPAR_OPTIMIZER_MAX_TIME", "-1.5E+2", -150.0),
    ("ZRQ_DPAR_MIO_TOL_REL_GAP", "+0.25", 0.25),
    ("ZRQ_IPAR_LOG", "+7", 7),
    ("ZRQ_IPAR_MIO_MAX_NUM_BRANCHES", "-1", -1),
])
def test_texts_that_parse(task, name, text, value):
    assert task.putparam_ss_3(name, text) == (0, None)
    getter = task.getdouparam_i_2 if "_DPAR_" in name else task.getintparam_i_2
    assert getter(IDS[name]) == (0, value)


def test_counts_of_each_kind(task):
    assert [task.getnumparam_i_2(k) for k in range(3)] == [
        (0, IDS["ZRQ_DPAR_END"]), (0, IDS["ZRQ_IPAR_END"]), (0, IDS["ZRQ_SPAR_END"])]
    assert task.getnumparam_i_2(3) == (RES["ERR_VALUE"], None)


def test_setdefaults_restores_every_default_and_a_clone_copies(task):
    for kind in KINDS:
        kind.put(task, kind.value)
    clone = _zrq.Task(other=task)
    assert [k.get(clone) for k in KINDS] == [k.value for k in KINDS]
    assert task.setdefaults__1() == (0, None)
    assert [k.get(task) for k in KINDS] == [k.default for k in KINDS]
    assert [k.get(clone) for k in KINDS] == [k.value for k in KINDS]


def test_the_string_buffer_and_its_length(journal, task):
    STR.put(task, "größe")
    buffer = bytearray(b"longer than the value")
    journal.reset()
    assert task.getstrparam_iO_2(STR.id, buffer) == (0, len("größe".encode()))
    assert buffer == "größe\0".encode()
    calls = [c for c in journal.calls() if c.name.startswith("ZRQ_getstrparam")]
    assert [(c.name, c.args.get("maxlen")) for c in calls] == [
        ("ZRQ_getstrparamlen", None), ("ZRQ_getstrparam", 8)]
    assert task.getstrparamlen_i_2(STR.id) == (0, 7)


@pytest.mark.parametrize("name", ["setdefaults__1", "getmemusagetask__1", "getobjnamelen__1"])
def test_methods_without_arguments_refuse_one(task, name):
    with pytest.raises(TypeError):
        getattr(task, name)(0)


def test_the_log_level_silences_the_log_stream(task):
    got = []
    task.set_Stream(0, got.append)
    task.appendcons_i_2(1)
    task.putintparam_ii_3(IDS["ZRQ_IPAR_LOG"], 0)
    task.appendcons_i_2(1)
    assert got == ["Appended 1 constraints; the task has 1.\n"]


# ---- parameter files -----------------------------------------------------------

def every_value(t):
    values = {}
    for name, parameter in IDS.items():
        if name.endswith("_END"):
            continue
        kind = {"D": DOU, "I": INT, "S": STR}[name[4]]
        values[name] = Kind(kind.word, kind.method, name, None, None, None).get(t)
    return values


def test_a_written_file_reads_back(task, tmp_path):
    path = tmp_path / "all.par"
    changed = {"ZRQ_DPAR_BASIS_TOL_X": 1 / 3, "ZRQ_DPAR_OPTIMIZER_MAX_TIME": float("inf"),
               "ZRQ_IPAR_LOG": 3, "ZRQ_SPAR_DATA_FILE_NAME": "  mit Leer zeichen.mps"}
    for name, value in changed.items():
        assert task.putparam_ss_3(name, str(value) if not isinstance(value, float) else repr(value)) == (0, None)
    assert task.writeparamfile_s_2(str(path)) == (0, None)
    lines = path.read_text().splitlines()
    assert lines[0].startswith("#")
    assert sorted(line.split()[0] for line in lines[1:]) == sorted(n for n in IDS if not n.endswith("_END"))
    assert "ZRQ_DPAR_BASIS_TOL_X 0.3333333333333333" in lines
    other = _zrq.Task(None)
    assert other.readparamfile_s_2(str(path)) == (0, None)
    # The blanks around a string value do not survive the line format.
    expected = every_value(task) | {"ZRQ_SPAR_DATA_FILE_NAME": "mit Leer zeichen.mps"}
    assert every_value(other) == expected


def test_a_file_written_by_hand(task, tmp_path):
    path = tmp_path / "hand.par"
    path.write_bytes("# tolerances\n\n  ZRQ_DPAR_BASIS_TOL_S\t 1e-9  \r\n   # indented comment\n"
                     "ZRQ_IPAR_OPTIMIZER 2\nZRQ_SPAR_PARAM_WRITE_FILE_NAME out dir/p #1.par\n"
                     "ZRQ_SPAR_DATA_FILE_NAME\n".encode())
    STR.put(task, "replaced by the empty value")
    assert task.readparamfile_s_2(str(path)) == (0, None)
    assert task.getdouparam_i_2(IDS["ZRQ_DPAR_BASIS_TOL_S"]) == (0, 1e-9)
    assert task.getintparam_i_2(IDS["ZRQ_IPAR_OPTIMIZER"]) == (0, 2)
    buffer = bytearray()
    task.getstrparam_iO_2(IDS["ZRQ_SPAR_PARAM_WRITE_FILE_NAME"], buffer)
    assert buffer == b"out dir/p #1.par\0"
    assert STR.get(task) == ""


@pytest.mark.parametrize("lines,code", [
    (["ZRQ_IPAR_LOG 4", "ZRQ_NO_SUCH 1", "ZRQ_IPAR_OPTIMIZER 9"], "ERR_PARAM_UNKNOWN"),
    (["ZRQ_IPAR_LOG 4", "ZRQ_IPAR_OPTIMIZER 9", "ZRQ_NO_SUCH 1"], "ERR_PARAM_VALUE"),
    (["ZRQ_IPAR_LOG 4", "ZRQ_DPAR_BASIS_TOL_X"], "ERR_PARAM_VALUE"),
    (["ZRQ_IPAR_LOG 4", "ZRQ_IPAR_OPTIMIZER=1"], "ERR_PARAM_UNKNOWN"),
])
def test_a_bad_line_returns_its_code_and_changes_nothing(task, tmp_path, lines, code):
    path = tmp_path / "bad.par"
    path.write_text("\n".join(lines) + "\n")
    assert task.readparamfile_s_2(str(path)) == (RES[code], None)
    assert task.getintparam_i_2(IDS["ZRQ_IPAR_LOG"]) == (0, 10)
    assert str(path) in task.getlasterror()[1] and "line" in task.getlasterror()[1]


def test_files_that_cannot_be_read_or_written(task, tmp_path):
    assert task.readparamfile_s_2(str(tmp_path / "missing.par")) == (RES["ERR_FILE_OPEN"], None)
    assert task.writeparamfile_s_2(str(tmp_path / "no dir" / "p.par")) == (RES["ERR_FILE_OPEN"], None)
    assert task.readparamfile_s_2(str(tmp_path)) == (RES["ERR_FILE_READ"], None)
    assert task.writeparamfile_s_2("/dev/full") == (RES["ERR_FILE_WRITE"], None)
