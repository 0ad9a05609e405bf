"""Kernels that take a faster road when their views are contiguous give the
same result over strided views of the same data: fills and copies of stack
parts, the per-row sort (all three methods) and the duplicate merge."""
import math
import random

import numpy as np
import pytest

import fragments
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL

TYPES = {"i": (np.int32, INT32_SENTINEL), "q": (np.longlong, INT64_SENTINEL), "d": (np.float64, FLOAT64_SENTINEL)}


def stack(kind, n, strided, values=None):
    """n sentinel slots (or `values`), contiguous or every second slot of a
    larger array with junk between."""
    dtype, sentinel = TYPES[kind]
    base = np.full(2 * n if strided else n, sentinel, dtype=dtype)
    view = base[::2] if strided else base
    if strided:
        base[1::2] = -5
    if values is not None:
        view[:] = values
    return view


LAYOUTS = ["contiguous", "strided"]


@pytest.mark.parametrize("number,kind,value", [(608, "i", 99999), (607, "q", 99998), (606, "d", 99997.0)])
@pytest.mark.parametrize("n", [0, 7, 8, 9, 23])
def test_fills_write_exactly_their_slots(number, kind, value, n):
    results = []
    for layout in LAYOUTS:
        target = stack(kind, 40, layout == "strided", values=np.arange(40))
        getattr(fragments, f"_c_closure_{number}")(target, n, 3)
        results.append(list(target))
    expected = list(range(40))
    expected[3:3 + n] = [value] * n
    assert results == [expected, expected]


# (kind, slots copied for n, the copy from source slot 2 to target slot 5)
COPIES = {
    "row pointer": ("i", lambda n: n + 1, lambda n, to, source: fragments._c_closure_380(n, 2, to, 5, source)),
    "native indices": ("q", lambda n: n, lambda n, to, source: fragments._c_closure_382(2, n, to, 5, source)),
    "fixed terms": ("d", lambda n: n, lambda n, to, source: fragments._c_closure_383(2, n, 5, to, source)),
}


@pytest.mark.parametrize("part", COPIES)
@pytest.mark.parametrize("n", [1, 30])
@pytest.mark.parametrize("target_layout", LAYOUTS)
@pytest.mark.parametrize("source_layout", LAYOUTS)
def test_copies_of_parts(part, n, target_layout, source_layout):
    kind, count, copy = COPIES[part]
    source = stack(kind, 40, source_layout == "strided", values=np.arange(100, 140))
    target = stack(kind, 40, target_layout == "strided")
    copy(n, target, source)
    expected = [TYPES[kind][1]] * 40
    expected[5:5 + count(n)] = range(102, 102 + count(n))
    assert list(target) == expected


@pytest.mark.parametrize("ptr,rptr", [(2, 5), (5, 2), (2, 2), (0, 20)])
def test_copy_within_one_buffer_goes_slot_by_slot(ptr, rptr):
    # Overlap is the caller's fault; what it gives stays the same: slots are
    # copied from the first up, so a target inside the source repeats slots.
    buffer = np.arange(40, dtype=np.int32)
    expected = list(buffer)
    for k in range(11):
        expected[rptr + k] = expected[ptr + k]
    fragments._c_closure_380(10, ptr, buffer, rptr, buffer)
    assert list(buffer) == expected


def random_rows(rng, count, lengths, spans):
    rows = []
    for _ in range(count):
        length, span = rng.choice(lengths), rng.choice(spans)
        lo = rng.randint(-span, span)
        rows.append([lo + rng.randrange(span) for _ in range(length)])
    return rows


def operand(rows, layout, fixed=None):
    nnz = sum(map(len, rows))
    strided = layout == "strided"
    wi32 = stack("i", len(rows) + 1, strided, values=np.cumsum([0] + [len(r) for r in rows]))
    wi64 = stack("q", max(nnz, 1), strided, values=[k for r in rows for k in r] or [0])
    wf64 = stack("d", max(nnz, 1), strided, values=(fixed or [1.0] * nnz) or [0.0])
    return wi32, wi64, wf64, nnz


