"""The evaluators: the opcodes as every evaluator runs them, the stored-row
evaluators over a program store, and the pair form with its relocation."""
import math

import pytest

import fragments as F
from stacks import after_writes, f64, float64_stack, i32, i64, int32_stack

evaluate_rows = F._c_closure_134
evaluate_row_values = F._c_closure_25
evaluate_pairs = F._c_closure_290
relocate = F._c_closure_289

PARAMS = [0.5, -2.0, 3.0, 1e16, -1e16]
STACK_BASE = 2


def run_stored(atoms, params=PARAMS):
    """Value of one program run as the single stored term of row 0."""
    sub, val = int32_stack(2), float64_stack(2)
    count, top = evaluate_rows(f64([c for _, c in atoms]), i32([op for op, _ in atoms]), 0, i32([len(atoms)]),
                               f64(params), i64([1]), i32([0]), i32([0]), i32([1]), STACK_BASE, 0, sub,
                               int32_stack(2), val, float64_stack(40))
    assert (count, top) == (1, 0)
    return val[0]


def run_pairs(atoms, params=PARAMS):
    """Value of one program run in the pair form (operand words truncated,
    constants by pair number)."""
    words = [w for op, c in atoms for w in (op, -1 if op == 2 else int(c))]
    consts = [c if op == 2 else 99.0 for op, c in atoms]
    target = f64([-0.0])  # -0.0 + v is v, signed zeros included
    xf64 = float64_stack(40)
    top = evaluate_pairs(f64(params), i32(words), f64(consts), 0, i32([0, len(words)]), STACK_BASE, 0, target, xf64)
    assert top == 1
    return target[0]


# (program, value) in the parallel form
OPCODE_CASES = [
    ([(8, 0.0)], 0.0),
    ([(8, -3.0)], 0.0),
    ([(2, 1.0), (2, 1e16), (2, -1e16), (8, 3.0)], 1.0),   # ((0.0 + c) + b) + a
    ([(2, 1.0), (1, 3.0), (1, 4.0)] + [(2, 0.0)] * 8 + [(8, 11.0)], 1.0),  # top first past eight slots
    ([(2, -0.0), (8, 1.0)], 0.0),                          # -0.0 becomes 0.0
    ([(1, 2.9)], 3.0),
    ([(1, -0.5)], 0.5),
    ([(2, 0.0), (6, 0.0)], math.inf),
    ([(2, -0.0), (6, 0.0)], -math.inf),
    ([(2, 0.0), (4, 0.0)], -0.0),
    ([(1, 0.0), (1, 1.0), (3, 0.0)], -1.5),
    ([(1, 0.0), (1, 1.0), (5, 0.0)], -1.0),
    ([(1, 2.0)] + [(op, 1.0) for op in (0, 7, 9, 10, 11, -1)], 3.0),  # no effect
]


@pytest.mark.parametrize("run", [run_stored, run_pairs], ids=["parallel", "pair"])
@pytest.mark.parametrize("program,expected", OPCODE_CASES)
def test_opcodes(run, program, expected):
    assert repr(run(program)) == repr(expected)


class Store:
    """Rows as lists of (native index, program atoms), laid out in a store:
    row r's terms from the term cursor, its atoms back to back."""

    def __init__(self, rows, sizes=None):
        self.ptrb, self.ptre, self.code_ptr = [], [], []
        self.sizes, self.varidx, codes, consts = [], [], [], []
        for terms in rows:
            self.ptrb.append(len(self.sizes))
            self.code_ptr.append(len(codes))
            for nidx, atoms in terms:
                self.sizes.append(len(atoms))
                self.varidx.append(nidx)
                codes += [op for op, _ in atoms]
                consts += [c for _, c in atoms]
            self.ptre.append(len(self.sizes))
        if sizes:
            self.sizes = sizes
        self.code, self.cconst = i32(codes + [2]), f64(consts + [1234.0])  # a stray atom after the last


def evaluate(kernel, store, params, count=0, stacktop=0, n=8, xf64=None):
    """Runs `kernel` over the store; returns (result, triplets written)."""
    subi, subj, val = int32_stack(n), int32_stack(n), float64_stack(n)
    xf64 = xf64 or float64_stack(20)
    if kernel is evaluate_rows:
        result = kernel(store.cconst, store.code, count, i32(store.sizes), f64(params), i64(store.varidx),
                        i32(store.code_ptr), i32(store.ptrb), i32(store.ptre), STACK_BASE, stacktop, subi, subj,
                        val, xf64)
    else:
        result = kernel(store.cconst, store.code, i64(store.varidx), i32(store.code_ptr), i32(store.sizes), count,
                        len(store.ptrb), f64(params), i32(store.ptrb), i32(store.ptre), STACK_BASE, stacktop,
                        subj, val, xf64)
        assert list(subi) == after_writes(subi, {})
        subi = None
    return result, subi, subj, val


KERNELS = pytest.mark.parametrize("kernel", [evaluate_rows, evaluate_row_values], ids=["134", "25"])


