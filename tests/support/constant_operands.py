"""Random expressions and constant matrices on sentinel-filled work stacks,
dense reference products, and calling product kernels by argument name."""
from types import SimpleNamespace

import fragments
from programs import element_values, read_expression
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL, f64, i32, work_stacks, written

# Argument names of the product and bucket kernels, in the order they are passed.
ARGUMENTS = {number: names.split() for number, names in {
    # E M
    471: "n xi32 pos",
    472: "cconst code codeatom codeptr cof d0 d1 ielem d2 mval p nelem nidxs innz ptr rcconst rcode "
         "rcodeptr rcof rf64 ri32 ri64 rnidxs rptr sp wf64 wi32 wi64 xi32 rowptr",
    470: "cconst code codeatom codeptr cof d0 d1 colptr d2 perm msubi mval nidxs innz ptr rcconst rcode "
         "rcodeptr rcof ielem rf64 ri32 ri64 p rnidxs rptr rsp wf64 wi32 wi64 xi32",
    469: "codeptr d0 d1 colptr d2 perm msubi ncodeatom ptr rncodeatom rnnz wi32 xi32",
    468: "cconst code codeatom codeptr cof d1 ielem first d2 mnnz perm msubi msubj mval p last nidxs innz "
         "ptr rcconst rcode rcodeptr rcof rf64 ri32 ri64 rnidxs rptr rsp sp wf64 wi32 wi64 xi32",
    467: "codeptr d1 mnnz perm msubi msubj mval ncodeatom nelem ptr rncodeatom rnelem rnnz sp wi32 wi64 xi32",
    466: "n pos colptr ncols mnnz perm msubj xi32",
    450: "ncols mnnz msubj xi32 colptr perm",
    # M E
    481: "cconst code codeatom codeptr cof d2 ielem mnnz mcur msubi msubj mval nidxs innz ptr rcconst rcode "
         "rcodeptr rcof rf64 ri32 ri64 rncodeatom rnidxs rptr rsp wf64 wi32 wi64",
    478: "codeptr d2 d0 walk mnnz msubi msubj ncodeatom nnz ptr rncodeatom rnelem rnnz wi32",
    480: "cconst code codeatom codeptr cof d2 ielem perm colptr d0 d1 mval nidxs innz ptr rcconst rcode "
         "rcodeptr rcof rf64 ri32 ri64 rncodeatom rnidxs rptr sp wf64 wi32 wi64 xi32",
    479: "cconst code codeptr cof d2 perm colptr mnnz msubi msubj mval nidxs ptr rcconst rcode rcodeptr rcof "
         "rf64 ri32 ri64 rncodeatom rnidxs rptr rsp sp wf64 wi32 wi64 xi32",
    477: "codeptr d2 perm colptr d0 walk mnnz msubi msubj ncodeatom nnz ptr rncodeatom rnelem rnnz sp "
         "wi32 wi64 xi32",
    476: "ncol perm colptr nelem sp wi64 xi32",
    473: "cconst code codeatom codeptr cof d0 d1 ielem d2 mval ncodeatom nidxs innz ptr rcconst rcode "
         "rcodeptr rcof rf64 ri32 ri64 rnidxs rptr wf64 wi32 wi64",
}.items()}


def caller(table):
    """A `call` over a table {number: argument names in order} of its own."""
    def call_by_name(number, args, **overrides):
        values = {**args, **overrides}
        return getattr(fragments, f"_c_closure_{number}")(*[values[name] for name in table[number]])
    return call_by_name


# Calls _c_closure_<number> with its arguments taken by name from `args`
# (a dict), `overrides` taking precedence.
call = caller(ARGUMENTS)


# ---- operands ---------------------------------------------------------------

NPARAMS = 3


def random_params(rng):
    return [float(rng.randint(-3, 3)) for _ in range(NPARAMS)]


def random_program(rng):
    """A short program leaving one value; all constants small integers, so
    products and sums stay exact."""
    p, q, c = rng.randrange(NPARAMS), rng.randrange(NPARAMS), float(rng.randint(-3, 3))
    return rng.choice([
        ([1], [float(p)]),
        ([2], [c]),
        ([2], [0.0]),
        ([1, 2, 5], [float(p), c, 0.0]),
        ([1, 1, 3], [float(p), float(q), 0.0]),
    ])


