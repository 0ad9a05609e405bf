"""Parameter operands on the scratch stack, calling parameter-product
kernels by argument name, and checking their results: exactly the counted
parts written, and element values against a dense reference."""
from types import SimpleNamespace

import fragments
from constant_operands import expression_values, nonempty, operand_on_stacks, random_params, read_result, result_layout
from programs import element_values, same_values
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL, written

# Argument names of the parameter-product kernels, in the order they are passed.
ARGUMENTS = {number: names.split() for number, names in {
    378: "cconst code rncodeatom codeptr cof ncols rnelem ncodeatom nelem nidxs rnnz pncols xparam pend ppos ptr "
         "rcconst rcode rcodeptr rf64 ri32 ri64 rnidxs rptr rsp sp wf64 wi32 wi64 xi32 xi64 xperm xsp",
    375: "codeptr ncols ncodeatom nelem pncols pnnz ptr rncodeatom rnelem rnnz sp wi32 wi64 xi32 xi64 xperm xsp",
    373: "cconst code rncodeatom codeptr cof ncols rnelem ppos ncodeatom nidxs rnnz pncols xparam pend ptr "
         "rcconst rcode rcodeptr rf64 ri32 ri64 rnidxs rptr rsp wf64 wi32 wi64 xi32 xi64 xsp",
    371: "codeptr ncols ncodeatom pncols pnnz ptr rncodeatom rnelem rnnz wi32 xi64 xsp",
    370: "cconst code rncodeatom codeptr cof ncols pncols ptr k ncodeatom nidxs rnnz i xparam j rcconst rcode "
         "rcodeptr rcof rf64 ri32 ri64 rnidxs wf64 wi32 wi64 xi32",
    374: "n shape sp wi32 wi64 xi32 xperm xptr",
    # E P
    369: "cconst code rncodeatom codeptr cof nrows ncols rnelem hassp ncodeatom nelem nidxs rnnz pncols xparam pnnz "
         "xperm xsp ptr rcconst rcode rcodeptr rcof rf64 ri32 ri64 rnidxs rptr rsp sp wf64 wi32 wi64 xi32 xi64",
    368: "codeptr ncols ncodeatom nelem pncols pnnz xperm xsp ptr rncodeatom rnelem rnnz sp wi32 wi64 xi32 xi64",
    367: "codeptr nrows ncols ncodeatom pncols pnnz xperm xsp ptr rncodeatom rnelem rnnz wi32 xi32 xi64",
    353: "cconst code rncodeatom codeptr cof ncols rnelem ppos ncodeatom nidxs rnnz pncols xparam pend xperm xsp ptr "
         "rcconst rcode rcodeptr rcof rf64 ri32 ri64 rnidxs rptr rsp wf64 wi32 wi64 xi32 xi64",
    352: "codeptr ncols ppos ncodeatom pncols pend xperm xsp ptr rncodeatom rnelem rnnz wi32 xi32 xi64",
    # diagonals of E P (E sparse) and of P E
    351: "cconst code rncodeatom codeptr cof ncols rnelem epos ppos ncodeatom eend nidxs rnnz pncols xparam pend "
         "xperm xsp ptr rcconst rcode rcodeptr rcof rf64 ri32 ri64 rnidxs rptr rsp sp wf64 wi32 wi64 xi32 xi64",
    350: "codeptr ncols epos ppos ncodeatom eend pncols pend xperm xsp ptr rncodeatom rnelem rnnz sp wi32 wi64 "
         "xi32 xi64",
    345: "cconst code codeptr cof ncols ncodeatom nidxs ndiag pncols xparam pnnz xsp ptr rcconst rcode rcodeptr "
         "rcof rf64 ri32 ri64 rncodeatom rnidxs rptr rshape rsp wf64 wi32 wi64 xi32 xi64",
    344: "codeptr ncols ncodeatom pncols pnnz xsp ptr rncodeatom rnelem rnnz wi32 xi64",
    343: "cconst code codeptr cof ncols xperm ncodeatom nelem nidxs ndiag pncols xparam pnnz xsp ptr rcconst rcode "
         "rcodeptr rcof rf64 ri32 ri64 rnelem rnidxs rncodeatom rptr rshape rsp sp wf64 wi32 wi64 xi32 xi64",
    342: "codeptr ncols xperm ncodeatom nelem pncols pnnz xsp ptr rncodeatom rnelem rnnz sp wi32 wi64 xi32 xi64",
    # element-wise and inner products
    362: "cconst code rncodeatom codeptr cof ncodeatom nidxs rnnz xparam pnnz xsp ptr rcconst rcode rcodeptr rcof "
         "rf64 ri32 ri64 rnidxs rptr rsp wf64 wi32 wi64 xi32 xi64",
    361: "cconst code rncodeatom codeptr cof epos rnelem ncodeatom eend nidxs rnnz ppos xparam pend xsp ptr rcconst "
         "rcode rcodeptr rcof rf64 ri32 ri64 rnidxs rptr rsp sp wf64 wi32 wi64 xi32 xi64",
    358: "codeptr hassp ncodeatom nelem pnnz xsp ptr rncodeatom rnelem rnnz sp wi32 wi64 xi64",
    357: "cconst code rncodeatom codeptr cof ncodeatom nidxs rnnz xparam pnnz xsp ptr rcconst rcode rcodeptr rcof "
         "rf64 ri32 ri64 rnidxs wf64 wi32 wi64 xi32 xi64",
    356: "cconst code rncodeatom codeptr cof epos ncodeatom eend nidxs rnnz ppos xparam pend xsp ptr rcconst rcode "
         "rcodeptr rcof rf64 ri32 ri64 rnidxs sp wf64 wi32 wi64 xi32 xi64",
    354: "codeptr hassp ncodeatom nelem pnnz xsp ptr rncodeatom rnnz sp wi32 wi64 xi64",
    # one parameter, a parameter vector
    337: "cconst code cof ncodeatom nidxs nnz param ptr codeptr rcconst rcode rcodeptr rcof rf64 hassp ri32 ri64 "
         "rncodeatom nd nelem rnidxs rnnz rptr rshape rsp shape sp wf64 wi32 wi64",
    336: "cconst code cof ncodeatom nnz xparam codeptr rcconst rcode rcodeptr rf64 ri32 nparam wf64 wi32 xi32",
    # the fills of an outer product's other parts
    335: "nidxs nnz ri64 n rnidxs wi64",
    333: "nnz ri32 n rptr",
}.items()}