@KERNELS
def test_rows_give_one_triplet_per_stored_term(kernel):
    store = Store([
        [(3, [(1, 0.0), (2, 2.0), (5, 0.0)]), (2**32 + 5, [(1, 1.0)])],  # the second program follows the first
        [],                                                              # a released row
        [(-7, [(2, 4.0), (1, 2.0), (3, 0.0)]), (2**31 + 5, [(2, 0.5)])],
    ])
    result, subi, subj, val = evaluate(kernel, store, PARAMS, count=1)
    assert result == (5, 0)
    if subi is not None:
        assert list(subi) == after_writes(subi, {1: [0, 0, 2, 2]})
    # the low 32 bits of the native index
    assert list(subj) == after_writes(subj, {1: [3, 5, -7, -2**31 + 5]})
    assert list(val) == after_writes(val, {1: [1.0, -2.0, 7.0, 0.5]})


@KERNELS
def test_height_is_reset_after_each_term(kernel):
    # The first program leaves two values; the second starts from an empty stack.
    store = Store([[(1, [(1, 0.0), (1, 1.0)]), (2, [(2, 5.0)])]])
    _, _, _, val = evaluate(kernel, store, PARAMS)
    assert list(val[:2]) == [0.5, 5.0]


@KERNELS
@pytest.mark.parametrize("size", [0, -2])
def test_a_term_without_atoms_has_value_zero(kernel, size):
    store = Store([[(1, [(2, 3.0)]), (2, []), (4, [(1, 2.0)])]], sizes=[1, size, 1])
    result, _, subj, val = evaluate(kernel, store, PARAMS)
    assert result == (3, 0)
    assert list(subj[:3]) == [1, 2, 4]
    assert list(val[:3]) == [3.0, 0.0, 3.0]  # the cursor stays for the empty term


@KERNELS
def test_no_terms_leave_count_and_height(kernel):
    result, _, subj, _ = evaluate(kernel, Store([[], []]), PARAMS, count=3, stacktop=5)
    assert result == (3, 5) and list(subj) == after_writes(subj, {})


def test_row_count_comes_from_the_range_arrays():
    store = Store([[(1, [(2, 1.0)])], [(2, [(2, 2.0)])]])
    sub, val = int32_stack(4), float64_stack(4)

    def rows_134(ptrb, stacktop=0):
        return evaluate_rows(store.cconst, store.code, 0, i32(store.sizes), f64(PARAMS), i64(store.varidx),
                             i32(store.code_ptr), ptrb, i32(store.ptre), 0, stacktop, sub, sub, val,
                             float64_stack(4))

    assert rows_134(i32(store.ptrb[:1])) == (1, 0)   # as many rows as row_param_ptrb has
    assert rows_134(None, stacktop=7) == (0, 7)      # None walks none
    # 25 walks nrow rows, whatever the range arrays hold.
    assert evaluate_row_values(store.cconst, store.code, i64(store.varidx), i32(store.code_ptr), i32(store.sizes),
                               0, 1, f64(PARAMS), i32(store.ptrb), i32(store.ptre), 0, 0, sub, val,
                               float64_stack(4)) == (1, 0)


def pair_call(words, consts, ptr, stacktop=0, offset=1, xf64=None, params=PARAMS):
    target = f64([10.0] * 5)
    xf64 = xf64 or float64_stack(20)
    top = evaluate_pairs(f64(params), i32(words), f64(consts), offset, i32(ptr), STACK_BASE, stacktop, target, xf64)
    return top, list(target)


def test_pair_programs_accumulate_into_their_slots():
    # [(1, 2)] and [(2, c)] with c the constant of pair 1
    top, target = pair_call([1, 2, 2, -1], [99.0, 0.25], [0, 2, 4], stacktop=3)
    assert top == 5
    assert target == [10.0, 13.0, 10.25, 10.0, 10.0]


def test_odd_pair_program_runs_its_last_opcode():
    # words 0 to 2: (1 0) and the constant atom at word 2, which reads consts[1]
    top, target = pair_call([1, 0, 2, 77], [9.0, 4.0], [0, 3], offset=0)
    assert top == 2 and target[0] == 14.0


def test_empty_pair_program_adds_nothing():
    top, target = pair_call([1, 2, 2, -1], [99.0, 0.25], [0, 2, 2, 4])
    assert top == 2
    assert target == [10.0, 13.0, 10.0, 10.25, 10.0]


def test_pair_program_leaving_no_value_reads_nothing_below_the_base():
    xf64 = float64_stack(20)
    xf64[STACK_BASE - 1] = 1000.0
    top, target = pair_call([10, 0, 0, 0], [0.0, 0.0], [0, 2, 4], xf64=xf64)
    assert top == 0 and target == [10.0] * 5


@pytest.mark.parametrize("ptr", [[0], []])
def test_pair_form_needs_two_pointer_slots(ptr):
    assert pair_call([1, 0], [0.0], ptr, stacktop=4) == (4, [10.0] * 5)


@pytest.mark.parametrize("n,shifted", [(5, [0, 2]), (6, [0, 2]), (4, [0]), (8, [0, 2, 3]), (0, []), (-3, [])])
def test_relocation_shifts_constant_operands_below_word_n(n, shifted):
    code = i32([2, 10, 1, 3, 2, 20, 2, 30])
    relocate(code, -4, n)
    expected = [2, 10, 1, 3, 2, 20, 2, 30]
    for k in shifted:
        expected[2 * k + 1] -= 4
    assert list(code) == expected
