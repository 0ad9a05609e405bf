"""A whole expression times one parameter against the operand with every
coefficient multiplied by the parameter; the outer product of a
coefficient vector with a parameter vector, completed by the native-index
and row-pointer fills into an expression whose element (j, k) is
coefficient k times parameter j; and the worked layouts."""
import random

import pytest

from constant_operands import expression, expression_values, operand_on_stacks, random_expression, read_result
from param_operands import RSHAPE, assert_param_result_writes, assert_values_at_random_params, call, reserve
from programs import run_program
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL, written

NPARAMS = 3
SHAPE = 0  # E's shape on wi32, below its other parts


def operand_stacks(e):
    stacks, args = operand_on_stacks(e, factor=NPARAMS)
    stacks.wi32[SHAPE], stacks.wi32[SHAPE + 1] = e.rows, e.cols
    args.update(shape=SHAPE, nd=2, hassp=e.sparse)
    return stacks, args


def product_atoms(e, args):
    nnz = args["nnz"]
    return 4 * nnz + args["ncodeatom"] if e.programs else 3 * nnz


# ---- expression times one parameter ------------------------------------------------

def run_times_param(e, param, **overrides):
    stacks, args = operand_stacks(e)
    counts = (product_atoms(e, args), args["nelem"], args["nnz"])
    layout = reserve(stacks, args, counts, start=False)
    args.update(param=param, rncodeatom=counts[0], rnnz=args["nnz"])
    args.update(overrides)
    assert call(337, args) is None
    return stacks, args, layout, counts


@pytest.mark.parametrize("seed", range(12))
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
@pytest.mark.parametrize("sparse", [True, False], ids=["sparse", "dense"])
def test_times_param_scales_every_coefficient(sparse, programs, seed):
    rng = random.Random(seed)
    e = random_expression(rng, rng.randint(1, 3), rng.randint(1, 3), sparse, programs)
    param = rng.randrange(NPARAMS)
    stacks, args, layout, counts = run_times_param(e, param)
    natoms, nelem, _ = counts
    assert_param_result_writes(stacks, layout, counts, programs, fixed_terms=True, shape=2,
                               codeptr_start=natoms > 0, pattern=sparse and nelem > 0)
    assert list(stacks.ri32[RSHAPE:RSHAPE + 2]) == [e.rows, e.cols]
    result = read_result(stacks, layout, nelem, sparse, True)
    assert [k for k, _ in result] == e.pattern
    assert_values_at_random_params(rng, result, lambda params: {
        r * e.cols + c: {n: params[param] * v for n, v in row.items()}
        for (r, c), row in expression_values(e, params).items() if row})


@pytest.mark.parametrize("programs,atoms,ends", [
    (False, [(2, 1.5), (1, 7.0), (5, None), (2, -2.0), (1, 7.0), (5, None)], [3, 6]),
    (True, [(2, 1.5), (1, 0.0), (3, None), (1, 7.0), (5, None),
            (2, -2.0), (2, 4.0), (4, 9.0), (3, None), (1, 7.0), (5, None)], [5, 11]),
])
def test_times_param_worked_layout(programs, atoms, ends):
    """cof 1.5 and -2.0, parameter 7; with programs of 1 and 2 atoms."""
    e = expression(1, 2, [[(3, 1.5, ([1], [0.0]) if programs else None)],
                          [(4, -2.0, ([2, 4], [4.0, 9.0]) if programs else None)]], programs=programs)
    stacks, args, layout, counts = run_times_param(e, 7)
    L = layout
    assert [stacks.ri32[L["rcodeptr"] + t] for t in range(3)] == [0] + ends
    assert [stacks.rf64[L["rcof"] + t] for t in range(2)] == [0.0, 0.0]
    got = [(stacks.ri32[L["rcode"] + a], stacks.rf64[L["rcconst"] + a]) for a in range(ends[-1])]
    assert got == [(op, FLOAT64_SENTINEL if c is None else c) for op, c in atoms]
    assert [stacks.ri64[L["rnidxs"] + t] for t in range(2)] == [3, 4]


def test_times_param_copies_by_its_own_counts():
    """rnnz fixed terms (not nnz), no program-pointer start for an atom total
    of 0, no pattern without hassp, one row-pointer slot for nelem 0."""
    e = expression(1, 2, [[(3, 1.5, None)], [(4, -2.0, None)]], [0, 1])
    stacks, _, layout, _ = run_times_param(e, 7, rnnz=3, rncodeatom=0, hassp=False)
    L = layout
    assert [stacks.rf64[L["rcof"] + t] for t in range(4)] == [0.0, 0.0, 0.0, FLOAT64_SENTINEL]
    assert stacks.ri32[L["rcodeptr"]] == INT32_SENTINEL
    assert set(stacks.ri64[L["rsp"]:L["rsp"] + 2]) == {INT64_SENTINEL}
    stacks, _, layout, _ = run_times_param(e, 7, nelem=0, nnz=0, nd=0, rnnz=0, rncodeatom=0)
    assert written(stacks.ri32, INT32_SENTINEL) == [layout["rptr"]]
    assert written(stacks.ri64, INT64_SENTINEL) == [] and written(stacks.rf64, FLOAT64_SENTINEL) == []


