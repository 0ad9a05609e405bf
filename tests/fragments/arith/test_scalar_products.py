"""Scalar and element-wise products: a constant scalar times E, a
one-element E times every entry of a triplet matrix, and E times a sparse
constant tensor (sizing and fill), against references built here."""
import math
import random

import pytest

import fragments as F
from constant_operands import random_triplet
from programs import element_values, random_expression, same_values, write_expression
from result_checks import MULTIPLY_OPERAND as M, ResultLayout, terms
from stacks import INT32_SENTINEL, INT64_SENTINEL, f64, i32, i64, work_stacks, written

ARGUMENTS = {number: names.split() for number, names in {
    464: "cconst code codeatom codeptr cof ncols mnnz msubi msubj mval ncodeatom nidxs nnz innz rcconst rcode "
         "rcodeptr rcof rf64 ri32 ri64 rnidxs rptr rsp wf64 wi32 wi64",
    463: "alpha cconst code codeptr cof hassp ncodeatom nd nelem nidxs nnz ptr rcconst rcode rcodeptr rcof "
         "rf64 ri32 ri64 rnidxs rptr rshape rsp shape sp wf64 wi32 wi64",
    462: "cconst code codeptr cof hassp mcof msp ncodeatom nelem nidxs ptr rcconst rcode rcodeptr rcof rf64 "
         "ri32 ri64 rncodeatom nd rnidxs rptr rshape rsp shape sp wf64 wi32 wi64",
    460: "codeptr hassp msp ncodeatom nelem ptr rncodeatom rnelem rnnz sp wi32 wi64",
}.items()}

PARAMS = [0.5, -2.0, 3.0]
RSHAPE = 0  # the result shape goes to the front of ri32, before the layout's parts


def call(number, args, **overrides):
    values = {**args, **overrides}
    return getattr(F, f"_c_closure_{number}")(*[values[name] for name in ARGUMENTS[number]])


def scaled(entries, c, programs):
    return [(n, f * c, p + [(2, c), (5, M)] if programs else None) for n, f, p in entries]


class Operand:
    """E on sentinel-filled stacks with its shape, and the arguments naming
    its parts; `result(...)` lays out a result and adds its positions."""

    def __init__(self, expression, shape, sparse, programs, size=1500):
        self.s = s = work_stacks(size)
        self.expression, self.shape, self.sparse = expression, shape, sparse
        at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse=sparse, programs=programs)
        # E carries programs when it has atoms (an E without entries has none)
        self.programs = at["ncodeatom"] > 0
        p32 = at["end"][0]
        s.wi32[p32:p32 + len(shape)] = i32(shape)
        self.args = dict(at, shape=p32, nd=len(shape), hassp=sparse, rshape=RSHAPE,
                         **{k: getattr(s, k) for k in ("ri32", "ri64", "rf64", "wi32", "wi64", "wf64")})
        self.before = self.operand_bytes()

    def operand_bytes(self):
        return [bytes(a) for a in (self.s.wi32, self.s.wi64, self.s.wf64)]

    def result(self, natoms, nelem, nnz, sparse):
        r = ResultLayout(self.s, self.programs, (natoms, nnz), nelem, sparse)
        # the layout's parts start behind the result shape
        for name in ("rptr", "rcodeptr", "rcode"):
            setattr(r, name, getattr(r, name) + len(self.shape) + 1)
        self.args.update({k: getattr(r, k) for k in ("rptr", "rcodeptr", "rcode", "rsp", "rnidxs", "rcof",
                                                    "rcconst")})
        return r

    def take_shape(self):
        """The result's shape, put back to sentinels so the layout check
        sees only the other parts."""
        nd = len(self.shape)
        got = list(self.s.ri32[RSHAPE:RSHAPE + nd])
        self.s.ri32[RSHAPE:RSHAPE + nd] = i32([INT32_SENTINEL] * nd)
        return got

    def values(self):
        return element_values(self.expression, PARAMS)


def random_operand(rng, sparse, programs, shape=None):
    shape = shape or tuple(rng.randint(1, 3) for _ in range(rng.randint(0, 3)))
    return Operand(random_expression(rng, math.prod(shape), sparse=sparse, programs=programs), shape, sparse,
                   programs)


def scaled_values(values, factor):
    return {v: {n: factor(v) * c for n, c in row.items()} for v, row in values.items()}


# ---- scalar times E ---------------------------------------------------------