def random_expression(rng, rows, cols, sparse, programs):
    """A rows x cols expression: elements of 0 to 3 entries with native
    indices 0 to 4 (repeats included) and integer fixed terms. A sparse one
    stores a random subset of its elements, some of them without entries."""
    count = rows * cols
    pattern = sorted(rng.sample(range(count), rng.randint(0, count))) if sparse else list(range(count))
    elements = []
    for _ in pattern:
        entries = []
        for _ in range(rng.choice([0, 1, 1, 2, 3])):
            entries.append((rng.randint(0, 4), float(rng.randint(-3, 3)),
                            random_program(rng) if programs else None))
        elements.append(entries)
    return expression(rows, cols, elements, pattern if sparse else None, programs)


def expression(rows, cols, elements, pattern=None, programs=False):
    """A rows x cols expression: per stored element a list of entries
    (native index, fixed term, (opcodes, operands) or None); sparse when a
    pattern is given."""
    return SimpleNamespace(rows=rows, cols=cols, sparse=pattern is not None, programs=programs,
                           pattern=list(range(rows * cols)) if pattern is None else pattern, elements=elements)


def random_triplet(rng, rows, cols):
    """A valid triplet matrix (sorted, in range) with integer values, zeros
    included; when there are at least two rows and columns one row and one
    column are left empty."""
    empty_row = rng.randrange(rows) if rows > 1 else None
    empty_col = rng.randrange(cols) if cols > 1 else None
    subi, subj, val = [], [], []
    for i in range(rows):
        for j in range(cols):
            if i != empty_row and j != empty_col and rng.random() < 0.6:
                subi.append(i)
                subj.append(j)
                val.append(float(rng.randint(-3, 3)))
    return triplet(rows, cols, subi, subj, val)


def triplet(rows, cols, subi, subj, val):
    return SimpleNamespace(rows=rows, cols=cols, subi=subi, subj=subj, val=val)


def full_triplet(values):
    """Every element of a dense matrix (list of rows) as a triplet entry."""
    cells = [(i, j, v) for i, row in enumerate(values) for j, v in enumerate(row)]
    return triplet(len(values), len(values[0]) if values else 0,
                   [c[0] for c in cells], [c[1] for c in cells], [c[2] for c in cells])


def term_fixture(sparse, e_right, programs=True):
    """A product of one element: E's first element holds two entries of
    native index 7, one with no atoms, its second element one entry; M's
    values are 0.0 and 5.0. E is 2 x 1 for M E, 1 x 2 for E M."""
    elements = [[(7, 2.0, ([1], [0.0])), (7, 1.0, ([], []))], [(3, -1.0, ([2], [4.0]))]]
    if not programs:
        elements = [[entry[:2] + (None,) for entry in element] for element in elements]
    shape = (2, 1) if e_right else (1, 2)
    e = expression(*shape, elements, [0, 1] if sparse else None, programs)
    m = full_triplet([[0.0, 5.0]] if e_right else [[0.0], [5.0]])
    return e, m


# The fixture's one result element: entries in rising inner index, each
# program followed by (2 m)(5), the multiply atom's operand slot unwritten.
FIXTURE_TERMS = [
    (7, 0.0, ([1, 2, 5], [0.0, 0.0, FLOAT64_SENTINEL])),
    (7, 0.0, ([2, 5], [0.0, FLOAT64_SENTINEL])),
    (3, -5.0, ([2, 2, 5], [4.0, 5.0, FLOAT64_SENTINEL])),
]


def random_dense_matrix(rng, rows, cols):
    return [[float(rng.randint(-3, 3)) for _ in range(cols)] for _ in range(rows)]


def dense_of(m):
    """A triplet matrix as a list of rows."""
    dense = [[0.0] * m.cols for _ in range(m.rows)]
    for i, j, v in zip(m.subi, m.subj, m.val):
        dense[i][j] = v
    return dense


def flat(rows_of_values):
    return [v for row in rows_of_values for v in row]


# ---- operand on the stacks -----------------------------------------------

