"""Scaling the off-diagonal elements of every block: the programs rebuilt
with (2 f)(5) after each entry's own atoms, the fixed terms scaled in
place, and both together giving `scale` times every off-diagonal
coefficient, against a reference built here with numpy."""
import math
import random
import struct

import numpy as np
import pytest

import fragments as F
from programs import element_values, random_expression, read_expression, same_values, write_expression
from result_checks import MULTIPLY_OPERAND as M
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, work_stacks, written

RCODEPTR, RCODE, RCCONST = 200, 400, 400  # clear of the rows and fixed terms


def sizes(shape, a, b):
    """The five block-view sizes of matrix axes a < b, passed by value."""
    return [math.prod(shape[:a]), shape[a], math.prod(shape[a + 1:b]), shape[b], math.prod(shape[b + 1:])]


def on_diagonal(shape, a, b):
    coords = np.indices(shape).reshape(len(shape), -1)
    return (coords[a] == coords[b]).tolist()


def operand(expression, sparse, programs, size=1500):
    """The expression on the operand stack and its rows and fixed terms at
    the same positions on the result stack (where the fixed-term scaling
    reads them)."""
    s = work_stacks(size)
    at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse=sparse, programs=programs)
    write_expression(s.ri32, s.ri64, s.rf64, expression, sparse=sparse)
    return s, at


def rebuild(s, at, dims, sparse, scale, rcodeptr=RCODEPTR, rcode=RCODE, rcconst=RCCONST):
    return F._c_closure_544(at["cconst"], at["code"], at["codeptr"], *dims, sparse, at["ncodeatom"], at["nelem"],
                            at["ptr"], rcconst, rcode, rcodeptr, s.rf64, s.ri32, scale, at["sp"], s.wf64, s.wi32,
                            s.wi64)


def scale_fixed(s, at, dims, sparse, scale):
    return F._c_closure_543(*dims, sparse, at["nelem"], at["cof"], s.rf64, s.ri32, at["ptr"], scale, at["sp"],
                            s.wi64)


BLOCKS = [((3, 3), 0, 1), ((2, 3, 3), 1, 2), ((3, 2, 3), 0, 2), ((2, 2, 3, 2, 2), 1, 3), ((1, 1), 0, 1)]


def random_case(seed, shape, sparse):
    """A random expression with at least one entry (and so with programs)."""
    rng = random.Random(f"{seed}{shape}{sparse}")
    while True:
        expression = random_expression(rng, math.prod(shape), sparse=sparse, programs=True)
        if any(entries for _, entries in expression):
            return rng, expression


@pytest.mark.parametrize("shape,a,b", BLOCKS)
@pytest.mark.parametrize("sparse", [False, True], ids=["dense", "sparse"])
@pytest.mark.parametrize("seed", range(3))
def test_rebuilt_programs_append_the_factor_of_each_element(shape, a, b, sparse, seed):
    _, expression = random_case(seed, shape, sparse)
    s, at = operand(expression, sparse, True)
    diagonal = on_diagonal(shape, a, b)
    assert rebuild(s, at, sizes(shape, a, b), sparse, -3.5) is None

    expected = [list(zip(*p)) + [(2, 1.0 if diagonal[v] else -3.5), (5, M)]
                for v, entries in expression for _, _, p in entries]
    ends = [0]
    for p in expected:
        ends.append(ends[-1] + len(p))
    nnz, natoms = len(expected), ends[-1]
    assert natoms == at["ncodeatom"] + 2 * nnz
    assert list(s.ri32[RCODEPTR:RCODEPTR + nnz + 1]) == ends
    got = [list(zip(s.ri32[RCODE + ends[q]:RCODE + ends[q + 1]], s.rf64[RCCONST + ends[q]:RCCONST + ends[q + 1]]))
           for q in range(nnz)]
    assert got == expected
    # nothing but the three program parts on the int32 result stack
    rows = set(range(at["ptr"], at["ptr"] + at["nelem"] + 1))
    assert set(written(s.ri32, INT32_SENTINEL)) - rows == (
        set(range(RCODEPTR, RCODEPTR + nnz + 1)) | set(range(RCODE, RCODE + natoms)))


