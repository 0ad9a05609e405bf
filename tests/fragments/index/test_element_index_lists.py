"""Sorted element-index lists: duplicate merges (list order, permutation
order, unsorted input, in place) against a reference with the same run
rule, the counting passes equal to the merges, and the order, range and
validation tests in one table."""
import random

import numpy as np
import pytest

import fragments
from stacks import FLOAT64_SENTINEL, INT64_SENTINEL, f64, float64_stack, i64, int64_stack, maybe_i32, maybe_i64

merge = fragments._c_closure_623           # (cof, cof_, inst, inst_, out) -> int
merge_permuted = fragments._c_closure_618  # (cof, cof_, inst, inst_, out, perm) -> int
merge_permuted_twin = fragments._c_closure_625
count = fragments._c_closure_622           # (inst_, out) -> int
count_permuted = fragments._c_closure_624  # (inst_, out, perm) -> int
non_decreasing = fragments._c_closure_621  # (inst_, ok) -> bool
any_outside = fragments._c_closure_620     # (bad, inst_, n, size) -> bool
merged_list_ok = fragments._c_closure_603  # (inst, ok, size) -> bool
validate = fragments._c_closure_572        # (inst, instok, nelem, ptrb, ptrbok, shapeok, size, thisshape)


def reference_merge(inst_, cof_, order, out):
    """{slot: (element index, coefficient)} from slot `out` on: a run is a
    stretch that does not increase, its coefficients added in order."""
    slots = {out: [inst_[order[0]], cof_[order[0]]]}
    for prev, k in zip(order, order[1:]):
        if inst_[prev] < inst_[k]:
            out += 1
            slots[out] = [inst_[k], cof_[k]]
        else:
            slots[out][1] += cof_[k]
    return out, slots


def run_merge(inst_, cof_, perm, out, kernel=None):
    """The caller's road: entry 0 (in merge order) pre-written at slot out,
    the counting pass, then the merge. Returns (result, inst, cof)."""
    room = out + len(inst_) + 1
    inst, cof = int64_stack(room), float64_stack(room)
    first = perm[0] if perm is not None else 0
    inst[out], cof[out] = inst_[first], cof_[first]
    if perm is None:
        sized = count(i64(inst_), out)
        got = merge(cof, f64(cof_), inst, i64(inst_), out)
    else:
        sized = count_permuted(i64(inst_), out, i64(perm))
        got = (kernel or merge_permuted)(cof, f64(cof_), inst, i64(inst_), out, i64(perm))
    assert sized == got
    return got, list(inst), list(cof)


def expected_stacks(room, slots):
    inst, cof = [INT64_SENTINEL] * room, [FLOAT64_SENTINEL] * room
    for s, (e, c) in slots.items():
        inst[s], cof[s] = e, c
    return inst, cof


def random_list(rng, order):
    m = rng.randint(1, 12)
    inst_ = [rng.randint(-3, 8) for _ in range(m)]
    cof_ = [rng.choice([0.5, -1.25, 3.0, 1e-3, 7.0]) for _ in range(m)]
    if order == "sorted":
        inst_.sort()
    return inst_, cof_


@pytest.mark.parametrize("order", ["sorted", "permuted", "unsorted", "unsorted permuted"])
@pytest.mark.parametrize("out", [0, 3])
@pytest.mark.parametrize("seed", range(8))
def test_merges_match_the_reference(order, out, seed):
    rng = random.Random(f"{order}{seed}")
    inst_, cof_ = random_list(rng, order)
    m = len(inst_)
    if order == "permuted":
        perm = np.argsort(inst_, kind="stable").tolist()
    elif order == "unsorted permuted":
        perm = rng.sample(range(m), m)
    else:
        perm = None
    kernels = [merge_permuted, merge_permuted_twin] if perm is not None else [None]
    for kernel in kernels:
        got, inst, cof = run_merge(inst_, cof_, perm, out, kernel)
        last, slots = reference_merge(inst_, cof_, perm if perm is not None else list(range(m)), out)
        assert got == last
        assert (inst, cof) == expected_stacks(out + m + 1, slots)
        if order in ("sorted", "permuted"):
            assert [e for e, _ in slots.values()] == sorted(set(inst_))


@pytest.mark.parametrize("seed", range(6))
def test_merge_in_place_compacts_the_list(seed):
    rng = random.Random(seed)
    inst_, cof_ = random_list(rng, "sorted")
    last, slots = reference_merge(inst_, cof_, list(range(len(inst_))), 0)
    inst, cof = i64(inst_), f64(cof_)
    assert merge(cof, cof, inst, inst, 0) == last
    e, c = expected_stacks(len(inst_), slots)
    assert list(inst)[:last + 1] == e[:last + 1] and list(cof)[:last + 1] == c[:last + 1]