def call(number, args, **overrides):
    """Calls _c_closure_<number> with its arguments taken by name from
    `args`, `overrides` taking precedence."""
    values = {**args, **overrides}
    return getattr(fragments, f"_c_closure_{number}")(*[values[name] for name in ARGUMENTS[number]])


# Result tuples of the resumable kernels, by argument name.
RESULTS = {number: names.split() for number, names in {
    351: "rncodeatom rnelem epos ppos rnnz",
    350: "epos ppos rncodeatom rnelem rnnz",
    361: "rncodeatom epos rnelem rnnz ppos",
    356: "rncodeatom epos rnnz ppos",
}.items()}


def call_named(number, args, **overrides):
    """`call` with the result tuple as {argument name: value}."""
    return dict(zip(RESULTS[number], call(number, args, **overrides)))


def call_in_pieces(number, args, start, ends):
    """Calls a resumable kernel once per entry of `ends` (its eend and
    pend), each call going on from the cursors and counters that the one
    before returned, from `start`; returns the last result by name."""
    state = dict(start)
    for end in ends:
        state.update(call_named(number, args, **{**state, **end}))
    return state


# ---- the parameter operand -------------------------------------------------------

def random_param_matrix(rng, rows, cols, nparams):
    """P, rows x cols: a random subset of stored entries (keys r*cols + c,
    increasing), each with a random parameter index below nparams."""
    keys = sorted(rng.sample(range(rows * cols), rng.randint(0, rows * cols)))
    return param_matrix(rows, cols, keys, [rng.randrange(nparams) for _ in keys])


def param_matrix(rows, cols, keys, params):
    return SimpleNamespace(rows=rows, cols=cols, keys=list(keys), params=list(params))


def group_starts(labels):
    """Positions where a run of equal labels starts, and the end."""
    return [q for q in range(len(labels)) if q == 0 or labels[q] != labels[q - 1]] + [len(labels)]