def test_rebuild_of_a_two_by_two_block():
    expression = [(v, [(v + 1, 1.0, ([2], [0.0]))]) for v in range(4)]
    s, at = operand(expression, False, True)
    rebuild(s, at, [1, 2, 1, 2, 1], False, 2.0)
    assert list(s.ri32[RCODEPTR:RCODEPTR + 5]) == [0, 3, 6, 9, 12]
    assert list(s.ri32[RCODE:RCODE + 12]) == [2, 2, 5] * 4
    factors = [s.rf64[RCCONST + 3 * q + 1] for q in range(4)]
    assert factors == [1.0, 2.0, 2.0, 1.0]
    assert [s.rf64[RCCONST + 3 * q + 2] for q in range(4)] == [FLOAT64_SENTINEL] * 4


def test_rebuild_without_operand_programs_writes_nothing():
    s, at = operand([(v, [(v, 1.0, None)]) for v in range(4)], False, False)
    before = [bytes(a) for a in vars(s).values()]
    rebuild(s, at, [1, 2, 1, 2, 1], False, 2.0)
    assert [bytes(a) for a in vars(s).values()] == before


def bits(x):
    return struct.pack("<d", x)


@pytest.mark.parametrize("shape,a,b", BLOCKS)
@pytest.mark.parametrize("sparse", [False, True], ids=["dense", "sparse"])
@pytest.mark.parametrize("scale", [0.5, 1.0, -2.0])
def test_fixed_terms_scale_off_the_diagonal_only(shape, a, b, sparse, scale):
    _, expression = random_case(1, shape, sparse)
    # awkward fixed terms, so that an inexact multiply by 1.0 would show
    expression = [(v, [(n, c + 1 / 3, p) for n, c, p in entries]) for v, entries in expression]
    s, at = operand(expression, sparse, False)
    others = [bytes(getattr(s, name)) for name in ("ri32", "ri64", "wi32", "wi64", "wf64")]
    assert scale_fixed(s, at, sizes(shape, a, b), sparse, scale) is None
    assert [bytes(getattr(s, name)) for name in ("ri32", "ri64", "wi32", "wi64", "wf64")] == others

    diagonal = on_diagonal(shape, a, b)
    expected = [c if diagonal[v] else c * scale for v, entries in expression for _, c, _ in entries]
    got = list(s.rf64[at["cof"]:at["cof"] + len(expected)])
    assert [bits(x) for x in got] == [bits(x) for x in expected]
    assert written(s.rf64, FLOAT64_SENTINEL) == list(range(at["cof"], at["cof"] + len(expected)))


@pytest.mark.parametrize("shape,a,b", BLOCKS)
@pytest.mark.parametrize("sparse", [False, True], ids=["dense", "sparse"])
def test_both_halves_scale_every_off_diagonal_coefficient(shape, a, b, sparse):
    rng, expression = random_case(7, shape, sparse)
    s, at = operand(expression, sparse, True)
    dims = sizes(shape, a, b)
    rebuild(s, at, dims, sparse, 1.5)
    scale_fixed(s, at, dims, sparse, 1.5)
    result = read_expression(s.ri32, at["ptr"], at["nelem"], s.ri64, at["nidxs"], s.rf64, at["cof"],
                             sp=s.ri64 if sparse else None, sp_pos=at["sp"], codeptr=s.ri32, codeptr_pos=RCODEPTR,
                             code=s.ri32, code_pos=RCODE, cconst=s.rf64, cconst_pos=RCCONST)
    params = [rng.uniform(-2, 2) for _ in range(3)]
    diagonal = on_diagonal(shape, a, b)
    want = {v: {n: c * (1.0 if diagonal[v] else 1.5) for n, c in row.items()}
            for v, row in element_values(expression, params).items()}
    assert same_values(element_values(result, params), want)
