"""Dense linear algebra of Env against numpy, for every transpose and
triangle flag: matrices column by column, the triangle left out stays as
it was, refusals come as codes and leave every output alone."""
import numpy as np
import pytest

import _zrq
from zarqo_hooks import RES

RNG = np.random.default_rng(27)
SENTINEL = 99997.0
LO, UP = 0, 1


@pytest.fixture(scope="module")
def env():
    e = _zrq.Env()
    yield e
    e.dispose()


def stored(matrix):
    """A matrix as the routines take it: column by column, writable."""
    return np.asfortranarray(matrix, dtype=np.float64).ravel(order="F").copy()


def as_matrix(flat, rows, cols):
    return np.asarray(flat).reshape((rows, cols), order="F")


def mv(a):
    return memoryview(a)


def read_only(a):
    return memoryview(a.tobytes()).cast("d")


def spd(n):
    m = RNG.standard_normal((n, n))
    return m @ m.T + n * np.eye(n)


def triangle(lower, n):
    """Mask of the named triangle, diagonal included."""
    return np.tril(np.ones((n, n), bool)) if lower else np.triu(np.ones((n, n), bool))


def with_other_triangle_filled(matrix, lower):
    """The named triangle of `matrix`, the other one holding sentinels."""
    out = np.where(triangle(lower, len(matrix)), matrix, SENTINEL)
    return stored(out)


def test_axpy_and_dot(env):
    x, y = np.array([1.0, -2.0, 3.0]), np.array([0.5, 0.25, 4.0])
    y_before = y.copy()
    assert env.axpy_idOO_5(3, 2.0, mv(x), mv(y)) == (0, None)
    np.testing.assert_allclose(y, 2.0 * x + y_before)
    assert env.dot_iOO_4(3, mv(x), read_only(y)) == (0, float(x @ y))
    assert env.dot_iOO_4(0, None, None) == (0, 0.0)


@pytest.mark.parametrize("trans", [0, 1])
def test_gemv(env, trans):
    m, n = 2, 3
    a = RNG.standard_normal((m, n))
    x = RNG.standard_normal(n if trans == 0 else m)
    y = RNG.standard_normal(m if trans == 0 else n)
    op = a if trans == 0 else a.T
    expected = 1.5 * op @ x - 0.5 * y
    assert env.gemv_iiidOOdO_9(trans, m, n, 1.5, read_only(stored(a)), mv(x), -0.5, mv(y)) == (0, None)
    np.testing.assert_allclose(y, expected)


@pytest.mark.parametrize("transa", [0, 1])
@pytest.mark.parametrize("transb", [0, 1])
def test_gemm(env, transa, transb):
    m, n, k = 2, 4, 3
    opa, opb = RNG.standard_normal((m, k)), RNG.standard_normal((k, n))
    c = RNG.standard_normal((m, n))
    a = opa if transa == 0 else opa.T.copy()
    b = opb if transb == 0 else opb.T.copy()
    flat_c = stored(c)
    assert env.gemm_iiiiidOOdO_11(transa, transb, m, n, k, 2.0, mv(stored(a)), mv(stored(b)), 0.5,
                                  mv(flat_c)) == (0, None)
    np.testing.assert_allclose(as_matrix(flat_c, m, n), 2.0 * opa @ opb + 0.5 * c)


@pytest.mark.parametrize("uplo", [LO, UP])
@pytest.mark.parametrize("trans", [0, 1])
def test_syrk_writes_only_its_triangle(env, uplo, trans):
    n, k = 3, 2
    opa = RNG.standard_normal((n, k))
    a = opa if trans == 0 else opa.T.copy()
    c = spd(n)
    flat_c = with_other_triangle_filled(c, uplo == LO)
    assert env.syrk_iiiidOdO_9(uplo, trans, n, k, 3.0, mv(stored(a)), 2.0, mv(flat_c)) == (0, None)
    got, mask = as_matrix(flat_c, n, n), triangle(uplo == LO, n)
    np.testing.assert_allclose(got[mask], (3.0 * opa @ opa.T + 2.0 * c)[mask])
    assert (got[~mask] == SENTINEL).all()


