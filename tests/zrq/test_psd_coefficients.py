"""barA and barC through the stand-in, as weighted sums and as block
triplets: what each setter puts every reader returns, with entry indices
in key order; the replacement rules, entries of no terms, the two forms
kept apart, removal of constraints and PSD variables, and refusals that
leave the task unchanged."""
import pytest

import _zrq
from binding_checks import f64, i32, i64
from conic_data import VARIANTS, bar_blocks, bar_sums, snapshot, store_matrices
from zarqo_hooks import RES

NUMCON = 3
BARVARS = [2, 3]
# Store indices 0 and 1 are of order 2, index 2 of order 3.
MATRICES = [(2, [(0, 0, 1.0)]), (2, [(1, 0, 0.5), (1, 1, 2.0)]), (3, [(2, 1, -1.0)])]

# An entry of no terms, and one matrix twice in a sum: kept as given.
BARA = {(0, 1): [(2, 1.0)], (1, 0): [(0, 0.5), (1, -1.0), (0, 2.0)], (2, 0): [], (2, 1): [(2, 3.0)]}
BARC = {0: [(1, 1.5)], 1: [(2, -1.0), (2, 0.25)]}
# At places that also hold weighted sums: the forms do not mix.
BLOCKS_A = {(0, 1, 2, 2): -1.0, (1, 0, 1, 0): 1.0, (2, 1, 1, 0): 0.5, (2, 1, 2, 2): 4.0}
BLOCKS_C = {(0, 0, 0): 2.0, (1, 2, 1): 0.5}


def make_task():
    t = _zrq.Task(None)
    t.appendcons_i_2(NUMCON)
    t.appendbarvars_O_2(i32(*BARVARS))
    store_matrices(t, MATRICES)
    return t


@pytest.fixture
def task():
    t = make_task()
    yield t
    t.dispose()


def terms_of(terms):
    return (i64(*(m for m, _ in terms)), f64(*(w for _, w in terms))) if terms else (None, None)


# ---- weighted sums of barA, each writer putting BARA ------------------------------

def by_entries(t, bara):
    for (i, j), terms in reversed(list(bara.items())):
        assert t.putbaraij_iiOO_5(i, j, *terms_of(terms)) == (0, None)


def by_entry_list(t, bara):
    # Entries in another order, their terms stored back to front after a
    # gap, an empty range for the entry of no terms, room left at the end.
    keys = sorted(bara, reverse=True)
    matidx, weights, ptrb, ptre = [-5], [99.0], [], []
    for key in keys:
        ptrb.append(len(matidx))
        matidx += [m for m, _ in bara[key]]
        weights += [w for _, w in bara[key]]
        ptre.append(len(matidx))
    assert t.putbaraijlist_OOOOOO_7(i32(*(i for i, _ in keys)), i32(*(j for _, j in keys)), i64(*ptrb),
                                    i64(*ptre), i64(*matidx, 7), f64(*weights, 7.0)) == (0, None)


def by_rows(t, bara):
    # Rows in another order, the entries of each in another order; the
    # terms follow one another in the order the entries are listed.
    rows = {}
    for (i, j), terms in bara.items():
        rows.setdefault(i, []).insert(0, (j, terms))
    subi, ptrb, ptre, subj, nummat, matidx, weights = [], [], [], [], [], [], []
    for i in sorted(rows, reverse=True):
        subi.append(i)
        ptrb.append(len(subj))
        for j, terms in rows[i]:
            subj.append(j)
            nummat.append(len(terms))
            matidx += [m for m, _ in terms]
            weights += [w for _, w in terms]
        ptre.append(len(subj))
    assert t.putbararowlist_OOOOOOO_8(i32(*subi), i64(*ptrb), i64(*ptre), i32(*subj), i64(*nummat), i64(*matidx),
                                      f64(*weights)) == (0, None)


def put_barc(t, barc):
    for j, terms in barc.items():
        assert t.putbarcj_iOO_4(j, *terms_of(terms)) == (0, None)


def put_blocks_a(t, blocks):
    keys = list(blocks)
    assert t.putbarablocktriplet_OOOOO_6(*(i32(*(k[c] for k in keys)) for c in range(4)),
                                         f64(*blocks.values())) == (0, None)


