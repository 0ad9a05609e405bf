"""PSD variables and the symmetric matrix store through the stand-in and
the binding: what is stored reads back, capacities and removal, the
library's refusals, and the argument conventions of the matrix lists,
with the negative triplet counts the binding refuses."""
import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32, i64, library_args, mv, refused
from conic_data import VARIANTS, barvars, snapshot, symmat, symmats
from zarqo_hooks import RES

BIG = 2 ** 63 - 1


@pytest.fixture
def task():
    t = _zrq.Task(None)
    yield t
    t.dispose()


# ---- PSD variables --------------------------------------------------------------

def test_variables_read_back(task):
    assert task.appendbarvars_O_2(i32(1, 3, 2)) == (0, None)
    assert task.appendbarvars_O_2(None) == (0, None)
    assert task.appendbarvars_O_2(i32(2 ** 31 - 1)) == (0, None)
    assert barvars(task) == [1, 3, 2, 2 ** 31 - 1]
    assert task.getlenbarvarj_i_2(3) == (0, (2 ** 31 - 1) * 2 ** 30)
    assert task.getnumbarvar__1() == (0, 4)


@pytest.mark.parametrize("dims", [[2, 0, 3], [-1], [3, 2, -5]])
def test_an_order_below_one_stores_nothing(task, dims):
    task.appendbarvars_O_2(i32(4))
    assert task.appendbarvars_O_2(i32(*dims)) == (RES["ERR_SIZE"], None)
    assert barvars(task) == [4]


def test_capacity_is_never_below_what_is_held_or_was_reserved(task):
    assert task.getmaxnumbarvar__1() == (0, 0)
    task.appendbarvars_O_2(i32(1, 1))
    assert task.getmaxnumbarvar__1() == (0, 2)
    assert task.putmaxnumbarvar_i_2(5) == (0, None) and task.getmaxnumbarvar__1() == (0, 5)
    task.appendbarvars_O_2(i32(1))
    assert task.getmaxnumbarvar__1() == (0, 5)
    for bad in (2, -1):
        assert task.putmaxnumbarvar_i_2(bad) == (RES["ERR_SIZE"], None)
    assert task.getmaxnumbarvar__1() == (0, 5)
    assert task.putmaxnumbarvar_i_2(3) == (0, None) and task.getmaxnumbarvar__1() == (0, 3)


def test_removal_renumbers_the_later_variables(task):
    task.appendbarvars_O_2(i32(1, 3, 2, 4))
    assert task.removebarvars_O_2(i32(2, 0)) == (0, None)
    assert barvars(task) == [3, 4]
    assert task.removebarvars_O_2(None) == (0, None)
    assert barvars(task) == [3, 4]


@pytest.mark.parametrize("name,args,kind", [
    ("removebarvars_O_2", (i32(1, 1),), "INCONSISTENT"),
    ("removebarvars_O_2", (i32(3),), "INDEX"),
    ("removebarvars_O_2", (i32(0, -1),), "INDEX"),
    ("getdimbarvarj_i_2", (3,), "INDEX"),
    ("getlenbarvarj_i_2", (-1,), "INDEX"),
    ("appendbarvars_O_2", (i32(0),), "SIZE"),
])
def test_variable_refusals_change_nothing(task, name, args, kind):
    task.appendbarvars_O_2(i32(1, 3, 2))
    before = snapshot(task)
    assert getattr(task, name)(*args) == (RES["ERR_" + kind], None)
    assert snapshot(task) == before


# ---- the symmetric matrix store ------------------------------------------------------

# Triplets as given: not sorted, diagonal and below, an explicit zero.
MATRICES = [(3, [(2, 0, 1.5), (0, 0, -1.0), (2, 2, 0.0), (1, 0, 4.0)]), (1, []), (2, [(1, 1, 7.0)])]


def flat(matrices):
    dims = [d for d, _ in matrices]
    nz = [len(t) for _, t in matrices]
    triplets = [x for _, t in matrices for x in t]
    subi, subj, valij = (list(c) for c in zip(*triplets)) if triplets else ([], [], [])
    return i32(*dims), i64(*nz), i32(*subi), i32(*subj), f64(*valij)


def put_one_by_one(t, matrices):
    out = []
    for dim, triplets in matrices:
        subi, subj, valij = (list(c) for c in zip(*triplets)) if triplets else (None, None, None)
        code, idx = t.appendsparsesymmat_iOOO_5(dim, *(None if a is None else mv(a, dt) for a, dt in
                                                        ((subi, np.int32), (subj, np.int32), (valij, np.float64))))
        assert code == 0
        out.append(idx)
    return out


