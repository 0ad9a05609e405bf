"""A constant matrix times a matrix variable, M X and X M, with triplet
and dense M and dense and sparse X: the terms of every result element
against a reference built here, sizing passes and counts against what the
fill passes write, the set-up structures, and the counters that are
replaced or multiplied rather than added to."""
import random
import pytest

from constant_operands import assert_result_writes, caller, read_result, result_layout
from stacks import INT32_SENTINEL, f64, i32, i64, work_stacks

call = caller({number: names.split() for number, names in {
    495: "mcof mnnz msubi msubj nidxs rcof rf64 ri32 ri64 rnidxs rptr rsp d2 xi64",
    493: "mnnz msubi rnelem rnnz d2",
    492: "d0 mptr msubi msubj nd nelem perm colptr rnelem rnnz sp d2 xi32 xi64 xsubi xsubj",
    494: "mcof d0 mptr msubj nidxs perm colptr rcof rf64 ri32 ri64 rnidxs rptr rsp d2 xi32 xi64 xsubi",
    489: "nd nelem xptr sp wi32 wi64 d0 xshape xsubi xsubj",
    485: "ncol nsum colptr msubj mnnz perm wi32",
    490: "d2 colptr msubi rnelem rnnz perm xptr wi32 d0 xsubj",
    491: "mcof d2 colptr msubi nidxs perm xptr rcof rf64 ri32 ri64 rnidxs rptr rsp wi32 wi64 d0 xsubj",
    486: "msubj count mnnz perm wi32",
    487: "ielem innz mcof d2 msubi msubj nidxs mnnz perm rcof rf64 ri32 ri64 rnidxs rptr rsp wi32 wi64 d0 d1",
    483: "nelem sp wi64 count nd d1",
    484: "mcof d2 nidxs nelem rcof rf64 ri32 ri64 rnidxs rptr rsp sp wi64 d1",
}.items()})

# Positions of X and of the set-up structures.
SP, NIDXS = 3, 60
MPTR, XPTR, XSUBI, XSUBJ, COLPTR, PERM = 2, 2, 20, 50, 80, 100
STACK = 400


# ---- operands -----------------------------------------------------------------

def random_matrix(rng, rows, cols, dense):
    """{(i, k): value} in row-major order; a triplet one leaves one row and
    one column empty when it can, and holds zeros now and then."""
    empty_row = rng.randrange(rows) if rows > 1 and not dense else None
    empty_col = rng.randrange(cols) if cols > 1 and not dense else None
    return {(i, k): float(rng.randint(-3, 3)) for i in range(rows) for k in range(cols)
            if dense or (i != empty_row and k != empty_col and rng.random() < 0.6)}


def random_variable(rng, rows, cols, sparse):
    """{(k, j): native index} in row-major order, distinct native indices."""
    cells = [(k, j) for k in range(rows) for j in range(cols)]
    if sparse:
        cells = sorted(rng.sample(cells, rng.randint(0, len(cells))))
    return {cell: 100 + 7 * n for n, cell in enumerate(cells)}


def reference(left, right, d0, d1, d2, closes):
    """[(linear index, [(native index, value), ...])] of left times right
    (one side the matrix, the other the variable), terms by rising inner
    index; `closes(r, c, matched)` says which elements the kernel writes."""
    out = []
    for r in range(d0):
        for c in range(d2):
            terms = []
            for k in range(d1):
                if (r, k) in left and (k, c) in right:
                    a, b = left[(r, k)], right[(k, c)]
                    terms.append((a, b) if isinstance(a, int) else (b, a))
            if closes(r, c, bool(terms)):
                out.append((r * d2 + c, terms))
    return out


def triplet_buffers(m):
    cells = list(m)
    return dict(msubi=i32([i for i, _ in cells]), msubj=i32([k for _, k in cells]),
                mcof=f64([m[c] for c in cells]), mnnz=len(cells))


def place_variable(stack64, x):
    """X's pattern at SP and native indices at NIDXS of an int64 stack."""
    for s, (cell, nidx) in enumerate(x.items()):
        stack64[NIDXS + s] = nidx
    return list(x)