def put_blocks_c(t, blocks):
    keys = list(blocks)
    assert t.putbarcblocktriplet_OOOO_5(*(i32(*(k[c] for k in keys)) for c in range(3)),
                                        f64(*blocks.values())) == (0, None)


def fill(t):
    by_entries(t, BARA)
    put_barc(t, BARC)
    put_blocks_a(t, BLOCKS_A)
    put_blocks_c(t, BLOCKS_C)


@pytest.mark.parametrize("variant", VARIANTS)
@pytest.mark.parametrize("writer", [by_entries, by_entry_list, by_rows], ids=lambda w: w.__name__)
def test_both_forms_read_back_as_put(task, writer, variant):
    writer(task, BARA)
    put_barc(task, BARC)
    put_blocks_a(task, BLOCKS_A)
    put_blocks_c(task, BLOCKS_C)
    assert bar_sums(task, "a", variant) == BARA
    assert bar_sums(task, "c", variant) == BARC
    assert bar_blocks(task, "a", variant) == BLOCKS_A
    assert bar_blocks(task, "c", variant) == BLOCKS_C
    assert (task.getnumbaranz__1(), task.getnumbarcnz__1()) == ((0, 4), (0, 2))
    assert (task.getnumbarablocktriplets__1(), task.getnumbarcblocktriplets__1()) == ((0, 4), (0, 2))


def test_entry_indices_are_positions_in_key_order(task):
    fill(task)
    assert [task.getbaraidxij_L_2(k) for k in range(4)] == [(0, (0, 1)), (0, (1, 0)), (0, (2, 0)), (0, (2, 1))]
    assert [task.getbaraidxinfo_L_2(k) for k in range(4)] == [(0, 1), (0, 3), (0, 0), (0, 1)]
    # A new entry before the others moves them up by one.
    assert task.putbaraij_iiOO_5(0, 0, None, None) == (0, None)
    assert task.getbaraidxij_L_2(1) == (0, (0, 1))
    assert task.getbaraidxij_L_2(4) == (0, (2, 1))
    assert task.getbarcidxj_L_2(1) == (0, 1)
    assert task.getbarcidxinfo_L_2(1) == (0, 2)


def test_an_entry_of_no_terms_reads_back_empty(task):
    fill(task)
    assert task.getbaraidx_LOO_4(2, None, None) == (0, (2, 0, 0))
    sub, weights = bytearray(b"stale"), bytearray(b"stale")
    assert task.getbaraidx_LOO_2(2, sub, weights) == (0, (2, 0, 0)) and sub == weights == b""
    assert task.putbarcj_iOO_4(0, None, None) == (0, None)
    assert task.getbarcidx_LOO_4(0, memoryview(i64()), None) == (0, (0, 0))


def test_setters_replace_what_they_name(task):
    fill(task)
    expected = dict(BARA)
    # A single entry: its terms replaced.
    assert task.putbaraij_iiOO_5(1, 0, i64(1), f64(5.0)) == (0, None)
    expected[1, 0] = [(1, 5.0)]
    # A list naming an entry twice keeps the last.
    assert task.putbaraijlist_OOOOOO_7(i32(0, 0), i32(1, 1), i64(0, 1), i64(1, 2), i64(2, 2), f64(1.0, 9.0)) == \
        (0, None)
    expected[0, 1] = [(2, 9.0)]
    assert bar_sums(task, "a") == expected
    # Whole rows: row 2 keeps only what is listed, row 1 becomes empty,
    # row 0 is not listed and stays.
    assert task.putbararowlist_OOOOOOO_8(i32(2, 1), i64(0, 1), i64(1, 1), i32(1), i64(1), i64(2), f64(-2.0)) == \
        (0, None)
    expected = {(0, 1): expected[0, 1], (2, 1): [(2, -2.0)]}
    assert bar_sums(task, "a") == expected
    assert task.putbarcj_iOO_4(1, i64(2), f64(8.0)) == (0, None)
    assert bar_sums(task, "c") == {0: BARC[0], 1: [(2, 8.0)]}
    # A block triplet's value is replaced, the others stay.
    put_blocks_a(task, {(2, 1, 1, 0): -7.0, (0, 0, 0, 0): 1.0})
    assert bar_blocks(task, "a") == BLOCKS_A | {(2, 1, 1, 0): -7.0, (0, 0, 0, 0): 1.0}
    put_blocks_c(task, {(0, 0, 0): 3.0})
    assert bar_blocks(task, "c") == BLOCKS_C | {(0, 0, 0): 3.0}
    # The weighted sums did not follow the triplets, nor the other way round.
    assert bar_sums(task, "a") == expected


