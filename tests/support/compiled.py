"""Calling the program compiler with its node store laid out on the scratch
arrays, and reading compiled programs back."""
from types import SimpleNamespace

import fragments

compile_programs = fragments._c_closure_379


def node_store_slots(longest):
    """(int32 slots, double slots) of the node store for programs of up to
    `longest` atoms: kinds and values of 2L nodes, 2L + 1 child pointers,
    2L child entries and a node stack of L."""
    L = max(longest, 1)
    return 7 * L + 1, 2 * L


def run_compiler(n, code, code_base, consts, consts_base, ptr, ptr_base, fixterm, fixterm_base,
                 target_code, target_code_base, target_const, target_const_base,
                 target_ptr, target_ptr_base, xi32, xf64, store32, store64, longest,
                 cursor=0, error=-1, stacktop=0, treesize=0):
    """Compiles n programs with the node store at xi32[store32...] and
    xf64[store64...]; returns the kernel's (cursor, error, stacktop, treesize)."""
    L = max(longest, 1)
    treekind = store32
    argsptr = treekind + 2 * L
    args = argsptr + 2 * L + 1
    stack = args + 2 * L
    return compile_programs(args, argsptr, code, code_base, consts, consts_base, cursor, error,
                            fixterm, fixterm_base, n, ptr, ptr_base, stack, stacktop,
                            target_code, target_code_base, target_const, target_const_base,
                            target_ptr, target_ptr_base, store64, treekind, treesize, xf64, xi32)


def read_programs(code, code_base, consts, consts_base, ptr, ptr_base, n, start):
    """The n programs ending at ptr[ptr_base + 1 ...], the first starting at
    `start`, as lists of (opcode, operand)."""
    out, b = [], start
    for i in range(n):
        e = ptr[ptr_base + i + 1]
        out.append([(code[code_base + a], consts[consts_base + a]) for a in range(b, e)])
        b = e
    return out


def compile_expression(s, at, xbase32, xbase64):
    """Compiles the programs of the expression at `at` (write_expression's
    positions on the operand stack) into the scratch stack: program pointer
    from xi32[xbase32] (slot 0 set as the caller does), then the atoms and
    the node store; operands from xf64[xbase64]. Returns the kernel's result
    and the compiled parts' positions (codeptr, code, cconst)."""
    lengths = [s.wi32[at["codeptr"] + j + 1] - s.wi32[at["codeptr"] + j] for j in range(at["nnz"])]
    longest = max(lengths + [1])
    x = SimpleNamespace(codeptr=xbase32, code=xbase32 + at["nnz"] + 2, cconst=xbase64)
    room = at["ncodeatom"] + 2 * at["nnz"] + 1
    store32, store64 = x.code + room, x.cconst + room
    need32, need64 = node_store_slots(longest)
    assert store32 + need32 <= len(s.xi32) and store64 + need64 <= len(s.xf64)
    s.xi32[x.codeptr] = 0
    result = run_compiler(at["nnz"], s.wi32, at["code"], s.wf64, at["cconst"], s.wi32, at["codeptr"],
                          s.wf64, at["cof"], s.xi32, x.code, s.xf64, x.cconst, s.xi32, x.codeptr,
                          s.xi32, s.xf64, store32, store64, longest)
    return result, x
