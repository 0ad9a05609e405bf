"""Slices of dense and sparse expressions: the two strides kernels, the
sizing pass, the result shape and the fill pass run as a caller runs them,
against numpy slicing of the operand's linear indices."""
import random

import pytest

import fragments as F
from reshapes import gathered, linear_table, operand_bytes, place, random_operand, row_major_strides
from result_checks import ResultLayout, terms
from stacks import INT32_SENTINEL, i32, i64, int32_stack, int64_stack


def strides_of(shape):
    """Operand strides through the operand-strides kernel (last set by the caller)."""
    s, at = place([], False, False, shape)
    st = int64_stack(len(shape))
    if shape:
        st[-1] = 1
    F._c_closure_412(len(shape), at["shape"], st, s.wi32)
    return st


def slice_road(expression, shape, box, sparse, programs, start=(0, 0, 0)):
    """Strides, sizing pass, fill pass; `start` = the fill's (codeatom,
    ielem, innz). Returns the result's layout and the sizing counts."""
    s, at = place(expression, sparse, programs, shape)
    nd = len(shape)
    first, last = i32([a for a, _ in box]), i32([b for _, b in box])
    st = strides_of(shape)
    rshape = i32([b - a for a, b in box])
    rst = int64_stack(nd)
    if nd:
        rst[-1] = 1
    F._c_closure_415(nd, rshape, rst)
    natoms, rnelem, nnz = F._c_closure_413(at["codeptr"], first, sparse, last, at["ncodeatom"], nd, at["nelem"],
                                           at["ptr"], 0, 0, 0, at["shape"], at["sp"], st, s.wi32, s.wi64)
    codeatom, ielem, innz = start
    # Programs are copied when the sizing pass counted atoms.
    r = ResultLayout(s, natoms > 0, (codeatom + natoms, innz + nnz), ielem + rnelem, sparse)
    before = operand_bytes(s)
    got = F._c_closure_416(at["cconst"], at["code"], codeatom, at["codeptr"], at["cof"], first, sparse, ielem,
                           innz, last, nd, at["nelem"], at["nidxs"], at["ptr"], r.rcconst, r.rcode, r.rcodeptr,
                           r.rcof, s.rf64, s.ri32, s.ri64, natoms, r.rnidxs, r.rptr, r.rsp, rst, at["shape"],
                           at["sp"], st, s.wf64, s.wi32, s.wi64)
    assert operand_bytes(s) == before
    assert got == (codeatom + natoms, ielem + rnelem, innz + nnz)
    return r, (natoms, rnelem, nnz)


def box_sources(shape, box):
    return linear_table(shape)[tuple(slice(a, b) for a, b in box)].reshape(-1, 1)


def random_box(rng, shape):
    box = []
    for extent in shape:
        a = rng.randint(0, extent)
        box.append((a, rng.randint(a, extent)))
    return box


SHAPES = [(), (5,), (2, 3), (3, 1, 4), (2, 3, 2), (4, 0)]


@pytest.mark.parametrize("sparse", [False, True])
@pytest.mark.parametrize("programs", [False, True])
@pytest.mark.parametrize("shape", SHAPES)
@pytest.mark.parametrize("seed", range(4))
def test_random_slices_against_numpy(sparse, programs, shape, seed):
    rng = random.Random(f"{sparse}{programs}{shape}{seed}")
    x = random_operand(rng, shape, sparse, programs)
    box = random_box(rng, shape)
    r, (natoms, rnelem, nnz) = slice_road(x, shape, box, sparse, programs)
    sources = box_sources(shape, box)
    expected = gathered(x, sources, sparse_result=sparse)
    # The sizing pass counted exactly what the fill wrote.
    r.check_writes(0)
    assert terms(r.expression()) == expected
    if not sparse:
        assert rnelem == len(sources)


@pytest.mark.parametrize("sparse", [False, True])
def test_whole_box_keeps_every_element(sparse):
    shape = (2, 3)
    rng = random.Random(7)
    x = random_operand(rng, shape, sparse, True)
    r, _ = slice_road(x, shape, [(0, 2), (0, 3)], sparse, True)
    assert terms(r.expression()) == terms(x)


