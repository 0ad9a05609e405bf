"""The affine expressions through the stand-in: F, g and both forms of
barF put by each writer and read back by each reader equal the reference
they came from; the replacement and emptying rules, renumbering after
removal, clones, and refusals that leave the task unchanged."""
import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32, i64
from conic_data import VARIANTS, barf_by_rows, blocks, f_by_rows, f_by_triplets, g_by_entries, g_by_slice
from conic_data import snapshot, store_matrices
from zarqo_hooks import RES

NUMVAR, NUMAFE = 4, 5
BARVARS = [2, 3]
# Store indices 0 and 1 are of order 2, index 2 of order 3.
MATRICES = [(2, [(0, 0, 1.0)]), (2, [(1, 0, 0.5), (1, 1, 2.0)]), (3, [(2, 1, -1.0)])]

F = {(0, 1): 1.5, (0, 3): -2.0, (2, 0): 3.0, (3, 1): 0.0, (3, 2): 4.0, (4, 3): 7.25}
G = [0.5, 0.0, -1.0, 2.0, 0.0]
# The same matrix twice in one sum is kept as given.
BARF = {(0, 0): [(0, 1.0), (1, -0.5)], (0, 1): [(2, 2.0)], (3, 1): [(2, 1.0), (2, 3.0)], (4, 0): [(1, 0.25)]}
BLOCKS = {(0, 0, 1, 0): 1.0, (0, 1, 2, 2): -1.0, (2, 1, 1, 0): 0.5, (4, 0, 0, 0): 3.0}


def make_task():
    t = _zrq.Task(None)
    assert t.appendvars_i_2(NUMVAR) == (0, None)
    assert t.appendafes_L_2(NUMAFE) == (0, None)
    assert t.appendbarvars_O_2(i32(*BARVARS)) == (0, None)
    store_matrices(t, MATRICES)
    return t


@pytest.fixture
def task():
    t = make_task()
    yield t
    t.dispose()


def rows_of(entries):
    rows = {}
    for (row, col), value in sorted(entries.items()):
        rows.setdefault(row, []).append((col, value))
    return rows


# ---- F ----------------------------------------------------------------------

def put_entries(t, f):
    for (a, j), v in f.items():
        assert t.putafefentry_Lid_4(a, j, v) == (0, None)


def put_entry_list(t, f):
    keys = sorted(f, reverse=True)
    assert t.putafefentrylist_OOO_4(i64(*(a for a, _ in keys)), i32(*(j for _, j in keys)),
                                    f64(*(f[k] for k in keys))) == (0, None)


def put_rows(t, f):
    for a, entries in rows_of(f).items():
        cols, vals = zip(*entries)
        assert t.putafefrow_LOO_4(a, i32(*cols), f64(*vals)) == (0, None)


def put_row_list(t, f):
    # Rows in another order, their entries stored back to front with a gap.
    rows = list(rows_of(f).items())[::-1]
    varidx, val, ptrrow = [-7], [99.0], []
    for _, entries in reversed(rows):
        ptrrow.insert(0, len(varidx))
        varidx += [j for j, _ in entries]
        val += [v for _, v in entries]
    assert t.putafefrowlist_OOOOO_6(i64(*(a for a, _ in rows)), i32(*(len(e) for _, e in rows)), i64(*ptrrow),
                                    i32(*varidx), f64(*val)) == (0, None)


def put_columns(t, f):
    for j, entries in rows_of({(j, a): v for (a, j), v in f.items()}).items():
        rows, vals = zip(*entries)
        assert t.putafefcol_iOO_4(j, i64(*rows), f64(*vals)) == (0, None)


F_WRITERS = [put_entries, put_entry_list, put_rows, put_row_list, put_columns]
F_READERS = {f"{r.__name__}-{v}": (r, v) for r in (f_by_rows, f_by_triplets) for v in VARIANTS}


@pytest.mark.parametrize("reader", F_READERS.values(), ids=F_READERS.keys())
@pytest.mark.parametrize("writer", F_WRITERS, ids=lambda w: w.__name__)
def test_f_round_trip(task, writer, reader):
    writer(task, F)
    read, variant = reader
    assert read(task, variant) == F
    assert task.getafefnumnz__1() == (0, len(F))
    assert [task.getafefrownumnz_L_2(a)[1] for a in range(NUMAFE)] == [2, 0, 1, 2, 1]


