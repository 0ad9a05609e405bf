"""Outer products of a constant vector with a variable vector and with an
expression in flat arrays: the operand-first product in one call and the
constant-first product in pieces, each against a reference built here,
with the element indices written to the result's `inst`."""
import random

import pytest

import fragments as F
from stacks import FLOAT64_SENTINEL, INT64_SENTINEL, f64, float64_stack, i32, i64, int64_stack

# ---- a times a variable vector ------------------------------------------------


def constant_times_variables(a, alen, varlen, transpose, sub=None):
    n = len(a) * varlen
    out = dict(cof=float64_stack(n), inst=int64_stack(n), ptrb=int64_stack(n + 1), subj=int64_stack(n))
    assert F._c_closure_586(None if a is None else f64(a), out["cof"], alen, out["inst"], out["ptrb"],
                            None if sub is None else i32(sub), out["subj"], transpose, varlen) is None
    return {k: list(v) for k, v in out.items()}


@pytest.mark.parametrize("transpose,subj,cof", [
    (False, [0, 0, 1, 1, 2, 2], [2.0, 3.0, 2.0, 3.0, 2.0, 3.0]),
    (True, [0, 1, 2, 0, 1, 2], [2.0, 2.0, 2.0, 3.0, 3.0, 3.0]),
])
def test_dense_constant_times_variables(transpose, subj, cof):
    out = constant_times_variables([2.0, 3.0], 2, 3, transpose)
    assert out == dict(subj=subj, cof=cof, ptrb=[INT64_SENTINEL, 1, 2, 3, 4, 5, 6], inst=[INT64_SENTINEL] * 6)


@pytest.mark.parametrize("transpose,inst", [(False, [3, 7]), (True, [6, 7])])
def test_sparse_constant_times_variables_gives_the_element_indices(transpose, inst):
    out = constant_times_variables([5.0], 4, 2, transpose, sub=[3])
    assert out == dict(subj=[0, 1], cof=[5.0, 5.0], ptrb=[INT64_SENTINEL, 1, 2], inst=inst)


@pytest.mark.parametrize("transpose", [False, True])
def test_sparse_constant_times_variables_against_the_outer_product(transpose):
    rng = random.Random(f"{transpose}")
    alen, varlen = 6, 4
    sub = sorted(rng.sample(range(alen), 3))
    a = [float(rng.randint(1, 9)) for _ in sub]
    out = constant_times_variables(a, alen, varlen, transpose, sub=sub)
    # every element is x_i a_k at its row-major index; indices increase
    cells = sorted((sub[k] * varlen + i if transpose else i * alen + sub[k], i, a[k])
                   for i in range(varlen) for k in range(len(a)))
    assert out["inst"] == [c[0] for c in cells]
    assert list(zip(out["subj"], out["cof"])) == [(c[1], c[2]) for c in cells]


@pytest.mark.parametrize("a,alen,varlen", [([2.0, 3.0], 2, 0), (None, 0, 3)])
def test_constant_times_variables_without_elements_writes_nothing(a, alen, varlen):
    cof, ptrb = float64_stack(4), int64_stack(4)
    F._c_closure_586(None if a is None else f64(a), cof, alen, None, ptrb, None, None, False, varlen)
    assert list(cof) == [FLOAT64_SENTINEL] * 4 and list(ptrb) == [INT64_SENTINEL] * 4


# ---- a times an expression in flat arrays -------------------------------------


def random_flat_expression(rng, size):
    """A sparse expression of `size` elements in flat arrays: per element
    0 to 3 terms, a constant term and its increasing index."""
    einst = sorted(rng.sample(range(size), rng.randint(1, size)))
    eptrb, esubj, ecof = [0], [], []
    for _ in einst:
        for _ in range(rng.choice([0, 1, 2, 3])):
            esubj.append(rng.randint(1, 9))
            ecof.append(float(rng.randint(-3, 3)))
        eptrb.append(len(esubj))
    ebfix = [float(rng.randint(-3, 3)) for _ in einst]
    return dict(einst=einst, eptrb=eptrb, esubj=esubj, ecof=ecof, ebfix=ebfix)


