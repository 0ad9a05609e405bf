"""Bound triplets: the pair table, flattening bound matrices, scattering
bound triplets, and the union of a lower and an upper triplet list."""
import random

import numpy as np
import pytest

import fragments
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, f64, float64_stack, i32
from tables import LAYOUTS, table, written_outside

pair_table = fragments._c_closure_287      # (inst, msubi, msubj)
flatten = fragments._c_closure_286         # (nrows, ncols, pos, lb, lval, ub, uval)
scatter_upper = fragments._c_closure_285   # (ncols, subi, subj, uval, v)
scatter_lower = fragments._c_closure_284   # (ncols, lval, subi, subj, v)
union_size = fragments._c_closure_282      # (lsubi, lsubj, nunion, usubi, usubj)
union_fill = fragments._c_closure_283      # (inst, lbv, lsubi, lsubj, lval, ubv, usubi, usubj, uval)

S = FLOAT64_SENTINEL


@pytest.mark.parametrize("layout", LAYOUTS)
def test_pair_table_through_both_strides(layout):
    inst, base = table((4, 2), np.int32, layout, INT32_SENTINEL)
    pair_table(inst, i32([3, 0, 7]), i32([1, 5, 2, 9]))  # msubi sets the count
    assert inst.tolist() == [[3, 1], [0, 5], [7, 2], [INT32_SENTINEL] * 2]
    assert written_outside(inst, base, INT32_SENTINEL) == 0


@pytest.mark.parametrize("layout", LAYOUTS)
def test_flatten_row_by_row_from_pos(layout):
    lb, _ = table([[1, 2, 3], [4, 5, 6]], np.float64, layout)
    ub, _ = table([[-1, -2, -3], [-4, -5, -6]], np.float64, layout)
    lval, uval = float64_stack(11), float64_stack(11)
    assert flatten(2, 3, 4, lb, lval, ub, uval) == 10
    assert list(lval) == [S] * 4 + [1, 2, 3, 4, 5, 6] + [S]
    assert list(uval) == [S] * 4 + [-1, -2, -3, -4, -5, -6] + [S]


# Each count on its own, not their product: -1 x -1 is positive.
@pytest.mark.parametrize("nrows,ncols", [(0, 3), (2, 0), (-1, 3), (2, -1), (-1, -1), (-2, -3), (0, 0)])
def test_flatten_with_no_rows_or_no_columns(nrows, ncols):
    lb = np.ones((2, 3))
    lval, uval = float64_stack(8), float64_stack(8)
    assert flatten(nrows, ncols, 5, lb, lval, lb, uval) == 5
    assert list(lval) == list(uval) == [S] * 8


@pytest.mark.parametrize("scatter,target_first", [(scatter_upper, False), (scatter_lower, True)])
def test_scatter_takes_its_count_from_subi(scatter, target_first):
    target = float64_stack(9)
    subi, subj = i32([1, 0, 1]), i32([2, 1, 2, 0, 0])   # (1, 2) twice: the later value stays
    v = f64([8.5, 3.0, 9.5, 7.0, 7.0])                  # subj and v longer than subi
    if target_first:
        scatter(3, target, subi, subj, v)
    else:
        scatter(3, subi, subj, target, v)
    assert list(target) == [S, 3.0, S, S, S, 9.5, S, S, S]


def test_scatter_example():
    uval = float64_stack(6)
    scatter_upper(3, i32([1]), i32([2]), uval, f64([8.5]))
    assert list(uval) == [S] * 5 + [8.5]


def reference_union(lower, upper):
    """(pairs, lower values, upper values) of the union of two {pair: value} lists."""
    pairs = sorted(set(lower) | set(upper))
    return pairs, [lower.get(p, 0.0) for p in pairs], [upper.get(p, 0.0) for p in pairs]


