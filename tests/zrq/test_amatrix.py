"""The constraint matrix through the stand-in: A put by each writer and
read back by each reader equals the dense matrix it came from; sizes,
counts, capacities, removal and the library's failures."""
import array

import numpy as np
import pytest

import _zrq
from zarqo_hooks import RES

M, N = 4, 5
DENSE = np.array([
    [0.0, 1.5, 0.0, -2.0, 0.0],
    [3.0, 0.0, 0.0, 0.0, 0.0],
    [0.0, 0.0, 0.0, 0.0, 0.0],
    [0.5, -1.0, 4.0, 0.0, 7.25],
])


def mv(values, dtype):
    return memoryview(np.ascontiguousarray(values, dtype=dtype))


def empty_task(m=M, n=N):
    t = _zrq.Task(None)
    t.appendcons_i_2(m)
    t.appendvars_i_2(n)
    return t


def compressed(dense):
    """Row starts, row ends, column indices and values of each row."""
    ptrb, ptre, sub, val = [], [], [], []
    for row in dense:
        ptrb.append(len(sub))
        for j, v in enumerate(row):
            if v:
                sub.append(j)
                val.append(v)
        ptre.append(len(sub))
    return mv(ptrb, np.int64), mv(ptre, np.int64), mv(sub, np.int32), mv(val, np.float64)


def triplets(dense):
    i, j = np.nonzero(dense)
    return mv(i, np.int32), mv(j, np.int32), mv(dense[i, j], np.float64)


def put_entries(t, d):
    for i, j in zip(*np.nonzero(d)):
        assert t.putaij_iid_4(int(i), int(j), float(d[i, j])) == (0, None)


def put_columns(t, d):
    for j in range(d.shape[1]):
        rows = np.nonzero(d[:, j])[0]
        assert t.putacol_iOO_4(j, mv(rows, np.int32), mv(d[rows, j], np.float64)) == (0, None)


def put_rows(t, d):
    for i in range(d.shape[0]):
        cols = np.nonzero(d[i])[0]
        assert t.putarow_iOO_4(i, mv(cols, np.int32), mv(d[i, cols], np.float64)) == (0, None)


def put_list(t, d):
    assert t.putaijlist64_OOO_4(*triplets(d)) == (0, None)


def put_row_slices(t, d):
    assert t.putarowslice64_iiOOOO_7(0, 2, *compressed(d[:2])) == (0, None)
    assert t.putarowslice64_iiOOOO_7(2, d.shape[0], *compressed(d[2:])) == (0, None)


def put_column_slice(t, d):
    assert t.putacolslice64_iiOOOO_7(0, d.shape[1], *compressed(d.T)) == (0, None)


def put_row_list(t, d):
    order = [2, 0, 3, 1]
    assert t.putarowlist64_OOOOO_6(mv(order, np.int32), *compressed(d[order])) == (0, None)


def put_column_list(t, d):
    order = [4, 1, 0, 3, 2]
    assert t.putacollist64_OOOOO_6(mv(order, np.int32), *compressed(d.T[order])) == (0, None)


def put_inputdata(t, d):
    aptrb, aptre, asub, aval = compressed(d.T)
    m, n = d.shape
    bounds = mv(np.zeros(m), np.float64), mv(np.zeros(n), np.float64)
    assert t.inputdata64_iiOdOOOOOOOOOO_15(m, n, None, 0.0, aptrb, aptre, asub, aval,
                                           None, bounds[0], None, None, None, bounds[1]) == (0, None)


WRITERS = [put_entries, put_columns, put_rows, put_list, put_row_slices, put_column_slice, put_row_list,
           put_column_list, put_inputdata]


def by_entries(t, m, n):
    return np.array([[t.getaij_ii_3(i, j)[1] for j in range(n)] for i in range(m)])


