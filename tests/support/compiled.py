"""Calling the program compiler with its node store laid out on the scratch
arrays, and reading compiled programs back."""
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