# ---- coefficient vector times parameter vector ------------------------------------------

XPARAM = 4


def outer_stacks(e, params):
    stacks, args = operand_stacks(e)
    for j, p in enumerate(params):
        stacks.xi32[XPARAM + j] = p
    args.update(xparam=XPARAM, nparam=len(params))
    return stacks, args


def run_outer(e, params, **overrides):
    """Returns the stacks, the arguments, the result layout and its atom count."""
    stacks, args = outer_stacks(e, params)
    n, natoms = len(params) * args["nnz"], product_atoms(e, args) * len(params)
    layout = reserve(stacks, args, (natoms, n, n), start=False)
    assert call(336, args, **overrides) is None
    return stacks, args, layout, natoms


@pytest.mark.parametrize("seed", range(10))
@pytest.mark.parametrize("ncodeatom", [None, -1], ids=["counted", "negative"])
def test_outer_product_element_is_coefficient_times_parameter(ncodeatom, seed):
    """Completed by the native indices once per parameter, a row pointer of
    one entry per element and zero fixed terms, entry j*nnz + k is an
    element worth coefficient k times parameter j. The operand's programs
    are copied for any nonzero atom count, a negative one too."""
    rng = random.Random(seed)
    e = random_expression(rng, 1, rng.randint(1, 4), False, True)
    vector = [rng.randrange(NPARAMS) for _ in range(rng.randint(1, 3))]
    stacks, args, layout, natoms = run_outer(e, vector, **({} if ncodeatom is None else dict(ncodeatom=ncodeatom)))
    nnz, n = args["nnz"], len(vector) * args["nnz"]
    assert written(stacks.ri64, INT64_SENTINEL) == []
    assert set(written(stacks.rf64, FLOAT64_SENTINEL)) <= set(range(layout["rcconst"], layout["rcconst"] + natoms))
    assert stacks.ri32[layout["rcodeptr"] + n] == (natoms if n else INT32_SENTINEL)
    call(335, args, n=len(vector), rnidxs=layout["rnidxs"])
    call(333, args, nnz=1, n=n, rptr=layout["rptr"])
    stacks.ri32[layout["rcodeptr"]] = 0
    for t in range(n):
        stacks.rf64[layout["rcof"] + t] = 0.0
    result = read_result(stacks, layout, n, False, True)
    coefficients = [(nidx, c, prog) for element in e.elements for nidx, c, prog in element]

    def reference(params):
        values = {j * nnz + k: (nidx, (c + (run_program(*prog, params) or 0.0)) * params[p])
                  for j, p in enumerate(vector) for k, (nidx, c, prog) in enumerate(coefficients)}
        return {e: {nidx: v} for e, (nidx, v) in values.items() if v != 0.0}
    assert_values_at_random_params(rng, result, reference)


def test_outer_product_worked_layout():
    """Two parameters, three entries without programs: six programs of 3
    atoms, parameter-major; nothing but programs written."""
    e = expression(1, 3, [[(1, 1.0, None)], [(2, 2.0, None)], [(3, 3.0, None)]])
    stacks, _, layout, _ = run_outer(e, [5, 6])
    L = layout
    assert [stacks.ri32[L["rcodeptr"] + t] for t in range(7)] == [INT32_SENTINEL, 3, 6, 9, 12, 15, 18]
    programs = [[(stacks.ri32[L["rcode"] + a], stacks.rf64[L["rcconst"] + a]) for a in range(3 * t, 3 * t + 3)]
                for t in range(6)]
    assert programs == [[(2, c), (1, float(p)), (5, FLOAT64_SENTINEL)] for p in (5, 6) for c in (1.0, 2.0, 3.0)]
    assert set(written(stacks.ri32, INT32_SENTINEL)) == \
        set(range(L["rcodeptr"] + 1, L["rcodeptr"] + 7)) | set(range(L["rcode"], L["rcode"] + 18))
    assert written(stacks.ri64, INT64_SENTINEL) == []


@pytest.mark.parametrize("vector,nnz", [([], None), ([5, 6], 0), ([5], -1)])
def test_outer_product_of_nothing_writes_nothing(vector, nnz):
    e = expression(1, 1, [[(1, 1.0, None)]])
    stacks = run_outer(e, vector, **({} if nnz is None else dict(nnz=nnz)))[0]
    assert written(stacks.ri32, INT32_SENTINEL) == written(stacks.ri64, INT64_SENTINEL) == []
    assert written(stacks.rf64, FLOAT64_SENTINEL) == []