def without_row(entries, removed):
    """Drops the keys whose first item is removed and renumbers the later ones."""
    return {(k[0] - sum(r < k[0] for r in removed), *k[1:]): v for k, v in entries.items() if k[0] not in removed}


def without_barvar(entries, removed, at):
    out = {}
    for k, v in entries.items():
        key = k if isinstance(k, tuple) else (k,)
        if key[at] in removed:
            continue
        key = key[:at] + (key[at] - sum(r < key[at] for r in removed),) + key[at + 1:]
        out[key if isinstance(k, tuple) else key[0]] = v
    return out


def test_removing_constraints_drops_and_renumbers_their_bara(task):
    fill(task)
    assert task.removecons_O_2(i32(0)) == (0, None)
    assert bar_sums(task, "a") == without_row(BARA, {0})
    assert bar_blocks(task, "a") == without_row(BLOCKS_A, {0})
    assert (bar_sums(task, "c"), bar_blocks(task, "c")) == (BARC, BLOCKS_C)
    assert task.removecons_O_2(i32(1)) == (0, None)
    assert bar_sums(task, "a") == {(0, 0): BARA[1, 0]}
    assert bar_blocks(task, "a") == {(0, 0, 1, 0): 1.0}


def test_removing_psd_variables_drops_and_renumbers_their_coefficients(task):
    fill(task)
    assert task.removebarvars_O_2(i32(0)) == (0, None)
    assert bar_sums(task, "a") == without_barvar(BARA, {0}, 1) == {(0, 0): [(2, 1.0)], (2, 0): [(2, 3.0)]}
    assert bar_sums(task, "c") == without_barvar(BARC, {0}, 0)
    assert bar_blocks(task, "a") == without_barvar(BLOCKS_A, {0}, 1)
    assert bar_blocks(task, "c") == without_barvar(BLOCKS_C, {0}, 0)
    assert task.putbaraij_iiOO_5(1, 0, i64(2), f64(1.0)) == (0, None), "the renumbered variable has order 3"


def test_a_clone_copies_both_forms_and_goes_its_own_way(task):
    fill(task)
    assert bar_sums(task, "a") == BARA  # entry indices in use before the copy
    clone = _zrq.Task(None, other=task)
    assert snapshot(clone) == snapshot(task)
    clone.putbaraij_iiOO_5(0, 0, None, None)
    clone.removecons_O_2(i32(2))
    assert bar_sums(clone, "a") == {(0, 0): [], (0, 1): BARA[0, 1], (1, 0): BARA[1, 0]}
    assert bar_sums(task, "a") == BARA and bar_blocks(task, "a") == BLOCKS_A


BIG = 2 ** 63 - 1

