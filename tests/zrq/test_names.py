"""Names of every item kind, of the objective and of the task: set, measured,
read back through the name buffer, looked up, following removal and clones;
and the generators: their argument rules and the names they make."""
import pytest

import _zrq
from binding_checks import f64, i32, i64, packed, refused
from zarqo_hooks import RES


def _domains(t, n):
    for _ in range(n):
        t.appendrdomain_L_2(1)


def _accs(t, n):
    t.appendafes_L_2(1)
    _, domain = t.appendrdomain_L_2(1)
    for _ in range(n):
        t.appendaccseq_LLO_4(domain, 0, f64(0.0))


def _cones(t, n):
    first = t.getnumvar__1()[1]
    t.appendvars_i_2(2 * n)
    for k in range(n):
        t.appendconeseq_idii_5(0, 0.0, 2, first + 2 * k)


class Kind:
    def __init__(self, word, index, makes, make, generator=None, sub=None):
        self.word, self.index, self.makes, self.make = word, index, makes, make
        self.generator, self.sub = generator, sub

    def call(self, t, what, *args):
        forms = {
            "put": f"put{self.word}name_{self.index}s_3",
            "len": f"get{self.word}namelen_{self.index}_2",
            "get": f"get{self.word}name_{self.index}O_2",
            "find": f"get{self.word}nameindex_s_2",
        }
        return getattr(t, forms[what])(*args)

    def available(self):
        return all(hasattr(_zrq.Task, m) for m in self.makes)

    def __repr__(self):
        return self.word


KINDS = [
    Kind("con", "i", ["appendcons_i_2"], lambda t, n: t.appendcons_i_2(n), "generateconnames_OsOOOOO_7", i32),
    Kind("var", "i", ["appendvars_i_2"], lambda t, n: t.appendvars_i_2(n), "generatevarnames_OsOOOOO_7", i32),
    Kind("cone", "i", ["appendconeseq_idii_5"], _cones, "generateconenames_OsOOOOO_7", i32),
    Kind("barvar", "i", ["appendbarvars_O_2"], lambda t, n: t.appendbarvars_O_2(i32(*[2] * n)),
         "generatebarvarnames_OsOOOOO_7", i32),
    Kind("domain", "L", ["appendrdomain_L_2"], _domains),
    Kind("djc", "L", ["appenddjcs_L_2"], lambda t, n: t.appenddjcs_L_2(n), "generatedjcnames_OsOOOOO_7", i64),
    Kind("acc", "L", ["appendafes_L_2", "appendrdomain_L_2", "appendaccseq_LLO_4"], _accs,
         "generateaccnames_OsOOOOO_7", i64),
]
FINDABLE = [k for k in KINDS if k.word in ("con", "var", "cone", "barvar")]
GENERATED = [k for k in KINDS if k.generator]


def task_with(kind, n):
    """A task holding n items of the kind; skipped while the kind has no store."""
    if not kind.available():
        pytest.skip(f"no {kind.word} store yet")
    t = _zrq.Task(None)
    kind.make(t, n)
    return t


def calls_of(journal, *names):
    """The journalled calls of these functions: tasks that other tests left
    to the collector may be deleted meanwhile."""
    return [c for c in journal.calls() if c.name in names]


def name_of(kind, t, index):
    buffer = bytearray()
    assert kind.call(t, "get", index, buffer) == (0, None)
    assert buffer[-1:] == b"\0"
    return buffer[:-1].decode()


def names_of(kind, t, n):
    return [name_of(kind, t, k) for k in range(n)]


# ---- setting, measuring, reading back --------------------------------------

@pytest.mark.parametrize("kind", KINDS, ids=repr)
def test_names_are_set_measured_and_read_back(kind):
    t = task_with(kind, 3)
    assert [kind.call(t, "len", k) for k in range(3)] == [(0, 0)] * 3
    assert kind.call(t, "put", 0, "größe") == (0, None)
    assert kind.call(t, "put", 2, "x y") == (0, None)
    assert kind.call(t, "len", 0) == (0, len("größe".encode()))
    assert names_of(kind, t, 3) == ["größe", "", "x y"]
    # A rename, and the empty name.
    assert kind.call(t, "put", 0, "neu") == (0, None)
    assert kind.call(t, "put", 2, "") == (0, None)
    assert names_of(kind, t, 3) == ["neu", "", ""]
    assert kind.call(t, "len", 2) == (0, 0)