@pytest.mark.parametrize("uplo", [LO, UP])
def test_potrf_factors_into_its_triangle(env, uplo):
    n = 4
    a = spd(n)
    flat = with_other_triangle_filled(a, uplo == LO)
    assert env.potrf_iiO_4(uplo, n, mv(flat)) == (0, None)
    got, mask = as_matrix(flat, n, n), triangle(uplo == LO, n)
    factor = np.where(mask, got, 0.0)
    np.testing.assert_allclose(factor @ factor.T if uplo == LO else factor.T @ factor, a)
    assert (got[~mask] == SENTINEL).all()


@pytest.mark.parametrize("uplo", [LO, UP])
def test_potrf_refuses_a_matrix_that_is_not_positive_definite(env, uplo):
    a = np.array([[1.0, 2.0, 0.0], [2.0, 1.0, 0.0], [0.0, 0.0, 1.0]])
    flat = stored(a)
    assert env.potrf_iiO_4(uplo, 3, mv(flat)) == (RES["ERR_NOT_POSITIVE_DEFINITE"], None)
    np.testing.assert_array_equal(flat, stored(a))


def eigenvalues(env, stem, variant, uplo, n, a):
    """w from the memoryview or the bytearray variant of an eigen routine."""
    if variant == "views":
        w = np.full(n, SENTINEL)
        assert getattr(env, stem + "_5")(uplo, n, a, mv(w)) == (0, None)
        return w
    out = bytearray(b"any size")
    assert getattr(env, stem + "_4")(uplo, n, a, out) == (0, None)
    w = np.frombuffer(bytes(out))
    out.append(0)  # no export left behind
    return w


@pytest.mark.parametrize("uplo", [LO, UP])
@pytest.mark.parametrize("variant", ["views", "bytes"])
def test_syeig_reads_its_triangle_and_leaves_a(env, uplo, variant):
    n = 4
    a = spd(n)
    flat = with_other_triangle_filled(a, uplo == LO)
    before = flat.copy()
    w = eigenvalues(env, "syeig_iiOO", variant, uplo, n, read_only(flat))
    np.testing.assert_allclose(w, np.linalg.eigvalsh(a))
    np.testing.assert_array_equal(flat, before)


@pytest.mark.parametrize("uplo", [LO, UP])
@pytest.mark.parametrize("variant", ["views", "bytes"])
def test_syevd_gives_orthonormal_eigenvectors(env, uplo, variant):
    n = 5
    a = spd(n)
    flat = with_other_triangle_filled(a, uplo == LO)
    w = eigenvalues(env, "syevd_iiOO", variant, uplo, n, mv(flat))
    v = as_matrix(flat, n, n)
    np.testing.assert_allclose(w, np.linalg.eigvalsh(a))
    np.testing.assert_allclose(v.T @ v, np.eye(n), atol=1e-12)
    np.testing.assert_allclose(a @ v, v * w, atol=1e-10)


@pytest.mark.parametrize("name", ["syeig_iiOO_5", "syevd_iiOO_5"])
@pytest.mark.parametrize("bad", [float("nan"), float("inf")])
def test_eigenvalues_of_a_matrix_that_is_not_finite_are_refused(env, name, bad):
    a = np.array([bad, 1.0, SENTINEL, 2.0])  # lower triangle, column by column
    before, w = a.copy(), np.full(2, SENTINEL)
    assert getattr(env, name)(LO, 2, mv(a), mv(w)) == (RES["ERR_VALUE"], None)
    np.testing.assert_array_equal(a, before)
    assert (w == SENTINEL).all()
    # Only the named triangle is read.
    assert getattr(env, name)(UP, 2, mv(np.array([1.0, bad, 0.0, 1.0])), mv(w)) == (0, None)


def test_empty_sizes(env):
    y = np.array([1.0, 2.0])
    # No columns in op(A): y = beta y, also where the BLAS would leave y alone.
    assert env.gemv_iiidOOdO_9(0, 2, 0, 1.0, None, None, 3.0, mv(y)) == (0, None)
    np.testing.assert_array_equal(y, [3.0, 6.0])
    assert env.gemv_iiidOOdO_9(1, 0, 2, 1.0, None, None, 0.0, mv(y)) == (0, None)
    np.testing.assert_array_equal(y, [0.0, 0.0])
    c = np.array([1.0, 2.0])
    assert env.gemm_iiiiidOOdO_11(0, 1, 2, 1, 0, 1.0, None, None, 0.5, mv(c)) == (0, None)
    np.testing.assert_array_equal(c, [0.5, 1.0])
    for call in (lambda: env.potrf_iiO_4(LO, 0, None), lambda: env.syeig_iiOO_4(UP, 0, None, bytearray(b"x")),
                 lambda: env.syrk_iiiidOdO_9(LO, 0, 0, 3, 1.0, None, 1.0, None)):
        assert call() == (0, None)