def random_constant(rng, alen):
    sub = sorted(rng.sample(range(alen), rng.randint(1, alen)))
    return [float(rng.choice([-2, 0, 1, 2.5])) for _ in sub], sub


def outer_reference(e, a, sub, alen, constant_first):
    """[(element index, constant term, [(subj, cof), ...])] of the product
    in result-element order."""
    def element(i, k):
        first, end = e["eptrb"][i], e["eptrb"][i + 1]
        return (alen * e["einst"][i] + sub[k], a[k] * e["ebfix"][i],
                [(e["esubj"][l], e["ecof"][l] * a[k]) for l in range(first, end)])
    n = len(e["einst"])
    pairs = [(i, k) for k in range(len(a)) for i in range(n)] if constant_first else \
        [(i, k) for i in range(n) for k in range(len(a))]
    return [element(i, k) for i, k in pairs]


def flat_result(n, nterms, with_bfix=True, with_inst=True):
    ptrb = int64_stack(n + 2)
    ptrb[0] = 0
    return dict(bfix=float64_stack(n + 1) if with_bfix else None, cof=float64_stack(nterms + 1),
                inst=int64_stack(n + 1) if with_inst else None, ptrb=ptrb, subj=int64_stack(nterms + 1))


def read_flat(out, n):
    ptrb = out["ptrb"]
    return [(out["inst"][e], out["bfix"][e],
             [(out["subj"][z], out["cof"][z]) for z in range(ptrb[e], ptrb[e + 1])]) for e in range(n)]


def expression_times_constant(e, a, sub, alen, **result):
    n, nterms = len(e["einst"]) * len(a), len(e["esubj"]) * len(a)
    out = flat_result(n, nterms, **result)
    operand = {k: (f64 if k in ("ecof", "ebfix") else i64)(v) for k, v in e.items()}
    assert F._c_closure_582(f64(a), out["bfix"], out["cof"], alen, operand["ebfix"], operand["ecof"],
                            operand["einst"], operand["eptrb"], operand["esubj"], out["inst"], out["ptrb"], i32(sub),
                            out["subj"]) is None
    assert list(operand["einst"]) == e["einst"]  # the operand's indices stay intact
    return out, n, nterms


@pytest.mark.parametrize("seed", range(10))
def test_expression_times_constant_against_the_reference(seed):
    rng = random.Random(seed)
    alen = rng.randint(1, 4)
    e = random_flat_expression(rng, 6)
    a, sub = random_constant(rng, alen)
    out, n, nterms = expression_times_constant(e, a, sub, alen)
    assert read_flat(out, n) == outer_reference(e, a, sub, alen, constant_first=False)
    # exactly the result's slots are written, one slot past each left alone
    assert (out["inst"][n], out["bfix"][n], out["ptrb"][n + 1]) == (INT64_SENTINEL, FLOAT64_SENTINEL,
                                                                     INT64_SENTINEL)
    assert (out["subj"][nterms], out["cof"][nterms]) == (INT64_SENTINEL, FLOAT64_SENTINEL)
    # element indices are those of the shape of E followed by an axis of alen: increasing
    assert list(out["inst"][:n]) == sorted(set(out["inst"][:n]))


def test_expression_times_constant_with_elements_without_terms():
    e = dict(einst=[0, 2], eptrb=[0, 0, 2], esubj=[4, 5], ecof=[1.0, 2.0], ebfix=[1.0, 0.5])
    out, n, _ = expression_times_constant(e, [2.0, 3.0], [0, 1], 2)
    assert list(out["ptrb"][:n + 1]) == [0, 0, 0, 2, 4]
    assert read_flat(out, n) == [(0, 2.0, []), (1, 3.0, []), (4, 1.0, [(4, 2.0), (5, 4.0)]),
                                 (5, 1.5, [(4, 3.0), (5, 6.0)])]