@pytest.mark.parametrize("sparse", [False, True])
@pytest.mark.parametrize("programs", [False, True])
@pytest.mark.parametrize("alpha", [2.5, 1.0, 0.0, -1.0])
@pytest.mark.parametrize("seed", range(3))
def test_scalar_times_expression(sparse, programs, alpha, seed):
    e = random_operand(random.Random(f"{sparse}{programs}{alpha}{seed}"), sparse, programs)
    a, programs = e.args, e.programs
    r = e.result(a["ncodeatom"] + 2 * a["nnz"] if programs else 0, a["nelem"], a["nnz"], sparse)
    assert call(463, a, alpha=alpha) is None
    assert e.operand_bytes() == e.before
    assert e.take_shape() == list(e.shape)
    # Every part is written, slot 0 of both pointers included; alpha 1.0 and
    # 0.0 still append their two atoms.
    r.check_writes(a["nnz"] if programs else 0, row_start=True, program_start=programs)
    got = r.expression()
    assert terms(got) == [(v, scaled(entries, alpha, programs)) for v, entries in terms(e.expression)]
    assert same_values(element_values(got, PARAMS), scaled_values(e.values(), lambda v: alpha))


def test_scalar_times_expression_without_elements_copies_row_pointer_slot_0():
    e = Operand([], (0, 3), True, False)
    r = e.result(0, 0, 0, True)
    call(463, e.args, alpha=3.0)
    assert e.take_shape() == [0, 3]
    assert written(e.s.ri32, INT32_SENTINEL) == [r.rptr]
    assert written(e.s.ri64, INT64_SENTINEL) == []


def test_scalar_times_dense_expression_leaves_the_pattern_slots():
    e = random_operand(random.Random(1), False, False, shape=(2, 2))
    r = e.result(0, 4, e.args["nnz"], True)  # room for a pattern, which must stay unwritten
    call(463, e.args, alpha=3.0)
    assert all(e.s.ri64[r.rsp + k] == INT64_SENTINEL for k in range(4))


# ---- one-element E times a triplet matrix -----------------------------------

def one_element(rng, programs, nnz):
    entries = random_expression(rng, 1, programs=programs, max_entries=nnz)[0][1] if nnz else []
    return Operand([(0, entries)], (), False, programs)


@pytest.mark.parametrize("programs", [False, True])
@pytest.mark.parametrize("start", [(0, 0), (4, 3)])
@pytest.mark.parametrize("seed", range(4))
def test_one_element_times_each_matrix_entry(programs, start, seed):
    rng = random.Random(f"{programs}{start}{seed}")
    e = one_element(rng, programs, rng.randint(0, 3))
    m = random_triplet(rng, rng.randint(1, 4), rng.randint(1, 4))
    a, mnnz, programs = e.args, len(m.subi), e.programs
    atoms = a["ncodeatom"] + 2 * a["nnz"] if programs else 0
    codeatom, innz = start
    r = e.result(codeatom + mnnz * atoms, mnnz, innz + mnnz * a["nnz"], True)
    got = call(464, a, codeatom=codeatom, innz=innz, ncols=m.cols, mnnz=mnnz, msubi=i32(m.subi),
               msubj=i32(m.subj), mval=f64(m.val))
    assert got == (codeatom + mnnz * atoms if programs else codeatom, innz + mnnz * a["nnz"])
    assert e.operand_bytes() == e.before
    s = e.s
    # Element positions count from 0; pointers carry the cursors.
    assert [s.ri64[r.rsp + u] for u in range(mnnz)] == [i * m.cols + j for i, j in zip(m.subi, m.subj)]
    assert [s.ri32[r.rptr + u + 1] for u in range(mnnz)] == [innz + (u + 1) * a["nnz"] for u in range(mnnz)]
    if start == (0, 0):
        r.check_writes(mnnz * a["nnz"] if programs else 0, program_start=programs)
        product = r.expression()
        entries = terms(e.expression)[0][1]
        assert terms(product) == [(i * m.cols + j, scaled(entries, c, programs))
                                  for i, j, c in zip(m.subi, m.subj, m.val)]
        values = e.values().get(0, {})
        assert same_values(element_values(product, PARAMS),
                           {i * m.cols + j: {n: c * v for n, v in values.items()}
                            for i, j, c in zip(m.subi, m.subj, m.val)})


@pytest.mark.parametrize("programs", [False, True])
def test_no_matrix_entries_write_only_the_first_program_slot(programs):
    e = Operand([(0, [(4, 2.0, ([1], [0.0]) if programs else None)])], (), False, programs)
    r = e.result(0, 0, 0, True)
    assert call(464, e.args, codeatom=7, innz=5, ncols=3, mnnz=0, msubi=None, msubj=None, mval=None) == (7, 5)
    assert written(e.s.ri32, INT32_SENTINEL) == ([r.rcodeptr] if programs else [])
    assert written(e.s.ri64, INT64_SENTINEL) == []


def test_linear_indices_of_the_matrix_are_64_bit():
    e = one_element(random.Random(3), False, 0)
    r = e.result(0, 2, 0, True)
    call(464, e.args, codeatom=0, innz=6, ncols=70000, mnnz=2, msubi=i32([1, 70000]), msubj=i32([2, 3]),
         mval=f64([1.0, 2.0]))
    # no entries: empty elements at the unchanged cursor
    assert [e.s.ri64[r.rsp + u] for u in range(2)] == [70002, 70000 * 70000 + 3]
    assert [e.s.ri32[r.rptr + u] for u in (1, 2)] == [6, 6]