def two(shape=2):
    return np.full(shape, SENTINEL)


# Refusals of the library, each with the outputs it must leave alone. With
# None arrays the binding fixes no length, so sizes and flags reach it.
CODE_CASES = [
    ("axpy negative n", lambda e, o: e.axpy_idOO_5(-1, 1.0, None, None), "ERR_SIZE"),
    ("axpy null y", lambda e, o: e.axpy_idOO_5(2, 1.0, mv(two()), None), "ERR_NULL_ARGUMENT"),
    ("dot null x", lambda e, o: e.dot_iOO_4(2, None, mv(two())), "ERR_NULL_ARGUMENT"),
    ("gemv flag", lambda e, o: e.gemv_iiidOOdO_9(2, 1, 2, 1.0, mv(two()), mv(two(1)), 1.0, mv(o[:2])), "ERR_VALUE"),
    ("gemv negative m", lambda e, o: e.gemv_iiidOOdO_9(0, -1, 2, 1.0, None, mv(two()), 1.0, None), "ERR_SIZE"),
    ("gemv null a", lambda e, o: e.gemv_iiidOOdO_9(0, 1, 1, 1.0, None, mv(two(1)), 1.0, mv(o[:1])),
     "ERR_NULL_ARGUMENT"),
    ("gemm flag a", lambda e, o: e.gemm_iiiiidOOdO_11(-1, 0, 1, 1, 1, 1.0, mv(two(1)), mv(two(1)), 1.0, mv(o[:1])),
     "ERR_VALUE"),
    ("gemm flag b", lambda e, o: e.gemm_iiiiidOOdO_11(0, 5, 1, 1, 1, 1.0, mv(two(1)), mv(two(1)), 1.0, mv(o[:1])),
     "ERR_VALUE"),
    ("gemm negative k", lambda e, o: e.gemm_iiiiidOOdO_11(0, 0, 1, 2, -1, 1.0, None, None, 1.0, mv(o[:2])),
     "ERR_SIZE"),
    ("gemm null b", lambda e, o: e.gemm_iiiiidOOdO_11(0, 0, 1, 1, 1, 1.0, mv(two(1)), None, 1.0, mv(o[:1])),
     "ERR_NULL_ARGUMENT"),
    ("syrk triangle", lambda e, o: e.syrk_iiiidOdO_9(2, 0, 1, 1, 1.0, mv(two(1)), 1.0, mv(o[:1])), "ERR_VALUE"),
    ("syrk trans", lambda e, o: e.syrk_iiiidOdO_9(LO, 2, 1, 1, 1.0, mv(two(1)), 1.0, mv(o[:1])), "ERR_VALUE"),
    ("syrk negative k", lambda e, o: e.syrk_iiiidOdO_9(LO, 0, 1, -2, 1.0, None, 1.0, mv(o[:1])), "ERR_SIZE"),
    ("potrf triangle", lambda e, o: e.potrf_iiO_4(7, 1, mv(o[:1])), "ERR_VALUE"),
    ("potrf negative n", lambda e, o: e.potrf_iiO_4(LO, -2, mv(o[:4])), "ERR_SIZE"),
    ("potrf null a", lambda e, o: e.potrf_iiO_4(UP, 2, None), "ERR_NULL_ARGUMENT"),
    ("syeig triangle", lambda e, o: e.syeig_iiOO_5(-1, 1, mv(two(1)), mv(o[:1])), "ERR_VALUE"),
    ("syeig null w", lambda e, o: e.syeig_iiOO_5(LO, 2, mv(np.eye(2).ravel()), None), "ERR_NULL_ARGUMENT"),
    ("syevd negative n", lambda e, o: e.syevd_iiOO_5(LO, -2, mv(o[:4]), None), "ERR_SIZE"),
    ("syevd null a", lambda e, o: e.syevd_iiOO_5(UP, 2, None, mv(o[:2])), "ERR_NULL_ARGUMENT"),
]


@pytest.mark.parametrize("name,call,code", CODE_CASES, ids=[c[0] for c in CODE_CASES])
def test_refusals_are_codes_that_write_nothing(env, name, call, code):
    outputs = np.full(4, SENTINEL)
    assert call(env, outputs) == (RES[code], None)
    assert (outputs == SENTINEL).all()