def place_expression(stacks, expr, base=3):
    """Writes `expr` onto the operand stack (w) at positions from `base`,
    each part apart from the others; returns the positions and counts by
    argument name."""
    entries = [e for element in expr.elements for e in element]
    nelem, nnz = len(expr.elements), len(entries)
    natoms = sum(len(e[2][0]) for e in entries if e[2] is not None)
    gap = 2
    pos = SimpleNamespace(ptr=base, codeptr=base + nelem + 1 + gap)
    pos.code = pos.codeptr + nnz + 1 + gap
    pos.sp, pos.nidxs = base + 1, base + 1 + nelem + gap
    pos.cof = base + 2
    pos.cconst = pos.cof + nnz + gap

    ptr, codeptr, atom, q = [0], [0], 0, 0
    for k, element in enumerate(expr.elements):
        if expr.sparse:
            stacks.wi64[pos.sp + k] = expr.pattern[k]
        for nidx, fixed, prog in element:
            stacks.wi64[pos.nidxs + q] = nidx
            stacks.wf64[pos.cof + q] = fixed
            if prog is not None:
                for op, c in zip(*prog):
                    stacks.wi32[pos.code + atom] = op
                    stacks.wf64[pos.cconst + atom] = c
                    atom += 1
            codeptr.append(atom)
            q += 1
        ptr.append(ptr[-1] + len(element))
    for k, v in enumerate(ptr):
        stacks.wi32[pos.ptr + k] = v
    if expr.programs:
        for k, v in enumerate(codeptr):
            stacks.wi32[pos.codeptr + k] = v
    return dict(vars(pos), nelem=nelem, nnz=nnz, ncodeatom=natoms)


def stack_size(expr, factor):
    """Room for the operand and for a result of up to `factor` times its
    entries and elements."""
    entries = sum(len(e) for e in expr.elements)
    return 64 + 12 * factor * (entries + expr.rows * expr.cols + 1)


# ---- result on the stacks ---------------------------------------------------

def result_layout(nelem, nnz, natoms, base=5, gap=3):
    """Positions of a result's parts on the result stack (r), each part
    followed by `gap` sentinel slots."""
    pos = SimpleNamespace(rptr=base)
    pos.rcodeptr = pos.rptr + nelem + 1 + gap
    pos.rcode = pos.rcodeptr + nnz + 1 + gap
    pos.rsp = base + 1
    pos.rnidxs = pos.rsp + nelem + gap
    pos.rcof = base + 2
    pos.rcconst = pos.rcof + nnz + gap
    return vars(pos)


def start_result(stacks, layout, programs):
    """Slot 0 of the row pointer and program pointer, the caller's part."""
    stacks.ri32[layout["rptr"]] = 0
    if programs:
        stacks.ri32[layout["rcodeptr"]] = 0


def read_result(stacks, layout, nelem, sparse, programs):
    s = stacks
    extra = {}
    if sparse:
        extra.update(sp=s.ri64, sp_pos=layout["rsp"])
    if programs:
        extra.update(codeptr=s.ri32, codeptr_pos=layout["rcodeptr"], code=s.ri32, code_pos=layout["rcode"],
                     cconst=s.rf64, cconst_pos=layout["rcconst"])
    return read_expression(s.ri32, layout["rptr"], nelem, s.ri64, layout["rnidxs"], s.rf64, layout["rcof"],
                           **extra)


def assert_result_writes(stacks, layout, nelem, nnz, natoms, sparse, programs):
    """The result stack holds exactly the counted parts: every slot of them
    written (the operand slots of the multiply atoms that the products
    append excepted, which stay unwritten), nothing outside them."""
    L = layout
    int32_slots = set(range(L["rptr"], L["rptr"] + nelem + 1))
    int64_slots = set(range(L["rnidxs"], L["rnidxs"] + nnz))
    float64_slots = set(range(L["rcof"], L["rcof"] + nnz))
    if sparse:
        int64_slots |= set(range(L["rsp"], L["rsp"] + nelem))
    if programs:
        int32_slots |= set(range(L["rcodeptr"], L["rcodeptr"] + nnz + 1))
        int32_slots |= set(range(L["rcode"], L["rcode"] + natoms))
        # each program ends in the appended multiply atom
        scale_ends = {stacks.ri32[L["rcodeptr"] + j + 1] - 1 for j in range(nnz)}
        float64_slots |= {L["rcconst"] + a for a in range(natoms) if a not in scale_ends}
    assert set(written(stacks.ri32, INT32_SENTINEL)) == int32_slots
    assert set(written(stacks.ri64, INT64_SENTINEL)) == int64_slots
    assert set(written(stacks.rf64, FLOAT64_SENTINEL)) == float64_slots


# ---- references -------------------------------------------------------------

def expression_values(expr, params):
    """{(row, col): {native index: coefficient}} of the stored elements."""
    read = [(linear, entries) for linear, entries in zip(expr.pattern, expr.elements)]
    return {divmod(linear, expr.cols): row for linear, row in element_values(read, params).items()}