def lines(t, count, read, variant):
    """Dense rows from getarow, or columns from getacol, in one variant."""
    out = np.zeros((count[0], count[1]))
    for k in range(count[0]):
        nz = t.getarownumnz_i_2(k)[1] if read == "row" else t.getacolnumnz_i_2(k)[1]
        if variant == "memoryview":
            sub, val = np.zeros(nz, np.int32), np.zeros(nz)
            code, got = getattr(t, f"geta{read}_iOO_4")(k, memoryview(sub), memoryview(val))
        else:
            bsub, bval = bytearray(), bytearray()
            code, got = getattr(t, f"geta{read}_iOO_2")(k, bsub, bval)
            sub, val = np.frombuffer(bsub, np.int32), np.frombuffer(bval)
        assert (code, got) == (0, nz)
        assert list(sub) == sorted(sub), "ascending index order"
        out[k, sub] = val
    return out


def by_rows(variant):
    return lambda t, m, n: lines(t, (m, n), "row", variant)


def by_columns(variant):
    return lambda t, m, n: lines(t, (n, m), "col", variant).T


def slices(read, variant):
    """All rows (or columns) as two slices through getarowslice64 (getacolslice64)."""
    def reader(t, m, n):
        count, other = (m, n) if read == "row" else (n, m)
        out = np.zeros((count, other))
        for first, last in [(0, 1), (1, count)]:
            nz = getattr(t, f"geta{read}slicenumnz64_ii_3")(first, last)[1]
            if variant == "memoryview":
                ptrb, ptre = np.zeros(last - first, np.int64), np.zeros(last - first, np.int64)
                sub, val = np.zeros(nz, np.int32), np.zeros(nz)
                views = [memoryview(a) for a in (ptrb, ptre, sub, val)]
                assert getattr(t, f"geta{read}slice64_iiOOOO_7")(first, last, *views) == (0, None)
            else:
                buffers = [bytearray() for _ in range(4)]
                assert getattr(t, f"geta{read}slice64_iiOOOO_3")(first, last, *buffers) == (0, None)
                ptrb, ptre = (np.frombuffer(b, np.int64) for b in buffers[:2])
                sub, val = np.frombuffer(buffers[2], np.int32), np.frombuffer(buffers[3])
            for k in range(last - first):
                out[first + k, sub[ptrb[k]:ptre[k]]] = val[ptrb[k]:ptre[k]]
        return out if read == "row" else out.T
    return reader


def from_triplets(subi, subj, val, m, n):
    out = np.zeros((m, n))
    out[np.asarray(subi), np.asarray(subj)] = val
    return out


def all_triplets(variant):
    def reader(t, m, n):
        nz = t.getnumanz64__1()[1]
        if variant == "memoryview":
            arrays = np.zeros(nz, np.int32), np.zeros(nz, np.int32), np.zeros(nz)
            assert t.getatrip_OOO_4(*(memoryview(a) for a in arrays)) == (0, None)
        else:
            buffers = [bytearray() for _ in range(3)]
            assert t.getatrip_OOO_1(*buffers) == (0, None)
            arrays = np.frombuffer(buffers[0], np.int32), np.frombuffer(buffers[1], np.int32), np.frombuffer(buffers[2])
        return from_triplets(*arrays, m, n)
    return reader


def slice_triplets(read, variant):
    def reader(t, m, n):
        end = m if read == "row" else n
        out = np.zeros((m, n))
        for first, last in [(0, 2), (2, end)]:
            nz = getattr(t, f"geta{read}slicenumnz64_ii_3")(first, last)[1]
            if variant == "memoryview":
                arrays = np.zeros(nz, np.int32), np.zeros(nz, np.int32), np.zeros(nz)
                method = getattr(t, f"geta{read}slicetrip_iiOOO_6")
                assert method(first, last, *(memoryview(a) for a in arrays)) == (0, None)
            else:
                buffers = [bytearray() for _ in range(3)]
                assert getattr(t, f"geta{read}slicetrip_iiOOO_3")(first, last, *buffers) == (0, None)
                arrays = (np.frombuffer(buffers[0], np.int32), np.frombuffer(buffers[1], np.int32),
                          np.frombuffer(buffers[2]))
            out += from_triplets(*arrays, m, n)
        return out
    return reader