def put_list_views(t, matrices):
    idx = memoryview(np.full(len(matrices), -1, np.int64))
    assert t.appendsparsesymmatlist_OOOOOO_7(*flat(matrices), idx) == (0, None)
    return idx.tolist()


def put_list_bytes(t, matrices):
    idx = bytearray(b"stale")
    assert t.appendsparsesymmatlist_OOOOOO_6(*flat(matrices), idx) == (0, None)
    return np.frombuffer(idx, np.int64).tolist()


@pytest.mark.parametrize("variant", VARIANTS)
@pytest.mark.parametrize("writer", [put_one_by_one, put_list_views, put_list_bytes], ids=lambda w: w.__name__)
def test_matrices_read_back_as_given(task, writer, variant):
    task.appendsparsesymmat_iOOO_5(1, i32(0), i32(0), f64(9.0))
    assert writer(task, MATRICES) == [1, 2, 3], "indices continue from what is held"
    assert task.getnumsymmat__1() == (0, 4)
    assert symmats(task, variant) == [(1, [(0, 0, 9.0)])] + MATRICES
    assert task.getsymmatinfo_L_2(1) == (0, (3, 4, 0))


def test_a_list_without_idx_stores_all_the_same(task):
    assert task.appendsparsesymmatlist_OOOOOO_7(*flat(MATRICES), None) == (0, None)
    assert symmats(task) == MATRICES


BAD_MATRICES = [
    # (order, triplets, class)
    (0, [], "SIZE"),
    (-2, [], "SIZE"),
    (2, [(2, 0, 1.0)], "INDEX"),
    (2, [(0, 1, 1.0)], "INDEX"),
    (2, [(1, -1, 1.0)], "INDEX"),
    (3, [(1, 0, 1.0), (2, 2, 1.0), (1, 0, 2.0)], "INCONSISTENT"),
]


@pytest.mark.parametrize("dim,triplets,kind", BAD_MATRICES)
def test_a_refused_matrix_stores_nothing(task, dim, triplets, kind):
    put_list_views(task, MATRICES[:1])
    before = snapshot(task)
    subi, subj, valij = (list(c) for c in zip(*triplets)) if triplets else ([], [], [])
    code = task.appendsparsesymmat_iOOO_5(dim, i32(*subi), i32(*subj), f64(*valij))
    assert code == (RES["ERR_" + kind], None)
    # In a list, also the good matrices before and after it are left out.
    idx = memoryview(np.full(3, -1, np.int64))
    assert task.appendsparsesymmatlist_OOOOOO_7(*flat([MATRICES[2], (dim, triplets), MATRICES[0]]), idx) == code
    assert idx.tolist() == [-1, -1, -1]
    assert snapshot(task) == before


@pytest.mark.parametrize("name,args,kind", [
    ("appendsparsesymmat_iOOO_5", (2, None, i32(0), f64(1)), "NULL_ARGUMENT"),
    ("appendsparsesymmatlist_OOOOOO_7", (i32(2), i64(1), i32(0), i32(0), None, None), "NULL_ARGUMENT"),
    ("appendsparsesymmatlist_OOOOOO_7", (i32(1, 1, 1), i64(BIG, BIG, 2), None, None, None, None), "SIZE"),
    ("getsymmatinfo_L_2", (1,), "INDEX"),
    ("getsymmatinfo_L_2", (-1,), "INDEX"),
    ("getsparsesymmat_LOOO_5", (1, None, None, None), "INDEX"),
])
def test_store_refusals(task, name, args, kind):
    put_list_views(task, MATRICES[:1])
    before = snapshot(task)
    assert getattr(task, name)(*args) == (RES["ERR_" + kind], None)
    assert snapshot(task) == before


def test_a_clone_copies_variables_and_matrices(task):
    task.appendbarvars_O_2(i32(3, 1))
    put_list_views(task, MATRICES)
    clone = _zrq.Task(None, other=task)
    assert (barvars(clone), symmats(clone)) == (barvars(task), symmats(task))
    clone.appendsparsesymmat_iOOO_5(1, None, None, None)
    assert task.getnumsymmat__1() == (0, 3)


# ---- argument conventions of the matrix methods ---------------------------------------

def empty():
    return i32()


