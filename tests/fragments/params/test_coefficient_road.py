"""The road of parametric coefficients through the kernels alone: random
expressions built by the program algebra are compiled, compacted, stored
per native row and evaluated for changing parameter values; every
coefficient must match a reference computed from how the expression was
built."""
import math
import random
from array import array

import fragments as F
from compiled import compile_expression
from program_store import ProgramStore, release_leading
from programs import run_program, write_expression
from stacks import float64_stack, i32, work_stacks

size_compaction = F._c_closure_385
compact = F._c_closure_389
set_param_values = F._c_closure_102

NPARAMS = 4
NROW = 8


class Term:
    """An entry under construction: native index, fixed term, program and
    the reference value as a function of the parameter values."""

    def __init__(self, nidx, fixed, program, value):
        self.nidx, self.fixed, self.program, self.value = nidx, fixed, program, value


def placeholder(rng):
    c = rng.choice([0.0, 1.0, -2.0, rng.uniform(-3, 3)])
    return Term(rng.randrange(1, 6), c, [(2, 0.0)], lambda P, c=c: c)


def parameter(rng):
    p = rng.randrange(NPARAMS)
    return Term(0, 0.0, [(1, float(p))], lambda P, p=p: P[p])


def scaled(t, a):
    return Term(t.nidx, a * t.fixed, t.program + [(2, a), (5, 0.0)], lambda P: a * t.value(P))


def times_parameter(t, p):
    program = [(2, t.fixed)] + t.program + [(3, 0.0), (1, float(p)), (5, 0.0)]
    return Term(t.nidx, 0.0, program, lambda P: t.value(P) * P[p])


def merged(terms):
    program = [a for t in terms for a in t.program] + [(8, float(len(terms)))]
    return Term(terms[0].nidx, sum(t.fixed for t in terms), program, lambda P: sum(t.value(P) for t in terms))


def random_term(rng, depth=3):
    t = placeholder(rng) if rng.random() < 0.6 else parameter(rng)
    for _ in range(rng.randrange(depth + 1)):
        op = rng.random()
        if op < 0.35:
            t = scaled(t, rng.choice([0.0, 1.0, -1.0, 2.5]))
        elif op < 0.7:
            t = times_parameter(t, rng.randrange(NPARAMS))
        else:
            others = [random_term(rng, 0) for _ in range(rng.randrange(1, 3))]
            for o in others:
                o.nidx = t.nidx
            t = merged([t] + others)
    return t


def compact_on_result_stack(s, at, x):
    """Both compaction passes; the result keeps its pattern so that each
    result element names its source element. Returns the result's
    positions in write_expression's form."""
    r = dict(ptr=1, sp=1, codeptr=120, nidxs=120, cof=1, code=300, cconst=300)
    sized = size_compaction(at["cof"], at["nelem"], at["ptr"], 0, 0, 0, s.wf64, s.wi32, x.code, x.codeptr, s.xi32)
    s.ri32[r["ptr"]] = s.ri32[r["codeptr"]] = 0
    natoms, nelem, nnz = compact(0, at["cof"], 0, False, at["nelem"], at["nidxs"], 0, at["ptr"], r["cconst"],
                                 r["code"], r["codeptr"], r["cof"], s.rf64, True, s.ri32, s.ri64, r["nidxs"],
                                 r["ptr"], r["sp"], 0, s.wf64, s.wi32, s.wi64, x.cconst, x.code, x.codeptr,
                                 s.xf64, s.xi32)
    assert sized == (natoms, nelem, nnz)
    return dict(r, nelem=nelem, nnz=nnz, ncodeatom=natoms)


def fixed_coefficients(s, r, rows):
    """{(row, native index): fixed term} of the result's purely fixed entries."""
    out = {}
    for u in range(r["nelem"]):
        row = rows[s.ri64[r["sp"] + u]]
        for e in range(s.ri32[r["ptr"] + u], s.ri32[r["ptr"] + u + 1]):
            b, end = s.ri32[r["codeptr"] + e], s.ri32[r["codeptr"] + e + 1]
            if [s.ri32[r["code"] + a] for a in range(b, end)] == [10]:
                key = (row, s.ri64[r["nidxs"] + e])
                out[key] = out.get(key, 0.0) + s.rf64[r["cof"] + e]
    return out


def check_coefficients(expected, fixed, triplets, live_rows):
    got = dict(fixed)
    for row, nidx, v in triplets:
        assert row in live_rows
        got[(row, nidx)] = got.get((row, nidx), 0.0) + v
    for key in set(got) | set(expected):
        if key[0] in live_rows:
            assert math.isclose(got.get(key, 0.0), expected.get(key, 0.0), rel_tol=1e-9, abs_tol=1e-9), key


def test_coefficients_survive_the_whole_road():
    rng = random.Random(2024)
    for _ in range(25):
        nelem = rng.randrange(1, 6)
        rows = rng.sample(range(NROW), nelem)
        terms = [[random_term(rng) for _ in range(rng.randrange(0, 4))] for _ in range(nelem)]
        expression = [(k, [(t.nidx, t.fixed, tuple(zip(*t.program))) for t in element])
                      for k, element in enumerate(terms)]
        s = work_stacks(3000)
        at = write_expression(s.wi32, s.wi64, s.wf64, expression, programs=True)
        (cursor, error, _, _), x = compile_expression(s, at, 1, 1)
        assert error == -1
        r = compact_on_result_stack(s, at, x)
        nativeidxs = [rows[s.ri64[r["sp"] + u]] for u in range(r["nelem"])]
        store = ProgramStore(NROW)
        store.add(s, r, nativeidxs)
        fixed = fixed_coefficients(s, r, rows)

        param_value = float64_stack(NPARAMS)
        live = set(rows)
        for round_ in range(3):
            values = [rng.uniform(-2, 2) for _ in range(NPARAMS)]
            set_param_values(i32(range(NPARAMS)), param_value, array("d", values))
            expected = {}
            for k, element in enumerate(terms):
                for t in element:
                    # the test's own algebra agrees with its reference evaluator
                    assert math.isclose(t.fixed + run_program(*zip(*t.program), values), t.value(values),
                                        rel_tol=1e-9, abs_tol=1e-9)
                    key = (rows[k], t.nidx)
                    expected[key] = expected.get(key, 0.0) + t.value(values)
            check_coefficients(expected, fixed, store.evaluate(list(param_value)), live)
            # Release some rows between rounds, by list or as the leading rows.
            if round_ == 0 and nativeidxs:
                gone = rng.sample(nativeidxs, rng.randrange(1, len(nativeidxs) + 1))
                store.release(gone)
                live -= set(gone)
            elif round_ == 1 and nativeidxs:
                store.nterm = release_leading(store.nterm, i32(nativeidxs), 1, store.row_code_ptr,
                                              store.row_param_ptrb, store.row_param_ptre)
                live.discard(nativeidxs[0])
