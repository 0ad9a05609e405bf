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


def write_expression(i32, i64, f64, expression, sparse=False, programs=False,
                     start=(0, 0, 0), gap=1):
    """Writes an expression in read_expression's form onto the int32, int64
    and double arrays of one stack, parts one after another from the slots
    `start`, each followed by `gap` slots left alone. Returns the part
    positions and counts (ptr, sp, nidxs, cof, codeptr, code, cconst,
    nelem, nnz, ncodeatom) and `end`, the next free slots per array."""
    p32, p64, pf = start
    nelem = len(expression)
    terms = [t for _, entries in expression for t in entries]
    nnz = len(terms)
    at = {"nelem": nelem, "nnz": nnz, "ptr": p32}
    p32 += nelem + 1 + gap
    at["codeptr"] = p32
    if programs:
        p32 += nnz + 1 + gap
    at["sp"] = p64
    if sparse:
        p64 += nelem + gap
    at["nidxs"] = p64
    p64 += nnz + gap
    at["cof"] = pf
    pf += nnz + gap

    count = 0
    for k, (linear, entries) in enumerate(expression):
        i32[at["ptr"] + k] = count
        if sparse:
            i64[at["sp"] + k] = linear
        for nidx, fixed, _ in entries:
            i64[at["nidxs"] + count] = nidx
            f64[at["cof"] + count] = fixed
            count += 1
    i32[at["ptr"] + nelem] = count

    atoms = []
    if programs:
        for j, (_, _, prog) in enumerate(terms):
            i32[at["codeptr"] + j] = len(atoms)
            atoms.extend(zip(*prog) if prog else [])
        i32[at["codeptr"] + nnz] = len(atoms)
    at["ncodeatom"] = len(atoms)
    at["code"] = p32
    at["cconst"] = pf
    for m, (op, c) in enumerate(atoms):
        i32[p32 + m] = op
        f64[pf + m] = c
    if atoms:
        p32 += len(atoms) + gap
        pf += len(atoms) + gap
    at["end"] = (p32, p64, pf)
    return at


def random_program(rng, nparams):
    """A program that leaves one value: a parameter or constant, possibly
    combined by the other opcodes. Atoms whose operand is not read carry a
    junk operand, which kernels must copy like any other."""
    p, q = rng.randrange(nparams), rng.randrange(nparams)
    c = rng.choice([0.5, -2.0, 3.25, 0.0])
    junk = float(rng.randrange(100, 200))
    return rng.choice([
        ([1], [float(p)]),
        ([2], [c]),
        ([1, 2, 5], [float(p), c, junk]),
        ([1, 4], [float(p), junk]),
        ([1, 1, 3], [float(p), float(q), junk]),
        ([1, 6], [float(p), junk]),
        ([1, 1, 2, 8], [float(p), float(q), c, 3.0]),
    ])


def random_expression(rng, size, sparse=False, programs=False, nparams=3,
                      max_entries=3, nidx_range=(-2, 4)):
    """A random expression of `size` elements (a random subset of them when
    sparse) in read_expression's form. Native indices come from a small
    range so that rows repeat them; some fixed terms are zero."""
    linear = sorted(rng.sample(range(size), rng.randint(0, size))) if sparse else range(size)
    out = []
    for k in linear:
        entries = []
        for _ in range(rng.randint(0, max_entries)):
            fixed = rng.choice([0.0, 1.0, -1.5, 2.0, rng.uniform(-3, 3)])
            prog = random_program(rng, nparams) if programs else None
            entries.append((rng.randint(*nidx_range), fixed, prog))
        out.append((k, entries))
    return out


def random_weights(rng, n):
    """n weights, now and then all zero, else each 1.0, 0.0, -1.0 or random."""
    if rng.random() < 0.15:
        return [0.0] * n
    return [rng.choice([1.0, 0.0, -1.0, rng.uniform(-2, 2)]) for _ in range(n)]


def weighted_values(values, weights):
    """{linear: {native index: coefficient}} of sum(w * X) for operands given
    as element_values dicts."""
    out = {}
    for operand, w in zip(values, weights):
        for linear, row in operand.items():
            target = out.setdefault(linear, {})
            for nidx, v in row.items():
                target[nidx] = target.get(nidx, 0.0) + w * v
    return out


def same_values(actual, expected, tol=1e-9):
    """Whether two element_values-like dicts agree, a missing element or
    native index counting as zero."""
    for linear in set(actual) | set(expected):
        a, e = actual.get(linear, {}), expected.get(linear, {})
        for nidx in set(a) | set(e):
            if not math.isclose(a.get(nidx, 0.0), e.get(nidx, 0.0), rel_tol=tol, abs_tol=tol):
                return False
    return True