@pytest.mark.parametrize("sparse", [False, True])
def test_box_empty_on_one_axis_keeps_nothing(sparse):
    x = [(v, [(v + 1, 1.0, None)]) for v in range(6)]
    r, sizes = slice_road(x, (2, 3), [(0, 2), (1, 1)], sparse, False, start=(0, 4, 9))
    assert sizes == (0, 0, 0)
    assert [bytes(a) for a in (r.s.ri32, r.s.ri64, r.s.rf64)] == [bytes(a) for a in fresh_result_stacks()]


def fresh_result_stacks():
    s, _ = place([], False, False)
    return s.ri32, s.ri64, s.rf64


def test_slice_of_a_scalar():
    """No axes: the element stays; a sparse one at linear index 0, with
    nothing to allocate."""
    x = [(0, [(3, 2.0, ([1], [0.0])), (4, 1.0, ([], []))])]
    for sparse in (False, True):
        r, sizes = slice_road(x, (), [], sparse, True)
        assert sizes == (1, 1, 2)
        assert terms(r.expression()) == terms(x)


def test_sizing_counters_dense_replaced_sparse_added():
    # Element k has k + 1 entries of one atom each.
    x = [(v, [(1, 1.0, ([2], [1.0]))] * (k + 1)) for k, v in enumerate((1, 3, 4))]
    s, at = place(x, True, True, (2, 3))
    st = strides_of((2, 3))
    first, last = i32([0, 1]), i32([2, 3])  # keeps linear indices 1, 2, 4, 5
    args = (at["ncodeatom"], 2, 3, at["ptr"], 10, 20, 30, at["shape"], at["sp"], st, s.wi32, s.wi64)
    # Sparse: the stored elements at 1 and 4 (elements 0 and 2) are inside.
    assert F._c_closure_413(at["codeptr"], first, True, last, *args) == (14, 22, 34)
    # Dense, element numbers as linear indices: elements 1 and 2 are
    # inside, and the volume (4) replaces rnelem.
    assert F._c_closure_413(at["codeptr"], first, False, last, *args) == (15, 4, 35)
    # Without operand programs no atom is counted.
    assert F._c_closure_413(at["codeptr"], first, True, last, 0, *args[1:]) == (10, 22, 34)


def test_fill_continues_the_cursors():
    shape, box = (3, 2), [(1, 3), (0, 2)]
    x = [(v, [(10 + v, 1.0 + v, ([2], [float(v)]))]) for v in range(6)]
    fresh = terms(slice_road(x, shape, box, True, True)[0].expression())
    r, _ = slice_road(x, shape, box, True, True, start=(5, 2, 3))
    s = r.s
    assert [s.ri64[r.rsp + 2 + k] for k in range(4)] == [v for v, _ in fresh]
    assert [s.ri32[r.rptr + 3 + k] for k in range(4)] == [4, 5, 6, 7]
    assert [s.ri32[r.rcodeptr + 4 + k] for k in range(4)] == [6, 7, 8, 9]
    assert [s.ri64[r.rnidxs + 3 + k] for k in range(4)] == [12, 13, 14, 15]


@pytest.mark.parametrize("shape", [(), (4,), (2, 3), (3, 1, 4, 2)])
def test_strides_kernels_leave_the_last_stride(shape):
    expected = row_major_strides(shape)
    assert list(strides_of(shape)) == expected
    # The last stride is the caller's, read and not written: 7 scales all.
    rst = i64([7] * len(shape))
    F._c_closure_415(len(shape), i32(shape), rst)
    assert list(rst) == [7 * v for v in expected]


def test_result_shape_written_at_its_position():
    ri32 = int32_stack(8)
    F._c_closure_414(3, ri32, i32([4, 0, 2]), 2)
    assert list(ri32) == [INT32_SENTINEL] * 2 + [4, 0, 2] + [INT32_SENTINEL] * 3
    F._c_closure_414(0, ri32, None, 0)
    assert list(ri32[:2]) == [INT32_SENTINEL] * 2