REFUSALS = [
    # (method, arguments, message)
    ("appendbarvars_O_2", ([2],), "Expected a memoryview object for argument dim"),
    ("removebarvars_O_2", (i64(0),), "Expected a continuous memoryview object for argument subset"),
    ("appendsparsesymmat_iOOO_5", (2, i32(0), i32(0, 1), None), "Mismatching lengths of arguments subi,subj,valij"),
    ("appendsparsesymmat_iOOO_5", (2, i64(0), None, None), "Expected a continuous memoryview object for argument subi"),
    ("appendsparsesymmatlist_OOOOOO_7", ((2,), None, None, None, None, None),
     "Expected a memoryview object for argument dims"),
    ("appendsparsesymmatlist_OOOOOO_7", (None, i32(1), None, None, None, None),
     "Expected a continuous memoryview object for argument nz"),
    # Types first: idx is tested before the groups.
    ("appendsparsesymmatlist_OOOOOO_7", (i32(1, 2), i64(1), None, None, None, i32(0)),
     "Expected a continuous memoryview object for argument idx"),
    ("appendsparsesymmatlist_OOOOOO_7", (i32(1, 2), i64(1, 1, 1), None, None, None, None),
     "Mismatching lengths of arguments dims,nz"),
    ("appendsparsesymmatlist_OOOOOO_7", (i32(1, 1, 1), i64(2, 0, 3), i32(*[0] * 6), None, None, None),
     "Array is too short in argument subi"),
    ("appendsparsesymmatlist_OOOOOO_7", (i32(1, 1, 1), i64(2, 0, 3), None, i32(*[0] * 4), None, None),
     "Array is too short in argument subj"),
    ("appendsparsesymmatlist_OOOOOO_7", (None, None, None, None, f64(1.0), None),
     "Array is too short in argument valij"),
    ("appendsparsesymmatlist_OOOOOO_7", (None, i64(0, 0, 0), None, None, None, i64(0, 0)),
     "Array is too short in argument idx"),
    ("appendsparsesymmatlist_OOOOOO_7", (i32(1), None, None, None, None, i64(0, 0)),
     "Array is too short in argument idx"),
    ("appendsparsesymmatlist_OOOOOO_7", (i32(1), i64(1), None, None, None, memoryview(bytes(8)).cast("q")),
     "Expected a writable memoryview object for argument idx"),
    # The bytearray variant tests idx after the inputs.
    ("appendsparsesymmatlist_OOOOOO_6", (i32(1), i64(1, 2), None, None, None, None),
     "Mismatching lengths of arguments dims,nz"),
    ("appendsparsesymmatlist_OOOOOO_6", (i32(1), i64(1), i32(0, 0), None, None, None),
     "Array is too short in argument subi"),
    ("appendsparsesymmatlist_OOOOOO_6", (i32(1), i64(1), None, None, None, None),
     "Bytearray object for argument idx"),
    ("appendsparsesymmatlist_OOOOOO_6", (None, None, None, None, None, memoryview(bytearray())),
     "Bytearray object for argument idx"),
    # Negative counts: after the group, before the triplet arrays.
    ("appendsparsesymmatlist_OOOOOO_7", (i32(1, 1), i64(5, -5), empty(), empty(), f64(), i64(0, 0)),
     "Negative entry in argument nz"),
    ("appendsparsesymmatlist_OOOOOO_7", (None, i64(-1), i32(0, 0), None, None, None),
     "Negative entry in argument nz"),
    ("appendsparsesymmatlist_OOOOOO_7", (i32(1), i64(1, -1), None, None, None, None),
     "Mismatching lengths of arguments dims,nz"),
    ("appendsparsesymmatlist_OOOOOO_6", (None, i64(BIG, BIG, 2, -1), None, None, None, bytearray()),
     "Negative entry in argument nz"),
    # A total beyond int64 matches no array.
    ("appendsparsesymmatlist_OOOOOO_7", (None, i64(BIG, BIG, 2), empty(), empty(), f64(), None),
     "Array is too short in argument subi"),
    ("appendsparsesymmatlist_OOOOOO_6", (None, i64(BIG, BIG, 2), None, empty(), f64(), bytearray()),
     "Array is too short in argument subj"),
    ("appendsparsesymmatlist_OOOOOO_7", (None, i64(BIG, 1), None, None, f64(), None),
     "Array is too short in argument valij"),
    ("getsparsesymmat_LOOO_5", (0, memoryview(np.zeros(3, np.int32)), None, None),
     "Array is too short in argument subi"),
    ("getsparsesymmat_LOOO_5", (0, None, None, memoryview(np.zeros(2))), "Array is too short in argument valij"),
    ("getsparsesymmat_LOOO_5", (0, None, i64(0, 0), None), "Expected a continuous memoryview object for argument subj"),
    ("getsparsesymmat_LOOO_2", (0, bytearray(), None, bytearray()), "Bytearray object for argument subj"),
    ("getsparsesymmat_LOOO_2", (0, bytearray(), bytearray(), b""), "Bytearray object for argument valij"),
]