@pytest.mark.parametrize("kind", KINDS, ids=repr)
def test_an_index_outside_the_kind_returns_a_code(kind):
    t = _zrq.Task(None)
    if kind.available():
        kind.make(t, 2)
    count = 2 if kind.available() else 0
    for index in (-1, count):
        buffer = bytearray(b"kept")
        assert kind.call(t, "put", index, "a") == (RES["ERR_INDEX"], None)
        assert kind.call(t, "len", index) == (RES["ERR_INDEX"], None)
        assert kind.call(t, "get", index, buffer) == (RES["ERR_INDEX"], None)
        assert buffer == b"kept"


@pytest.mark.parametrize("kind", FINDABLE, ids=repr)
def test_lookup_by_name(kind):
    t = task_with(kind, 4)
    for k, name in enumerate(["a", "b", "a", "größe"]):
        kind.call(t, "put", k, name)
    # (known, index); of two items with one name, the lower index.
    assert kind.call(t, "find", "a") == (0, (1, 0))
    assert kind.call(t, "find", "größe") == (0, (1, 3))
    assert kind.call(t, "find", "c") == (0, (0, -1))
    assert kind.call(t, "find", "") == (0, (0, -1))
    kind.call(t, "put", 0, "c")
    assert kind.call(t, "find", "a") == (0, (1, 2))
    assert kind.call(t, "find", "c") == (0, (1, 0))
    kind.call(t, "put", 2, "b")
    assert kind.call(t, "find", "a") == (0, (0, -1))
    assert kind.call(t, "find", "b") == (0, (1, 1))


def test_the_objective_and_the_task_have_names():
    t = _zrq.Task(None)
    assert (t.getobjnamelen__1(), t.gettasknamelen__1()) == ((0, 0), (0, 0))
    assert t.putobjname_s_2("kosten") == (0, None)
    assert t.puttaskname_s_2("aufgabe ä") == (0, None)
    objname, taskname = bytearray(), bytearray()
    assert t.getobjname_O_1(objname) == (0, None)
    assert t.gettaskname_O_1(taskname) == (0, None)
    assert (objname, taskname) == (b"kosten\0", "aufgabe ä\0".encode())
    assert t.gettasknamelen__1() == (0, len("aufgabe ä".encode()))


@pytest.mark.parametrize("word,remove", [("con", "removecons_O_2"), ("var", "removevars_O_2"),
                                         ("cone", "removecones_O_2"), ("barvar", "removebarvars_O_2")])
def test_names_follow_removed_items(word, remove):
    kind = next(k for k in KINDS if k.word == word)
    t = task_with(kind, 5)
    for k, name in enumerate("abcde"):
        kind.call(t, "put", k, name)
    assert getattr(t, remove)(i32(3, 1)) == (0, None)
    assert names_of(kind, t, 3) == ["a", "c", "e"]
    assert kind.call(t, "find", "e") == (0, (1, 2))
    assert kind.call(t, "find", "b") == (0, (0, -1))
    assert kind.call(t, "len", 3) == (RES["ERR_INDEX"], None)


def test_a_clone_has_the_names_and_keeps_its_own():
    t = _zrq.Task(None)
    t.appendvars_i_2(2)
    t.putvarname_is_3(1, "y")
    t.putobjname_s_2("obj")
    clone = _zrq.Task(other=t)
    clone.putvarname_is_3(1, "z")
    assert (name_of(KINDS[1], clone, 1), name_of(KINDS[1], t, 1)) == ("z", "y")
    assert clone.getobjnamelen__1() == (0, 3)
    assert t.getvarnameindex_s_2("z") == (0, (0, -1))


def test_inputdata_keeps_the_names_of_the_items_it_keeps():
    t = _zrq.Task(None)
    t.appendvars_i_2(3)
    for k, name in enumerate("xyz"):
        t.putvarname_is_3(k, name)
    assert t.inputdata64_iiOdOOOOOOOOOO_15(0, 0, f64(0, 0), 0.0, *[None] * 10) == (0, None)
    assert names_of(KINDS[1], t, 2) == ["x", "y"]
    assert t.getvarnameindex_s_2("z") == (0, (0, -1))
    t.appendvars_i_2(1)
    assert name_of(KINDS[1], t, 2) == ""


# ---- the name buffer ---------------------------------------------------------

class SubBytearray(bytearray):
    pass


