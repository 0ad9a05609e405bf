"""Carrying expressions and their parts from the operand stack to the
result stack: whole copies, the densifying move, the move without programs
and the single-part copies."""
from types import SimpleNamespace

import pytest

import fragments as F
from programs import element_values, read_expression
from stacks import after_writes, i32, i64, work_stacks

copy_expression = F._c_closure_395
move_expression = F._c_closure_555
move_without_programs = F._c_closure_388

# A sparse expression of shape (2, 3) storing elements 1 and 4: element 1
# has two entries, element 4 one. The programs hold an empty-program atom
# and an opcode no evaluator knows; both must pass through untouched.
SHAPE = [2, 3]
PATTERN = [1, 4]
PTR = [0, 2, 3]
NIDXS = [3, 7, 0]
COF = [1.5, -2.0, 4.0]
CODEPTR = [0, 3, 4, 6]
CODE = [1, 2, 5, 10, 42, 2]
CCONST = [0.0, 2.0, 99.0, 0.0, 7.5, 0.25]

# Source positions on the operand stack, result positions on the result
# stack; chosen apart so stray writes show.
SRC = SimpleNamespace(shape=0, ptr=4, codeptr=10, code=20, sp=0, nidxs=5, cof=0, cconst=8)
RES = SimpleNamespace(shape=1, ptr=5, codeptr=14, code=25, sp=3, nidxs=9, cof=2, cconst=11)


def operand_stacks(n=40):
    s = work_stacks(n)
    for stack, parts in ((s.wi32, [(SRC.shape, SHAPE), (SRC.ptr, PTR), (SRC.codeptr, CODEPTR), (SRC.code, CODE)]),
                         (s.wi64, [(SRC.sp, PATTERN), (SRC.nidxs, NIDXS)]),
                         (s.wf64, [(SRC.cof, COF), (SRC.cconst, CCONST)])):
        for pos, values in parts:
            stack[pos:pos + len(values)] = type(stack)(stack.typecode, values)
    return s


def call_copy(s, hassp=True, ncodeatom=len(CODE), nelem=len(PTR) - 1, nnz=len(NIDXS)):
    copy_expression(SRC.cconst, SRC.code, SRC.codeptr, SRC.cof, hassp, ncodeatom, len(SHAPE), nelem,
                    SRC.nidxs, nnz, SRC.ptr, RES.cconst, RES.code, RES.codeptr, RES.cof,
                    s.rf64, s.ri32, s.ri64, RES.nidxs, RES.ptr, RES.shape, RES.sp, SRC.shape, SRC.sp,
                    s.wf64, s.wi32, s.wi64)


def call_move(s, hassp, rnelem, ptr=SRC.ptr, ncodeatom=len(CODE), nelem=len(PTR) - 1, nnz=len(NIDXS)):
    move_expression(SRC.cconst, SRC.code, SRC.codeptr, SRC.cof, hassp, ncodeatom, len(SHAPE), nelem,
                    SRC.nidxs, nnz, ptr, RES.cconst, RES.code, RES.codeptr, RES.cof,
                    s.rf64, s.ri32, s.ri64, rnelem, RES.nidxs, RES.ptr, RES.shape, SRC.shape, SRC.sp,
                    s.wf64, s.wi32, s.wi64)


def programs_written(ncodeatom):
    """The result-stack writes of the program parts, when there are atoms."""
    if ncodeatom <= 0:
        return {}, {}
    return {RES.codeptr: CODEPTR, RES.code: CODE}, {RES.cconst: CCONST}


@pytest.mark.parametrize("hassp", [True, False])
@pytest.mark.parametrize("ncodeatom", [len(CODE), 0])
def test_copy_carries_every_part_unchanged(hassp, ncodeatom):
    s = operand_stacks()
    call_copy(s, hassp=hassp, ncodeatom=ncodeatom)
    ints, doubles = programs_written(ncodeatom)
    assert list(s.ri32) == after_writes(s.ri32, {RES.shape: SHAPE, RES.ptr: PTR, **ints})
    assert list(s.ri64) == after_writes(s.ri64, {RES.nidxs: NIDXS, RES.sp: PATTERN if hassp else []})
    assert list(s.rf64) == after_writes(s.rf64, {RES.cof: COF, **doubles})