def with_changes(base, **changes):
    out = dict(base)
    for key, value in changes.get("set", {}).items():
        out[key] = value
    for key in changes.get("drop", []):
        del out[key]
    return out


F_RULES = [
    # (what the task is given after F, the F expected)
    ("entry replaces", lambda t: t.putafefentry_Lid_4(0, 1, 9.0), with_changes(F, set={(0, 1): 9.0})),
    ("pair twice keeps the last",
     lambda t: t.putafefentrylist_OOO_4(i64(1, 0, 1), i32(2, 1, 2), f64(5.0, 8.0, 6.0)),
     with_changes(F, set={(1, 2): 6.0, (0, 1): 8.0})),
    ("row replaces the row", lambda t: t.putafefrow_LOO_4(0, i32(2), f64(1.0)),
     with_changes(F, set={(0, 2): 1.0}, drop=[(0, 1), (0, 3)])),
    ("empty row put", lambda t: t.putafefrow_LOO_4(3, None, None), with_changes(F, drop=[(3, 1), (3, 2)])),
    ("row list replaces, a row twice keeps the last",
     lambda t: t.putafefrowlist_OOOOO_6(i64(2, 4, 2), i32(1, 0, 1), i64(0, 0, 1), i32(1, 3), f64(5.0, 6.0)),
     with_changes(F, set={(2, 3): 6.0}, drop=[(2, 0), (4, 3)])),
    ("column replaces the column", lambda t: t.putafefcol_iOO_4(3, i64(1), f64(2.0)),
     with_changes(F, set={(1, 3): 2.0}, drop=[(0, 3), (4, 3)])),
    ("empty row", lambda t: t.emptyafefrow_L_2(0), with_changes(F, drop=[(0, 1), (0, 3)])),
    ("empty rows", lambda t: t.emptyafefrowlist_O_2(i64(3, 0, 3)),
     with_changes(F, drop=[(0, 1), (0, 3), (3, 1), (3, 2)])),
    ("empty column", lambda t: t.emptyafefcol_i_2(1), with_changes(F, drop=[(0, 1), (3, 1)])),
    ("empty columns", lambda t: t.emptyafefcollist_O_2(i32(3, 0)), with_changes(F, drop=[(0, 3), (4, 3), (2, 0)])),
    ("empty nothing", lambda t: t.emptyafefrowlist_O_2(None), F),
]


@pytest.mark.parametrize("change,expected", [r[1:] for r in F_RULES], ids=[r[0] for r in F_RULES])
def test_f_replacement_and_emptying(task, change, expected):
    put_entry_list(task, F)
    assert change(task) == (0, None)
    assert f_by_triplets(task, "memoryview") == expected
    assert f_by_rows(task, "bytearray") == expected


def test_removing_variables_drops_and_renumbers_their_f_entries(task):
    put_entry_list(task, F)
    assert task.removevars_O_2(i32(1)) == (0, None)
    renumbered = {(a, j - (j > 1)): v for (a, j), v in F.items() if j != 1}
    assert f_by_triplets(task, "memoryview") == renumbered
    assert task.putafefentry_Lid_4(0, 3, 1.0) == (RES["ERR_INDEX"], None)


# ---- g ----------------------------------------------------------------------

def put_g_entries(t, g):
    for k, v in enumerate(g):
        assert t.putafeg_Ld_3(k, v) == (0, None)


def put_g_list(t, g):
    order = [3, 0, 4, 2, 1]
    assert t.putafeglist_OO_3(i64(*order), f64(*(g[k] for k in order))) == (0, None)


def put_g_slices(t, g):
    assert t.putafegslice_LLO_4(0, 2, f64(*g[:2])) == (0, None)
    assert t.putafegslice_LLO_4(2, 2, None) == (0, None)
    assert t.putafegslice_LLO_4(2, len(g), f64(*g[2:])) == (0, None)


G_READERS = {"getafeg": lambda t: g_by_entries(t),
             **{f"getafegslice-{v}": (lambda v: lambda t: g_by_slice(t, v))(v) for v in VARIANTS}}