def test_merge_worked_examples():
    got, inst, cof = run_merge([3, 3, 5, 5, 5, 8], [1, 2, 3, 4, 5, 6], None, 0)
    assert (got, inst[:3], cof[:3]) == (2, [3, 5, 8], [3, 12, 6])
    got, inst, cof = run_merge([5, 3, 5], [1, 2, 4], [1, 0, 2], 0)
    assert (got, inst[:2], cof[:2]) == (1, [3, 5], [2, 5])
    # A decrease merges into the current run.
    got, inst, cof = run_merge([4, 2], [1.5, 2.0], None, 0)
    assert (got, inst[:2], cof[:2]) == (0, [4, INT64_SENTINEL], [3.5, FLOAT64_SENTINEL])


@pytest.mark.parametrize("inst_", [[7], [], None])
def test_lists_of_at_most_one_entry_write_nothing(inst_):
    as_inst = maybe_i64(inst_)
    inst, cof = int64_stack(2), float64_stack(2)
    assert merge(cof, None, inst, as_inst, 1) == 1
    assert merge_permuted(cof, None, inst, as_inst, 1, None) == 1
    assert count(as_inst, 1) == 1 and count_permuted(as_inst, 1, None) == 1
    assert (list(inst), list(cof)) == ([INT64_SENTINEL] * 2, [FLOAT64_SENTINEL] * 2)


# ---- tests ----------------------------------------------------------------------

@pytest.mark.parametrize("kernel,args,result", [
    # non-decreasing order, ties allowed
    (non_decreasing, (i64([1, 1, 2]), True), True),
    (non_decreasing, (i64([2, 1]), True), False),
    (non_decreasing, (i64([1, 2]), False), False),
    (non_decreasing, (None, False), False),
    (non_decreasing, (i64([9]), True), True),
    # any of the first n outside [0, size)
    (any_outside, (False, i64([0, 7, -1]), 2, 5), True),
    (any_outside, (False, i64([0, 7, -1]), 1, 5), False),
    (any_outside, (False, i64([0, 4, -1]), 2, 5), False),
    (any_outside, (False, i64([-1]), 1, 5), True),
    (any_outside, (True, i64([0]), 1, 5), True),
    (any_outside, (False, None, 0, 5), False),
    (any_outside, (True, None, -1, 5), True),
    # strictly increasing inside [0, size)
    (merged_list_ok, (i64([1, 1, 2]), True, 4), False),
    (merged_list_ok, (i64([-1, 0]), True, 4), False),
    (merged_list_ok, (i64([0, 4]), True, 4), False),
    (merged_list_ok, (i64([0, 3]), True, 4), True),
    (merged_list_ok, (i64([0, 3]), False, 4), False),
    (merged_list_ok, (i64([]), True, 0), True),
    (merged_list_ok, (None, False, 0), False),
])
def test_predicates(kernel, args, result):
    assert kernel(*args) is result


PTRB, INST, SHAPE = [0, 2, 2, 5], [0, 4, 9], [2, 5]


@pytest.mark.parametrize("inst,nelem,ptrb,size,shape,flags,result", [
    (INST, 3, PTRB, 10, SHAPE, (True, True, True), (True, True, True)),
    ([0, 4, 10], 3, PTRB, 10, SHAPE, (True, True, True), (False, True, True)),
    ([-1, 4, 9], 3, PTRB, 10, SHAPE, (True, True, True), (False, True, True)),
    ([0, 4, 4], 3, PTRB, 10, SHAPE, (True, True, True), (False, True, True)),
    (INST, 3, [0, 2, 1, 5], 10, SHAPE, (True, True, True), (True, False, True)),
    (INST, 3, PTRB, 10, [2, -1], (True, True, True), (True, True, False)),
    (INST, 3, PTRB, 10, SHAPE, (False, False, False), (False, False, False)),
    (INST, 3, PTRB, 10, SHAPE, (False, True, False), (False, True, False)),
    # only the first nelem element indices and nelem + 1 pointer slots
    ([0, 4, 99], 2, [0, 2, 2, -7], 10, SHAPE, (True, True, True), (True, True, True)),
    # nothing to test: the flags as passed
    (None, 0, None, 10, None, (True, False, True), (True, False, True)),
    ([], 0, None, 0, [], (True, True, True), (True, True, True)),
    # nelem 0 with element indices given: none is read
    ([-5, 3], 0, None, 1, SHAPE, (True, True, True), (True, True, True)),
    ([-5, 3], -2, None, 1, SHAPE, (False, True, True), (False, True, True)),
])
def test_validation_triple(inst, nelem, ptrb, size, shape, flags, result):
    instok, ptrbok, shapeok = flags
    got = validate(maybe_i64(inst), instok, nelem, maybe_i64(ptrb), ptrbok, shapeok, size, maybe_i32(shape))
    assert got == result