def test_copy_of_no_entries_with_atoms_copies_one_program_pointer_slot():
    s = operand_stacks()
    call_copy(s, hassp=False, ncodeatom=1, nelem=0, nnz=0)
    assert list(s.ri32) == after_writes(s.ri32, {RES.shape: SHAPE, RES.ptr: [0], RES.codeptr: [0],
                                                 RES.code: CODE[:1]})
    assert list(s.ri64) == after_writes(s.ri64, {})
    assert list(s.rf64) == after_writes(s.rf64, {RES.cconst: CCONST[:1]})


@pytest.mark.parametrize("ncodeatom", [len(CODE), 0])
def test_move_of_dense_expression_copies_its_row_pointer(ncodeatom):
    s = operand_stacks()
    # read as dense with two elements: the pattern is neither read nor copied
    call_move(s, hassp=False, rnelem=2, ncodeatom=ncodeatom)
    ints, doubles = programs_written(ncodeatom)
    assert list(s.ri32) == after_writes(s.ri32, {RES.shape: SHAPE, RES.ptr: PTR, **ints})
    assert list(s.ri64) == after_writes(s.ri64, {RES.nidxs: NIDXS})
    assert list(s.rf64) == after_writes(s.rf64, {RES.cof: COF, **doubles})


def result_expression(s, rnelem):
    return read_expression(s.ri32, RES.ptr, rnelem, s.ri64, RES.nidxs, s.rf64, RES.cof,
                           codeptr=s.ri32, codeptr_pos=RES.codeptr, code=s.ri32, code_pos=RES.code,
                           cconst=s.rf64, cconst_pos=RES.cconst)


def test_densify_places_entries_at_their_linear_index():
    s = operand_stacks()
    call_move(s, hassp=True, rnelem=6)
    assert list(s.ri32[RES.ptr:RES.ptr + 7]) == [0, 0, 2, 2, 2, 3, 3]
    # The same expression written densely by hand: elements 0, 2, 3 and 5
    # are empty.
    first = (3, 1.5, ([1, 2, 5], [0.0, 2.0, 99.0]))
    second = (7, -2.0, ([10], [0.0]))
    third = (0, 4.0, ([42, 2], [7.5, 0.25]))
    dense = [(0, []), (1, [first, second]), (2, []), (3, []), (4, [third]), (5, [])]
    assert result_expression(s, 6) == dense
    source = read_expression(s.wi32, SRC.ptr, 2, s.wi64, SRC.nidxs, s.wf64, SRC.cof, sp=s.wi64, sp_pos=SRC.sp,
                             codeptr=s.wi32, codeptr_pos=SRC.codeptr, code=s.wi32, code_pos=SRC.code,
                             cconst=s.wf64, cconst_pos=SRC.cconst)
    params = [3.0]
    values = element_values(result_expression(s, 6), params)
    assert {k: row for k, row in values.items() if row} == element_values(source, params)
    ints, doubles = programs_written(len(CODE))
    assert list(s.ri32) == after_writes(s.ri32, {RES.shape: SHAPE, RES.ptr: [0, 0, 2, 2, 2, 3, 3], **ints})
    assert list(s.ri64) == after_writes(s.ri64, {RES.nidxs: NIDXS})
    assert list(s.rf64) == after_writes(s.rf64, {RES.cof: COF, **doubles})


def test_densify_of_no_stored_elements_gives_empty_rows():
    s = operand_stacks()
    call_move(s, hassp=True, rnelem=6, ncodeatom=0, nelem=0, nnz=0)
    assert list(s.ri32) == after_writes(s.ri32, {RES.shape: SHAPE, RES.ptr: [0] * 7})
    assert list(s.ri64) == after_writes(s.ri64, {})
    assert list(s.rf64) == after_writes(s.rf64, {})


OLD_PTR = [0, 1, 3, 3, 6, 8]
OLD_SP = [2, 5, 6, 9, 11]