@pytest.mark.parametrize("reader", G_READERS.values(), ids=G_READERS.keys())
@pytest.mark.parametrize("writer", [put_g_entries, put_g_list, put_g_slices], ids=lambda w: w.__name__)
def test_g_round_trip(task, writer, reader):
    writer(task, G)
    assert reader(task) == G


def test_g_rules(task):
    assert g_by_entries(task) == [0.0] * NUMAFE, "new rows have g = 0"
    assert task.putafeglist_OO_3(i64(1, 1), f64(3.0, 4.0)) == (0, None)
    assert task.getafeg_L_2(1) == (0, 4.0)
    part = memoryview(np.full(2, 5.0))
    assert task.getafegslice_LLO_4(1, 3, part) == (0, None) and part.tolist() == [4.0, 0.0]
    assert task.getafegslice_LLO_4(5, 5, memoryview(np.zeros(0))) == (0, None)


# ---- barF ---------------------------------------------------------------------

def term_list(entries):
    """numterm, ptrterm, termidx, termweight of the entries' terms, stored back to front."""
    numterm, ptrterm, termidx, termweight = [], [], [], []
    for terms in reversed(entries):
        ptrterm.insert(0, len(termidx))
        numterm.insert(0, len(terms))
        termidx += [m for m, _ in terms]
        termweight += [w for _, w in terms]
    return i64(*numterm), i64(*ptrterm), i64(*termidx), f64(*termweight)


def put_barf_entries(t, barf):
    for (a, j), terms in barf.items():
        idx, w = zip(*terms)
        assert t.putafebarfentry_LiOO_5(a, j, i64(*idx), f64(*w)) == (0, None)


def put_barf_entry_list(t, barf):
    keys = sorted(barf, reverse=True)
    numterm, ptrterm, termidx, termweight = term_list([barf[k] for k in keys])
    assert t.putafebarfentrylist_OOOOOO_7(i64(*(a for a, _ in keys)), i32(*(j for _, j in keys)), numterm, ptrterm,
                                          termidx, termweight) == (0, None)


def put_barf_rows(t, barf):
    for a, entries in rows_of(barf).items():
        entries = entries[::-1]
        numterm, ptrterm, termidx, termweight = term_list([terms for _, terms in entries])
        assert t.putafebarfrow_LOOOOO_7(a, i32(*(j for j, _ in entries)), numterm, ptrterm, termidx,
                                        termweight) == (0, None)


def put_blocks(t, triplets):
    keys = sorted(triplets, reverse=True)
    columns = list(zip(*keys))
    assert t.putafebarfblocktriplet_OOOOO_6(i64(*columns[0]), *(i32(*c) for c in columns[1:]),
                                            f64(*(triplets[k] for k in keys))) == (0, None)


@pytest.mark.parametrize("variant", VARIANTS)
@pytest.mark.parametrize("writer", [put_barf_entries, put_barf_entry_list, put_barf_rows], ids=lambda w: w.__name__)
def test_barf_sums_round_trip(task, writer, variant):
    writer(task, BARF)
    assert barf_by_rows(task, variant) == BARF
    assert task.getafebarfrowinfo_L_2(0) == (0, (2, 3)) and task.getafebarfrowinfo_L_2(3) == (0, (1, 2))


@pytest.mark.parametrize("variant", VARIANTS)
def test_block_triplets_round_trip(task, variant):
    put_blocks(task, BLOCKS)
    assert blocks(task, variant) == BLOCKS
    assert task.getafebarfnumblocktriplets__1() == (0, len(BLOCKS))


def test_the_two_forms_of_barf_are_kept_apart(task):
    put_barf_entry_list(task, BARF)
    put_blocks(task, BLOCKS)
    assert barf_by_rows(task, "memoryview") == BARF
    assert blocks(task, "memoryview") == BLOCKS
    # A row put replaces the row's sums only.
    assert task.putafebarfrow_LOOOOO_7(0, None, None, None, None, None) == (0, None)
    assert blocks(task, "memoryview") == BLOCKS
    # Emptying clears both forms of the row.
    assert task.emptyafebarfrow_L_2(4) == (0, None)
    assert task.emptyafebarfrowlist_O_2(i64(2, 2)) == (0, None)
    assert barf_by_rows(task, "memoryview") == {k: v for k, v in BARF.items() if k[0] not in (0, 4)}
    assert blocks(task, "memoryview") == {k: v for k, v in BLOCKS.items() if k[0] == 0}