READERS = {
    "getaij": by_entries,
    **{f"getarow-{v}": by_rows(v) for v in ("memoryview", "bytearray")},
    **{f"getacol-{v}": by_columns(v) for v in ("memoryview", "bytearray")},
    **{f"geta{r}slice64-{v}": slices(r, v) for r in ("row", "col") for v in ("memoryview", "bytearray")},
    **{f"getatrip-{v}": all_triplets(v) for v in ("memoryview", "bytearray")},
    **{f"geta{r}slicetrip-{v}": slice_triplets(r, v) for r in ("row", "col") for v in ("memoryview", "bytearray")},
}


@pytest.mark.parametrize("reader", READERS.values(), ids=READERS.keys())
@pytest.mark.parametrize("writer", WRITERS, ids=lambda w: w.__name__)
def test_round_trip(writer, reader):
    t = empty_task()
    writer(t, DENSE)
    np.testing.assert_array_equal(reader(t, M, N), DENSE)


def test_counts_agree_with_the_dense_matrix():
    t = empty_task()
    put_list(t, DENSE)
    nonzero = DENSE != 0
    assert t.getnumanz__1() == (0, nonzero.sum()) and t.getnumanz64__1() == (0, nonzero.sum())
    for i in range(M):
        assert t.getarownumnz_i_2(i) == (0, nonzero[i].sum())
        assert t.getarowslicenumnz64_ii_3(i, M) == (0, nonzero[i:].sum())
    for j in range(N):
        assert t.getacolnumnz_i_2(j) == (0, nonzero[:, j].sum())
        assert t.getacolslicenumnz64_ii_3(0, j) == (0, nonzero[:, :j].sum())
    assert t.getapiecenumnz_iiii_5(1, 4, 0, 2) == (0, nonzero[1:4, 0:2].sum())
    assert t.getprobtype__1() == (0, 0)


def test_an_entry_set_twice_keeps_the_last_value():
    t = empty_task()
    subi, subj = mv([1, 1, 0], np.int32), mv([2, 2, 0], np.int32)
    assert t.putaijlist64_OOO_4(subi, subj, mv([5.0, 6.0, 1.0], np.float64)) == (0, None)
    t.putaij_iid_4(0, 0, 2.0)
    assert (t.getaij_ii_3(1, 2), t.getaij_ii_3(0, 0), t.getnumanz64__1()) == ((0, 6.0), (0, 2.0), (0, 2))


def test_a_whole_row_or_column_replaces_what_it_held():
    t = empty_task()
    put_list(t, DENSE)
    t.putarow_iOO_4(3, mv([1], np.int32), mv([9.0], np.float64))
    t.putacol_iOO_4(0, None, None)
    expected = DENSE.copy()
    expected[3] = [0, 9.0, 0, 0, 0]
    expected[:, 0] = 0
    np.testing.assert_array_equal(by_entries(t, M, N), expected)


@pytest.mark.parametrize("kind", ["cons", "vars"])
def test_removal_renumbers_what_follows(kind):
    t = empty_task()
    put_list(t, DENSE)
    gone = [2, 0] if kind == "cons" else [1, 4]
    assert getattr(t, f"remove{kind}_O_2")(mv(gone, np.int32)) == (0, None)
    expected = np.delete(DENSE, gone, axis=0 if kind == "cons" else 1)
    assert (t.getnumcon__1()[1], t.getnumvar__1()[1]) == expected.shape
    np.testing.assert_array_equal(by_entries(t, *expected.shape), expected)


def test_capacities():
    t = empty_task()
    assert (t.getmaxnumcon__1(), t.getmaxnumvar__1()) == ((0, M), (0, N))
    assert t.putmaxnumcon_i_2(10) == (0, None) and t.getmaxnumcon__1() == (0, 10)
    assert t.putmaxnumvar_i_2(12) == (0, None) and t.getmaxnumvar__1() == (0, 12)
    assert t.putmaxnumanz_L_2(2 ** 33) == (0, None) and t.getmaxnumanz64__1() == (0, 2 ** 33)
    assert t.resizetask_iiiLL_6(20, 30, 1, 40, 50) == (0, None)
    assert (t.getmaxnumcon__1(), t.getmaxnumvar__1(), t.getmaxnumanz64__1()) == ((0, 20), (0, 30), (0, 40))
    assert t.putmaxnumcon_i_2(M - 1) == (RES["ERR_SIZE"], None)
    t.appendcons_i_2(30)
    assert t.getmaxnumcon__1() == (0, M + 30)