GETTERS = [
    ("getvarname_iO_2", (0,), "name", "ZRQ_getvarnamelen"),
    ("getdomainname_LO_2", (0,), "name", "ZRQ_getdomainnamelen"),
    ("getobjname_O_1", (), "objname", "ZRQ_getobjnamelen"),
    ("gettaskname_O_1", (), "taskname", "ZRQ_gettasknamelen"),
    ("getstrparam_iO_2", (0,), "parvalue", "ZRQ_getstrparamlen"),
]


@pytest.fixture
def task():
    t = _zrq.Task(None)
    t.appendvars_i_2(2)
    t.putvarname_is_3(0, "ab")
    yield t
    t.dispose()


@pytest.mark.parametrize("name,args,argument,length_query", GETTERS)
@pytest.mark.parametrize("buffer", [b"", memoryview(bytearray()), None, "x"])
def test_a_name_buffer_must_be_a_bytearray(journal, task, name, args, argument, length_query, buffer):
    refused(journal, TypeError, f"Bytearray object for argument {argument}", getattr(task, name), *args, buffer)
    assert calls_of(journal, length_query) == []


def test_the_name_buffer_holds_the_name_and_its_nul(journal, task):
    for buffer in (bytearray(), SubBytearray(b"much longer than the name")):
        journal.reset()
        assert task.getvarname_iO_2(0, buffer) == (0, None)
        assert buffer == b"ab\0"
        calls = calls_of(journal, "ZRQ_getvarnamelen", "ZRQ_getvarname")
        assert [(c.name, c.args.get("sizename")) for c in calls] == [("ZRQ_getvarnamelen", None), ("ZRQ_getvarname", 3)]
    unnamed = bytearray(b"xyz")
    assert task.getvarname_iO_2(1, unnamed) == (0, None)
    assert unnamed == b"\0"


def test_a_failing_length_query_leaves_the_buffer_alone(journal, task):
    buffer = bytearray(b"as it was")
    journal.fail_next("ZRQ_getvarnamelen", 77)
    assert task.getvarname_iO_2(0, buffer) == (77, None)
    assert buffer == b"as it was"


def test_a_failing_name_call_leaves_no_view_behind(journal, task):
    buffer = bytearray()
    journal.fail_next("ZRQ_getvarname", 78)
    assert task.getvarname_iO_2(0, buffer) == (78, None)
    assert len(buffer) == 3
    buffer.extend(b"resizable")


def test_a_raising_callable_during_the_name_call_raises(journal, task):
    task.set_Stream(0, lambda m: 1 / 0)
    buffer = bytearray()
    journal.emit_next("ZRQ_getvarname", "x")
    with pytest.raises(ZeroDivisionError):
        task.getvarname_iO_2(0, buffer)
    buffer.extend(b"resizable")


# ---- generators: argument rules ----------------------------------------------

def generator_args(**changes):
    """Valid arguments for two items named over a shape of two positions."""
    args = dict(sub=i32(0, 1), fmt="x{0}", dims=i32(2), sp=None, namedaxisidxs=None, offsets=None, bytes=None)
    args.update(changes)
    return list(args.values())


BYTES_ONLY = memoryview(bytearray(b"ab\0"))
REFUSED = [
    # (changes, message), the tests in argument order.
    (dict(sub=[0, 1]), "Expected a memoryview object for argument subj"),
    (dict(sub=i64(0, 1)), "Expected a continuous memoryview object for argument subj"),
    (dict(sub=[0], dims=b"x"), "Expected a memoryview object for argument subj"),
    (dict(dims=b"\0\0\0\2"), "Expected a memoryview object for argument dims"),
    (dict(dims=i64(2)), "Expected a continuous memoryview object for argument dims"),
    (dict(sp=i32(0, 1)), "Expected a continuous memoryview object for argument sp"),
    (dict(namedaxisidxs=i64(0)), "Expected a continuous memoryview object for argument namedaxisidxs"),
    (dict(namedaxisidxs=i64(0), offsets=[0]), "Expected a continuous memoryview object for argument namedaxisidxs"),
    (dict(offsets=[0], bytes=BYTES_ONLY), "Expected a memoryview object for argument names"),
    (dict(offsets=i64(0), bytes=b"ab\0"), "Expected a memoryview object for argument names"),
    # Both type tests come before both stride tests.
    (dict(offsets=i32(0), bytes=b"ab\0"), "Expected a memoryview object for argument names"),
    (dict(offsets=i32(0), bytes=BYTES_ONLY), "Expected a continuous memoryview object for argument names"),
    (dict(offsets=i64(0), bytes=i32(0)), "Expected a continuous memoryview object for argument names"),
    (dict(sp=i64(0, 1, 0)), "Array is too short in argument sp"),
    (dict(sub=i32(0, 1, 2, 3, 4), dims=i32(5), sp=i64(0, 1, 2, 3)), "Array is too short in argument sp"),
    (dict(sub=None, sp=i64(0)), "Array is too short in argument sp"),
    # Every offset lies between 0 and the position of the buffer's last NUL.
    (dict(offsets=i64(0, 4), bytes=memoryview(bytearray(b"ab\0cd"))), "Array is too short in argument names"),
    (dict(offsets=i64(-1), bytes=BYTES_ONLY), "Array is too short in argument names"),
    (dict(offsets=i64(0), bytes=memoryview(bytearray(b"abc"))), "Array is too short in argument names"),
    (dict(offsets=i64(0), bytes=memoryview(bytearray())), "Array is too short in argument names"),
    (dict(offsets=i64(0, 3), bytes=BYTES_ONLY, sp=i64(0)), "Array is too short in argument names"),
]