def per_row_sort(rows, layout):
    wi32, wi64, _, nnz = operand(rows, layout)
    longest = max(map(len, rows), default=0)
    xi32 = stack("i", nnz + 2 * longest + 1, layout == "strided")
    fragments._c_closure_391(len(rows), 0, 0, 0, wi32, wi64, nnz, xi32)
    return list(xi32)


@pytest.mark.parametrize("lengths,spans", [
    ([3, 5, 10, 16], [2**40]),        # short rows of spread keys: by rank
    ([17, 24, 40], [1000, 2**40]),    # longer rows: merge sort
    ([3, 10, 17, 40], [2, 8]),        # keys spanning less than the row: counting sort
    ([0, 1, 2], [5]),                 # direct
])
def test_per_row_sort_same_on_strided_views(lengths, spans):
    rows = random_rows(random.Random(28), 30, lengths, spans)
    contiguous, strided = (per_row_sort(rows, layout) for layout in LAYOUTS)
    assert contiguous == strided
    nnz, s, order = sum(map(len, rows)), 0, []
    for row in rows:
        order += sorted(range(s, s + len(row)), key=lambda k: row[k - s])
        s += len(row)
    assert contiguous[:nnz] == order


def test_long_row_merge_sort_uses_two_buffers_of_its_length():
    keys = [(k * 7919) % 1000 * 10**6 for k in range(20)]
    scratch = per_row_sort([keys], "contiguous")[20:]
    assert [k for k, v in enumerate(scratch) if v != INT32_SENTINEL] == list(range(40))


def normal_form(rows, fixed, layout):
    wi32, wi64, wf64, nnz = operand(rows, layout, fixed)
    strided = layout == "strided"
    longest = max(map(len, rows), default=0)
    xi32 = stack("i", nnz + 2 * longest + 1, strided)
    ri32, ri64, rf64 = stack("i", len(rows) + 1, strided), stack("q", nnz + 1, strided), stack("d", nnz + 1, strided)
    fragments._c_closure_391(len(rows), 0, 0, 0, wi32, wi64, nnz, xi32)
    sizes = fragments._c_closure_396(0, 0, len(rows), 0, 0, 0, 0, 0, wf64, wi32, wi64, xi32)
    cursors = fragments._c_closure_399(0, 0, 0, 0, 0, 0, len(rows), 0, 0, 0, 0, 0, 0, 0, 0, rf64, ri32, ri64, 0, 0, 0,
                                       wf64, wi32, wi64, xi32)
    assert sizes == cursors
    return [bytes(np.ascontiguousarray(a)) for a in (ri32, ri64, rf64)], sizes[1]


def test_merge_without_programs_same_on_strided_views():
    rng = random.Random(399)
    rows = random_rows(rng, 40, [0, 1, 2, 5, 10, 20], [3, 10, 2**40])
    choices = [0.0, -0.0, 1.0, -1.0, 2.5, math.nan]
    fixed = [rng.choice(choices) for _ in range(sum(map(len, rows)))]
    (contiguous, rnnz), (strided, _) = (normal_form(rows, fixed, layout) for layout in LAYOUTS)
    assert contiguous == strided
    # Against a model: per row, each native index once, in ascending order,
    # its fixed terms added in entry order; runs of zeros dropped.
    expected, s = [], 0
    for row in rows:
        runs = {}
        for k in sorted(range(len(row)), key=lambda k: row[k]):
            runs.setdefault(row[k], []).append(fixed[s + k])
        for key, terms in sorted(runs.items()):
            total = 0.0
            for t in terms:
                total += t
            if any(t != 0.0 for t in terms):
                expected.append((key, total))
        s += len(row)
    ri64 = np.frombuffer(contiguous[1], np.longlong)[:rnnz]
    rf64 = np.frombuffer(contiguous[2], np.float64)[:rnnz]
    assert [k for k, _ in expected] == list(ri64)
    assert np.array_equal([v for _, v in expected], rf64, equal_nan=True)