def run_union(lower, upper, layout="row-major"):
    """Sizes and fills the union of two sorted {pair: value} lists; checks
    the size against what the fill writes and returns what it wrote."""
    def columns(d):
        pairs = sorted(d)
        return i32([p[0] for p in pairs]), i32([p[1] for p in pairs]), f64([d[p] for p in pairs])
    lsubi, lsubj, lval = columns(lower)
    usubi, usubj, uval = columns(upper)
    n = union_size(lsubi, lsubj, 0, usubi, usubj)
    inst, base = table((n + 1, 2), np.int32, layout, INT32_SENTINEL)
    lbv, ubv = float64_stack(n + 1), float64_stack(n + 1)
    union_fill(inst, lbv, lsubi, lsubj, lval, ubv, usubi, usubj, uval)
    assert inst[n].tolist() == [INT32_SENTINEL] * 2 and lbv[n] == ubv[n] == S   # exactly n rows
    assert written_outside(inst, base, INT32_SENTINEL) == 0
    return [tuple(r) for r in inst[:n].tolist()], list(lbv[:n]), list(ubv[:n])


@pytest.mark.parametrize("lower,upper,expected", [
    ({(0, 1): 2.0, (1, 0): 3.0}, {(0, 1): 5.0, (2, 2): 7.0},
     ([(0, 1), (1, 0), (2, 2)], [2.0, 3.0, 0.0], [5.0, 0.0, 7.0])),
    ({(0, 0): 1.0, (0, 2): 4.0}, {(0, 2): 6.0}, ([(0, 0), (0, 2)], [1.0, 4.0], [0.0, 6.0])),
    ({(1, 5): 1.0}, {(1, 3): 2.0}, ([(1, 3), (1, 5)], [0.0, 1.0], [2.0, 0.0])),   # columns break ties
    ({}, {(0, 4): -1.0, (3, 0): 2.0}, ([(0, 4), (3, 0)], [0.0, 0.0], [-1.0, 2.0])),
    ({(0, 4): -1.0, (3, 0): 2.0}, {}, ([(0, 4), (3, 0)], [-1.0, 2.0], [0.0, 0.0])),
    ({}, {}, ([], [], [])),
])
def test_union_cases(lower, upper, expected):
    assert run_union(lower, upper) == expected


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("seed", range(3))
def test_union_against_a_reference_merge(layout, seed):
    rng = random.Random(seed)
    cells = [(i, j) for i in range(5) for j in range(6)]
    lower = {p: float(rng.randint(-9, 9)) for p in rng.sample(cells, rng.randint(0, 20))}
    upper = {p: float(rng.randint(-9, 9)) for p in rng.sample(cells, rng.randint(0, 20))}
    assert run_union(lower, upper, layout) == reference_union(lower, upper)


@pytest.mark.parametrize("nunion", [10, 2**32 + 5, 2**62])
def test_union_size_is_added_in_64_bits(nunion):
    assert union_size(None, None, nunion, None, None) == nunion
    assert union_size(i32([0, 1]), i32([1, 0]), nunion, i32([0, 2]), i32([1, 2])) == nunion + 3


@pytest.mark.parametrize("kernel,args,name", [
    (pair_table, (i32([0]), i32([0]), i32([0])), "inst"),
    (flatten, (1, 1, 0, np.ones((1, 1)), float64_stack(1), np.ones(1), float64_stack(1)), "ub"),
    (flatten, (1, 1, 0, np.ones((1, 1), np.float32), float64_stack(1), np.ones((1, 1)), float64_stack(1)), "lb"),
    (union_fill, (np.zeros((1, 2), np.int32), f64([0]), i32([]), i32([]), f64([]), f64([0]), i32([]),
                  i32([]), np.ones((1, 1))), "uval"),
])
def test_refused_buffers_name_the_argument(kernel, args, name):
    with pytest.raises(ValueError) as err:
        kernel(*args)
    assert str(err.value) == f"Invalid array shape or type for argument '{name}'"