def run_fill(st, number, args, nelem, nnz, preset_start=False):
    layout = result_layout(nelem, nnz, 0)
    if preset_start:
        st.ri32[layout["rptr"]] = 0
    got = call(number, args, **layout)
    assert_result_writes(st, layout, nelem, nnz, 0, True, False)
    return got, [(v, [(n, c) for n, c, _ in entries]) for v, entries in read_result(st, layout, nelem, True, False)]


def stacks():
    st = work_stacks(STACK)
    return st, {name: getattr(st, name) for name in ("ri32", "ri64", "rf64", "wi32", "wi64", "xi32", "xi64")}


# ---- the five products ----------------------------------------------------------

def triplet_times_dense(rng, d0, d1, d2):
    m, x = random_matrix(rng, d0, d1, False), random_variable(rng, d1, d2, False)
    st, args = stacks()
    args.update(triplet_buffers(m), nidxs=NIDXS, d2=d2)
    place_variable(st.xi64, x)
    nelem, nnz = call(493, args, rnelem=0, rnnz=12345)
    rows = {i for i, _ in m}
    got, result = run_fill(st, 495, args, nelem, nnz)
    assert got is None
    return result, reference(m, x, d0, d1, d2, lambda r, c, _: r in rows)


def triplet_times_sparse(rng, d0, d1, d2, nd=2):
    m, x = random_matrix(rng, d0, d1, False), random_variable(rng, d1, d2, True)
    st, args = stacks()
    args.update(triplet_buffers(m), d0=d0, d2=d2, nd=nd, nelem=len(x), sp=SP, nidxs=NIDXS, mptr=MPTR,
                xsubi=XSUBI, xsubj=XSUBJ, colptr=COLPTR, perm=PERM)
    cells = place_variable(st.xi64, x)
    for s, (k, j) in enumerate(cells):
        st.xi64[SP + s] = k * d2 + j if nd == 2 else k
    nelem, nnz = call(492, args, rnelem=0, rnnz=0)
    # the set-up structures: M's row pointer, X's rows and columns, X's column bucket
    assert list(st.xi32[MPTR:MPTR + d0 + 1]) == [sum(1 for i, _ in m if i < r) for r in range(d0 + 1)]
    assert list(st.xi32[XSUBI:XSUBI + len(x)]) == [k for k, _ in cells]
    assert list(st.xi32[XSUBJ:XSUBJ + len(x)]) == [j for _, j in cells]
    order = sorted(range(len(cells)), key=lambda s: cells[s][1]) if nd == 2 else list(range(len(cells)))
    assert list(st.xi32[PERM:PERM + len(x)]) == order
    got, result = run_fill(st, 494, args, nelem, nnz)
    assert got is None
    return result, reference(m, x, d0, d1, d2, lambda r, c, matched: matched)


def bucket_columns(st, args, m, d2):
    """M's column bucket in wi32; checked against a stable sort by column."""
    call(485, args, ncol=d2, nsum=d2, colptr=COLPTR, perm=PERM)
    cells = list(m)
    order = sorted(range(len(cells)), key=lambda t: cells[t][1])
    assert list(st.wi32[PERM:PERM + len(cells)]) == order
    starts = [sum(1 for _, k in cells if k < c) for c in range(d2 + 1)]
    assert list(st.wi32[COLPTR:COLPTR + d2 + 1]) == (starts if d2 != 1 else [0, len(cells)])


def sparse_times_triplet(rng, d0, d1, d2):
    x, m = random_variable(rng, d0, d1, True), random_matrix(rng, d1, d2, False)
    st, args = stacks()
    args.update(triplet_buffers(m), d0=d0, d2=d2, nd=2, nelem=len(x), sp=SP, nidxs=NIDXS, xptr=XPTR,
                xsubi=XSUBI, xsubj=XSUBJ, colptr=COLPTR, perm=PERM, xshape=i32([d0, d1]))
    cells = place_variable(st.wi64, x)
    for s, (r, k) in enumerate(cells):
        st.wi64[SP + s] = r * d1 + k
    st.wi32[XPTR + 1:XPTR + d0 + 1] = i32([0] * d0)  # the caller zeroes X's row counts
    call(489, args)
    assert list(st.wi32[XPTR:XPTR + d0 + 1]) == [sum(1 for r, _ in cells if r < q) for q in range(d0 + 1)]
    assert list(st.wi32[XSUBI:XSUBI + len(x)]) == [r for r, _ in cells]
    assert list(st.wi32[XSUBJ:XSUBJ + len(x)]) == [k for _, k in cells]
    bucket_columns(st, args, m, d2)
    nelem, nnz = call(490, args, rnelem=0, rnnz=0)
    got, result = run_fill(st, 491, args, nelem, nnz)
    assert got is None
    return result, reference(x, m, d0, d1, d2, lambda r, c, matched: matched)