@pytest.mark.parametrize("changes,message", REFUSED)
def test_generator_refusals_come_before_the_call(journal, changes, message):
    t = _zrq.Task(None)
    t.appendvars_i_2(2)
    refused(journal, TypeError, message, t.generatevarnames_OsOOOOO_7, *generator_args(**changes))


@pytest.mark.parametrize("name,sub", [("generateaccnames_OsOOOOO_7", "sub"), ("generatedjcnames_OsOOOOO_7", "sub"),
                                      ("generateconnames_OsOOOOO_7", "subi"),
                                      ("generateconenames_OsOOOOO_7", "subk"),
                                      ("generatebarvarnames_OsOOOOO_7", "subj")])
def test_each_generator_names_its_list_argument(journal, name, sub):
    wrong = i32(0) if name.startswith(("generateacc", "generatedjc")) else i64(0)
    refused(journal, TypeError, f"Expected a continuous memoryview object for argument {sub}",
            getattr(_zrq.Task(None), name), *generator_args(sub=wrong))


@pytest.mark.parametrize("offsets,data,numnames", [
    ([1, 2], None, 0),                                # the bytes absent: the offsets are not looked at
    (None, b"no memoryview", 0),                      # the offsets absent
    (i64(), memoryview(bytearray(b"no NUL")), 0),     # an empty list, whatever the buffer holds
    (i64(2), BYTES_ONLY, 1),                          # the last NUL itself: the empty string
])
def test_absent_and_empty_string_lists(journal, offsets, data, numnames):
    t = _zrq.Task(None)
    t.appendvars_i_2(2)
    journal.reset()
    assert t.generatevarnames_OsOOOOO_7(*generator_args(offsets=offsets, bytes=data)) == (0, None)
    [call] = calls_of(journal, "ZRQ_generatevarnames")
    assert call.args["numnames"] == numnames
    assert call.args["names"] == ("ptr" if numnames else None)


def test_a_generator_with_nothing_given(journal):
    t = _zrq.Task(None)
    journal.reset()
    assert t.generatevarnames_OsOOOOO_7(None, "x", None, None, None, None, None) == (0, None)
    assert calls_of(journal, "ZRQ_generatevarnames") == [("ZRQ_generatevarnames", {
        "num": 0, "sub": None, "fmt": "ptr", "ndims": 0, "dims": None, "sp": None, "numnamedaxis": 0,
        "namedaxisidxs": None, "numnames": 0, "names": None})]


def test_an_int64_list_passes_its_64_bit_count(journal):
    t = _zrq.Task(None)
    journal.reset()
    code, _ = t.generateaccnames_OsOOOOO_7(*generator_args(sub=i64(0, 1, 2), dims=i32(3)))
    assert calls_of(journal, "ZRQ_generateaccnames")[0].args["num"] == 3
    assert code == RES["ERR_INDEX"]  # the task holds no ACCs


# ---- generators: the names ---------------------------------------------------

def generate(t, kind, sub, fmt, dims=None, sp=None, named=None, names=()):
    offsets, data = packed(*names) if names else (None, None)
    return getattr(t, kind.generator)(kind.sub(*sub), fmt, None if dims is None else i32(*dims),
                                      None if sp is None else i64(*sp), None if named is None else i32(*named),
                                      offsets, data)


VAR = KINDS[1]


