"""The program compiler: constant folding, the identities of 0 and 1, the
sum atom's constant gather, the split between fixed term and program, and
the errors that stop compilation."""
import math
import random
from types import SimpleNamespace

import pytest

from compiled import node_store_slots, read_programs, run_compiler
from programs import run_program
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, f64, float64_stack, int32_stack

NAN, INF = math.nan, math.inf
JUNK = 55.0  # operand of atoms whose operand means nothing
FIRST_ATOM = 2  # atom indices of the input start here; errors report them
CURSOR = 3      # first output atom


def compile_case(programs, fixed, cursor=CURSOR, error=-1, stacktop=-7, treesize=-8, n=None):
    """Compiles `programs` (lists of (opcode, operand)) with fixed terms
    `fixed`, every buffer used from a base position of 1 or 2; n is the
    number of programs unless given."""
    atoms = [a for p in programs for a in p]
    natoms = FIRST_ATOM + len(atoms)
    code, consts = int32_stack(natoms + 2), float64_stack(natoms + 1)
    for k, (op, c) in enumerate(atoms):
        code[2 + FIRST_ATOM + k] = op
        consts[1 + FIRST_ATOM + k] = c
    ptr = int32_stack(len(programs) + 2)
    ptr[1] = FIRST_ATOM
    for i, p in enumerate(programs):
        ptr[2 + i] = ptr[1 + i] + len(p)
    fixterm = f64([FLOAT64_SENTINEL] + list(fixed) + [FLOAT64_SENTINEL])
    longest = max([len(p) for p in programs] + [1])
    room = cursor + sum(len(p) + 2 for p in programs) + 1
    target_code, target_const = int32_stack(room + 2), float64_stack(room + 1)
    target_ptr = int32_stack(len(programs) + 3)
    s32, s64 = node_store_slots(longest)
    xi32, xf64 = int32_stack(s32 + 2), float64_stack(s64 + 2)
    result = run_compiler(len(programs) if n is None else n, code, 2, consts, 1, ptr, 1, fixterm, 1,
                          target_code, 2, target_const, 1, target_ptr, 1, xi32, xf64, 1, 1, longest,
                          cursor=cursor, error=error, stacktop=stacktop, treesize=treesize)
    done = sum(1 for i in range(len(programs)) if target_ptr[2 + i] != INT32_SENTINEL)
    return SimpleNamespace(
        result=result, fixed=list(fixterm[1:-1]), target_ptr=target_ptr, ends=list(target_ptr[2:2 + len(programs)]),
        out=read_programs(target_code, 2, target_const, 1, target_ptr, 1, done, cursor),
        target_code=target_code, target_const=target_const, xi32=xi32)


def same(a, b):
    """Exact equality of atom lists and fixed terms: NaN equals NaN, -0.0
    differs from 0.0."""
    return repr(a) == repr(b)


P7 = (1, 7.0)
C = lambda v: (2, v)  # noqa: E731
ADD, MUL, NEG, REC = (3, JUNK), (5, JUNK), (4, JUNK), (6, JUNK)
EMPTY = [(10, 0.0)]