@pytest.mark.parametrize("ptr,rptr,sp,rsp", [
    (10, 7, 6, 4),  # down, over the old slots
    (7, 10, 4, 6),  # up, over the old slots
    (7, 7, 4, 4),   # in place
    (2, 20, 1, 14),  # apart
], ids=["down", "up", "in-place", "apart"])
@pytest.mark.parametrize("hassp", [True, False])
def test_move_without_programs(ptr, rptr, sp, rsp, hassp):
    s = operand_stacks()
    s.ri32[ptr:ptr + 6] = i32(OLD_PTR)
    s.ri64[sp:sp + 5] = i64(OLD_SP)
    rnidxs = 30
    move_without_programs(SRC.cof, hassp, 5, SRC.nidxs, 3, ptr, RES.cof, s.rf64, s.ri32, s.ri64, rnidxs,
                          rptr, rsp, sp, s.wf64, s.wi64)
    # Old slots that the target does not cover keep their values.
    assert list(s.ri32) == after_writes(s.ri32, {ptr: OLD_PTR, rptr: OLD_PTR})
    pattern = {sp: OLD_SP, rsp: OLD_SP} if hassp else {sp: OLD_SP}
    assert list(s.ri64) == after_writes(s.ri64, {**pattern, rnidxs: NIDXS})
    assert list(s.rf64) == after_writes(s.rf64, {RES.cof: COF})


def test_move_without_programs_of_no_elements_moves_one_slot():
    s = operand_stacks()
    s.ri32[9] = 0
    move_without_programs(0, True, 0, 0, 0, 9, 0, s.rf64, s.ri32, s.ri64, 0, 3, 1, 5, s.wf64, s.wi64)
    assert list(s.ri32) == after_writes(s.ri32, {3: [0], 9: [0]})
    assert list(s.ri64) == after_writes(s.ri64, {})


# Single-part copies: (names, arguments, stack, result position, source
# position, slots copied). Operand stacks hold 100 + k in slot k.
PART_COPIES = [
    ((568, 565, 550, 535, 530, 434, 397, 387, 381, 360), lambda s: (3, s.ri32, 4, 2, s.wi32), "i32", 4, 2, 3),
    ((568, 565, 550, 535, 530, 434, 397, 387, 381, 360), lambda s: (0, s.ri32, 4, 2, s.wi32), "i32", 4, 2, 0),
    ((507, 503, 501), lambda s: (s.ri32, 2, 6, 1, s.wi32), "i32", 6, 1, 2),
    ((507, 503, 501), lambda s: (s.ri32, -1, 6, 1, s.wi32), "i32", 6, 1, 0),
    ((380,), lambda s: (2, 5, s.ri32, 1, s.wi32), "i32", 1, 5, 3),  # a whole row pointer
    ((380,), lambda s: (0, 5, s.ri32, 1, s.wi32), "i32", 1, 5, 1),
    ((380,), lambda s: (-1, 5, s.ri32, 1, s.wi32), "i32", 1, 5, 0),
    ((382,), lambda s: (3, 4, s.ri64, 0, s.wi64), "i64", 0, 3, 4),
    ((382,), lambda s: (3, 0, s.ri64, 0, s.wi64), "i64", 0, 3, 0),
    ((383,), lambda s: (2, 3, 5, s.rf64, s.wf64), "f64", 5, 2, 3),
    ((383,), lambda s: (2, -2, 5, s.rf64, s.wf64), "f64", 5, 2, 0),
    ((398, 384), lambda s: (True, 2, s.ri64, 7, 1, s.wi64), "i64", 7, 1, 2),
    ((398, 384), lambda s: (False, 2, s.ri64, 7, 1, s.wi64), "i64", 7, 1, 0),
    ((398, 384), lambda s: (True, 0, s.ri64, 7, 1, s.wi64), "i64", 7, 1, 0),
]


@pytest.mark.parametrize("names,args,stack,to,source,n", PART_COPIES)
def test_part_copy(names, args, stack, to, source, n):
    for number in names:
        s = work_stacks(12)
        for w in (s.wi32, s.wi64, s.wf64):
            w[:] = type(w)(w.typecode, [k + (100.5 if w.typecode == "d" else 100) for k in range(len(w))])
        getattr(F, f"_c_closure_{number}")(*args(s))
        w = getattr(s, "w" + stack)
        for name in ("i32", "i64", "f64"):
            r = getattr(s, "r" + name)
            writes = {to: w[source:source + n]} if name == stack else {}
            assert list(r) == after_writes(r, writes), number