# ---- E times a sparse constant tensor ---------------------------------------

def tensor_run(e, msp, mcof, counters=(0, 0, 0), rncodeatom=None):
    """Sizing pass, then the fill with its count (or `rncodeatom`)."""
    a = e.args
    sizes = call(460, a, msp=i64(msp), rncodeatom=counters[0], rnelem=counters[1], rnnz=counters[2])
    natoms, nelem, nnz = (sizes[k] - (counters[k] if k != 1 or e.sparse else 0) for k in range(3))
    r = e.result(natoms, nelem, nnz, True)
    assert call(462, a, msp=i64(msp), mcof=f64(mcof), rncodeatom=natoms if rncodeatom is None else rncodeatom) \
        is None
    assert e.operand_bytes() == e.before
    assert e.take_shape() == list(e.shape)
    return sizes, r


@pytest.mark.parametrize("sparse", [False, True])
@pytest.mark.parametrize("programs", [False, True])
@pytest.mark.parametrize("seed", range(6))
def test_expression_times_tensor_against_a_dense_reference(sparse, programs, seed):
    rng = random.Random(f"{sparse}{programs}{seed}")
    e = random_operand(rng, sparse, programs)
    programs = e.programs
    size = math.prod(e.shape)
    msp = sorted(rng.sample(range(size), rng.randint(0, size)))
    mcof = [rng.choice([0.0, 1.0, -2.0, rng.uniform(-3, 3)]) for _ in msp]
    sizes, r = tensor_run(e, msp, mcof, counters=(5, 7, 9))
    stored = dict(terms(e.expression))
    pairs = [(v, c) for v, c in zip(msp, mcof) if v in stored]
    natoms, nelem, nnz = r.sizes[0], len(pairs), r.sizes[1]
    assert sizes == (5 + natoms, (7 if sparse else 0) + nelem, 9 + nnz)
    r.check_writes(nnz if programs else 0, row_start=True, program_start=programs and natoms > 0)
    product = r.expression()
    assert terms(product) == [(v, scaled(stored[v], c, programs)) for v, c in pairs]
    tensor = dict(zip(msp, mcof))
    assert same_values(element_values(product, PARAMS),
                       {v: row for v, row in scaled_values(e.values(), lambda v: tensor.get(v, 0.0)).items()
                        if v in tensor})


def test_sparse_expression_meets_the_tensor_by_a_merge():
    e = Operand([(v, [(v, 1.0, None)]) for v in (2, 5, 7)], (10,), True, False)
    _, r = tensor_run(e, [1, 5, 7, 9], [2.0, 3.0, 4.0, 5.0])
    assert terms(r.expression()) == [(5, [(5, 3.0, None)]), (7, [(7, 4.0, None)])]


def test_dense_expression_gives_one_element_per_tensor_entry_also_when_empty():
    e = Operand([(0, []), (1, [(4, 2.0, None)]), (2, [])], (3,), False, False)
    sizes, r = tensor_run(e, [0, 2], [3.0, 4.0], counters=(0, 50, 0))
    assert sizes == (0, 2, 0)
    assert terms(r.expression()) == [(0, []), (2, [])]


def test_fill_with_no_atom_count_writes_programs_but_not_the_first_slot():
    e = Operand([(0, [(4, 2.0, ([1], [0.0]))])], (1,), False, True)
    _, r = tensor_run(e, [0], [3.0], rncodeatom=0)
    s = e.s
    assert s.ri32[r.rcodeptr] == INT32_SENTINEL
    assert s.ri32[r.rcodeptr + 1] == 3
    assert [s.ri32[r.rcode + k] for k in range(3)] == [1, 2, 5]


EMPTY_PROGRAM = [(0, [(4, 2.0, ([], [])), (5, 1.0, ([1], [0.0]))])]


@pytest.mark.parametrize("kernel", ["scalar", "each entry", "tensor"])
def test_an_empty_program_still_gets_the_two_atoms(kernel):
    e = Operand(EMPTY_PROGRAM, (1,), False, True)
    if kernel == "scalar":
        r = e.result(5, 1, 2, False)
        call(463, e.args, alpha=3.0)
        e.take_shape()
    elif kernel == "each entry":
        r = e.result(5, 1, 2, True)
        call(464, e.args, codeatom=0, innz=0, ncols=1, mnnz=1, msubi=i32([0]), msubj=i32([0]), mval=f64([3.0]))
    else:
        _, r = tensor_run(e, [0], [3.0])
    assert terms(r.expression())[0][1] == [(4, 6.0, [(2, 3.0), (5, M)]), (5, 3.0, [(1, 0.0), (2, 3.0), (5, M)])]
