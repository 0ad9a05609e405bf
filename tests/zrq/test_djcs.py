"""Disjunctive constraints through every writer and every reader, both
variants of each twin; the validity rules by response-code class with the
store unchanged after a refusal; and the binding's own tests: lengths,
the order of the count queries, and writable outputs."""
import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32, i64, library_args, refused
from zarqo_hooks import RES

VARIANTS = ("memoryview", "bytearray")
NUMAFE = 8
SENTINEL = -7777


@pytest.fixture
def task():
    """Eight AFEs and domains 0 to 4 of sizes 1, 2, 1, 3 and 0."""
    t = _zrq.Task(None)
    t.appendafes_L_2(NUMAFE)
    t.appendrdomain_L_2(1)
    t.appendrplusdomain_L_2(2)
    t.appendrzerodomain_L_2(1)
    t.appendquadraticconedomain_L_2(3)
    t.appendrdomain_L_2(0)
    yield t
    t.dispose()


# Each DJC as (domains, afes, b, term sizes).
FILLED = [
    ([1, 0, 2], [5, 7, 0, 0], [1.5, -2.0, 0.25, 3.0], [1, 2]),
    ([], [], [], []),
    ([3], [2, 3, 4], [0.5, 0.5, -1.0], [1]),
    ([4, 0], [6], [0.0], [1, 1]),
]


def fill(t):
    """DJC 0 by putdjc, 1 to 3 by one slice (1 of no terms; 3 with a null b)."""
    assert t.appenddjcs_L_2(4) == (0, None)
    assert t.putdjc_LOOOO_6(0, i64(1, 0, 2), i64(5, 7, 0, 0), f64(1.5, -2.0, 0.25, 3.0), i64(1, 2)) == (0, None)
    assert t.putdjcslice_LLOOOOO_8(1, 3, i64(3), i64(2, 3, 4), f64(0.5, 0.5, -1.0), i64(1), i64(0, 1)) == (0, None)
    assert t.putdjcslice_LLOOOOO_8(3, 4, i64(4, 0), i64(6), None, i64(1, 1), i64(2)) == (0, None)


def out(variant, n, dtype):
    if variant == "memoryview":
        return memoryview(np.full(n, SENTINEL, dtype))
    return bytearray(b"stale")


def values(array, dtype):
    if isinstance(array, bytearray):
        return np.frombuffer(bytes(array), dtype).tolist()
    return array.tolist()


# (count query, reader stem, item type), in the order of a DJC's lists.
LISTS = [("getdjcnumdomain_L_2", "getdjcdomainidxlist_LO", np.int64),
         ("getdjcnumafe_L_2", "getdjcafeidxlist_LO", np.int64),
         ("getdjcnumafe_L_2", "getdjcb_LO", np.float64),
         ("getdjcnumterm_L_2", "getdjctermsizelist_LO", np.int64)]


def one_by_one(t, variant):
    """Every DJC's lists, each read by its own reader."""
    out_djcs = []
    for k in range(t.getnumdjc__1()[1]):
        lists = []
        for count, stem, dtype in LISTS:
            code, n = getattr(t, count)(k)
            assert code == 0
            array = out(variant, n, dtype)
            assert getattr(t, stem + ("_3" if variant == "memoryview" else "_2"))(k, array) == (0, None)
            lists.append(values(array, dtype))
        out_djcs.append(tuple(lists))
    return out_djcs


def joined(t, variant):
    """The five lists of getdjcs."""
    sizes = [t.getdjcnumdomaintot__1()[1], t.getdjcnumafetot__1()[1], t.getdjcnumafetot__1()[1],
             t.getdjcnumtermtot__1()[1], t.getnumdjc__1()[1]]
    types = [np.int64, np.int64, np.float64, np.int64, np.int64]
    arrays = [out(variant, n, dtype) for n, dtype in zip(sizes, types)]
    method = t.getdjcs_OOOOO_6 if variant == "memoryview" else t.getdjcs_OOOOO_1
    assert method(*arrays) == (0, None)
    return [values(a, dtype) for a, dtype in zip(arrays, types)]