# (program, fixed term) -> (compiled program, fixed term after, treesize)
CASES = [
    ([C(3.0), C(4.0), ADD], 1.0, EMPTY, 8.0, 3),
    ([P7, C(2.0), MUL], 0.5, [P7, C(2.0), MUL, C(0.5), (3, 0.0)], 0.0, 3),
    ([C(0.0), P7, ADD], 0.0, [P7], 0.0, 3),              # the identity still uses a node number
    ([P7, C(0.0), ADD], 0.0, [P7], 0.0, 3),
    ([P7, C(0.0), MUL], 0.0, EMPTY, 0.0, 3),
    ([C(0.0), P7, MUL], 2.0, EMPTY, 2.0, 3),
    ([P7, C(1.0), MUL], 0.0, [P7], 0.0, 3),
    ([C(1.0), P7, MUL], 0.0, [P7], 0.0, 3),
    ([P7, C(-0.0), MUL], 0.0, EMPTY, 0.0, 3),            # -0.0 counts as 0
    ([C(-0.0), P7, ADD], 0.0, [P7], 0.0, 3),
    ([P7, C(NAN), MUL], 0.0, [P7, C(NAN), MUL], 0.0, 3),  # NaN is neither 0 nor 1
    ([C(0.0), C(INF), MUL], 1.0, EMPTY, NAN, 3),          # both constant is tested first
    ([P7, NEG], 0.0, [P7, (4, 0.0)], 0.0, 2),
    ([P7, REC], -1.0, [P7, (6, 0.0), C(-1.0), (3, 0.0)], 0.0, 2),
    ([C(2.0), REC], 0.0, EMPTY, 0.5, 2),
    ([C(0.0), NEG], 1.0, EMPTY, 1.0, 2),
    ([(1, 1.0), (1, 2.0), (1, 3.0), (8, 3.0)], 0.0, [(1, 3.0), (1, 2.0), (1, 1.0), (8, 3.0)], 0.0, 4),
    ([C(1.0), (1, 5.0), C(2.0), (8, 3.0)], 0.0, [C(3.0), (1, 5.0), (8, 2.0)], 0.0, 5),
    ([C(1.0), C(2.0), (8, 2.0)], 0.25, EMPTY, 3.25, 3),
    ([C(1.0), C(2.0), C(4.0), (8, 3.0)], 0.0, EMPTY, 7.0, 4),
    # one constant: no fold, but the gather brings it to the front
    ([(1, 1.0), C(5.0), (1, 3.0), (8, 3.0)], 0.0, [C(5.0), (1, 3.0), (1, 1.0), (8, 3.0)], 0.0, 4),
    ([(1, 1.0), C(2.0), (1, 3.0), C(4.0), (8, 4.0)], 0.0, [C(6.0), (1, 3.0), (1, 1.0), (8, 3.0)], 0.0, 6),
    ([(1, 1.0), (1, 2.0), (8, 2.9)], 0.0, [(1, 2.0), (1, 1.0), (8, 2.0)], 0.0, 3),  # count truncated
    ([(1, 5.0), (8, 1.0)], 0.0, [(1, 5.0)], 0.0, 1),
    ([(1, 5.0), (8, 0.0), ADD], 0.0, [(1, 5.0)], 0.0, 3),
    ([(0, 9.0), (1, 2.0), (0, 1.0)], 0.0, [(1, 2.0)], 0.0, 1),  # opcode 0 is dropped
    ([(1, 2.9)], 1.5, [(1, 2.9), C(1.5), (3, 0.0)], 0.0, 1),     # parameter operands untruncated
    ([(1, 5.0)], NAN, [(1, 5.0)], NAN, 1),                       # a NaN fixed term stays
]


@pytest.mark.parametrize("program,fixed,compiled,fixed_after,treesize", CASES)
def test_compiled_form(program, fixed, compiled, fixed_after, treesize):
    # Coefficient 0 is a fixed one in front, so the case's output follows it.
    c = compile_case([[C(2.0)], program], [0.0, fixed])
    assert same(c.out, [EMPTY, compiled])
    assert same(c.fixed, [2.0, fixed_after])
    assert c.result == (CURSOR + 1 + len(compiled), -1, 0, treesize)
    assert c.ends == [CURSOR + 1, CURSOR + 1 + len(compiled)]
    assert c.target_ptr[1] == INT32_SENTINEL  # the caller's slot


# (program, error relative to its first atom or as given, stacktop, treesize)
ERRORS = [
    ([ADD], 0, 0, 0),
    ([(1, 5.0), MUL], 1, 1, 1),
    ([NEG], 0, 0, 0),
    ([REC, (1, 1.0)], 0, 1, 1),
    ([ADD, (1, 1.0), REC, ADD], 3, 1, 2),  # the walk goes on: the last failing atom is reported
    ([(1, 1.0), (7, 0.0)], 1, 1, 1),
    ([(1, 1.0), (9, 0.0)], 1, 1, 1),
    ([(1, 1.0), (10, 0.0)], 1, 1, 1),      # compiled programs are not compiled again
    ([(1, 1.0), (11, 0.0)], 1, 1, 1),
    ([(1, 1.0), (-1, 0.0)], 1, 1, 1),
    ([(1, 1.0), (8, -1.0)], 1, 1, 1),
    ([(1, 1.0), (8, 2.0)], 1, 1, 1),       # more summands than values
    ([(1, 1.0), (8, NAN)], 1, 1, 1),
    ([(1, 1.0), (8, 3e9)], 1, 1, 1),
]


def check_stopped(c, error, stacktop, treesize, first_output):
    """Compilation stopped at coefficient 1: coefficient 0's output stays,
    coefficient 2 is untouched."""
    assert c.result == (CURSOR + 1, error, stacktop, treesize)
    assert c.out == [first_output]
    assert c.ends[1:] == [INT32_SENTINEL, INT32_SENTINEL]
    assert c.fixed[0] == 0.0 and c.fixed[2] == 4.0


