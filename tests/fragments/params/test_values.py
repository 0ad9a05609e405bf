"""The parameter value vector, a parameter vector pushed as a stacked
expression, and the result-stack fills of the outer-product layout."""
import pytest

import fragments as F
from stacks import after_writes, f64, float64_stack, i32, i64, int32_stack, int64_stack, work_stacks

set_values = F._c_closure_102
get_values = F._c_closure_101
push_parameters = F._c_closure_315
repeat_nidxs = F._c_closure_335
fill_unset = F._c_closure_334
uniform_ptr = F._c_closure_333


def test_set_then_get_by_index_list():
    values = float64_stack(6)
    set_values(i32([4, 1, 3, 3]), values, f64([0.5, -1.0, 1.0, 2.0, 77.0]))
    assert list(values) == after_writes(values, {1: [-1.0], 3: [2.0], 4: [0.5]})  # later entry wins
    res = float64_stack(5)
    get_values(i32([3, 4, 1, 1]), values, res)
    assert list(res) == after_writes(res, {0: [2.0, 0.5, -1.0, -1.0]})


def test_absent_index_list_moves_nothing():
    values, res = float64_stack(2), float64_stack(2)
    set_values(None, values, None)
    get_values(None, values, res)
    assert list(values) == list(res) == [99997.0] * 2


# Result positions of the pushed expression's parts, apart so stray writes show.
POS = dict(rcconst=2, rcode=20, rcodeptr=12, rcof=10, rnidxs=1, rptr=3, rshape=0, rsp=8)


def push(s, nelem, nidxs, shape, hassp=False, sp=None):
    push_parameters(hassp, len(shape), nelem, i32(nidxs), POS["rcconst"], POS["rcode"], POS["rcodeptr"],
                    POS["rcof"], s.rf64, s.ri32, s.ri64, POS["rnidxs"], POS["rptr"], POS["rshape"], POS["rsp"],
                    i32(shape), i64(sp) if sp is not None else None)


@pytest.mark.parametrize("hassp", [False, True])
def test_parameter_vector_expression(hassp):
    s = work_stacks(30)
    push(s, 2, [5, 7], [2] if not hassp else [6], hassp, [1, 4] if hassp else None)
    assert list(s.ri32) == after_writes(s.ri32, {0: [2] if not hassp else [6], 3: [0, 1, 2], 12: [0, 1, 2],
                                                 20: [1, 1]})
    assert list(s.ri64) == after_writes(s.ri64, {1: [0, 0], **({8: [1, 4]} if hassp else {})})
    assert list(s.rf64) == after_writes(s.rf64, {2: [5.0, 7.0], 10: [0.0, 0.0]})


@pytest.mark.parametrize("nelem,rptr", [(0, [0]), (-1, [0])])
def test_parameter_vector_without_elements_writes_row_start_and_shape(nelem, rptr):
    s = work_stacks(30)
    push(s, nelem, [], [0, 3], True, [])
    assert list(s.ri32) == after_writes(s.ri32, {0: [0, 3], 3: rptr})
    assert list(s.ri64) == after_writes(s.ri64, {})
    assert list(s.rf64) == after_writes(s.rf64, {})


@pytest.mark.parametrize("nnz,n,written", [
    (2, 3, {2: [10, 11, 10, 11, 10, 11]}),
    (0, 3, {}), (2, 0, {}), (-1, 2, {}), (2, -1, {}),
])
def test_repeat_native_index_block(nnz, n, written):
    wi64, ri64 = i64([99, 10, 11, 99]), int64_stack(10)
    repeat_nidxs(1, nnz, ri64, n, 2, wi64)
    assert list(ri64) == after_writes(ri64, written)


@pytest.mark.parametrize("n,written", [(3, {1: [-999] * 3}), (0, {}), (-2, {})])
def test_unset_native_indices(n, written):
    ri64 = int64_stack(5)
    fill_unset(ri64, 1, n)
    assert list(ri64) == after_writes(ri64, written)


@pytest.mark.parametrize("nnz,n,written", [
    (3, 2, {1: [0, 3, 6]}),
    (0, 2, {1: [0, 0, 0]}),
    (5, 0, {1: [0]}),
    (4, -1, {}),
    (2**30, 3, {1: [0, 2**30, -2**31, -2**30]}),  # 32-bit products wrap
])
def test_uniform_row_pointer(nnz, n, written):
    ri32 = int32_stack(6)
    uniform_ptr(nnz, ri32, n, 1)
    assert list(ri32) == after_writes(ri32, written)
