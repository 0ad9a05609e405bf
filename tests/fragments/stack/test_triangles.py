"""Triangles of square blocks: the upper and lower index lists, the sizing
pass and the gather that copies the listed elements from a dense or a
sparse operand, each against a reference built here with numpy."""
import math
import random

import numpy as np
import pytest

import fragments as F
from programs import random_expression, write_expression
from result_checks import ResultLayout, terms
from stacks import after_writes, i32, i64, int64_stack, work_stacks


def block_view(shape, a, b):
    """dim and int32 row-major strides (stride[4] = 1) of matrix axes a < b."""
    dim = [math.prod(shape[:a]), shape[a], math.prod(shape[a + 1:b]), shape[b], math.prod(shape[b + 1:])]
    stride = [1] * 5
    for k in range(3, -1, -1):
        stride[k] = dim[k + 1] * stride[k + 1]
    return i32(dim), i32(stride)


def triangle(shape, a, b, lower):
    """The increasing linear indices whose axis-b coordinate is at least
    (upper) or at most (lower) the axis-a coordinate."""
    coords = np.indices(shape).reshape(len(shape), -1)
    inside = coords[b] <= coords[a] if lower else coords[b] >= coords[a]
    return np.flatnonzero(inside).tolist()


INDEX_KERNELS = {"upper": (F._c_closure_552, False), "lower": (F._c_closure_551, True)}


@pytest.mark.parametrize("side,shape,expected", [
    ("upper", (3, 3), [0, 1, 2, 4, 5, 8]),
    ("lower", (3, 3), [0, 3, 4, 6, 7, 8]),
    ("upper", (2, 3), [0, 1, 2, 4, 5]),
])
def test_index_kernels_list_small_blocks(side, shape, expected):
    kernel, _ = INDEX_KERNELS[side]
    dim, stride = block_view(shape, 0, 1)
    ri64 = int64_stack(12)
    assert kernel(dim, 0, ri64, 2, stride) == len(expected)
    assert list(ri64) == after_writes(ri64, {2: expected})


@pytest.mark.parametrize("shape,a,b", [((4, 4), 0, 1), ((2, 3, 3), 1, 2), ((3, 2, 3), 0, 2),
                                       ((2, 3, 2, 3, 2), 1, 3), ((3, 1, 3), 0, 2)])
@pytest.mark.parametrize("side", INDEX_KERNELS)
def test_index_kernels_walk_every_block_and_continue_the_count(shape, a, b, side):
    kernel, lower = INDEX_KERNELS[side]
    dim, stride = block_view(shape, a, b)
    expected = triangle(shape, a, b, lower)
    per_block = shape[a] * (shape[a] + 1) // 2
    assert len(expected) == per_block * math.prod(shape) // (shape[a] * shape[b])
    ri64 = int64_stack(len(expected) + 12)
    # a count already written: the indices follow it
    assert kernel(dim, 5, ri64, 3, stride) == 5 + len(expected)
    assert list(ri64) == after_writes(ri64, {8: expected})


def test_lower_index_kernel_does_not_read_the_second_size():
    dim, stride = block_view((3, 3), 0, 1)
    dim[3] = -40
    ri64 = int64_stack(8)
    assert F._c_closure_551(dim, 0, ri64, 0, stride) == 6
    assert list(ri64[:6]) == [0, 3, 4, 6, 7, 8]


# ---- sizing and gather ------------------------------------------------------

def triangle_of(expression, shape, a, b, lower, sparse, programs, start=(0, 0)):
    """Index list, sizing pass and gather of one triangle; `start` is
    (codeatom, innz) of a result that already holds that much."""
    s = work_stacks(2000)
    at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse=sparse, programs=programs)
    dim, stride = block_view(shape, a, b)
    index_list = triangle(shape, a, b, lower)
    sizes = F._c_closure_549(at["codeptr"], dim, sparse, at["ncodeatom"], at["nelem"], at["ptr"], *start,
                             at["sp"], stride, lower, s.wi32, s.wi64)
    rnelem = len(index_list)
    r = ResultLayout(s, programs, sizes, rnelem, sparse=True)
    kernel = INDEX_KERNELS["lower" if lower else "upper"][0]
    assert kernel(dim, 0, s.ri64, r.rsp, stride) == rnelem
    before = [bytes(s.wi32), bytes(s.wi64), bytes(s.wf64)]
    got = F._c_closure_553(at["cconst"], at["code"], start[0], at["codeptr"], at["cof"], rnelem, sparse,
                           at["nelem"], at["nidxs"], start[1], at["ptr"], r.rcconst, r.rcode, r.rcodeptr, r.rcof,
                           s.rf64, s.ri32, s.ri64, at["ncodeatom"], r.rnidxs, r.rptr, r.rsp, at["sp"], s.wf64,
                           s.wi32, s.wi64)
    assert [bytes(s.wi32), bytes(s.wi64), bytes(s.wf64)] == before
    # the sizing pass counted exactly what the gather wrote
    assert got == sizes
    return r, index_list