def expected_joined(djcs):
    return [sum((list(d[k]) for d in djcs), []) for k in range(4)] + [[len(d[3]) for d in djcs]]


def snapshot(t):
    return one_by_one(t, "memoryview"), joined(t, "memoryview")


@pytest.mark.parametrize("variant", VARIANTS)
def test_every_writer_round_trips_through_every_reader(task, variant):
    fill(task)
    assert one_by_one(task, variant) == FILLED
    assert joined(task, variant) == expected_joined(FILLED)
    assert [task.getdjcnumdomaintot__1(), task.getdjcnumafetot__1(), task.getdjcnumtermtot__1()] == [
        (0, 6), (0, 8), (0, 5)]


def test_a_rewrite_replaces_and_the_totals_follow(task):
    fill(task)
    assert task.putdjc_LOOOO_6(0, None, None, None, None) == (0, None)
    assert task.putdjcslice_LLOOOOO_8(1, 2, i64(3, 1), i64(0, 1, 2, 3, 4), None, i64(2), i64(1)) == (0, None)
    djcs = [([], [], [], []), ([3, 1], [0, 1, 2, 3, 4], [0.0] * 5, [2]), FILLED[2], FILLED[3]]
    assert snapshot(task) == (djcs, expected_joined(djcs))
    assert [task.getdjcnumdomaintot__1(), task.getdjcnumafetot__1(), task.getdjcnumtermtot__1()] == [
        (0, 5), (0, 9), (0, 4)]


def test_appended_djcs_are_empty_and_a_clone_copies_them(task):
    assert task.appenddjcs_L_2(0) == (0, None)
    fill(task)
    assert task.appenddjcs_L_2(2) == (0, None)
    assert one_by_one(task, "memoryview") == FILLED + [([], [], [], [])] * 2
    clone = _zrq.Task(other=task)
    task.putdjc_LOOOO_6(2, None, None, None, None)
    assert one_by_one(clone, "bytearray") == FILLED + [([], [], [], [])] * 2


def test_inputdata_drops_the_djcs_with_their_domains_and_afes(task):
    fill(task)
    assert task.inputdata64_iiOdOOOOOOOOOO_15(0, 0, None, 0.0, None, None, None, None, None, None, None, None,
                                               None, None) == (0, None)
    assert (task.getnumdjc__1(), task.getnumdomain__1(), task.getnumafe__1()) == ((0, 0), (0, 0), (0, 0))
    assert task.getdjcnumafetot__1() == (0, 0)


def test_the_library_gets_each_list_with_its_own_length(journal, task):
    task.appenddjcs_L_2(1)
    assert library_args(journal, task.putdjc_LOOOO_6, 0, None, None, None, None) == {
        "djcidx": 0, "numdomidx": 0, "domidxlist": None, "numafeidx": 0, "afeidxlist": None, "b": None,
        "numterms": 0, "termsizelist": None}
    args = library_args(journal, task.putdjcslice_LLOOOOO_8, 0, 1, i64(3), i64(1, 2, 3), None, i64(1), i64(1))
    assert {k: args[k] for k in ("idxfirst", "idxlast", "numdomidx", "numafeidx", "b", "numterms")} == {
        "idxfirst": 0, "idxlast": 1, "numdomidx": 1, "numafeidx": 3, "b": None, "numterms": 1}
    assert library_args(journal, task.appenddjcs_L_2, 0) == {"num": 0}
    # An empty slice needs no termsindjc.
    for termsindjc in (None, i64()):
        assert task.putdjcslice_LLOOOOO_8(1, 1, None, None, None, None, termsindjc) == (0, None)


def test_capacity(task):
    task.appenddjcs_L_2(3)
    for maxnumdjc in (3, 10, 3):
        assert task.putmaxnumdjc_L_2(maxnumdjc) == (0, None)
    for bad in (2, -1):
        assert task.putmaxnumdjc_L_2(bad) == (RES["ERR_SIZE"], None)