@pytest.mark.parametrize("absent", ["bfix", "inst"])
def test_expression_times_constant_skips_an_absent_output(absent):
    rng = random.Random(2)
    e = random_flat_expression(rng, 5)
    a, sub = random_constant(rng, 3)
    full, n, _ = expression_times_constant(e, a, sub, 3)
    out, _, _ = expression_times_constant(e, a, sub, 3, **{f"with_{absent}": False})
    assert out[absent] is None
    for name in ("cof", "subj", "ptrb", "bfix", "inst"):
        if name != absent:
            assert out[name] == full[name], name


@pytest.mark.parametrize("a,einst", [([], [0, 1]), ([1.0], [])])
def test_expression_times_constant_without_elements_writes_nothing(a, einst):
    e = dict(einst=einst, eptrb=list(range(len(einst) + 1)), esubj=[1] * len(einst), ecof=[1.0] * len(einst),
             ebfix=[1.0] * len(einst))
    out, _, _ = expression_times_constant(e, a, list(range(len(a))), 2)
    fresh = flat_result(0, 0)
    assert [list(out[k]) for k in ("bfix", "cof", "inst", "ptrb", "subj")] == [
        list(fresh[k]) for k in ("bfix", "cof", "inst", "ptrb", "subj")]


# ---- a times E in pieces ------------------------------------------------------


def constant_times_expression(e, a, sub, alen):
    """The pieces as a caller drives them: constant terms in one call, then
    per stored value k the coefficients of block k, E's subj repeated, and
    the row starts and element indices continuing from the elements
    before."""
    n, ennz = len(e["einst"]), len(e["esubj"])
    out = flat_result(n * len(a), ennz * len(a))
    einst, eptrb = i64(e["einst"]), i64(e["eptrb"])
    F._c_closure_585(f64(a), out["bfix"], f64(e["ebfix"]), einst)
    ielem = 0
    for k in range(len(a)):
        F._c_closure_583(f64(a), out["cof"], f64(e["ecof"]), ennz, k, k * ennz)
        out["subj"][k * ennz:(k + 1) * ennz] = i64(e["esubj"])
        ielem = F._c_closure_584(alen, einst, eptrb, k, ielem, out["inst"], out["ptrb"], i32(sub))
        assert ielem == (k + 1) * n
    assert list(einst) == e["einst"]
    return out, n * len(a)


@pytest.mark.parametrize("seed", range(10))
def test_constant_times_expression_in_pieces_against_the_reference(seed):
    rng = random.Random(100 + seed)
    alen = rng.randint(1, 4)
    e = random_flat_expression(rng, 6)
    a, sub = random_constant(rng, alen)
    out, n = constant_times_expression(e, a, sub, alen)
    assert read_flat(out, n) == outer_reference(e, a, sub, alen, constant_first=True)
    assert (out["inst"][n], out["bfix"][n], out["ptrb"][n + 1]) == (INT64_SENTINEL, FLOAT64_SENTINEL,
                                                                     INT64_SENTINEL)


def test_row_pieces_continue_from_the_returned_element_count_in_64_bits():
    einst, eptrb = i64([1, 3]), i64([0, 2, 3])
    inst, ptrb = int64_stack(5), int64_stack(6)
    ptrb[0] = 10
    assert F._c_closure_584(5, einst, eptrb, 1, 0, inst, ptrb, i32([0, 4])) == 2
    assert F._c_closure_584(5, einst, eptrb, 0, 2, inst, ptrb, i32([0, 4])) == 4
    assert list(ptrb[:5]) == [10, 12, 13, 15, 16]
    assert list(inst[:4]) == [9, 19, 5, 15]
    # no elements: the count comes back unchanged, whole, and nothing is read or written
    assert F._c_closure_584(5, i64([]), None, 7, 1 << 33, None, None, None) == 1 << 33


def test_coefficient_piece_without_terms_writes_nothing():
    cof = float64_stack(3)
    F._c_closure_583(None, cof, None, 0, 5, 1)
    assert list(cof) == [FLOAT64_SENTINEL] * 3