def product_reference(left, right, d0, d1, d2):
    """{linear index r*d2 + c: {native index: coefficient}} of left * right,
    each operand a function (row, col) -> {native index: coefficient}, only
    the nonzero ones kept."""
    out = {}
    for r in range(d0):
        for c in range(d2):
            row = {}
            for k in range(d1):
                a, b = left(r, k), right(k, c)
                for x, u in a.items():
                    for y, v in b.items():
                        assert x is None or y is None  # one side is constant
                        key = x if y is None else y
                        row[key] = row.get(key, 0.0) + u * v
            row = {n: v for n, v in row.items() if v != 0.0}
            if row:
                out[r * d2 + c] = row
    return out


def expression_side(expr, params):
    values = expression_values(expr, params)
    return lambda r, c: values.get((r, c), {})


def matrix_side(dense):
    return lambda r, c: {None: dense[r][c]} if dense[r][c] != 0.0 else {}


def nonempty(values):
    return {k: row for k, row in values.items() if row}


# ---- running a product ------------------------------------------------------

ROW_START = 10  # position of the row start table of call_on_one_element on the scratch stack


def stack_arguments(stacks):
    return {name: getattr(stacks, name) for name in
            ("ri32", "ri64", "rf64", "wi32", "wi64", "wf64", "xi32", "xi64", "xf64")}


def triplet_arguments(m):
    return dict(msubi=i32(m.subi), msubj=i32(m.subj), mval=f64(m.val), mnnz=len(m.subi))


def operand_on_stacks(expr, factor=5):
    """Fresh sentinel-filled stacks with `expr` placed on the operand stack,
    and the arguments naming them and E's parts."""
    stacks = work_stacks(stack_size(expr, factor))
    return stacks, {**place_expression(stacks, expr), **stack_arguments(stacks)}


def reserve_result(stacks, args, counts, programs):
    """Lays the result out for (atoms, elements, entries), sets slot 0 of
    its pointers and adds its positions to `args`; returns the layout."""
    natoms, nelem, nnz = counts
    layout = result_layout(nelem, nnz, natoms)
    start_result(stacks, layout, programs)
    args.update(layout)
    return layout


def product_outcome(expr, stacks, layout, counts, sparse, pattern, reference):
    return SimpleNamespace(expr=expr, stacks=stacks, layout=layout, counts=counts, sparse=sparse,
                           pattern=pattern, reference=reference)


def check_outcome(out, params):
    """The result holds exactly the counted parts, has the expected element
    pattern and the reference's element values; the operand is unchanged."""
    natoms, nelem, nnz = out.counts
    programs = out.expr.programs
    assert_result_writes(out.stacks, out.layout, nelem, nnz, natoms, out.sparse, programs)
    read = read_result(out.stacks, out.layout, nelem, out.sparse, programs)
    assert [linear for linear, _ in read] == out.pattern
    assert nonempty(element_values(read, params)) == out.reference
    fresh = work_stacks(len(out.stacks.wi32))
    place_expression(fresh, out.expr)
    for name in ("wi32", "wi64", "wf64"):
        assert getattr(out.stacks, name) == getattr(fresh, name), name


def call_on_one_element(number, **values):
    """Calls a kernel with E = one stored element of one entry on sentinel
    stacks, a 1 x 1 M, its column bucket and a zeroed row start table in
    the scratch stack, and every other position and count 0 unless given.
    Returns the result, whether the result stack was left alone, and the
    stacks."""
    stacks, args = operand_on_stacks(expression(1, 1, [[(1, 1.0, None)]], pattern=[0]))
    args.update(d0=1, d1=1, d2=1, msubi=i32([0]), msubj=i32([0]), mval=f64([1.0]), mnnz=1, mcur=0, walk=True,
                colptr=2, perm=5, rowptr=ROW_START, first=0, last=1, p=0, codeatom=0, ielem=0, innz=0,
                **{name: 0 for name in "rptr rsp rnidxs rcof rcodeptr rcode rcconst rncodeatom rnelem rnnz".split()})
    call(450, args, ncols=1)
    call(471, args, n=1, pos=ROW_START)
    before = (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64))
    got = call(number, args, **values)
    return got, before == (list(stacks.ri32), list(stacks.ri64), list(stacks.rf64)), stacks

