"""The stand-in's store of the constraint matrix against a dense matrix:
sequences of every kind of edit, small ones and bulk ones, interleaved
with every kind of read, each read checked exactly, orders included."""
import numpy as np
import pytest

import _zrq
from binding_checks import mv

TINY = 1e-12  # under the default truncation tolerance


def i32(values):
    return mv(values, np.int32)


def f64(values):
    return mv(values, np.float64)


def i64(values):
    return mv(values, np.int64)


def kept(values):
    values = np.asarray(values, float)
    return np.where(np.abs(values) > 1e-9, values, 0.0)


class Pair:
    """A task and the dense matrix it must hold."""

    def __init__(self, m, n):
        self.t = _zrq.Task(None)
        assert self.t.appendcons_i_2(m) == (0, None) and self.t.appendvars_i_2(n) == (0, None)
        self.d = np.zeros((m, n))

    # ---- edits ----

    def putaij(self, i, j, v):
        assert self.t.putaij_iid_4(i, j, v) == (0, None)
        self.d[i, j] = kept([v])[0]

    def putaijlist(self, subi, subj, val):
        assert self.t.putaijlist64_OOO_4(i32(subi), i32(subj), f64(val)) == (0, None)
        for i, j, v in zip(subi, subj, kept(val)):
            self.d[i, j] = v

    def put_lines(self, rows, targets, lines):
        """putarowlist64 / putacollist64; lines are (indices, values)."""
        ptrb, ptre, sub, val = compressed(lines)
        method = self.t.putarowlist64_OOOOO_6 if rows else self.t.putacollist64_OOOOO_6
        assert method(i32(targets), ptrb, ptre, sub, val) == (0, None)
        for target, (index, values) in zip(targets, lines):
            self.set_line(rows, target, index, values)

    def put_slice(self, rows, first, lines):
        method = self.t.putarowslice64_iiOOOO_7 if rows else self.t.putacolslice64_iiOOOO_7
        assert method(first, first + len(lines), *compressed(lines)) == (0, None)
        for k, (index, values) in enumerate(lines):
            self.set_line(rows, first + k, index, values)

    def put_one(self, rows, target, index, values):
        method = self.t.putarow_iOO_4 if rows else self.t.putacol_iOO_4
        assert method(target, i32(index), f64(values)) == (0, None)
        self.set_line(rows, target, index, values)

    def set_line(self, rows, target, index, values):
        line = self.d[target] if rows else self.d[:, target]
        line[:] = 0
        line[np.asarray(index, int)] = kept(values)

    def remove(self, rows, subset):
        method = self.t.removecons_O_2 if rows else self.t.removevars_O_2
        assert method(i32(subset)) == (0, None)
        self.d = np.delete(self.d, subset, axis=0 if rows else 1)

    def append(self, rows, k):
        method = self.t.appendcons_i_2 if rows else self.t.appendvars_i_2
        assert method(k) == (0, None)
        m, n = self.d.shape
        grown = np.zeros((m + k, n) if rows else (m, n + k))
        grown[:m, :n] = self.d
        self.d = grown

    # ---- reads, each against the dense matrix ----

    def check_entries(self, rng):
        m, n = self.d.shape
        for _ in range(4):
            i, j = int(rng.integers(m)), int(rng.integers(n))
            assert self.t.getaij_ii_3(i, j) == (0, self.d[i, j])

    def check_line(self, rows, k):
        line = self.d[k] if rows else self.d[:, k]
        index = np.nonzero(line)[0]
        nz = (self.t.getarownumnz_i_2 if rows else self.t.getacolnumnz_i_2)(k)
        assert nz == (0, len(index))
        sub, val = np.full(len(index), -1, np.int32), np.full(len(index), np.nan)
        read = self.t.getarow_iOO_4 if rows else self.t.getacol_iOO_4
        assert read(k, memoryview(sub), memoryview(val)) == (0, len(index))
        assert list(sub) == list(index) and list(val) == list(line[index])

    def check_triplets(self):
        """All of A, row by row, columns ascending in each row."""
        i, j = np.nonzero(self.d)
        assert self.t.getnumanz64__1() == (0, len(i))
        got = triplet_arrays(len(i))
        assert self.t.getatrip_OOO_4(*(memoryview(a) for a in got)) == (0, None)
        assert_triplets(got, (i, j, self.d[i, j]))

    def check_slice_triplets(self, rows, first, last):
        """Rows by rows, columns by columns."""
        if rows:
            i, j = np.nonzero(self.d[first:last])
            i = i + first
            count, read = self.t.getarowslicenumnz64_ii_3, self.t.getarowslicetrip_iiOOO_6
        else:
            j, i = np.nonzero(self.d[:, first:last].T)
            j = j + first
            count, read = self.t.getacolslicenumnz64_ii_3, self.t.getacolslicetrip_iiOOO_6
        assert count(first, last) == (0, len(i))
        got = triplet_arrays(len(i))
        assert read(first, last, *(memoryview(a) for a in got)) == (0, None)
        assert_triplets(got, (i, j, self.d[i, j]))

    def check_slice(self, rows, first, last):
        dense = self.d[first:last] if rows else self.d[:, first:last].T
        ptrb, ptre, sub, val = (np.asarray(a) for a in compressed(line_list(dense)))
        nz = len(sub)
        count = self.t.getarowslicenumnz64_ii_3 if rows else self.t.getacolslicenumnz64_ii_3
        assert count(first, last) == (0, nz)
        got = [np.full(last - first, -1, np.int64), np.full(last - first, -1, np.int64),
               np.full(nz, -1, np.int32), np.full(nz, np.nan)]
        read = self.t.getarowslice64_iiOOOO_7 if rows else self.t.getacolslice64_iiOOOO_7
        assert read(first, last, *(memoryview(a) for a in got)) == (0, None)
        for g, want in zip(got, (ptrb, ptre, sub, val)):
            assert list(g) == list(want)

    def check_piece(self, firsti, lasti, firstj, lastj):
        want = np.count_nonzero(self.d[firsti:lasti, firstj:lastj])
        assert self.t.getapiecenumnz_iiii_5(firsti, lasti, firstj, lastj) == (0, want)