def row_group_starts(p):
    """Positions in P's key list where a row group starts, and the end."""
    return group_starts([key // p.cols for key in p.keys])


def place_param_matrix(stacks, args, p, xsp=2, xparam=2):
    """P's keys on xi64 from xsp and its parameter indices on xi32 from
    xparam; adds their positions and counts to `args`."""
    for q, (key, param) in enumerate(zip(p.keys, p.params)):
        stacks.xi64[xsp + q] = key
        stacks.xi32[xparam + q] = param
    args.update(xsp=xsp, xparam=xparam, pncols=p.cols, pnnz=len(p.keys))


def column_order(p):
    """P's entry numbers by increasing column, input order within a column:
    what key bucketing with m = pncols makes."""
    return sorted(range(len(p.keys)), key=lambda q: p.keys[q] % p.cols)


def column_group_starts(p):
    """Positions in P's column order where a column group starts, and the end."""
    return group_starts([p.keys[q] % p.cols for q in column_order(p)])


def place_column_order(stacks, args, p, gap=2):
    """P's column order on xi32 after its parameter indices; adds xperm."""
    place_order(stacks, args, column_order(p), args["xparam"] + len(p.keys) + gap)


def pattern_column_order(e):
    """A sparse E's stored-element numbers by increasing column, input
    order within a column."""
    return sorted(range(len(e.pattern)), key=lambda s: e.pattern[s] % e.cols)


def place_pattern_column_order(stacks, args, e, p, gap=2):
    """A sparse E's column order on xi32 after P's parameter indices; adds
    xperm."""
    place_order(stacks, args, pattern_column_order(e), args["xparam"] + len(p.keys) + gap)


def place_order(stacks, args, order, xperm):
    for u, q in enumerate(order):
        stacks.xi32[xperm + u] = q
    args.update(xperm=xperm)


def expression_with_param_matrix(e, p, factor=None):
    """Fresh sentinel stacks with E on the operand stack (its shape at wi32
    slot 0) and P on the scratch stack; the arguments naming them."""
    factor = factor or max(2, p.rows)
    stacks, args = operand_on_stacks(e, factor)
    stacks.wi32[0], stacks.wi32[1] = e.rows, e.cols
    args.update(shape=0, ncols=e.cols)
    place_param_matrix(stacks, args, p)
    return stacks, args


# ---- results ----------------------------------------------------------------

RSHAPE = 1  # the ri32 slot of a result's shape, below every part of result_layout


def reserve(stacks, args, counts, start=True):
    """Lays out a result of (atoms, elements, entries), stores the 0 in
    slot 0 of its row and program pointers as the caller does (unless
    `start` is false: the kernel does it), and adds its positions to
    `args`, its shape at RSHAPE."""
    natoms, nelem, nnz = counts
    layout = result_layout(nelem, nnz, natoms)
    if start:
        stacks.ri32[layout["rptr"]] = 0
        stacks.ri32[layout["rcodeptr"]] = 0
    args.update(layout, rshape=RSHAPE)
    return layout


def assert_param_result_writes(stacks, layout, counts, operand_programs, fixed_terms, shape=0,
                               codeptr_start=True, pattern=True):
    """The result stack holds exactly the counted parts: row pointer and
    pattern (unless `pattern` is false), native indices, program pointer
    and atoms; fixed terms only where `fixed_terms`; every operand slot but
    those of the appended (3) and (5) atoms, which stay unwritten; `shape`
    entries from RSHAPE; slot 0 of the program pointer unless
    `codeptr_start` is false."""
    natoms, nelem, nnz = counts
    L = layout
    int32_slots = set(range(L["rptr"], L["rptr"] + nelem + 1)) | set(range(L["rcodeptr"], L["rcodeptr"] + nnz + 1))
    int32_slots |= set(range(L["rcode"], L["rcode"] + natoms)) | set(range(RSHAPE, RSHAPE + shape))
    if not codeptr_start:
        int32_slots.remove(L["rcodeptr"])
    int64_slots = set(range(L["rnidxs"], L["rnidxs"] + nnz))
    if pattern:
        int64_slots |= set(range(L["rsp"], L["rsp"] + nelem))
    unwritten = set()
    for t in range(nnz):
        end = stacks.ri32[L["rcodeptr"] + t + 1]
        unwritten |= {end - 1, end - 3} if operand_programs else {end - 1}
    float64_slots = {L["rcconst"] + a for a in range(natoms) if a not in unwritten}
    if fixed_terms:
        float64_slots |= set(range(L["rcof"], L["rcof"] + nnz))
    assert set(written(stacks.ri32, INT32_SENTINEL)) == int32_slots
    assert set(written(stacks.ri64, INT64_SENTINEL)) == int64_slots
    assert set(written(stacks.rf64, FLOAT64_SENTINEL)) == float64_slots


def read_param_result(stacks, layout, counts, fixed_terms):
    """The result's elements; fixed terms that the kernel leaves to the
    caller are zeroed first, as the caller does."""
    _, nelem, nnz = counts
    if not fixed_terms:
        for t in range(nnz):
            stacks.rf64[layout["rcof"] + t] = 0.0
    return read_result(stacks, layout, nelem, True, True)


# ---- reference ---------------------------------------------------------------

def param_times_expression_reference(p, e, params):
    """{r*ncols + j: {native index: coefficient}} of P E, P's entries worth
    the values of their parameters, zeros dropped."""
    values = expression_values(e, params)
    out = {}
    for key, param in zip(p.keys, p.params):
        r, k = divmod(key, p.cols)
        for j in range(e.cols):
            for nidx, v in values.get((k, j), {}).items():
                row = out.setdefault(r * e.cols + j, {})
                row[nidx] = row.get(nidx, 0.0) + params[param] * v
    return nonempty({linear: {n: v for n, v in row.items() if v != 0.0} for linear, row in out.items()})


def expression_times_param_reference(e, p, params):
    """{r*pncols + c: {native index: coefficient}} of E P, zeros dropped."""
    values = expression_values(e, params)
    out = {}
    for key, param in zip(p.keys, p.params):
        k, c = divmod(key, p.cols)
        for r in range(e.rows):
            for nidx, v in values.get((r, k), {}).items():
                row = out.setdefault(r * p.cols + c, {})
                row[nidx] = row.get(nidx, 0.0) + params[param] * v
    return nonempty({linear: {n: v for n, v in row.items() if v != 0.0} for linear, row in out.items()})


def elementwise_reference(e, p, params):
    """{linear index: {native index: coefficient}} of E times P element by
    element, over the linear indices of E's matrix view, zeros dropped."""
    values = expression_values(e, params)
    out = {}
    for key, param in zip(p.keys, p.params):
        row = {n: params[param] * v for n, v in values.get(divmod(key, e.cols), {}).items()}
        out[key] = {n: v for n, v in row.items() if v != 0.0}
    return nonempty(out)


def diagonal_of(product, cols):
    """The elements (c, c) of a reference product {r*cols + c: ...}, by c."""
    return {linear % cols: row for linear, row in product.items() if linear // cols == linear % cols}


def assert_values(result, reference, params):
    assert same_values(nonempty(element_values(result, params)), reference)


def assert_values_at_random_params(rng, result, reference, times=2):
    """The result's element values against reference(params) at `times`
    random parameter value vectors."""
    for _ in range(times):
        params = random_params(rng)
        assert_values(result, reference(params), params)


# ---- worked layouts ------------------------------------------------------------

def product_terms(nidx, c, program, p):
    """The result entry of E entry (nidx, c, program) times parameter p:
    fixed term 0.0 and (2 c) [program (3)] (1 p) (5), the operand slots of
    (3) and (5) unwritten."""
    unwritten = FLOAT64_SENTINEL
    if program is None:
        return (nidx, 0.0, [(2, c), (1, float(p)), (5, unwritten)])
    return (nidx, 0.0, [(2, c)] + list(zip(*program)) + [(3, unwritten), (1, float(p)), (5, unwritten)])


def terms_of(result):
    """A read result as [(linear index, [(native index, fixed term, atoms)])]."""
    return [(k, [(n, c, list(zip(*prog))) for n, c, prog in entries]) for k, entries in result]