BARF_RULES = [
    ("entry replaces", lambda t: t.putafebarfentry_LiOO_5(0, 1, i64(2), f64(7.0)),
     with_changes(BARF, set={(0, 1): [(2, 7.0)]})),
    ("an entry of no terms", lambda t: t.putafebarfentry_LiOO_5(1, 0, None, None),
     with_changes(BARF, set={(1, 0): []})),
    ("pair twice keeps the last",
     lambda t: t.putafebarfentrylist_OOOOOO_7(i64(1, 1), i32(0, 0), i64(1, 1), i64(0, 1), i64(0, 1), f64(4.0, 5.0)),
     with_changes(BARF, set={(1, 0): [(1, 5.0)]})),
    ("row replaces the row",
     lambda t: t.putafebarfrow_LOOOOO_7(0, i32(1), i64(1), i64(0), i64(2), f64(6.0)),
     with_changes(BARF, set={(0, 1): [(2, 6.0)]}, drop=[(0, 0)])),
]


@pytest.mark.parametrize("change,expected", [r[1:] for r in BARF_RULES], ids=[r[0] for r in BARF_RULES])
def test_barf_replacement(task, change, expected):
    put_barf_entries(task, BARF)
    assert change(task) == (0, None)
    assert barf_by_rows(task, "bytearray") == expected


def test_a_block_position_put_again_takes_the_new_value(task):
    put_blocks(task, BLOCKS)
    put_blocks(task, {(0, 0, 1, 0): -4.0, (1, 1, 0, 0): 2.0})
    assert blocks(task, "memoryview") == with_changes(BLOCKS, set={(0, 0, 1, 0): -4.0, (1, 1, 0, 0): 2.0})


def test_removing_psd_variables_drops_and_renumbers_barf(task):
    assert task.appendbarvars_O_2(i32(3)) == (0, None)
    barf = with_changes(BARF, set={(2, 2): [(2, 1.5)]})
    triplets = with_changes(BLOCKS, set={(3, 2, 2, 0): 8.0})
    put_barf_entries(task, barf)
    put_blocks(task, triplets)
    assert task.removebarvars_O_2(i32(0)) == (0, None)
    assert barf_by_rows(task, "memoryview") == {(a, j - 1): v for (a, j), v in barf.items() if j != 0}
    assert blocks(task, "memoryview") == {(a, j - 1, k, l): v for (a, j, k, l), v in triplets.items() if j != 0}


# ---- the store as a whole -------------------------------------------------------

def fill(t):
    put_entry_list(t, F)
    put_g_list(t, G)
    put_barf_entry_list(t, BARF)
    put_blocks(t, BLOCKS)


def test_appended_rows_are_empty_and_capacity_follows(task):
    fill(task)
    assert task.appendafes_L_2(2) == (0, None) and task.getnumafe__1() == (0, NUMAFE + 2)
    assert [task.getafefrownumnz_L_2(a) for a in (5, 6)] == [(0, 0), (0, 0)]
    assert [task.getafeg_L_2(a) for a in (5, 6)] == [(0, 0.0), (0, 0.0)]
    assert task.getafebarfrowinfo_L_2(6) == (0, (0, 0))
    assert task.putmaxnumafe_L_2(100) == (0, None)
    assert task.putmaxnumafe_L_2(NUMAFE + 2) == (0, None)
    assert task.appendafes_L_2(0) == (0, None) and task.getnumafe__1() == (0, NUMAFE + 2)


def test_a_clone_copies_the_store_and_goes_its_own_way(task):
    fill(task)
    clone = _zrq.Task(None, other=task)
    assert snapshot(clone) == snapshot(task)
    clone.emptyafefrow_L_2(0)
    clone.putafeg_Ld_3(0, 42.0)
    clone.emptyafebarfrow_L_2(0)
    assert f_by_triplets(task, "memoryview") == F and g_by_entries(task) == G
    assert barf_by_rows(task, "memoryview") == BARF and blocks(task, "memoryview") == BLOCKS