def dense_times_triplet(rng, d0, d1, d2):
    x, m = random_variable(rng, d0, d1, False), random_matrix(rng, d1, d2, False)
    st, args = stacks()
    args.update(triplet_buffers(m), d0=d0, d1=d1, d2=d2, nidxs=NIDXS, colptr=COLPTR, perm=PERM, ielem=0, innz=0)
    place_variable(st.wi64, x)
    bucket_columns(st, args, m, d2)
    columns = call(486, args, count=0)
    cols = {k for _, k in m}
    assert columns == len(cols)
    nelem, nnz = d0 * columns, d0 * len(m)
    got, result = run_fill(st, 487, args, nelem, nnz, preset_start=True)
    assert got == (nelem, nnz)
    return result, reference(x, m, d0, d1, d2, lambda r, c, _: c in cols)


def sparse_times_dense(rng, d0, d1, d2):
    x, m = random_variable(rng, d0, d1, True), random_matrix(rng, d1, d2, True)
    st, args = stacks()
    args.update(mcof=f64([m[(k, j)] for k in range(d1) for j in range(d2)]), d1=d1, d2=d2, nd=2,
                nelem=len(x), sp=SP, nidxs=NIDXS)
    cells = place_variable(st.wi64, x)
    for s, (r, k) in enumerate(cells):
        st.wi64[SP + s] = r * d1 + k
    rows = {r for r, _ in cells}
    assert call(483, args, count=-4) == (len(rows) if cells else -4)
    got, result = run_fill(st, 484, args, len(rows) * d2, len(cells) * d2)
    assert got is None
    return result, reference(x, m, d0, d1, d2, lambda r, c, _: r in rows)


PRODUCTS = {
    495: triplet_times_dense,
    494: triplet_times_sparse,
    491: sparse_times_triplet,
    487: dense_times_triplet,
    484: sparse_times_dense,
}


@pytest.mark.parametrize("seed", range(16))
@pytest.mark.parametrize("kernel", list(PRODUCTS))
def test_product_terms_equal_the_reference(kernel, seed):
    rng = random.Random(f"{kernel}-{seed}")
    d0, d1, d2 = (rng.randint(1, 4) for _ in range(3))
    result, expected = PRODUCTS[kernel](rng, d0, d1, d2)
    assert result == expected


@pytest.mark.parametrize("kernel", [495, 494, 491, 484])
def test_no_columns_writes_only_the_first_row_pointer(kernel):
    result, expected = PRODUCTS[kernel](random.Random(1), 3, 2, 0)
    assert result == expected == []


def test_column_vector_x_and_row_vector_x_are_one_bucket_and_one_row():
    # M X with X a column vector (nd = 1): the pattern is the row itself
    rng = random.Random(4)
    result, expected = triplet_times_sparse(rng, 3, 4, 1, nd=1)
    assert result == expected
    # X a row vector: every stored element in row 0, whatever xshape says
    st, args = stacks()
    pattern = [1, 3, 4]
    st.wi64[SP:SP + 3] = i64(pattern)
    call(489, args, nd=1, nelem=3, xptr=XPTR, sp=SP, d0=1, xshape=None, xsubi=XSUBI, xsubj=XSUBJ)
    assert list(st.wi32[XPTR:XPTR + 2]) == [0, 3]
    assert list(st.wi32[XSUBI:XSUBI + 3]) == [0, 0, 0]
    assert list(st.wi32[XSUBJ:XSUBJ + 3]) == pattern