def test_truncation_tolerance():
    t = empty_task()
    warnings = []
    t.set_Stream(3, warnings.append)
    assert t.putatruncatetol_d_2(0.25) == (0, None)
    tol = np.zeros(1)
    assert t.getatruncatetol_O_2(memoryview(tol)) == (0, None) and tol[0] == 0.25
    t.putaijlist64_OOO_4(mv([0, 1], np.int32), mv([0, 1], np.int32), mv([0.2, 0.3], np.float64))
    assert (t.getaij_ii_3(0, 0), t.getaij_ii_3(1, 1)) == ((0, 0.0), (0, 0.3))
    assert warnings == ["1 values at most the truncation tolerance 0.25 were dropped.\n"]
    assert t.putatruncatetol_d_2(-1.0) == (RES["ERR_VALUE"], None)


FAILURES = [
    # (method, arguments, code)
    ("putaij_iid_4", (M, 0, 1.0), "ERR_INDEX"),
    ("getacol_iOO_4", (N, None, None), "ERR_INDEX"),
    ("appendcons_i_2", (-1,), "ERR_SIZE"),
    ("putarow_iOO_4", (0, mv([1, 1], np.int32), mv([1.0, 2.0], np.float64)), "ERR_INCONSISTENT"),
    ("putarowslice64_iiOOOO_7", (0, 1, mv([1], np.int64), mv([0], np.int64), None, None), "ERR_INCONSISTENT"),
    ("removecons_O_2", (mv([1, 1], np.int32),), "ERR_INCONSISTENT"),
    ("getarowslicenumnz64_ii_3", (3, 1), "ERR_INCONSISTENT"),
    ("putacollist64_OOOOO_6", (mv([0], np.int32), None, None, None, None), "ERR_NULL_ARGUMENT"),
]


@pytest.mark.parametrize("name,args,code", FAILURES, ids=lambda x: x if isinstance(x, str) else "")
def test_a_failing_call_changes_nothing(name, args, code):
    t = empty_task()
    put_list(t, DENSE)
    assert getattr(t, name)(*args) == (RES[code], None)
    assert t.getlasterror()[0] == RES[code]
    assert (t.getnumcon__1(), t.getnumvar__1()) == ((0, M), (0, N))
    np.testing.assert_array_equal(by_entries(t, M, N), DENSE)


def test_a_refused_row_list_leaves_the_task_unchanged():
    t = empty_task()
    with pytest.raises(TypeError, match="^Mismatching lengths of arguments sub,ptrb,ptre$"):
        t.putarowlist64_OOOOO_6(mv([0, 1, 2], np.int32), mv([0, 0, 0, 0], np.int64), None, None, None)
    assert t.getnumanz64__1() == (0, 0)


def test_inputdata_replaces_the_linear_data():
    t = empty_task(2, 2)
    t.putaij_iid_4(0, 0, 1.0)
    put_inputdata(t, DENSE[:3, :2])
    assert (t.getnumcon__1(), t.getnumvar__1()) == ((0, 3), (0, 2))
    np.testing.assert_array_equal(by_entries(t, 3, 2), DENSE[:3, :2])


def test_slice_readers_with_an_empty_slice():
    t = empty_task()
    put_list(t, DENSE)
    ptrb = np.zeros(0, np.int64)
    assert t.getacolslice64_iiOOOO_7(2, 2, memoryview(ptrb), memoryview(ptrb), None, None) == (0, None)
    ints = array.array("q")
    assert t.getacolslice64_iiOOOO_7(2, 2, memoryview(ints), memoryview(ints), None, None) == (0, None)