REFUSALS = [
    # (method, arguments, class of the response code); fill() has run.
    ("putbaraij_iiOO_5", (3, 0, None, None), "INDEX"),
    ("putbaraij_iiOO_5", (-1, 0, None, None), "INDEX"),
    ("putbaraij_iiOO_5", (0, 2, None, None), "INDEX"),
    ("putbaraij_iiOO_5", (0, 0, i64(0, 3), f64(1, 1)), "INDEX"),
    ("putbaraij_iiOO_5", (0, 1, i64(2, 0), f64(1, 1)), "INCONSISTENT"),
    ("putbarcj_iOO_4", (2, None, None), "INDEX"),
    ("putbarcj_iOO_4", (0, i64(2), f64(1)), "INCONSISTENT"),
    ("putbarcj_iOO_4", (0, i64(-1), f64(1)), "INDEX"),
    # Lists: the first item is good, the second not; nothing is stored.
    ("putbaraijlist_OOOOOO_7", (i32(0, 3), i32(0, 0), i64(0, 0), i64(0, 0), None, None), "INDEX"),
    ("putbaraijlist_OOOOOO_7", (i32(0, 0), i32(0, 5), i64(0, 0), i64(0, 0), None, None), "INDEX"),
    ("putbaraijlist_OOOOOO_7", (i32(0, 1), i32(0, 0), i64(0, 2), i64(0, 1), None, None), "INCONSISTENT"),
    ("putbaraijlist_OOOOOO_7", (i32(0, 1), i32(0, 0), i64(0, -1), i64(0, 0), None, None), "INCONSISTENT"),
    ("putbaraijlist_OOOOOO_7", (i32(0, 1), i32(0, 0), i64(0, 0), i64(0, 1), None, None), "NULL_ARGUMENT"),
    ("putbaraijlist_OOOOOO_7", (i32(0, 1), i32(0, 1), i64(0, 0), i64(1, 1), i64(0), f64(1)), "INCONSISTENT"),
    ("putbararowlist_OOOOOOO_8", (i32(0, 0), i64(0, 0), i64(0, 0), None, None, None, None), "INCONSISTENT"),
    ("putbararowlist_OOOOOOO_8", (i32(0, 3), i64(0, 0), i64(0, 0), None, None, None, None), "INDEX"),
    ("putbararowlist_OOOOOOO_8", (i32(0, 1), i64(0, 1), i64(1, 0), i32(0), i64(0), None, None), "INCONSISTENT"),
    ("putbararowlist_OOOOOOO_8", (i32(0, 1), i64(0, 1), i64(1, 3), i32(0, 1, 1), i64(0, 0, 0), None, None),
     "INCONSISTENT"),
    ("putbararowlist_OOOOOOO_8", (i32(0, 1), i64(0, 1), i64(1, 2), i32(0, 2), i64(0, 0), None, None), "INDEX"),
    ("putbararowlist_OOOOOOO_8", (i32(0, 1), i64(0, 1), i64(1, 2), i32(0, 1), i64(0, 1), i64(0), f64(1)),
     "INCONSISTENT"),
    ("putbararowlist_OOOOOOO_8", (i32(0), i64(0), i64(1), None, None, None, None), "NULL_ARGUMENT"),
    ("putbarablocktriplet_OOOOO_6", (i32(0, 3), i32(0, 0), i32(0, 0), i32(0, 0), f64(1, 1)), "INDEX"),
    ("putbarablocktriplet_OOOOO_6", (i32(0, 0), i32(0, 2), i32(0, 0), i32(0, 0), f64(1, 1)), "INDEX"),
    ("putbarablocktriplet_OOOOO_6", (i32(0, 0), i32(0, 0), i32(0, 0), i32(0, 1), f64(1, 1)), "INDEX"),
    ("putbarablocktriplet_OOOOO_6", (i32(0, 0), i32(0, 0), i32(0, 2), i32(0, 0), f64(1, 1)), "INDEX"),
    ("putbarablocktriplet_OOOOO_6", (i32(0, 0, 1), i32(1, 1, 0), i32(2, 2, 0), i32(1, 1, 0), f64(1, 2, 3)),
     "INCONSISTENT"),
    ("putbarablocktriplet_OOOOO_6", (None, i32(0), i32(0), i32(0), f64(1)), "NULL_ARGUMENT"),
    ("putbarcblocktriplet_OOOO_5", (i32(0, 0), i32(1, 1), i32(0, 0), f64(1, 2)), "INCONSISTENT"),
    ("putbarcblocktriplet_OOOO_5", (i32(1, 1), i32(0, 0), i32(0, -1), f64(1, 2)), "INDEX"),
    ("putbarcblocktriplet_OOOO_5", (i32(1, 2), i32(0, 0), i32(0, 0), f64(1, 2)), "INDEX"),
    ("getbaraidxinfo_L_2", (4,), "INDEX"),
    ("getbaraidxij_L_2", (-1,), "INDEX"),
    ("getbarcidxinfo_L_2", (2,), "INDEX"),
    ("getbarcidxj_L_2", (BIG,), "INDEX"),
    ("getbaraidx_LOO_4", (4, None, None), "INDEX"),
    ("getbarcidx_LOO_2", (-1, bytearray(), bytearray()), "INDEX"),
]


@pytest.mark.parametrize("name,args,kind", REFUSALS, ids=lambda x: x if isinstance(x, str) else "")
def test_refusals_change_nothing(task, name, args, kind):
    fill(task)
    before = snapshot(task)
    assert getattr(task, name)(*args) == (RES["ERR_" + kind], None)
    assert snapshot(task) == before