@pytest.mark.parametrize("program,at,stacktop,treesize", ERRORS)
def test_refused_atom_stops_compilation(program, at, stacktop, treesize):
    c = compile_case([[(1, 0.0)], program, [(1, 0.0)]], [0.0, 1.0, 4.0])
    check_stopped(c, FIRST_ATOM + 1 + at, stacktop, treesize, [(1, 0.0)])
    assert c.fixed[1] == 1.0


@pytest.mark.parametrize("program,error,stacktop", [
    ([(1, 5.0), (1, 6.0)], 2, 2),   # two values left: error is the node count
    ([], 0, 0),                     # an empty program leaves none
    ([(0, 0.0)], 0, 0),
])
def test_program_not_leaving_one_value(program, error, stacktop):
    c = compile_case([[(1, 0.0)], program, [(1, 0.0)]], [0.0, 1.0, 4.0])
    check_stopped(c, error, stacktop, error, [(1, 0.0)])


@pytest.mark.parametrize("n,error", [(0, -1), (-3, -1), (2, 0), (2, 5)])
def test_nothing_done_without_coefficients_or_with_an_error(n, error):
    c = compile_case([[(1, 0.0)], [C(2.0)]], [1.0, 1.0], error=error, n=n)
    assert c.result == (CURSOR, error, -7, -8)
    assert c.ends == [INT32_SENTINEL] * 2 and c.fixed == [1.0, 1.0]
    assert set(c.xi32) == set(c.target_code) == {INT32_SENTINEL}


def test_kind_slots_of_the_program_are_preset():
    # (1 0)(0)(0)(0): one node, kinds 1 then the three preset slots.
    c = compile_case([[(1, 0.0), (0, 0.0), (0, 0.0), (0, 0.0)]], [0.0])
    assert list(c.xi32[1:5]) == [1, -9999, -9999, -9999]
    assert c.xi32[5] == INT32_SENTINEL


def random_tree(rng, depth, nparams):
    """A random well-formed program (a list of atoms) and nothing it cannot
    evaluate: reciprocals only of parameters (all nonzero) and of nonzero
    constants."""
    constants = [0.0, 1.0, -0.0, 2.0, -1.5, 0.5]
    if depth == 0 or rng.random() < 0.25:
        if rng.random() < 0.5:
            return [(1, float(rng.randrange(nparams)))]
        return [C(rng.choice(constants))]
    kind = rng.choice(["add", "mul", "neg", "rec", "sum", "sum", "noop"])
    if kind in ("add", "mul"):
        return (random_tree(rng, depth - 1, nparams) + random_tree(rng, depth - 1, nparams)
                + [ADD if kind == "add" else MUL])
    if kind == "neg":
        return random_tree(rng, depth - 1, nparams) + [NEG]
    if kind == "rec":
        leaf = rng.choice([(1, float(rng.randrange(nparams))), C(rng.choice([2.0, -1.5, 0.5]))])
        return [leaf, REC]
    if kind == "noop":
        return [(0, JUNK)] + random_tree(rng, depth - 1, nparams)
    n = rng.randrange(0, 5)
    return [a for _ in range(n) for a in random_tree(rng, depth - 1, nparams)] + [(8, float(n))]


def value(program, params):
    v = run_program([op for op, _ in program], [c for _, c in program], params)
    return 0.0 if v is None else v


def test_random_programs_keep_their_coefficient():
    rng = random.Random(14)
    nparams = 4
    for _ in range(40):
        programs = [random_tree(rng, rng.randrange(1, 5), nparams) for _ in range(rng.randrange(1, 6))]
        fixed = [rng.choice([0.0, 1.0, -2.5, rng.uniform(-3, 3)]) for _ in programs]
        c = compile_case(programs, fixed)
        assert c.result[1] == -1 and c.result[2] == 0
        for _ in range(3):
            params = [rng.choice([-1.0, 1.0]) * rng.uniform(0.5, 2.0) for _ in range(nparams)]
            for prog, f, out, f_after in zip(programs, fixed, c.out, c.fixed):
                assert len(out) <= len(prog) + 2
                purely_fixed = out == EMPTY
                assert purely_fixed or f_after == 0.0
                assert math.isclose(f_after + value(out, params), f + value(prog, params), rel_tol=1e-12,
                                    abs_tol=1e-12)


def test_a_million_negations_compile_to_themselves():
    n = 10**6
    program = [(1, 3.0)] + [(4, 0.0)] * n
    c = compile_case([program], [0.0])
    assert c.result == (CURSOR + n + 1, -1, 0, n + 1)
    assert list(c.target_code[2 + CURSOR:2 + CURSOR + n + 1]) == [1] + [4] * n
    assert list(c.target_const[1 + CURSOR:1 + CURSOR + n + 1]) == [3.0] + [0.0] * n