def compressed(lines):
    ptrb, ptre, sub, val = [], [], [], []
    for index, values in lines:
        ptrb.append(len(sub))
        sub.extend(index)
        val.extend(values)
        ptre.append(len(sub))
    return i64(ptrb), i64(ptre), i32(sub), f64(val)


def line_list(dense):
    return [(np.nonzero(row)[0], row[np.nonzero(row)[0]]) for row in dense]


def triplet_arrays(nz):
    return np.full(nz, -1, np.int32), np.full(nz, -1, np.int32), np.full(nz, np.nan)


def assert_triplets(got, want):
    for g, w in zip(got, want):
        assert list(g) == list(w)


def random_values(rng, k):
    """Mostly ordinary values, some zeros (removals) and some below the
    truncation tolerance (removals too)."""
    values = rng.uniform(-4, 4, k)
    kind = rng.random(k)
    values[kind < 0.15] = 0.0
    values[(kind >= 0.15) & (kind < 0.25)] = TINY
    return values


def random_line(rng, length):
    k = int(rng.integers(0, min(length, 8) + 1))
    index = rng.choice(length, k, replace=False)
    return index, random_values(rng, k)


def random_edit(p, rng, bulk):
    m, n = p.d.shape
    kind = rng.choice(["aij", "list", "row", "col", "rowlist", "collist", "rowslice", "colslice", "remove",
                       "append"], p=[0.2, 0.2, 0.1, 0.1, 0.08, 0.08, 0.07, 0.07, 0.05, 0.05])
    rows = kind in ("row", "rowlist", "rowslice") or (kind in ("remove", "append") and rng.random() < 0.5)
    count, length = (m, n) if rows else (n, m)
    if kind == "aij":
        p.putaij(int(rng.integers(m)), int(rng.integers(n)), float(random_values(rng, 1)[0]))
    elif kind == "list":
        # Bulk lists outgrow the matrix; small ones name some positions twice.
        k = int(rng.integers(m * n // 2, 2 * m * n)) if bulk and rng.random() < 0.5 else int(rng.integers(1, 12))
        p.putaijlist(rng.integers(0, m, k), rng.integers(0, n, k), random_values(rng, k))
    elif kind in ("row", "col"):
        p.put_one(rows, int(rng.integers(count)), *random_line(rng, length))
    elif kind in ("rowlist", "collist"):
        targets = list(rng.integers(0, count, int(rng.integers(1, 5))))
        targets.append(targets[0])  # named twice: the last line is kept
        p.put_lines(rows, targets, [random_line(rng, length) for _ in targets])
    elif kind in ("rowslice", "colslice"):
        first = int(rng.integers(count))
        last = int(rng.integers(first, count + 1))
        p.put_slice(rows, first, [random_line(rng, length) for _ in range(last - first)])
    elif kind == "remove" and count > 2:
        p.remove(rows, list(rng.choice(count, int(rng.integers(1, 3)), replace=False)))
    elif kind == "append":
        p.append(rows, int(rng.integers(0, 3)))


def random_read(p, rng):
    m, n = p.d.shape
    kind = rng.choice(["entries", "row", "col", "triplets", "rowtrip", "coltrip", "rowslice", "colslice", "piece",
                       "none"])
    rows = kind in ("row", "rowtrip", "rowslice")
    count = m if rows else n
    first = int(rng.integers(count + 1))
    last = int(rng.integers(first, count + 1))
    if kind == "entries":
        p.check_entries(rng)
    elif kind in ("row", "col") and count > 0:
        p.check_line(rows, int(rng.integers(count)))
    elif kind == "triplets":
        p.check_triplets()
    elif kind in ("rowtrip", "coltrip"):
        p.check_slice_triplets(rows, first, last)
    elif kind in ("rowslice", "colslice"):
        p.check_slice(rows, first, last)
    elif kind == "piece":
        i0, j0 = int(rng.integers(m + 1)), int(rng.integers(n + 1))
        p.check_piece(i0, int(rng.integers(i0, m + 1)), j0, int(rng.integers(j0, n + 1)))


@pytest.mark.parametrize("seed", range(6))
@pytest.mark.parametrize("shape,bulk", [((7, 6), False), ((40, 30), True)], ids=["small", "bulk"])
def test_edits_and_reads_agree_with_a_dense_matrix(shape, bulk, seed):
    rng = np.random.default_rng(seed)
    p = Pair(*shape)
    for step in range(120):
        random_edit(p, rng, bulk)
        random_read(p, rng)
        if step % 10 == 9:
            p.check_triplets()
            assert p.t.checkmemtask_si_3("store", step) == (0, None)
    p.check_triplets()


def by_rows(i, j):
    order = np.lexsort((j, i))
    return i[order], j[order]


def by_columns(i, j):
    order = np.lexsort((i, j))
    return i[order], j[order]


def columns_only(i, j):
    order = np.argsort(j, kind="stable")
    return i[order], j[order]


@pytest.mark.parametrize("m,n,k,order", [
    (300, 200, 2000, None),         # short columns
    (60, 4, 2000, None),            # long columns over few rows
    (5000, 3, 900, None),           # long columns over many rows
    (700, 600, 60000, None),          # many entries over many columns
    (700, 600, 60000, by_rows),       # ... given row by row
    (700, 600, 60000, by_columns),    # ... given column by column
    (700, 600, 60000, columns_only),  # ... given by columns, rows in any order
], ids=["short", "long-narrow", "long-wide", "many", "many-by-rows", "many-by-columns", "many-by-columns-only"])
def test_a_bulk_list_with_repeats(m, n, k, order):
    """Into an empty matrix, then over what it holds; some positions named
    twice in a row, some far apart."""
    rng = np.random.default_rng(k)
    p = Pair(m, n)
    for _ in range(2):
        i, j = rng.integers(0, m, k), rng.integers(0, n, k)
        if order:
            i, j = order(np.concatenate([i, i[: k // 3]]), np.concatenate([j, j[: k // 3]]))
        else:
            i, j = np.concatenate([i, i[: k // 3]]), np.concatenate([j, j[: k // 3]])
        p.putaijlist(i, j, random_values(rng, len(i)))
        p.check_triplets()
    p.check_slice(False, 0, n)


def test_many_small_writes_between_reads():
    """Enough single-entry writes to outgrow what waits beside the
    matrix, over entries written before, read back entry by entry."""
    rng = np.random.default_rng(7)
    p = Pair(120, 100)
    i, j = rng.integers(0, 120, 3000), rng.integers(0, 100, 3000)
    p.putaijlist(i, j, rng.uniform(1, 2, 3000))
    for _ in range(30):
        k = 200
        p.putaijlist(rng.integers(0, 120, k), rng.integers(0, 100, k), random_values(rng, k))
        p.check_entries(rng)
        p.check_line(False, int(rng.integers(100)))
    p.check_triplets()
    p.check_slice(True, 0, 120)


@pytest.mark.parametrize("size", [3, 2000], ids=["small", "bulk"])
def test_dropped_values_are_counted_and_remove(size):
    """Each value at most the tolerance is counted, repeats too, and
    removes the entry at its position."""
    p = Pair(50, 50)
    p.putaijlist([0, 1], [0, 1], [5.0, 6.0])
    warnings = []
    p.t.set_Stream(3, warnings.append)
    subi = np.zeros(size, np.int32)
    subj = np.zeros(size, np.int32)
    subi[-1], subj[-1] = 1, 1
    values = np.full(size, TINY)
    values[0] = 0.0  # a zero is no dropped value
    p.putaijlist(subi, subj, values)
    assert warnings == [f"{size - 1} values at most the truncation tolerance 1e-09 were dropped.\n"]
    p.check_triplets()
    assert p.t.getnumanz64__1() == (0, 0)


def test_a_clone_keeps_the_changes_not_yet_merged():
    p = Pair(5, 5)
    p.putaijlist(range(5), range(5), [1.0] * 5)
    p.t.getnumanz64__1()
    p.putaij(0, 1, 2.0)
    p.put_one(True, 3, [0, 4], [7.0, 8.0])
    copy = _zrq.Task(None, other=p.t)
    p.putaij(0, 1, 0.0)
    clone = Pair(5, 5)
    clone.t, clone.d = copy, p.d.copy()
    clone.d[0, 1] = 2.0
    clone.check_triplets()
    p.check_triplets()


def test_the_capacity_of_nonzeros():
    """At least what A holds, and what was asked for while that is more."""
    p = Pair(10, 10)
    p.putaijlist(range(10), range(10), [1.0] * 10)
    assert p.t.getmaxnumanz64__1() == (0, 10)
    p.putaij(0, 1, 3.0)
    assert p.t.getmaxnumanz64__1() == (0, 11)
    assert p.t.putmaxnumanz_L_2(50) == (0, None) and p.t.getmaxnumanz64__1() == (0, 50)
    p.putaijlist(np.repeat(np.arange(10), 10), np.tile(np.arange(10), 10), np.ones(100))
    assert p.t.getmaxnumanz64__1() == (0, 100)
    assert p.t.putmaxnumanz_L_2(99)[0] != 0
