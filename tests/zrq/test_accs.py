"""Affine conic constraints through the stand-in: what each appender,
replacer and b setter puts, every reader returns; the rows see F, g and
the barF block triplets of their AFEs as those are when read; refusals
give their class of code and leave the task unchanged."""
import pytest

import _zrq
from binding_checks import f64, i32, i64
from conic_data import VARIANTS, acc_blocks, acc_f, acc_g, accs, snapshot
from zarqo_hooks import RES

NUMVAR, NUMAFE = 3, 6
F = {(0, 0): 1.0, (0, 2): -2.0, (1, 1): 3.0, (3, 0): 0.5, (3, 1): 4.0, (5, 2): 7.0}
G = [0.5, -1.0, 0.0, 2.0, 3.0, -0.25]
# One PSD variable of order 2; AFE 3 holds two block triplets, AFE 1 one.
BLOCKS = {(1, 0, 0, 0): 1.5, (3, 0, 1, 0): -1.0, (3, 0, 1, 1): 2.0}
# Domain k: its append method and size.
DOMAINS = [("appendrdomain_L_2", 2), ("appendrplusdomain_L_2", 1), ("appendquadraticconedomain_L_2", 3),
           ("appendrzerodomain_L_2", 0)]

# (domidx, AFE indices, b): AFE 3 in three rows, an ACC of no rows.
ACCS = [(2, [3, 0, 3], [1.0, 0.0, -2.5]), (0, [5, 1], [0.5, 0.0]), (3, [], []), (1, [3], [4.0])]
# The same domains over consecutive AFE indices, ACC after ACC.
SEQ_ACCS = [(2, [0, 1, 2], [1.0, 0.0, -2.5]), (0, [3, 4], [0.5, 0.0]), (3, [], []), (1, [5], [4.0])]


def put_blocks(t, blocks):
    keys = list(blocks)
    assert t.putafebarfblocktriplet_OOOOO_6(i64(*(k[0] for k in keys)), *(i32(*(k[c] for k in keys))
                                                                          for c in (1, 2, 3)),
                                            f64(*blocks.values())) == (0, None)


def make_task():
    t = _zrq.Task(None)
    t.appendvars_i_2(NUMVAR)
    t.appendafes_L_2(NUMAFE)
    for (a, j), v in F.items():
        t.putafefentry_Lid_4(a, j, v)
    t.putafeglist_OO_3(i64(*range(NUMAFE)), f64(*G))
    t.appendbarvars_O_2(i32(2))
    put_blocks(t, BLOCKS)
    for name, n in DOMAINS:
        assert getattr(t, name)(n)[0] == 0
    return t


@pytest.fixture
def task():
    t = make_task()
    yield t
    t.dispose()


def flat(acc_list, with_b=True):
    domidxs = i64(*(d for d, _, _ in acc_list))
    afeidxlist = i64(*(a for _, afe, _ in acc_list for a in afe))
    return domidxs, afeidxlist, f64(*(x for _, _, b in acc_list for x in b)) if with_b else None


def rows_of(acc_list):
    return [a for _, afe, _ in acc_list for a in afe]


# ---- writers, each putting ACCS (or SEQ_ACCS) ------------------------------------

def append_one_by_one(t, acc_list):
    for d, afe, b in acc_list:
        # An ACC of no rows goes in with two null arrays.
        args = (i64(*afe), f64(*b)) if afe else (None, None)
        assert t.appendacc_LOO_4(d, *args) == (0, None)


def append_all(t, acc_list):
    assert t.appendaccs_OOO_4(*flat(acc_list)) == (0, None)


def placeholders(t, n):
    """n ACCs of domain 1 (one row) with other values, to be replaced."""
    assert t.appendaccs_OOO_4(i64(*[1] * n), i64(*[2] * n), f64(*[9.0] * n)) == (0, None)


def put_one_by_one(t, acc_list):
    placeholders(t, len(acc_list))
    for k in reversed(range(len(acc_list))):
        d, afe, b = acc_list[k]
        assert t.putacc_LLOO_5(k, d, i64(*afe), f64(*b)) == (0, None)


def put_as_list(t, acc_list):
    placeholders(t, len(acc_list))
    order = [2, 0, 3, 1]
    listed = [acc_list[k] for k in order]
    assert t.putacclist_OOOO_5(i64(*order), *flat(listed)) == (0, None)


def b_by_putaccb(t, acc_list):
    assert t.appendaccs_OOO_4(*flat(acc_list, with_b=False)) == (0, None)
    assert [b for _, _, b in accs(t)] == [[0.0] * len(afe) for _, afe, _ in acc_list], "a null b gives zeros"
    for k, (_, _, b) in enumerate(acc_list):
        assert t.putaccb_LO_3(k, f64(*b)) == (0, None)