REFUSALS = [
    # (method, arguments, class of the response code)
    ("appendafes_L_2", (-1,), "SIZE"),
    ("appendafes_L_2", (2 ** 63 - NUMAFE + 1,), "SIZE"),
    ("appendafes_L_2", (2 ** 62,), "MEMORY"),
    ("putmaxnumafe_L_2", (-1,), "SIZE"),
    ("putmaxnumafe_L_2", (NUMAFE - 1,), "SIZE"),
    ("putafefentry_Lid_4", (NUMAFE, 0, 1.0), "INDEX"),
    ("putafefentry_Lid_4", (0, NUMVAR, 1.0), "INDEX"),
    ("putafefentrylist_OOO_4", (i64(0, -1), i32(0, 0), f64(1, 2)), "INDEX"),
    ("putafefentrylist_OOO_4", (i64(0), None, f64(1)), "NULL_ARGUMENT"),
    ("putafefrow_LOO_4", (0, i32(0, NUMVAR), f64(1, 2)), "INDEX"),
    ("putafefrow_LOO_4", (0, i32(2, 2), f64(1, 2)), "INCONSISTENT"),
    ("putafefrow_LOO_4", (NUMAFE, None, None), "INDEX"),
    ("putafefcol_iOO_4", (0, i64(NUMAFE), f64(1)), "INDEX"),
    ("putafefcol_iOO_4", (0, i64(1, 1), f64(1, 2)), "INCONSISTENT"),
    ("putafefcol_iOO_4", (-1, None, None), "INDEX"),
    ("emptyafefrow_L_2", (NUMAFE,), "INDEX"),
    ("emptyafefcol_i_2", (NUMVAR,), "INDEX"),
    ("emptyafefrowlist_O_2", (i64(0, NUMAFE),), "INDEX"),
    ("emptyafefcollist_O_2", (i32(0, -1),), "INDEX"),
    ("getafefrownumnz_L_2", (-1,), "INDEX"),
    # Row lists: every range within the m entries given.
    ("putafefrowlist_OOOOO_6", (i64(0, 1), i32(1, 2), i64(0, 1), i32(0, 1), f64(1, 2)), "INCONSISTENT"),
    ("putafefrowlist_OOOOO_6", (i64(0), i32(1), i64(-1), i32(0, 1), f64(1, 2)), "INCONSISTENT"),
    ("putafefrowlist_OOOOO_6", (i64(0), i32(-1), i64(1), i32(0, 1), f64(1, 2)), "INCONSISTENT"),
    ("putafefrowlist_OOOOO_6", (i64(0), i32(2), i64(0), None, None), "INCONSISTENT"),
    ("putafefrowlist_OOOOO_6", (i64(0), i32(1), i64(0), None, f64(1)), "NULL_ARGUMENT"),
    ("putafefrowlist_OOOOO_6", (i64(0, 1), i32(1, 0), i64(0, 1), i32(0), f64(1)), "OK"),
    ("putafefrowlist_OOOOO_6", (i64(0), i32(2), i64(0), i32(1, 1), f64(1, 2)), "INCONSISTENT"),
    ("putafefrowlist_OOOOO_6", (i64(NUMAFE), i32(0), i64(0), None, None), "INDEX"),
    ("putafeg_Ld_3", (NUMAFE, 1.0), "INDEX"),
    ("getafeg_L_2", (-1,), "INDEX"),
    ("putafeglist_OO_3", (i64(0, NUMAFE), f64(1, 2)), "INDEX"),
    ("putafeglist_OO_3", (None, f64(1)), "NULL_ARGUMENT"),
    ("putafegslice_LLO_4", (3, 1, None), "INCONSISTENT"),
    ("putafegslice_LLO_4", (-1, 1, f64(1, 2)), "INDEX"),
    ("putafegslice_LLO_4", (4, 6, f64(1, 2)), "INDEX"),
    ("putafegslice_LLO_4", (0, 2, None), "NULL_ARGUMENT"),
    ("getafegslice_LLO_4", (4, 2, None), "INCONSISTENT"),
    ("getafegslice_LLO_4", (0, NUMAFE + 1, None), "INDEX"),
    # barF: PSD variables, stored matrices of the variable's order, positions.
    ("putafebarfentry_LiOO_5", (NUMAFE, 0, None, None), "INDEX"),
    ("putafebarfentry_LiOO_5", (0, 2, None, None), "INDEX"),
    ("putafebarfentry_LiOO_5", (0, 0, i64(3), f64(1)), "INDEX"),
    ("putafebarfentry_LiOO_5", (0, 0, i64(0, 2), f64(1, 1)), "INCONSISTENT"),
    ("putafebarfentry_LiOO_5", (0, 0, None, f64(1)), "NULL_ARGUMENT"),
    ("putafebarfentrylist_OOOOOO_7", (i64(0), i32(1), i64(1), i64(0), None, f64(1)), "NULL_ARGUMENT"),
    ("putafebarfentrylist_OOOOOO_7", (i64(0), i32(1), i64(1), i64(0), i64(2), None), "NULL_ARGUMENT"),
    ("putafebarfentrylist_OOOOOO_7", (i64(0), i32(1), i64(2), i64(0), i64(2, 2), f64(1, 1)), "OK"),
    ("putafebarfentrylist_OOOOOO_7", (i64(0), i32(1), i64(2), i64(1), i64(2, 2), f64(1, 1)), "INCONSISTENT"),
    ("putafebarfentrylist_OOOOOO_7", (i64(0), i32(1), i64(-1), i64(0), None, None), "INCONSISTENT"),
    ("putafebarfentrylist_OOOOOO_7", (i64(0), i32(1), i64(1), i64(0), None, None), "INCONSISTENT"),
    ("putafebarfentrylist_OOOOOO_7", (i64(0, 1), i32(0, 0), i64(1, 1), i64(0, 1), i64(0, 2), f64(1, 1)),
     "INCONSISTENT"),
    ("putafebarfentrylist_OOOOOO_7", (i64(0), i32(5), i64(0), i64(0), None, None), "INDEX"),
    ("putafebarfrow_LOOOOO_7", (0, i32(1, 1), i64(0, 0), i64(0, 0), None, None), "INCONSISTENT"),
    ("putafebarfrow_LOOOOO_7", (0, i32(0), i64(1), i64(0), i64(2), f64(1)), "INCONSISTENT"),
    ("putafebarfrow_LOOOOO_7", (NUMAFE, None, None, None, None, None), "INDEX"),
    ("putafebarfblocktriplet_OOOOO_6", (i64(0), i32(0), i32(2), i32(0), f64(1)), "INDEX"),
    ("putafebarfblocktriplet_OOOOO_6", (i64(0), i32(1), i32(1), i32(2), f64(1)), "INDEX"),
    ("putafebarfblocktriplet_OOOOO_6", (i64(0), i32(1), i32(1), i32(-1), f64(1)), "INDEX"),
    ("putafebarfblocktriplet_OOOOO_6", (i64(0), i32(2), i32(0), i32(0), f64(1)), "INDEX"),
    ("putafebarfblocktriplet_OOOOO_6", (i64(NUMAFE), i32(0), i32(0), i32(0), f64(1)), "INDEX"),
    ("putafebarfblocktriplet_OOOOO_6", (i64(1, 1), i32(1, 1), i32(2, 2), i32(1, 1), f64(1, 2)), "INCONSISTENT"),
    ("emptyafebarfrow_L_2", (-1,), "INDEX"),
    ("emptyafebarfrowlist_O_2", (i64(NUMAFE),), "INDEX"),
    ("getafebarfrowinfo_L_2", (NUMAFE,), "INDEX"),
    ("getafebarfnumrowentries_L_2", (-1,), "INDEX"),
    ("getafebarfrow_LOOOOO_7", (NUMAFE, None, None, None, None, None), "INDEX"),
]


@pytest.mark.parametrize("name,args,kind", REFUSALS, ids=lambda x: x if isinstance(x, str) else "")
def test_a_refused_call_changes_nothing(task, name, args, kind):
    fill(task)
    before = snapshot(task)
    code = getattr(task, name)(*args)
    if kind == "OK":
        # Controls: a range ending exactly at m, an entry reading all m terms.
        assert code == (0, None)
        return
    assert code == (RES["ERR_" + kind], None)
    assert task.getlasterror()[0] == RES["ERR_" + kind]
    assert snapshot(task) == before


def test_the_five_classes_have_five_codes():
    codes = {RES["ERR_" + kind] for kind in ("INDEX", "SIZE", "INCONSISTENT", "VALUE", "NULL_ARGUMENT")}
    assert len(codes) == 5 and 0 not in codes