REFUSALS = [
    # (what, call, code)
    ("term size 0", lambda t: t.putdjc_LOOOO_6(1, i64(0), i64(0), None, i64(0, 1)), "ERR_SIZE"),
    ("negative term size", lambda t: t.putdjc_LOOOO_6(1, i64(0), i64(0), None, i64(2, -1)), "ERR_SIZE"),
    ("terms cover fewer domains", lambda t: t.putdjc_LOOOO_6(1, i64(0, 2), i64(0, 1), None, i64(1)),
     "ERR_INCONSISTENT"),
    ("terms cover more domains", lambda t: t.putdjc_LOOOO_6(1, i64(0), i64(0), None, i64(2)), "ERR_INCONSISTENT"),
    ("domains without terms", lambda t: t.putdjc_LOOOO_6(1, i64(4), None, None, None), "ERR_INCONSISTENT"),
    ("AFE list too short", lambda t: t.putdjc_LOOOO_6(1, i64(1), i64(0), f64(1), i64(1)), "ERR_SIZE"),
    ("AFE list too long", lambda t: t.putdjc_LOOOO_6(1, i64(0), i64(0, 1), None, i64(1)), "ERR_SIZE"),
    ("AFEs without domains", lambda t: t.putdjc_LOOOO_6(1, None, i64(0), f64(1), None), "ERR_SIZE"),
    ("domain past the end", lambda t: t.putdjc_LOOOO_6(1, i64(5), None, None, i64(1)), "ERR_INDEX"),
    ("negative domain", lambda t: t.putdjc_LOOOO_6(1, i64(-1), i64(0), None, i64(1)), "ERR_INDEX"),
    ("AFE past the end", lambda t: t.putdjc_LOOOO_6(1, i64(0), i64(NUMAFE), None, i64(1)), "ERR_INDEX"),
    ("negative AFE", lambda t: t.putdjc_LOOOO_6(1, i64(1), i64(0, -1), None, i64(1)), "ERR_INDEX"),
    ("DJC past the end", lambda t: t.putdjc_LOOOO_6(4, None, None, None, None), "ERR_INDEX"),
    ("negative DJC", lambda t: t.putdjc_LOOOO_6(-1, None, None, None, None), "ERR_INDEX"),
    ("slice before 0", lambda t: t.putdjcslice_LLOOOOO_8(-1, 0, None, None, None, None, i64(0)), "ERR_INDEX"),
    ("slice past the end", lambda t: t.putdjcslice_LLOOOOO_8(3, 5, None, None, None, None, i64(0, 0)),
     "ERR_INDEX"),
    ("slice ending before it begins", lambda t: t.putdjcslice_LLOOOOO_8(2, 1, None, None, None, None, None),
     "ERR_INDEX"),
    ("slice without termsindjc", lambda t: t.putdjcslice_LLOOOOO_8(0, 1, None, None, None, None, None),
     "ERR_NULL_ARGUMENT"),
    ("slice leaves term sizes", lambda t: t.putdjcslice_LLOOOOO_8(0, 1, i64(0), i64(0), None, i64(1, 1), i64(1)),
     "ERR_INCONSISTENT"),
    ("slice leaves domains", lambda t: t.putdjcslice_LLOOOOO_8(0, 1, i64(0, 2), i64(0), None, i64(1), i64(1)),
     "ERR_INCONSISTENT"),
    ("slice leaves AFEs", lambda t: t.putdjcslice_LLOOOOO_8(0, 1, i64(0), i64(0, 1), None, i64(1), i64(1)),
     "ERR_INCONSISTENT"),
    ("slice runs out of term sizes",
     lambda t: t.putdjcslice_LLOOOOO_8(0, 2, i64(0, 2), i64(0, 1), None, i64(1), i64(1, 1)), "ERR_INCONSISTENT"),
    ("slice runs out of domains", lambda t: t.putdjcslice_LLOOOOO_8(0, 1, i64(0), i64(0), None, i64(2), i64(1)),
     "ERR_INCONSISTENT"),
    ("slice runs out of AFEs", lambda t: t.putdjcslice_LLOOOOO_8(0, 1, i64(3), i64(0, 1), None, i64(1), i64(1)),
     "ERR_INCONSISTENT"),
    ("slice with a negative term count",
     lambda t: t.putdjcslice_LLOOOOO_8(0, 2, i64(0), i64(0), None, i64(1), i64(1, -1)), "ERR_SIZE"),
    ("bad index in a later DJC of a slice",
     lambda t: t.putdjcslice_LLOOOOO_8(0, 2, i64(0, 9), i64(0, 1), None, i64(1, 1), i64(1, 1)), "ERR_INDEX"),
    ("negative append", lambda t: t.appenddjcs_L_2(-1), "ERR_SIZE"),
    ("count of a DJC past the end", lambda t: t.getdjcnumdomain_L_2(4), "ERR_INDEX"),
    ("count of a negative DJC", lambda t: t.getdjcnumafe_L_2(-1), "ERR_INDEX"),
    ("term count past the end", lambda t: t.getdjcnumterm_L_2(4), "ERR_INDEX"),
]