def b_by_putaccbj(t, acc_list):
    append_all(t, [(d, afe, [7.0] * len(afe)) for d, afe, _ in acc_list])
    for k, (_, _, b) in enumerate(acc_list):
        for j, bj in enumerate(b):
            assert t.putaccbj_LLd_4(k, j, bj) == (0, None)


def append_seq_one_by_one(t, acc_list):
    for d, afe, b in acc_list:
        assert t.appendaccseq_LLO_4(d, afe[0] if afe else 0, f64(*b)) == (0, None)


def append_seq_all(t, acc_list):
    domidxs, _, b = flat(acc_list)
    assert t.appendaccsseq_OLLO_5(domidxs, len(rows_of(acc_list)), 0, b) == (0, None)


WRITERS = [(append_one_by_one, ACCS), (append_all, ACCS), (put_one_by_one, ACCS), (put_as_list, ACCS),
           (b_by_putaccb, ACCS), (b_by_putaccbj, ACCS), (append_seq_one_by_one, SEQ_ACCS),
           (append_seq_all, SEQ_ACCS)]


@pytest.mark.parametrize("variant", VARIANTS)
@pytest.mark.parametrize("writer,reference", WRITERS, ids=lambda w: getattr(w, "__name__", ""))
def test_accs_read_back_as_put(task, writer, reference, variant):
    writer(task, reference)
    assert accs(task, variant) == reference
    assert task.getnumacc__1() == (0, 4)
    assert task.getaccntot__1() == (0, 6)
    assert [task.getaccn_L_2(k) for k in range(4)] == [(0, 3), (0, 2), (0, 0), (0, 1)]


def test_appends_continue_the_numbering(task):
    append_all(task, ACCS[:2])
    append_one_by_one(task, ACCS[2:3])
    append_seq_one_by_one(task, SEQ_ACCS[3:])
    assert accs(task) == ACCS[:3] + SEQ_ACCS[3:]


def test_a_put_may_change_the_row_count(task):
    append_all(task, ACCS)
    assert task.putacc_LLOO_5(2, 2, i64(5, 5, 4), None) == (0, None)
    assert task.putacclist_OOOO_5(i64(0), i64(3), None, None) == (0, None)
    assert accs(task) == [(3, [], []), ACCS[1], (2, [5, 5, 4], [0.0] * 3), ACCS[3]]
    assert task.getaccntot__1() == (0, 6)
    assert task.putaccb_LO_3(0, None) == (0, None), "no rows, no b"


def expected_rows(acc_list, f, g, blocks):
    rows = rows_of(acc_list)
    return ([(r, j, v) for r, a in enumerate(rows) for (b, j), v in sorted(f.items()) if b == a],
            [g[a] for a in rows],
            [(r, *k[1:], v) for r, a in enumerate(rows) for k, v in sorted(blocks.items()) if k[0] == a])


@pytest.mark.parametrize("variant", VARIANTS)
def test_the_rows_see_their_afes_as_they_are(task, variant):
    append_all(task, ACCS)
    f_rows, g_rows, block_rows = expected_rows(ACCS, F, G, BLOCKS)
    assert acc_f(task, variant) == f_rows
    assert task.getaccfnumnz__1() == (0, 10), "AFE 3 counts in each of its three rows"
    assert acc_g(task, variant) == g_rows == [2.0, 0.5, 2.0, -0.25, -1.0, 2.0], "b is not subtracted"
    assert acc_blocks(task, variant) == block_rows
    assert task.getaccbarfnumblocktriplets__1() == (0, 7)
    # A change of AFE 3 after the append shows in each row that names it.
    f, g, blocks = dict(F), list(G), dict(BLOCKS)
    assert task.putafefrow_LOO_4(3, i32(2), f64(-1.0)) == (0, None)
    f = {k: v for k, v in f.items() if k[0] != 3} | {(3, 2): -1.0}
    assert task.putafeg_Ld_3(3, 8.0) == (0, None)
    g[3] = 8.0
    put_blocks(task, {(3, 0, 0, 0): 5.0})
    blocks[3, 0, 0, 0] = 5.0
    assert (acc_f(task, variant), acc_g(task, variant), acc_blocks(task, variant)) == expected_rows(ACCS, f, g,
                                                                                                   blocks)
    assert task.emptyafebarfrow_L_2(3) == (0, None)
    assert acc_blocks(task, variant) == [(4, 0, 0, 0, 1.5)]


def test_without_accs_the_row_views_are_empty(task):
    assert (accs(task), acc_f(task, "bytearray"), acc_g(task, "bytearray"), acc_blocks(task, "bytearray")) == \
        ([], [], [], [])


