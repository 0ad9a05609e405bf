"""A reference evaluator of coefficient programs and a reader of stacked
expressions, written independently of the kernels for checking them."""
import math


def run_program(codes, consts, params):
    """Value of one postfix program; None when it leaves no value."""
    stack = []
    for op, c in zip(codes, consts):
        if op == 1:
            stack.append(params[int(c)])
        elif op == 2:
            stack.append(c)
        elif op == 3:
            b, a = stack.pop(), stack.pop()
            stack.append(a + b)
        elif op == 4:
            stack.append(-stack.pop())
        elif op == 5:
            b, a = stack.pop(), stack.pop()
            stack.append(a * b)
        elif op == 6:
            stack.append(1.0 / stack.pop())
        elif op == 8:
            n = int(c)
            total = math.fsum(stack[len(stack) - n:])
            del stack[len(stack) - n:]
            stack.append(total)
        # 10 (empty program) and unknown opcodes leave the stack alone
    assert len(stack) <= 1, "a program leaves at most one value"
    return stack[0] if stack else None


def read_expression(ptr, ptr_pos, nelem, nidxs, nidxs_pos, cof, cof_pos,
                    sp=None, sp_pos=0, codeptr=None, codeptr_pos=0,
                    code=None, code_pos=0, cconst=None, cconst_pos=0):
    """Elements of a stacked expression as a list of
    (linear index, [(native index, fixed term, (opcodes, operands)), ...])."""
    out = []
    for k in range(nelem):
        entries = []
        for j in range(ptr[ptr_pos + k], ptr[ptr_pos + k + 1]):
            prog = None
            if codeptr is not None:
                b, e = codeptr[codeptr_pos + j], codeptr[codeptr_pos + j + 1]
                prog = ([code[code_pos + a] for a in range(b, e)],
                        [cconst[cconst_pos + a] for a in range(b, e)])
            entries.append((nidxs[nidxs_pos + j], cof[cof_pos + j], prog))
        out.append((sp[sp_pos + k] if sp is not None else k, entries))
    return out


def element_values(expression, params=()):
    """{linear index: {native index: coefficient}} of an expression read by
    read_expression, with programs evaluated over `params`; zero
    coefficients are dropped."""
    values = {}
    for linear, entries in expression:
        row = values.setdefault(linear, {})
        for nidx, fixed, prog in entries:
            v = fixed
            if prog is not None:
                p = run_program(prog[0], prog[1], params)
                v += p if p is not None else 0.0
            row[nidx] = row.get(nidx, 0.0) + v
    return {k: {n: v for n, v in row.items() if v != 0.0} for k, row in values.items()}
