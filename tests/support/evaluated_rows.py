"""Evaluated rows for the optimizer-data kernels: PSD element tables numbered
as the model numbers them, random sorted rows over PSD elements, the
constant term and variables (some past 2**31), and their placement on a
sentinel-filled stack with row pointers that do not start at 0."""
from types import SimpleNamespace

from stacks import i32, work_stacks

BIG = 2**31  # variables from here on do not fit an int32 column


def psd_tables(dims):
    """The PSD element tables of PSD variables 0 .. len(dims) - 1 of the given
    orders, elements numbered variable after variable, each column by
    column from the diagonal down."""
    barj, bari, barjj = [], [], []
    for j, d in enumerate(dims):
        for c in range(d):
            for r in range(c, d):
                barj.append(j)
                bari.append(r)
                barjj.append(c)
    return SimpleNamespace(barj=i32(barj), bari=i32(bari), barjj=i32(barjj), dims=i32(dims), nelem=len(barj))


def random_row(rng, tables, constants=(0, 1, 2), big=True):
    """One row in row normal form: PSD entries (native index ~e, so the
    element numbers descend), then `constants` entries of native index 0
    (several where the caller wants repeats), then variables ascending."""
    elements = sorted(rng.sample(range(tables.nelem), rng.randint(0, min(6, tables.nelem))), reverse=True)
    pool = list(range(1, 40)) + ([BIG - 1, BIG, BIG + 7, 2 * BIG + 3] if big else [])
    variables = sorted(rng.sample(pool, rng.randint(0, 5)))
    nconst = rng.choice(constants)
    coefficient = lambda: rng.choice([0.0, 1.0, -2.5, 3.0, 0.125 * rng.randint(-40, 40)])
    return ([(~e, coefficient()) for e in elements] + [(0, coefficient()) for _ in range(nconst)]
            + [(h, coefficient()) for h in variables])


def random_block(rng, tables, nrows, **kw):
    return [random_row(rng, tables, **kw) for _ in range(nrows)]


def place_rows(rows, stack="r", size=None, ptr=3, nidxs=5, cof=7, first=4):
    """Work stacks holding `rows` at the positions of one stacked expression:
    the row pointer at slot `ptr` of the int32 stack with values from
    `first` (so entry k of the block lies at nidxs + first + k and
    cof + first + k). Returns (stacks, positions)."""
    nnz = sum(len(r) for r in rows)
    s = work_stacks(size or max(ptr + len(rows), nidxs, cof) + first + nnz + 8)
    s32, s64, sf64 = (getattr(s, stack + t) for t in ("i32", "i64", "f64"))
    at = first
    s32[ptr] = first
    for r, row in enumerate(rows):
        for h, c in row:
            s64[nidxs + at], sf64[cof + at] = h, c
            at += 1
        s32[ptr + r + 1] = at
    return s, SimpleNamespace(ptr=ptr, nidxs=nidxs, cof=cof)


def wrap32(h):
    """The low 32 bits of h as a signed int32."""
    h &= 0xFFFFFFFF
    return h - 2**32 if h >= 2**31 else h
