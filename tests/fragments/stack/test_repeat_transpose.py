"""Repeat along an axis and the two-axis transposes, dense and sparse, each
one call, against numpy tile and transpose of the operand's linear
indices."""
import random

import numpy as np
import pytest

import fragments as F
from reshapes import gathered, linear_table, operand_bytes, place, random_operand, take
from result_checks import ResultLayout, terms
from stacks import INT32_SENTINEL, written

RSHAPE = 300  # the repeat's result shape on ri32, clear of the result's parts
PERM, COLPTR = 1, 100


def repeat_road(expression, shape, axis, nrep, sparse, programs):
    """Returns the result's layout and the shape written."""
    s, at = place(expression, sparse, programs, shape)
    d0, d1, d2 = (int(np.prod(shape[:axis])), shape[axis], int(np.prod(shape[axis + 1:])))
    natoms, nnz = nrep * at["ncodeatom"], nrep * at["nnz"]
    r = ResultLayout(s, natoms > 0, (natoms, nnz), d0 * nrep * d1 * d2 if not sparse else nrep * at["nelem"],
                     sparse)
    before = operand_bytes(s)
    got = F._c_closure_425(at["cconst"], at["code"], at["codeptr"], at["cof"], d0, d1, d2, axis, sparse, nrep,
                           at["ncodeatom"], len(shape), at["nelem"], at["nidxs"], at["ptr"], r.rcconst, r.rcode,
                           r.rcodeptr, r.rcof, nrep * d1, s.rf64, s.ri32, s.ri64, natoms, r.rnidxs, r.rptr,
                           RSHAPE, r.rsp, at["shape"], at["sp"], s.wf64, s.wi32, s.wi64)
    assert got is None and operand_bytes(s) == before
    return r, take(s.ri32, RSHAPE, len(shape))


def tiled(shape, axis, nrep):
    reps = [1] * len(shape)
    reps[axis] = nrep
    return np.tile(linear_table(shape), reps)


REPEATS = [((4,), 0), ((2, 3), 0), ((2, 3), 1), ((2, 1, 3), 1), ((3, 2, 2), 2), ((2, 2, 1, 2), 2)]


@pytest.mark.parametrize("sparse", [False, True])
@pytest.mark.parametrize("programs", [False, True])
@pytest.mark.parametrize("shape,axis", REPEATS)
@pytest.mark.parametrize("nrep", [0, 1, 3])
@pytest.mark.parametrize("seed", range(2))
def test_random_repeats_against_tile(sparse, programs, shape, axis, nrep, seed):
    rng = random.Random(f"{sparse}{programs}{shape}{axis}{nrep}{seed}")
    x = random_operand(rng, shape, sparse, programs)
    r, rshape = repeat_road(x, shape, axis, nrep, sparse, programs)
    result = tiled(shape, axis, nrep)
    assert rshape == list(result.shape)
    # Slot 0 of the row pointer, and of the program pointer when the
    # result's atom count is nonzero, are written too.
    r.check_writes(0, row_start=True, program_start=r.programs)
    assert terms(r.expression()) == gathered(x, result.reshape(-1, 1), sparse_result=sparse)


def test_sparse_repeat_of_one_run():
    """Every stored element shares outer index 1: the copies follow one
    another, each in the operand's order, shifted by d1."""
    x = [(v, [(v, 1.0, None)]) for v in (4, 5, 7)]  # shape (2, 4): row 1
    r, _ = repeat_road(x, (2, 4), 1, 2, True, False)
    result = r.expression()
    assert [v for v, _ in result] == [8, 9, 11, 12, 13, 15]
    assert [e[0][0] for _, e in result] == [4, 5, 7, 4, 5, 7]


def test_dense_repeat_with_no_copies_writes_the_shape_and_the_row_start():
    x = [(v, [(v, 1.0, ([2], [1.0]))]) for v in range(6)]
    r, rshape = repeat_road(x, (2, 3), 1, 0, False, True)
    assert rshape == [2, 0]
    assert written(r.s.ri32, INT32_SENTINEL) == [r.rptr]


# ---- transposes -------------------------------------------------------------

def transpose_road(expression, d0, d1, sparse, programs):
    s, at = place(expression, sparse, programs)
    r = ResultLayout(s, at["ncodeatom"] > 0, (at["ncodeatom"], at["nnz"]), at["nelem"], sparse)
    before = operand_bytes(s)
    args = (at["cconst"], at["code"], at["codeptr"], d0, d1, at["cof"], at["nidxs"], at["ptr"])
    if sparse:
        F._c_closure_421(*args, at["sp"], at["ncodeatom"], at["nelem"], PERM, COLPTR, r.rcconst, r.rcode,
                         r.rcodeptr, r.rcof, s.rf64, s.ri32, s.ri64, r.rnidxs, r.rptr, r.rsp, s.wf64, s.wi32,
                         s.wi64, s.xi32)
    else:
        F._c_closure_422(*args, at["ncodeatom"], r.rcconst, r.rcode, r.rcodeptr, r.rcof, s.rf64, s.ri32, s.ri64,
                         r.rnidxs, r.rptr, s.wf64, s.wi32, s.wi64)
    assert operand_bytes(s) == before
    return r


@pytest.mark.parametrize("sparse", [False, True])
@pytest.mark.parametrize("programs", [False, True])
@pytest.mark.parametrize("d0,d1", [(1, 1), (2, 3), (3, 2), (1, 5), (4, 1), (3, 4)])
@pytest.mark.parametrize("seed", range(3))
def test_random_transposes_against_numpy(sparse, programs, d0, d1, seed):
    rng = random.Random(f"{sparse}{programs}{d0}{d1}{seed}")
    x = random_operand(rng, (d0, d1), sparse, programs)
    r = transpose_road(x, d0, d1, sparse, programs)
    # The caller writes the program pointer's slot 0; the kernels write
    # the row pointer's.
    r.check_writes(0, row_start=True)
    assert terms(r.expression()) == gathered(x, linear_table((d0, d1)).T.reshape(-1, 1), sparse_result=sparse)
    if sparse:
        stored = [v for v, _ in x]
        order = sorted(range(len(stored)), key=lambda k: stored[k] % d1)
        assert list(r.s.xi32[PERM:PERM + len(stored)]) == order
        # Each bucket slot ends at the end of its column's run.
        ends = np.cumsum(np.bincount([v % d1 for v in stored], minlength=d1)).tolist()
        assert list(r.s.xi32[COLPTR:COLPTR + d1 + 1]) == ends + [len(stored)]


@pytest.mark.parametrize("d0,d1", [(0, 3), (2, 0)])
def test_dense_transpose_of_an_empty_operand_writes_the_row_start(d0, d1):
    r = transpose_road([], d0, d1, False, False)
    assert written(r.s.ri32, INT32_SENTINEL) == [r.rptr]