def test_a_global_env_computes_too():
    g = _zrq.Env(globalenv=True)
    x = np.array([1.0, 2.0])
    assert g.dot_iOO_4(2, mv(x), mv(x)) == (0, 5.0)


def f64(n):
    return mv(np.zeros(n))



# The binding's own tests, before any library call.
MESSAGES = [
    ("axpy_idOO_5", (3, 1.0, f64(2), f64(3)), "Array is too short in argument x"),
    ("axpy_idOO_5", (3, 1.0, f64(3), f64(4)), "Array is too short in argument y"),
    ("axpy_idOO_5", (1, 1.0, None, read_only(np.zeros(1))), "Expected a writable memoryview object for argument y"),
    ("dot_iOO_4", (2, f64(2), f64(1)), "Array is too short in argument y"),
    ("gemv_iiidOOdO_9", (1, 2, 3, 1.0, f64(6), f64(3), 0.0, f64(3)), "Array is too short in argument x"),
    ("gemv_iiidOOdO_9", (1, 2, 3, 1.0, f64(6), f64(2), 0.0, f64(2)), "Array is too short in argument y"),
    ("gemv_iiidOOdO_9", (0, 2, 3, 1.0, f64(5), None, 0.0, None), "Array is too short in argument a"),
    ("gemv_iiidOOdO_9", (0, 1, 1, 1.0, None, None, 0.0, read_only(np.zeros(1))),
     "Expected a writable memoryview object for argument y"),
    ("gemm_iiiiidOOdO_11", (0, 0, 2, 3, 4, 1.0, f64(8), f64(11), 0.0, None), "Array is too short in argument b"),
    ("gemm_iiiiidOOdO_11", (0, 0, 2, 3, 4, 1.0, None, None, 0.0, f64(7)), "Array is too short in argument c"),
    ("gemm_iiiiidOOdO_11", (0, 0, 1, 1, 1, 1.0, None, None, 0.0, read_only(np.zeros(1))),
     "Expected a writable memoryview object for argument c"),
    ("syrk_iiiidOdO_9", (0, 0, 2, 3, 1.0, f64(5), 0.0, None), "Array is too short in argument a"),
    ("syrk_iiiidOdO_9", (0, 0, 2, 3, 1.0, None, 0.0, read_only(np.zeros(4))),
     "Expected a writable memoryview object for argument c"),
    ("potrf_iiO_4", (0, 2, f64(3)), "Array is too short in argument a"),
    ("potrf_iiO_4", (0, 1, read_only(np.ones(1))), "Expected a writable memoryview object for argument a"),
    ("potrf_iiO_4", (0, 1, memoryview(np.zeros(1, np.float32))), "Expected a continuous memoryview object for argument a"),
    ("syeig_iiOO_5", (0, 2, f64(4), f64(3)), "Array is too short in argument w"),
    ("syeig_iiOO_5", (0, 1, None, read_only(np.zeros(1))), "Expected a writable memoryview object for argument w"),
    ("syeig_iiOO_4", (0, 1, None, f64(1)), "Bytearray object for argument w"),
    ("syevd_iiOO_5", (0, 1, read_only(np.ones(1)), f64(1)), "Expected a writable memoryview object for argument a"),
    ("syevd_iiOO_4", (0, 1, read_only(np.ones(1)), bytearray()),
     "Expected a writable memoryview object for argument a"),
    ("syevd_iiOO_4", (0, 2, [1.0] * 4, bytearray()), "Expected a memoryview object for argument a"),
]


@pytest.mark.parametrize("name,args,message", MESSAGES, ids=[m[0] for m in MESSAGES])
def test_binding_refusals(env, journal, name, args, message):
    journal.reset()
    with pytest.raises(TypeError) as info:
        getattr(env, name)(*args)
    assert str(info.value) == message
    assert journal.names() == []


@pytest.mark.parametrize("name", ["syeig_iiOO_4", "syevd_iiOO_4"])
def test_a_negative_n_resizes_no_bytearray(env, journal, name):
    w = bytearray(b"keep me")
    journal.reset()
    with pytest.raises(TypeError, match="^Array is too short in argument w$"):
        getattr(env, name)(LO, -3, None, w)
    assert w == b"keep me"
    assert journal.names() == []
    w.extend(b"!")  # no export left behind