@pytest.mark.parametrize("mnnz,rnelem,d2,expected", [
    (5, 2, 3, ((2 + 3) * 3, 15)),   # rows 0, 0, 1, 3, 3: three runs
    (0, 2, 3, (6, 0)),
    (5, 2, 0, (0, 0)),
])
def test_dense_sizing_replaces_the_entry_count_and_multiplies_the_elements(mnnz, rnelem, d2, expected):
    msubi = i32([0, 0, 1, 3, 3][:mnnz])
    assert call(493, dict(msubi=msubi), mnnz=mnnz, rnelem=rnelem, rnnz=99, d2=d2) == expected


def test_sparse_sizing_passes_add_to_the_counters():
    st, args = stacks()
    # X 2 x 2 stores (0, 1) and (1, 0); M 2 x 2 is full: every pair matches once.
    st.xi64[SP:SP + 2] = i64([1, 2])
    args.update(d0=2, d2=2, nd=2, nelem=2, sp=SP, mptr=MPTR, xsubi=XSUBI, xsubj=XSUBJ, colptr=COLPTR, perm=PERM,
                msubi=i32([0, 0, 1, 1]), msubj=i32([0, 1, 0, 1]))
    assert call(492, args, rnelem=10, rnnz=20) == (14, 24)
    st.wi64[SP:SP + 2] = i64([1, 2])
    st.wi32[XPTR + 1:XPTR + 3] = i32([0, 0])
    args.update(xptr=XPTR, xshape=i32([2, 2]))
    call(489, args)
    call(485, args, ncol=2, nsum=2, mnnz=4)
    assert call(490, args, rnelem=10, rnnz=20) == (14, 24)
    assert call(490, args, rnelem=10, rnnz=20, d2=0) == (10, 20)


def test_single_column_bucket_is_the_identity_without_reading_msubj():
    st, args = stacks()
    call(485, args, ncol=1, nsum=1, colptr=COLPTR, msubj=None, mnnz=4, perm=PERM)
    assert list(st.wi32[PERM:PERM + 4]) == [0, 1, 2, 3]
    assert list(st.wi32[COLPTR:COLPTR + 2]) == [0, 4]


@pytest.mark.parametrize("pattern,nd,d1,count,expected", [
    ([], 2, 3, 7, 7),              # nothing stored: the count passed in
    ([5], 2, 3, 7, 1),             # replaced, not added to
    ([0, 1, 4, 8, 9], 2, 3, 0, 4),  # rows 0, 0, 1, 2, 3
    ([0, 1, 4, 8, 9], 1, 3, 0, 1),
    ([0, 2, 3], 2, 1, 0, 3),       # one column: every element its own row
])
def test_row_count_of_sparse_x(pattern, nd, d1, count, expected):
    st, args = stacks()
    st.wi64[SP:SP + len(pattern)] = i64(pattern)
    assert call(483, args, nelem=len(pattern), sp=SP, count=count, nd=nd, d1=d1) == expected


def test_column_count_adds_to_the_count_passed_in():
    st, args = stacks()
    st.wi32[PERM:PERM + 4] = i32([1, 2, 0, 3])  # columns 1, 1, 4, 6
    assert call(486, args, msubj=i32([4, 1, 1, 6]), count=5, mnnz=4, perm=PERM) == 5 + 3


def test_dense_x_times_triplet_continues_from_its_cursors():
    fresh, _ = dense_times_triplet(random.Random(9), 2, 3, 2)
    nelem, nnz = len(fresh), sum(len(t) for _, t in fresh)
    rng = random.Random(9)
    x, m = random_variable(rng, 2, 3, False), random_matrix(rng, 3, 2, False)
    st, args = stacks()
    args.update(triplet_buffers(m), d0=2, d1=3, d2=2, nidxs=NIDXS, colptr=COLPTR, perm=PERM)
    place_variable(st.wi64, x)
    call(485, args, ncol=2, nsum=2)
    layout = result_layout(nelem + 2, nnz + 3, 0)
    assert call(487, args, ielem=2, innz=3, **layout) == (nelem + 2, nnz + 3)
    assert [st.ri32[layout["rptr"] + 3 + e] for e in range(nelem)] == [
        3 + sum(len(t) for _, t in fresh[:e + 1]) for e in range(nelem)]
    assert [st.ri64[layout["rsp"] + 2 + e] for e in range(nelem)] == [v for v, _ in fresh]
    assert st.ri32[layout["rptr"]] == INT32_SENTINEL  # slot 0 is the caller's