def test_positions_run_with_the_last_axis_fastest():
    t = task_with(VAR, 6)
    assert generate(t, VAR, range(6), "x[{0},{1}]", dims=(2, 3)) == (0, None)
    names = names_of(VAR, t, 6)
    assert names == ["x[0,0]", "x[0,1]", "x[0,2]", "x[1,0]", "x[1,1]", "x[1,2]"]
    assert [t.getvarnameindex_s_2(n) for n in names] == [(0, (1, k)) for k in range(6)]


def test_items_take_their_positions_from_sp_or_their_place_in_the_list():
    t = task_with(VAR, 4)
    assert generate(t, VAR, [3, 0, 1], "x[{0},{1}]", dims=(2, 3), sp=(5, 0, 3)) == (0, None)
    assert names_of(VAR, t, 4) == ["x[0,0]", "x[1,0]", "", "x[1,2]"]
    assert generate(t, VAR, [2, 0], "y{0}", dims=(4,)) == (0, None)
    assert names_of(VAR, t, 4) == ["y1", "x[1,0]", "y0", "x[1,2]"]


def test_named_axes_take_their_names_in_list_order():
    t = task_with(VAR, 6)
    assert generate(t, VAR, range(6), "{1}.{0}", dims=(2, 3), named=(1, 0),
                    names=("α", "β", "γ", "top", "bottom")) == (0, None)
    assert names_of(VAR, t, 6) == ["α.top", "β.top", "γ.top", "α.bottom", "β.bottom", "γ.bottom"]
    assert generate(t, VAR, range(2), "{{{0}}} {0}{0}", dims=(2,), named=(0,), names=("a", "b", "extra")) == (0, None)
    assert names_of(VAR, t, 2) == ["{a} aa", "{b} bb"]


def test_the_packed_list_reads_each_string_to_its_nul():
    t = task_with(VAR, 2)
    data = memoryview(bytearray(b"ab\0cd\0"))
    assert t.generatevarnames_OsOOOOO_7(i32(0, 1), "{0}", i32(2), None, i32(0), i64(0, 3), data) == (0, None)
    assert names_of(VAR, t, 2) == ["ab", "cd"]


CANNOT_NAME = [
    # (sub, fmt, dims, sp, named, names, code)
    ([0, 3], "x{0}", (2,), None, None, (), "ERR_INDEX"),             # no item 3
    ([0, 1], "x{0}", (2,), (1, 2), None, (), "ERR_INDEX"),           # no position 2
    ([0, 1], "x{0}", (2,), (0, -1), None, (), "ERR_INDEX"),
    ([0, 1], "x", None, None, None, (), "ERR_INDEX"),                # one position only
    ([0], "x{0}{1}", (2,), None, None, (), "ERR_NAME_FORMAT"),       # no axis 1
    ([0], "x{}", (2,), None, None, (), "ERR_NAME_FORMAT"),
    ([0], "x{a}", (2,), None, None, (), "ERR_NAME_FORMAT"),
    ([0], "x{0", (2,), None, None, (), "ERR_NAME_FORMAT"),
    ([0], "x}", (2,), None, None, (), "ERR_NAME_FORMAT"),
    ([0], "x{0}", (2,), None, (0,), ("a",), "ERR_SIZE"),             # too few names
    ([0], "x{0}", (2,), None, (1,), ("a", "b"), "ERR_INDEX"),        # no axis 1 to name
    ([0], "x{0}", (2,), None, (0, 0), ("a", "b", "c", "d"), "ERR_INCONSISTENT"),
    ([0], "x{0}", (-2,), None, None, (), "ERR_SIZE"),
]


@pytest.mark.parametrize("sub,fmt,dims,sp,named,names,code", CANNOT_NAME)
def test_what_cannot_be_named_returns_a_code_and_names_nothing(sub, fmt, dims, sp, named, names, code):
    t = task_with(VAR, 3)
    t.putvarname_is_3(0, "kept")
    assert generate(t, VAR, sub, fmt, dims, sp, named, names) == (RES[code], None)
    assert names_of(VAR, t, 3) == ["kept", "", ""]


@pytest.mark.parametrize("kind", GENERATED, ids=repr)
def test_every_generator_names_alike(kind):
    t = task_with(kind, 4)
    assert generate(t, kind, [3, 1, 0], "{0}:{1}", dims=(2, 2), sp=(0, 1, 3), named=(0,),
                    names=("p", "q")) == (0, None)
    assert names_of(kind, t, 4) == ["q:1", "p:1", "", "p:0"]
    assert generate(t, kind, [4], "z", dims=(5,)) == (RES["ERR_INDEX"], None)