@pytest.mark.parametrize("name,args,message", REFUSALS, ids=lambda x: x if isinstance(x, str) else "")
def test_refusals_come_before_the_main_call(journal, task, name, args, message):
    put_list_views(task, MATRICES[2:])
    refused(journal, TypeError, message, getattr(task, name), *args)


def test_a_negative_count_leaves_idx_untouched(journal, task):
    idx = bytearray(b"keep")
    journal.reset()
    with pytest.raises(TypeError, match="^Negative entry in argument nz$"):
        task.appendsparsesymmatlist_OOOOOO_6(i32(1, 1), i64(5, -5), empty(), empty(), f64(), idx)
    assert idx == b"keep"
    idx.extend(b"!")
    assert journal.names() == []


@pytest.mark.parametrize("name,args,expected", [
    ("appendsparsesymmat_iOOO_5", (3, None, None, None),
     {"dim": 3, "nz": 0, "subi": None, "subj": None, "valij": None}),
    ("appendsparsesymmatlist_OOOOOO_7", (i32(2, 1), None, None, None, None, None),
     {"num": 2, "nz": None, "idx": None}),
    ("appendsparsesymmatlist_OOOOOO_7", (None, i64(0, 0, 0), None, None, None, i64(0, 0, 0)),
     {"num": 3, "dims": None, "idx": "ptr"}),
    ("appendsparsesymmatlist_OOOOOO_7", (None, None, empty(), empty(), f64(), None), {"num": 0}),
    ("appendsparsesymmatlist_OOOOOO_6", (i32(1, 1), i64(0, 1), None, None, None, bytearray()), {"num": 2}),
    ("appendbarvars_O_2", (None,), {"num": 0, "dim": None}),
    ("removebarvars_O_2", (None,), {"num": 0, "subset": None}),
])
def test_the_counts_and_pointers_the_library_receives(journal, task, name, args, expected):
    received = library_args(journal, getattr(task, name), *args)
    assert {k: received[k] for k in expected} == expected


@pytest.mark.parametrize("variant", ["getsparsesymmat_LOOO_5", "getsparsesymmat_LOOO_2"])
def test_one_count_query_sizes_all_three(journal, task, variant):
    put_list_views(task, MATRICES)
    journal.reset()
    outs = (None,) * 3 if variant.endswith("5") else tuple(bytearray(b"x") for _ in range(3))
    assert getattr(task, variant)(0, *outs) == (0, None)
    assert journal.names() == ["ZRQ_getsymmatinfo", "ZRQ_getsparsesymmat"]
    assert journal.calls()[-1].args["maxlen"] == 4
    if outs[0] is not None:
        assert [len(b) for b in outs] == [16, 16, 32]


@pytest.mark.parametrize("variant", VARIANTS)
def test_a_matrix_without_triplets(task, variant):
    put_list_views(task, MATRICES)
    assert symmat(task, 1, variant) == (1, [])
    assert task.getsparsesymmat_LOOO_5(1, None, None, None) == (0, None)


def test_a_failing_count_query_leaves_the_outputs_alone(journal, task):
    put_list_views(task, MATRICES)
    outs = [bytearray(b"keep") for _ in range(3)]
    journal.reset()
    journal.fail_next("ZRQ_getsymmatinfo", 44)
    assert task.getsparsesymmat_LOOO_2(0, *outs) == (44, None)
    assert outs == [b"keep"] * 3 and journal.names() == ["ZRQ_getsymmatinfo"]
    journal.fail_next("ZRQ_getsymmatinfo", 44)
    assert task.getsparsesymmat_LOOO_5(0, memoryview(np.zeros(9, np.int32)), None, None) == (44, None)


def test_bytearrays_stay_resizable_after_a_nonzero_code(journal, task):
    put_list_views(task, MATRICES)
    idx = bytearray()
    journal.fail_next("ZRQ_appendsparsesymmatlist", 33)
    assert task.appendsparsesymmatlist_OOOOOO_6(*flat(MATRICES), idx) == (33, None)
    assert len(idx) == 24
    idx.extend(b"more")
    outs = [bytearray() for _ in range(3)]
    journal.fail_next("ZRQ_getsparsesymmat", 33)
    assert task.getsparsesymmat_LOOO_2(0, *outs) == (33, None)
    for b in outs:
        b.clear()