def test_capacity(task):
    assert task.putmaxnumacc_L_2(10) == (0, None)
    append_all(task, ACCS)
    assert task.putmaxnumacc_L_2(4) == (0, None)
    for bad in (3, -1):
        assert task.putmaxnumacc_L_2(bad) == (RES["ERR_SIZE"], None)


def test_a_clone_copies_the_accs_and_goes_its_own_way(task):
    append_all(task, ACCS)
    clone = _zrq.Task(None, other=task)
    assert accs(clone) == ACCS
    clone.putaccbj_LLd_4(0, 0, 42.0)
    clone.appendacc_LOO_4(3, None, None)
    assert accs(task) == ACCS


BIG = 2 ** 63 - 1

REFUSALS = [
    # (method, arguments, class of the response code); ACCS are held.
    ("appendacc_LOO_4", (4, None, None), "INDEX"),
    ("appendacc_LOO_4", (-1, None, None), "INDEX"),
    ("appendacc_LOO_4", (0, i64(0), f64(1)), "SIZE"),
    ("appendacc_LOO_4", (0, None, None), "SIZE"),
    ("appendacc_LOO_4", (0, i64(0, 6), None), "INDEX"),
    ("appendacc_LOO_4", (0, i64(-1, 0), None), "INDEX"),
    ("appendaccs_OOO_4", (i64(0, 1), i64(0, 1), None), "SIZE"),
    ("appendaccs_OOO_4", (None, i64(0), None), "SIZE"),
    # The first ACC is good; nothing of the call is stored.
    ("appendaccs_OOO_4", (i64(1, 7), i64(0, 1), None), "INDEX"),
    ("appendaccs_OOO_4", (i64(1, 0), i64(0, 1, 9), None), "INDEX"),
    ("appendaccseq_LLO_4", (2, 4, None), "INDEX"),
    ("appendaccseq_LLO_4", (2, -1, None), "INDEX"),
    ("appendaccseq_LLO_4", (4, 0, None), "INDEX"),
    ("appendaccsseq_OLLO_5", (i64(0, 1), 3, 4, None), "INDEX"),
    ("appendaccsseq_OLLO_5", (i64(0, 1), 3, BIG, None), "INDEX"),
    ("appendaccsseq_OLLO_5", (i64(0, 1), 2, 0, None), "SIZE"),
    ("appendaccsseq_OLLO_5", (i64(3), -1, 0, None), "SIZE"),
    ("appendaccsseq_OLLO_5", (i64(0, 9), 2, 0, None), "INDEX"),
    ("putacc_LLOO_5", (4, 0, i64(0, 1), None), "INDEX"),
    ("putacc_LLOO_5", (-1, 0, i64(0, 1), None), "INDEX"),
    ("putacc_LLOO_5", (0, 1, i64(0, 1), None), "SIZE"),
    ("putacc_LLOO_5", (0, 4, None, None), "INDEX"),
    ("putacc_LLOO_5", (0, 0, i64(0, 6), None), "INDEX"),
    ("putacclist_OOOO_5", (i64(1, 1), i64(3, 3), None, None), "INCONSISTENT"),
    ("putacclist_OOOO_5", (i64(0, 5), i64(3, 3), None, None), "INDEX"),
    ("putacclist_OOOO_5", (i64(0, 1), i64(3, 1), None, None), "SIZE"),
    ("putacclist_OOOO_5", (None, i64(3), None, None), "NULL_ARGUMENT"),
    ("putacclist_OOOO_5", (i64(2), None, None, None), "NULL_ARGUMENT"),
    ("putaccb_LO_3", (0, f64(1.0)), "SIZE"),
    ("putaccb_LO_3", (0, None), "SIZE"),
    ("putaccb_LO_3", (4, None), "INDEX"),
    ("putaccbj_LLd_4", (0, 3, 1.0), "INDEX"),
    ("putaccbj_LLd_4", (0, -1, 1.0), "INDEX"),
    ("putaccbj_LLd_4", (2, 0, 1.0), "INDEX"),
    ("putaccbj_LLd_4", (-1, 0, 1.0), "INDEX"),
    ("putmaxnumacc_L_2", (3,), "SIZE"),
    ("getaccn_L_2", (4,), "INDEX"),
    ("getaccdomain_L_2", (-1,), "INDEX"),
    ("getaccafeidxlist_LO_3", (4, None), "INDEX"),
    ("getaccb_LO_2", (-1, bytearray()), "INDEX"),
]


@pytest.mark.parametrize("name,args,kind", REFUSALS, ids=lambda x: x if isinstance(x, str) else "")
def test_refusals_change_nothing(task, name, args, kind):
    append_all(task, ACCS)
    before = snapshot(task)
    assert getattr(task, name)(*args) == (RES["ERR_" + kind], None)
    assert snapshot(task) == before
