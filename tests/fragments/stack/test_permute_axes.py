"""Axis permutations: the permuted shape, the dense permutation in one
call, and the sparse road (permuted indices, the caller's sort, gather),
against numpy transpose of the operand's linear indices."""
import random

import pytest

import fragments as F
from reshapes import gathered, linear_table, operand_bytes, place, random_operand, row_major_strides, take
from result_checks import ResultLayout, terms
from stacks import INT32_SENTINEL, i32, i64, int64_stack, written

RSHAPE = 300


def inverse(dperm):
    inv = [0] * len(dperm)
    for k, a in enumerate(dperm):
        inv[a] = k
    return inv


def permute_dense_road(expression, shape, dperm, programs):
    """Shape kernel, then the dense permutation with the strides a caller
    prepares: stride[dperm[k]] the result stride of axis k, dstride[k] the
    operand stride of axis dperm[k]."""
    s, at = place(expression, False, programs, shape)
    nd = len(shape)
    F._c_closure_417(i32(dperm), nd, s.ri32, RSHAPE, at["shape"], s.wi32)
    rshape = take(s.ri32, RSHAPE, nd)
    rst, st = row_major_strides(rshape), row_major_strides(shape)
    stride = int64_stack(nd)
    for k, a in enumerate(dperm):
        stride[a] = rst[k]
    dstride = i32([st[a] for a in dperm])
    r = ResultLayout(s, at["ncodeatom"] > 0, (at["ncodeatom"], at["nnz"]), at["nelem"], False)
    before = operand_bytes(s)
    got = F._c_closure_420(at["cconst"], at["code"], at["codeptr"], i32(dperm), dstride, at["cof"], at["nidxs"],
                           at["ptr"], at["ncodeatom"], nd, at["nelem"], r.rcconst, r.rcode, r.rcodeptr, r.rcof,
                           s.rf64, s.ri32, s.ri64, r.rnidxs, r.rptr, at["shape"], stride, s.wf64, s.wi32, s.wi64)
    assert got is None and operand_bytes(s) == before
    return r, rshape


def permute_sparse_road(expression, shape, dperm, programs, start=(0, 0, 0)):
    """Permuted indices (with the inverse permutation and the result
    strides, so that dstride[dperm[k]] is the result stride of the axis
    operand axis k becomes), the caller's sort, then the gather from
    `start` = (codeatom, ielem, innz). Returns the layout and sp."""
    s, at = place(expression, True, programs, shape)
    nd, n = len(shape), at["nelem"]
    rshape = [shape[a] for a in dperm]
    sp = int64_stack(n)
    F._c_closure_418(i32(inverse(dperm)), i32(row_major_strides(rshape)), at["sp"], nd, n, at["shape"], sp,
                     i64(row_major_strides(shape)), s.wi32, s.wi64)
    perm = i64(sorted(range(n), key=lambda k: sp[k]))
    codeatom, ielem, innz = start
    r = ResultLayout(s, at["ncodeatom"] > 0, (codeatom + at["ncodeatom"], innz + at["nnz"]), n, True)
    before = operand_bytes(s)
    got = F._c_closure_419(at["cconst"], at["code"], codeatom, at["codeptr"], at["cof"], at["nidxs"], at["ptr"],
                           ielem, innz, at["ncodeatom"], n, perm, r.rcconst, r.rcode, r.rcodeptr, r.rcof, s.rf64,
                           s.ri32, s.ri64, r.rnidxs, r.rptr, r.rsp, sp, s.wf64, s.wi32, s.wi64)
    assert operand_bytes(s) == before
    # ielem counts the elements; the pointers are indexed from 0.
    assert got == (codeatom + at["ncodeatom"], ielem + n, innz + at["nnz"])
    return r, list(sp)


PERMUTATIONS = [((), ()), ((4,), (0,)), ((2, 3), (0, 1)), ((2, 3), (1, 0)), ((2, 3, 4), (2, 0, 1)),
                ((2, 3, 4), (1, 2, 0)), ((3, 1, 2), (2, 1, 0)), ((2, 2, 3, 2), (3, 1, 0, 2))]


@pytest.mark.parametrize("sparse", [False, True])
@pytest.mark.parametrize("programs", [False, True])
@pytest.mark.parametrize("shape,dperm", PERMUTATIONS)
@pytest.mark.parametrize("seed", range(3))
def test_random_permutations_against_transpose(sparse, programs, shape, dperm, seed):
    rng = random.Random(f"{sparse}{programs}{shape}{dperm}{seed}")
    x = random_operand(rng, shape, sparse, programs)
    moved = linear_table(shape).transpose(dperm)
    if sparse:
        r, sp = permute_sparse_road(x, shape, dperm, programs)
        assert sp == [moved.reshape(-1).tolist().index(v) for v, _ in x]
        r.check_writes(0)
    else:
        r, rshape = permute_dense_road(x, shape, dperm, programs)
        assert rshape == list(moved.shape)
        # Slot 0 of both pointers is the kernel's.
        r.check_writes(0, row_start=True, program_start=r.programs)
    assert terms(r.expression()) == gathered(x, moved.reshape(-1, 1), sparse_result=sparse)


def test_identity_permutation_keeps_the_pattern():
    x = [(v, [(v, 1.0, None)]) for v in (1, 4, 5)]
    _, sp = permute_sparse_road(x, (2, 3), (0, 1), False)
    assert sp == [1, 4, 5]


def test_sparse_gather_continues_the_cursors():
    x = [(1, [(8, 1.0, ([2], [1.0]))]), (3, [(9, 2.0, ([2, 2, 3], [1.0, 2.0, 0.0]))])]
    r, _ = permute_sparse_road(x, (2, 2), (1, 0), True, start=(4, 7, 2))
    s = r.s
    # Element (0, 1) goes to (1, 0), element (1, 1) stays.
    assert [s.ri64[r.rsp + k] for k in range(2)] == [2, 3]
    assert [s.ri32[r.rptr + 1 + k] for k in range(2)] == [3, 4]
    assert [s.ri32[r.rcodeptr + 3 + k] for k in range(2)] == [5, 8]


def test_empty_permutations():
    s, at = place([], False, True, (2, 0))
    # Dense: only slot 0 of both pointers.
    F._c_closure_420(0, 0, 0, i32([1, 0]), i32([0, 1]), 0, 0, 1, 3, 2, 0, 0, 0, 5, 0, s.rf64, s.ri32, s.ri64, 0, 1,
                     at["shape"], i64([1, 1]), s.wf64, s.wi32, s.wi64)
    assert written(s.ri32, INT32_SENTINEL) == [1, 5]
    # Sparse: nothing, cursors back unchanged.
    before = [bytes(a) for a in vars(s).values()]
    assert F._c_closure_419(0, 0, 3, 0, 0, 0, 0, 4, 5, 0, 0, None, 0, 0, 0, 0, s.rf64, s.ri32, s.ri64, 0, 0, 0,
                            None, s.wf64, s.wi32, s.wi64) == (3, 4, 5)
    assert [bytes(a) for a in vars(s).values()] == before