@pytest.mark.parametrize("shape,a,b", [((3, 3), 0, 1), ((2, 3, 3), 1, 2), ((3, 2, 3), 0, 2),
                                       ((2, 2, 3, 2, 2), 1, 3), ((1, 1), 0, 1)])
@pytest.mark.parametrize("lower", [False, True], ids=["upper", "lower"])
@pytest.mark.parametrize("sparse", [False, True], ids=["dense", "sparse"])
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
@pytest.mark.parametrize("seed", range(3))
def test_gathered_triangle_holds_the_listed_elements(shape, a, b, lower, sparse, programs, seed):
    rng = random.Random(f"{shape}{lower}{sparse}{programs}{seed}")
    expression = random_expression(rng, math.prod(shape), sparse=sparse, programs=programs)
    r, index_list = triangle_of(expression, shape, a, b, lower, sparse, programs)
    r.check_writes(0, row_start=False)
    stored = dict(terms(expression))
    assert terms(r.expression()) == [(v, stored.get(v, [])) for v in index_list]


def test_sizing_adds_to_the_counters_and_the_gather_continues_them():
    rng = random.Random(5)
    expression = random_expression(rng, 9, programs=True)
    fresh, _ = triangle_of(expression, (3, 3), 0, 1, False, False, True)
    r, _ = triangle_of(expression, (3, 3), 0, 1, False, False, True, start=(4, 3))
    natoms, nnz = fresh.sizes
    assert r.sizes == (natoms + 4, nnz + 3)
    s, f = r.s, fresh.s
    assert [s.ri32[r.rptr + 1 + k] for k in range(6)] == [f.ri32[fresh.rptr + 1 + k] + 3 for k in range(6)]
    assert [s.ri32[r.rcodeptr + 4 + k] for k in range(nnz)] == [
        f.ri32[fresh.rcodeptr + 1 + k] + 4 for k in range(nnz)]


@pytest.mark.parametrize("pattern,index_list,holds", [
    ([0, 3, 4], [0, 1, 4], [0, None, 2]),
    ([], [0, 1, 4], [None, None, None]),
    ([2, 5], [0, 1], [None, None]),      # every stored element past the list
    ([0, 1, 2, 7], [7], [3]),
])
def test_gather_from_a_sparse_operand_leaves_unstored_elements_empty(pattern, index_list, holds):
    expression = [(v, [(10 + v, 1.0 + v, None)]) for v in pattern]
    s = work_stacks(64)
    at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse=True)
    r = ResultLayout(s, False, (0, sum(h is not None for h in holds)), len(index_list), sparse=True)
    s.ri64[r.rsp:r.rsp + len(index_list)] = i64(index_list)
    got = F._c_closure_553(0, 0, 0, 0, at["cof"], len(index_list), True, at["nelem"], at["nidxs"], 0, at["ptr"],
                           r.rcconst, r.rcode, r.rcodeptr, r.rcof, s.rf64, s.ri32, s.ri64, 0, r.rnidxs, r.rptr,
                           r.rsp, at["sp"], s.wf64, s.wi32, s.wi64)
    assert got == (0, r.sizes[1])
    r.check_writes(0)
    assert terms(r.expression()) == [(v, [] if h is None else terms(expression)[h][1])
                                     for v, h in zip(index_list, holds)]


def test_sizing_of_a_sparse_operand_tests_the_coordinates_of_each_stored_element():
    # 3 x 3 block behind a prefix of 2: stored elements above, on and below
    # the diagonals of both blocks, one entry each and two atoms each.
    pattern = [1, 3, 4, 9, 14, 16]
    expression = [(v, [(v, 1.0, ([2, 2], [0.0, 1.0]))]) for v in pattern]
    s = work_stacks(64)
    at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse=True, programs=True)
    dim, stride = block_view((2, 3, 3), 1, 2)
    for lower in (False, True):
        inside = set(triangle((2, 3, 3), 1, 2, lower))
        count = sum(v in inside for v in pattern)
        got = F._c_closure_549(at["codeptr"], dim, True, at["ncodeatom"], at["nelem"], at["ptr"], 1, 2, at["sp"],
                               stride, lower, s.wi32, s.wi64)
        assert got == (1 + 2 * count, 2 + count)
        # without operand programs the atom counter is left alone
        got = F._c_closure_549(at["codeptr"], dim, True, 0, at["nelem"], at["ptr"], 1, 2, at["sp"],
                               stride, lower, s.wi32, s.wi64)
        assert got == (1, 2 + count)
