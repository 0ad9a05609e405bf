"""Calling the shape kernels by argument name, the reference arithmetic
they are checked against, and the size cases shared by every row of one
range kind.

A row of kernels is described by its names and its arguments in order,
written "name" or "name=key": the argument takes the case's value under
`key` (default: its own name), so rows that give one buffer different names
(`dims`, `rshape`, `resshape` ...) run through the same cases, while the
refusal messages still carry the row's own name."""
import math
from array import array

import numpy as np
import pytest

import fragments
from stacks import INT32_SENTINEL

S = INT32_SENTINEL


def wrap32(x):
    return (x + 2**31) % 2**32 - 2**31


class Row:
    def __init__(self, numbers, arguments, **traits):
        self.numbers = (numbers,) if isinstance(numbers, int) else tuple(numbers)
        self.arguments = []
        for word in arguments.split():
            name, _, key = word.partition("=")
            self.arguments.append((name, key or name))
        self.__dict__.update(traits)


def by_name(rows):
    """pytest parameters (number, row), one per name of every row."""
    return [pytest.param(number, row, id=f"_c_closure_{number}") for row in rows for number in row.numbers]


def by_number(rows):
    return {number: row for row in rows for number in row.numbers}


def fresh(value):
    """A new buffer for one call: lists become int32 arrays (lists of lists
    int32 tables), arrays and tables are copied, scalars and None pass."""
    if isinstance(value, list):
        if value and isinstance(value[0], list):
            return np.array(value, np.int32)
        return array("i", value)
    if isinstance(value, array):
        return array(value.typecode, value)
    if isinstance(value, np.ndarray):
        return value.copy()
    return value


def invoke(number, row, values):
    """Calls _c_closure_<number> with the row's arguments taken from `values` as they are."""
    return getattr(fragments, f"_c_closure_{number}")(*[values.get(key) for _, key in row.arguments])


def call(number, row, case):
    """Calls _c_closure_<number> with the row's arguments taken from `case`,
    each buffer new. Returns the result and the arguments passed, by case key."""
    passed = {key: fresh(case.get(key)) for _, key in row.arguments}
    return invoke(number, row, passed), passed


def check_cases(number, row, cases, reference):
    for case in cases:
        result, _ = call(number, row, case)
        assert result == reference(case), case


def check_refusals(number, row, case):
    """Every buffer argument in turn given as doubles: ValueError naming it."""
    for name, key in row.arguments:
        if isinstance(case.get(key), int):
            continue
        with pytest.raises(ValueError) as err:
            call(number, row, {**case, key: array("d", [0.0] * 8)})
        assert str(err.value) == f"Invalid array shape or type for argument '{name}'"


def sentinel_buffer(n):
    return array("i", [S] * n)


def placed(at, values, n=6):
    """A sentinel-filled buffer of n slots expected to hold `values` from `at` on."""
    return [S] * at + values + [S] * (n - at - len(values))


def edits_by_name(edits):
    """pytest parameters (number, row, cases) for a list of (row, cases)."""
    return [pytest.param(number, row, cases, id=f"_c_closure_{number}") for row, cases in edits for number in row.numbers]


def check_edits(number, row, cases, target):
    """Each case is (arguments, expected content of buffer `target`); the
    target starts as a sentinel-filled buffer of 6 slots unless the arguments
    give it. The kernel returns None."""
    for arguments, expected in cases:
        result, passed = call(number, row, {target: sentinel_buffer(6), **arguments})
        assert result is None
        assert np.asarray(passed[target]).tolist() == expected, arguments


# ---- size references --------------------------------------------------------
#
# Exact products; the int32 rows compare against their 32-bit wrap.

def entries(buffer, first, end):
    return [buffer[k] for k in range(first, end)]


def whole(case):
    shape = case["shape"] or []
    return math.prod(shape, start=case["seed"])


def prefix(case):
    return math.prod(entries(case["shape"], 0, case["nd"]), start=case["seed"])


def after_axis(case):
    return math.prod(entries(case["shape"], case["axis"] + 1, case["nd"]), start=case["seed"])


def after_axis_to_end(case):
    shape = case["shape"] or []
    return math.prod(entries(shape, case["axis"] + 1, len(shape)), start=case["seed"])


def without_two_axes(case):
    kept = [case["shape"][k] for k in range(case["nd"]) if k not in (case["axis1"], case["axis2"])]
    return math.prod(kept, start=case["seed"])


def stack_run(case):
    return math.prod(entries(case["ri32"], case["pos"], case["pos"] + case["n"]), start=case["seed"])


def count_times_stack_run(case):
    return math.prod(entries(case["ri32"], case["pos"], case["pos"] + case["n"]), start=case["n"])


def as_int32(reference):
    return lambda case: wrap32(reference(case))


# ---- size cases -------------------------------------------------------------
#
# The int values of a case are distinct, so an argument bound at the wrong
# position gives another result; shapes run past nd, so nd bounds the walk.
# 46341**2 is just past 2**31.

LONG = [2, 3, 4, 7, 11, 13]
BIG = [46341, 46341, 9, 5, 3, 2]

CASES = {
    whole: [
        {"shape": [2, 3, 4], "seed": 5},
        {"shape": None, "seed": 5},
        {"shape": [], "seed": 6},
        {"shape": [2, 3, 4], "seed": 0},
        {"shape": [-2, 3, 4], "seed": 7},
        {"shape": [0, 3], "seed": 9},
        {"shape": [46341, 46341, 3], "seed": 5},
        {"shape": [65536, 65536], "seed": -3},
    ],
    prefix: [
        {"nd": 3, "seed": 5, "shape": LONG},
        {"nd": 0, "seed": 5, "shape": LONG},
        {"nd": -2, "seed": 6, "shape": LONG},
        {"nd": 0, "seed": 4, "shape": None},
        {"nd": 2, "seed": 0, "shape": LONG},
        {"nd": 6, "seed": 1, "shape": LONG},
        {"nd": 2, "seed": 7, "shape": [-2, 3, 4]},
        {"nd": 3, "seed": 2, "shape": BIG},
    ],
    after_axis: [
        {"axis": 0, "nd": 3, "seed": 5, "shape": LONG},
        {"axis": 1, "nd": 4, "seed": 3, "shape": LONG},
        {"axis": 2, "nd": 3, "seed": 5, "shape": LONG},   # the last axis: nothing after it
        {"axis": 4, "nd": 2, "seed": 6, "shape": LONG},
        {"axis": 3, "nd": 1, "seed": 4, "shape": None},
        {"axis": 1, "nd": 3, "seed": 0, "shape": LONG},
        {"axis": 0, "nd": 3, "seed": 2, "shape": [5, -3, 4]},
        {"axis": 1, "nd": 5, "seed": 3, "shape": [9] + BIG},
    ],
    after_axis_to_end: [
        {"seed": 1, "axis": 0, "shape": [2, 3, 4]},
        {"seed": 5, "axis": 1, "shape": [2, 3, 4, 7]},
        {"seed": 5, "axis": 2, "shape": [2, 3, 4]},
        {"seed": 6, "axis": 3, "shape": [2, 3, 4]},
        {"seed": 7, "axis": 0, "shape": None},
        {"seed": 0, "axis": 1, "shape": [2, 3, 4]},
        {"seed": 2, "axis": 0, "shape": [9, -3, 46341, 46341]},
    ],
}