@pytest.mark.parametrize("what,call,code", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_refusals_come_by_class_and_change_nothing(task, what, call, code):
    fill(task)
    before = snapshot(task)
    assert call(task) == (RES[code], None)
    assert snapshot(task) == before


@pytest.mark.parametrize("stem", [stem for _, stem, _ in LISTS])
def test_a_refused_read_leaves_its_output(journal, task, stem):
    fill(task)
    view, buffer = memoryview(np.full(2, SENTINEL, np.int64)), bytearray(b"kept")
    journal.reset()
    assert getattr(task, stem + "_3")(4, view) == (RES["ERR_INDEX"], None)
    assert getattr(task, stem + "_2")(-1, buffer) == (RES["ERR_INDEX"], None)
    assert view.tolist() == [SENTINEL] * 2 and buffer == b"kept"
    assert "ZRQ_" + stem.split("_")[0] not in journal.names()


# ---- the binding's own tests ---------------------------------------------------

READ_ONLY = memoryview(bytes(24)).cast("q")


@pytest.mark.parametrize("name,args,message", [
    ("putdjc_LOOOO_6", (0, i64(1), i64(5, 7), f64(1, 2, 3), i64(1)), "Array is too short in argument b"),
    ("putdjc_LOOOO_6", (0, i64(1), None, f64(1), i64(1)), "Array is too short in argument b"),
    ("putdjc_LOOOO_6", (0, i32(1), None, None, None), "Expected a continuous memoryview object for argument domidxlist"),
    ("putdjc_LOOOO_6", (0, None, [1], None, None), "Expected a memoryview object for argument afeidxlist"),
    ("putdjc_LOOOO_6", (0, None, None, None, memoryview(np.zeros((1, 1), np.int32))),
     "Expected a continuous memoryview object for argument termsizelist"),
    ("putdjcslice_LLOOOOO_8", (1, 3, None, i64(1), f64(1, 2), None, i64(1, 1)), "Array is too short in argument b"),
    ("putdjcslice_LLOOOOO_8", (1, 3, None, None, None, None, i64(1)),
     "Array is too short in argument termsindjc"),
    ("putdjcslice_LLOOOOO_8", (1, 1, None, None, None, None, i64(0)),
     "Array is too short in argument termsindjc"),
    ("putdjcslice_LLOOOOO_8", (2, 1, None, None, None, None, i64()), "Array is too short in argument termsindjc"),
    ("putdjcslice_LLOOOOO_8", (1, 3, None, None, None, None, bytearray(16)),
     "Expected a memoryview object for argument termsindjc"),
    ("getdjcdomainidxlist_LO_3", (0, i64(1, 0)), "Array is too short in argument domidxlist"),
    ("getdjcdomainidxlist_LO_3", (0, i64(1, 0, 2, 3)), "Array is too short in argument domidxlist"),
    ("getdjcafeidxlist_LO_3", (0, i64(0, 0, 0)), "Array is too short in argument afeidxlist"),
    ("getdjcb_LO_3", (2, READ_ONLY.cast("B").cast("d")), "Expected a writable memoryview object for argument b"),
    ("getdjctermsizelist_LO_3", (1, i64(0)), "Array is too short in argument termsizelist"),
    ("getdjctermsizelist_LO_2", (1, i64()), "Bytearray object for argument termsizelist"),
    ("getdjcb_LO_2", (0, None), "Bytearray object for argument b"),
    ("getdjcs_OOOOO_6", (None, None, None, None, i64(4, 4, 4)), "Array is too short in argument numterms"),
    ("getdjcs_OOOOO_6", (None, None, f64(*[0] * 9), None, None), "Array is too short in argument b"),
    ("getdjcs_OOOOO_6", (READ_ONLY, None, None, None, None),
     "Expected a writable memoryview object for argument domidxlist"),
    ("getdjcs_OOOOO_1", (bytearray(), bytearray(), bytearray(), bytearray(), memoryview(bytearray(32))),
     "Bytearray object for argument numterms"),
])
def test_argument_refusals_come_before_the_main_call(journal, task, name, args, message):
    fill(task)
    refused(journal, TypeError, message, getattr(task, name), *args)


def test_getdjcs_queries_each_length_just_before_its_test(journal, task):
    fill(task)
    queries = ["ZRQ_getdjcnumdomaintot", "ZRQ_getdjcnumafetot", "ZRQ_getdjcnumafetot", "ZRQ_getdjcnumtermtot",
               "ZRQ_getnumdjc"]
    journal.reset()
    assert task.getdjcs_OOOOO_6(None, None, None, None, None) == (0, None)
    assert journal.names() == queries + ["ZRQ_getdjcs"]
    assert set(journal.calls()[-1].args.values()) == {None}
    # A mismatch stops at its own test; every earlier array is already tested.
    journal.reset()
    with pytest.raises(TypeError, match="argument b$"):
        task.getdjcs_OOOOO_6(i64(*[0] * 6), None, f64(0), i64(0), None)
    assert journal.names() == queries[:3]


def test_getdjcs_bytearrays_are_sized_one_after_another(journal, task):
    fill(task)
    domidxlist, afeidxlist, b = bytearray(), bytearray(b"x"), bytearray(b"y")
    journal.reset()
    with pytest.raises(TypeError, match="Bytearray object for argument termsizelist"):
        task.getdjcs_OOOOO_1(domidxlist, afeidxlist, b, [], bytearray())
    assert journal.names() == ["ZRQ_getdjcnumdomaintot", "ZRQ_getdjcnumafetot", "ZRQ_getdjcnumafetot",
                               "ZRQ_getdjcnumtermtot"]
    # b is sized like afeidxlist, 8 bytes an AFE; none is left exported.
    assert (len(domidxlist), len(afeidxlist), len(b)) == (8 * 6, 8 * 8, 8 * 8)
    for buffer in (domidxlist, afeidxlist, b):
        buffer.extend(b"resizable")


def test_a_failing_count_query_ends_the_read(journal, task):
    fill(task)
    buffers = [bytearray(b"kept") for _ in range(5)]
    journal.reset()
    journal.fail_next("ZRQ_getdjcnumafetot", 77)
    assert task.getdjcs_OOOOO_1(*buffers) == (77, None)
    assert journal.names() == ["ZRQ_getdjcnumdomaintot", "ZRQ_getdjcnumafetot"]
    assert buffers[1:] == [b"kept"] * 4 and len(buffers[0]) == 48
    buffers[0].extend(b"resizable")
    journal.fail_next("ZRQ_getdjcnumterm", 78)
    assert task.getdjctermsizelist_LO_3(0, None) == (78, None)
