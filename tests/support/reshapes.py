"""References for the reshaping kernels (slices, picks, repeat, transposes,
axis permutations, sums over an axis). Each result element is a run of
whole operand elements, so a reshape is given as a table of operand linear
indices per result element, built with numpy index arithmetic on an
arange, and the reference result is the operand's entries gathered by it."""
from array import array

import numpy as np

from programs import random_expression, write_expression
from result_checks import terms
from stacks import SENTINELS, i32, work_stacks


def linear_table(shape):
    """np.arange over `shape`: each element holds its own linear index."""
    return np.arange(int(np.prod(shape, dtype=np.int64))).reshape(shape)


def gathered(expression, sources, sparse_result):
    """The result in terms() form: row r of the 2-D `sources` lists the operand
    linear indices whose entries result element r holds, in order. A sparse
    result keeps the rows that meet a stored element, at their row number;
    a dense one keeps every row (empty where nothing is stored). A result
    that gathers no atom carries no programs."""
    stored = dict(terms(expression))
    out = []
    for r, row in enumerate(np.asarray(sources, dtype=np.int64).tolist()):
        held = [v for v in row if v in stored]
        if sparse_result and not held:
            continue
        out.append((r, [t for v in held for t in stored[v]]))
    if counts(out)[0] == 0:
        out = [(r, [(n, c, None) for n, c, _ in entries]) for r, entries in out]
    return out


def counts(result_terms):
    """(atoms, entries) of a result in terms() form."""
    entries = [t for _, es in result_terms for t in es]
    return sum(len(p) for _, _, p in entries if p), len(entries)


def random_operand(rng, shape, sparse, programs):
    """A random expression over `shape`; with programs, now and then an
    entry whose program is empty (no atoms)."""
    size = int(np.prod(shape, dtype=np.int64))
    x = random_expression(rng, size, sparse=sparse, programs=programs)
    if programs:
        x = [(v, [(n, c, ([], []) if rng.random() < 0.2 else p) for n, c, p in entries]) for v, entries in x]
    return x


def place(expression, sparse, programs, shape=(), size=600):
    """Sentinel-filled work stacks with the operand written on the operand
    stack and its shape after it on wi32 (at at["shape"])."""
    s = work_stacks(size)
    at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse=sparse, programs=programs)
    at["shape"] = at["end"][0]
    s.wi32[at["shape"]:at["shape"] + len(shape)] = i32(shape)
    return s, at


def operand_bytes(s):
    return [bytes(a) for a in (s.wi32, s.wi64, s.wf64)]


def take(buf, pos, n):
    """The n values at pos, put back to the sentinel so that a check of
    what else was written does not see them."""
    values = list(buf[pos:pos + n])
    buf[pos:pos + n] = array(buf.typecode, [SENTINELS[buf.typecode]] * n)
    return values


def row_major_strides(shape):
    """Element strides of a row-major shape."""
    out, step = [], 1
    for extent in reversed(shape):
        out.append(step)
        step *= extent
    return out[::-1]
