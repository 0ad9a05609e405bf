"""Row sorts: the per-row sort into a permutation on the scratch stack, the
numbering sort on the operand stack, and the longest row that sizes the
per-row sort's scratch."""
import random

import numpy as np
import pytest

import fragments
from stacks import INT32_SENTINEL, int32_stack, int64_stack, written

PTR, NIDXS, PERM = 3, 2, 4


def layout(rows, strided=False):
    """Operand stack with the row pointer at PTR and native indices at NIDXS."""
    nnz = sum(map(len, rows))
    n = PTR + len(rows) + nnz + 2 * nnz + 16
    if strided:  # every second slot of a larger array
        wi32 = np.full(2 * n, INT32_SENTINEL, dtype=np.int32)[::2]
        wi64 = np.full(2 * n, 99998, dtype=np.longlong)[::2]
    else:
        wi32, wi64 = int32_stack(n), int64_stack(n)
    count = 0
    wi32[PTR] = 0
    for i, row in enumerate(rows):
        for key in row:
            wi64[NIDXS + count] = key
            count += 1
        wi32[PTR + i + 1] = count
    return wi32, wi64, nnz


def expected_order(rows):
    order, s = [], 0
    for row in rows:
        order += sorted(range(s, s + len(row)), key=lambda k: row[k - s])  # stable
        s += len(row)
    return order


def per_row_sort(rows, strided=False):
    wi32, wi64, nnz = layout(rows, strided)
    xbuf = PERM + nnz + 1
    xi32 = int32_stack(xbuf + 2 * max(map(len, rows), default=0) + 4)
    before = (list(wi32), list(wi64))
    fragments._c_closure_391(len(rows), NIDXS, PERM, PTR, wi32, wi64, xbuf, xi32)
    assert (list(wi32), list(wi64)) == before
    return list(xi32[PERM:PERM + nnz]), xi32, xbuf


def numbering_sort(rows, strided=False):
    wi32, wi64, nnz = layout(rows, strided)
    perm = PTR + len(rows) + 2
    permbuf = perm + nnz + 1
    keys = list(wi64)
    fragments._c_closure_392(len(rows), NIDXS, nnz, perm, permbuf, PTR, wi32, wi64)
    assert list(wi64) == keys
    return list(wi32[perm:perm + nnz]), wi32, perm, permbuf


SORTS = {"per-row": lambda rows: per_row_sort(rows)[0],
         "numbering": lambda rows: numbering_sort(rows)[0]}

ROWS = [
    ([[7, 3, 7, 5]], [1, 3, 0, 2]),
    ([[4, 4]], [0, 1]),                 # two-entry shortcut keeps equal keys in order
    ([[9, 4]], [1, 0]),
    ([[5, 5, 5]], [0, 1, 2]),           # counting branch
    ([[1, 100, 50]], [0, 2, 1]),        # merge branch
    ([[3, -1, 0, -1, 2]], [1, 3, 2, 4, 0]),  # PSD elements, then the constant, then variables
    ([[2, 2, 1, 2, 1, 1]], [2, 4, 5, 0, 1, 3]),
    ([[], [9], [2, 1], [5, 5, 1, 5]], [0, 2, 1, 5, 3, 4, 6]),
    ([[2**63 - 1, -2**63, 0]], [1, 2, 0]),  # a key span beyond int64
]


@pytest.mark.parametrize("sort", SORTS.values(), ids=SORTS.keys())
@pytest.mark.parametrize("rows,order", ROWS)
def test_rows_sort_stably_by_native_index(sort, rows, order):
    assert sort(rows) == order == expected_order(rows)


@pytest.mark.parametrize("strided", [False, True])
def test_random_rows_match_a_stable_sort(strided):
    rng = random.Random(11)
    for _ in range(40):
        rows = []
        for _ in range(rng.randint(0, 6)):
            length = rng.choice([0, 1, 2, 3, 5, 8, 13])
            span = rng.choice([1, length + 1, 1000, 2**40])  # counting and merge branches
            lo = rng.randint(-span, span)
            rows.append([lo + rng.randrange(span) for _ in range(length)])
        expected = expected_order(rows)
        assert per_row_sort(rows, strided)[0] == expected
        assert numbering_sort(rows, strided)[0] == expected


@pytest.mark.parametrize("keys,scratch_slots", [
    ([5, 5, 5], 2),   # counting sort: key span 0, two counters
    ([1, 3, 2], 4),   # counting sort: span 2, four counters
    ([1, 100, 50], 6),  # merge sort: two buffers of the row's length
])
def test_per_row_sort_scratch_use(keys, scratch_slots):
    _, xi32, xbuf = per_row_sort([keys])
    assert written(xi32, INT32_SENTINEL) == (
        [PERM + k for k in range(len(keys))] + [xbuf + c for c in range(scratch_slots)])


def test_per_row_sort_writes_only_the_rows_slots():
    # Rows 1 and 2 of a three-row pointer: the slots of row 0 are nobody's.
    wi32, wi64, nnz = layout([[4, 1], [3, 2, 1], [6, 5]])
    xi32 = int32_stack(32)
    fragments._c_closure_391(2, NIDXS, PERM, PTR + 1, wi32, wi64, 20, xi32)
    assert list(xi32[PERM:PERM + nnz]) == [INT32_SENTINEL] * 2 + [4, 3, 2, 6, 5]


def test_numbering_sort_numbers_every_entry_and_touches_only_sorted_rows():
    rows = [[8], [], [3, 1, 2, 0], [6, 6]]
    order, wi32, perm, permbuf = numbering_sort(rows)
    assert order == [0, 4, 2, 3, 1, 5, 6]
    # The buffer is used at the offsets of the rows with two or more entries.
    assert [k for k in written(wi32, INT32_SENTINEL) if k >= permbuf] == \
        [permbuf + k for k in (1, 2, 3, 4, 5, 6)]


def test_numbering_sort_numbers_beyond_the_rows():
    # nnz covers entries after the last row: they are numbered, not sorted.
    wi32, wi64, _ = layout([[2, 1]])
    fragments._c_closure_392(1, NIDXS, 4, 10, 20, PTR, wi32, wi64)
    assert list(wi32[10:14]) == [1, 0, 2, 3]


@pytest.mark.parametrize("ptr,maxlen,expected", [
    ([0, 3, 3, 8], 0, 5),
    ([0, 3, 3, 8], 7, 7),
    ([0, 0], -4, 0),
    ([], 6, 6),  # no rows: maxlen unchanged
])
def test_longest_row(ptr, maxlen, expected):
    wi32 = int32_stack(12)
    for k, v in enumerate(ptr):
        wi32[2 + k] = v
    assert fragments._c_closure_390(maxlen, max(len(ptr) - 1, 0), 2, wi32) == expected
