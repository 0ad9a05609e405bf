"""The sparse Cholesky factor and triangular solves: L L^T equals
A[perm, perm] + Diag(diag) in both orders, minimum degree keeps an
arrowhead sparse, singular matrices are factored only with a tolerance,
and the binding copies and frees the six arrays the library allocates."""
import numpy as np
import pytest

import _zrq
from zarqo_hooks import RES

NATURAL, MINDEG = 0, 1
RNG = np.random.default_rng(2027)


@pytest.fixture(scope="module")
def env():
    e = _zrq.Env()
    yield e
    e.dispose()


def mv(values, dtype):
    return memoryview(np.array(values, dtype=dtype))


def lower_columns(a):
    """anzc, aptrc, asubc, avalc of the lower triangle of a, as memoryviews."""
    anzc, aptrc, asubc, avalc = [], [], [], []
    for j in range(len(a)):
        aptrc.append(len(asubc))
        rows = [i for i in range(j, len(a)) if a[i, j] != 0.0]
        asubc += rows
        avalc += [a[i, j] for i in rows]
        anzc.append(len(rows))
    return mv(anzc, np.int32), mv(aptrc, np.int64), mv(asubc, np.int32), mv(avalc, np.float64)


def arrowhead(n):
    a = np.eye(n) * n
    a[0, :] = a[:, 0] = 1.0
    a[0, 0] = n
    return a


def sparse_spd(n, density=0.3):
    m = np.where(RNG.random((n, n)) < density, RNG.standard_normal((n, n)), 0.0)
    a = m @ m.T
    a[np.abs(a) < 1e-12] = 0.0
    return a + n * np.eye(n)


class Factor:
    def __init__(self, outputs, lsize):
        perm, diag, lnzc, lptrc, lsubc, lvalc = (bytes(b) for b in outputs)
        self.perm = np.frombuffer(perm, np.int32)
        self.diag = np.frombuffer(diag)
        self.lnzc = np.frombuffer(lnzc, np.int32)
        self.lptrc = np.frombuffer(lptrc, np.int64)
        self.lsubc = np.frombuffer(lsubc, np.int32)
        self.lvalc = np.frombuffer(lvalc)
        self.lsize = lsize

    def dense(self):
        n = len(self.lnzc)
        out = np.zeros((n, n))
        for j in range(n):
            span = slice(self.lptrc[j], self.lptrc[j] + self.lnzc[j])
            out[self.lsubc[span], j] = self.lvalc[span]
        return out

    def arrays(self):
        return (memoryview(self.lnzc.copy()), memoryview(self.lptrc.copy()), memoryview(self.lsubc.copy()),
                memoryview(self.lvalc.copy()))


def factor(env, a, order=MINDEG, tol=0.0):
    outputs = [bytearray(b"sentinel") for _ in range(6)]
    code, lsize = env.computesparsecholesky_iidOOOOOOOOOO_8(0, order, tol, *lower_columns(a), *outputs)
    assert code == 0
    return Factor(outputs, lsize)


def check_packing(f, n):
    assert len(f.perm) == len(f.diag) == len(f.lnzc) == len(f.lptrc) == n
    assert sorted(f.perm) == list(range(n))
    assert f.lptrc[0] == 0 and (np.diff(f.lptrc) == f.lnzc[:-1]).all()
    assert f.lsize == f.lnzc.sum() == len(f.lsubc) == len(f.lvalc)
    for j in range(n):
        rows = f.lsubc[f.lptrc[j]:f.lptrc[j] + f.lnzc[j]]
        assert rows[0] == j and (np.diff(rows) > 0).all()


MATRICES = {
    "arrowhead": arrowhead(7),
    "random": sparse_spd(12),
    "diagonal": np.diag([3.0, 1.0, 2.0]),
    "tridiagonal": np.diag([4.0] * 6) + np.diag([-1.0] * 5, 1) + np.diag([-1.0] * 5, -1),
}


@pytest.mark.parametrize("order", [NATURAL, MINDEG])
@pytest.mark.parametrize("name", MATRICES)
def test_the_factor_reproduces_the_permuted_matrix(env, order, name):
    a = MATRICES[name]
    f = factor(env, a, order)
    check_packing(f, len(a))
    if order == NATURAL:
        assert list(f.perm) == list(range(len(a)))
    assert (f.diag == 0.0).all()
    low = f.dense()
    np.testing.assert_allclose(low @ low.T, a[np.ix_(f.perm, f.perm)], atol=1e-12)


@pytest.mark.parametrize("order,entries", [(NATURAL, lambda n: n * (n + 1) // 2), (MINDEG, lambda n: 2 * n - 1)])
def test_minimum_degree_keeps_an_arrowhead_sparse(env, order, entries):
    n = 10
    assert factor(env, arrowhead(n), order).lsize == entries(n)


def test_an_empty_matrix(env):
    outputs = [bytearray(b"x") for _ in range(6)]
    assert env.computesparsecholesky_iidOOOOOOOOOO_8(0, MINDEG, 0.0, None, None, None, None, *outputs) == (0, 0)
    assert outputs == [b""] * 6
    for b in outputs:
        b.append(0)  # no export left behind


SINGULAR = np.array([[1.0, 1.0, 0.0], [1.0, 1.0, 0.0], [0.0, 0.0, 4.0]])


@pytest.mark.parametrize("order", [NATURAL, MINDEG])
def test_a_singular_matrix_is_factored_with_a_tolerance(env, order):
    tol = 1e-6
    f = factor(env, SINGULAR, order, tol)
    low = f.dense()
    assert (f.diag >= 0.0).all() and f.diag.max() > 0.0
    # The raised pivot is tol times the largest diagonal entry.
    assert np.isclose(low.diagonal().min() ** 2, tol * 4.0)
    np.testing.assert_allclose(low @ low.T, SINGULAR[np.ix_(f.perm, f.perm)] + np.diag(f.diag), atol=1e-12)


@pytest.mark.parametrize("tol", [0.0, -1.0])
@pytest.mark.parametrize("a", [SINGULAR, np.array([[1.0, 2.0], [2.0, 1.0]]), np.diag([-1.0, 2.0])])
def test_without_a_tolerance_it_is_refused(env, journal, tol, a):
    outputs = [bytearray(b"sentinel") for _ in range(6)]
    journal.reset()
    assert env.computesparsecholesky_iidOOOOOOOOOO_8(0, NATURAL, tol, *lower_columns(a), *outputs) == \
        (RES["ERR_NOT_POSITIVE_DEFINITE"], None)
    assert outputs == [b"sentinel"] * 6
    assert "ZRQ_freeenv" not in journal.names()


def test_the_largest_diagonal_is_1_when_none_is_positive(env):
    f = factor(env, np.zeros((2, 2)), NATURAL, 0.25)
    np.testing.assert_allclose(f.diag, [0.25, 0.25])


def test_the_thread_count_is_ignored(env):
    a = MATRICES["random"]
    a_factor = factor(env, a)
    outputs = [bytearray() for _ in range(6)]
    env.computesparsecholesky_iidOOOOOOOOOO_8(-5, MINDEG, 0.0, *lower_columns(a), *outputs)
    assert Factor(outputs, a_factor.lsize).lvalc.tolist() == a_factor.lvalc.tolist()


def solve(env, f, b):
    """x with A x = b from the factor of A: L L^T y = b[perm], x[perm] = y."""
    y = np.ascontiguousarray(b[f.perm])
    assert env.sparsetriangularsolvedense_iOOOOO_7(0, *f.arrays(), memoryview(y)) == (0, None)
    assert env.sparsetriangularsolvedense_iOOOOO_7(1, *f.arrays(), memoryview(y)) == (0, None)
    x = np.empty_like(y)
    x[f.perm] = y
    return x


@pytest.mark.parametrize("order", [NATURAL, MINDEG])
@pytest.mark.parametrize("name", ["random", "arrowhead"])
def test_triangular_solves_with_the_factor_solve_a(env, order, name):
    a = MATRICES[name]
    b = RNG.standard_normal(len(a))
    np.testing.assert_allclose(a @ solve(env, factor(env, a, order), b), b, atol=1e-10)


@pytest.mark.parametrize("transposed", [0, 1])
def test_rows_of_a_column_may_come_in_any_order(env, transposed):
    low = np.array([[2.0, 0.0, 0.0], [1.0, 3.0, 0.0], [-1.0, 0.5, 4.0]])
    # Column 0 with its diagonal last, column 1 as given.
    lnzc, lptrc = mv([3, 2, 1], np.int32), mv([0, 3, 5], np.int64)
    lsubc, lvalc = mv([2, 1, 0, 2, 1, 2], np.int32), mv([-1.0, 1.0, 2.0, 0.5, 3.0, 4.0], np.float64)
    b = np.array([1.0, 2.0, 3.0])
    x = b.copy()
    assert env.sparsetriangularsolvedense_iOOOOO_7(transposed, lnzc, lptrc, lsubc, lvalc, memoryview(x)) == \
        (0, None)
    np.testing.assert_allclose((low.T if transposed else low) @ x, b)


def compute(env, anzc, aptrc, asubc, avalc, order=NATURAL):
    outputs = [bytearray(b"sentinel") for _ in range(6)]
    code = env.computesparsecholesky_iidOOOOOOOOOO_8(0, order, 0.0, anzc, aptrc, asubc, avalc, *outputs)
    assert outputs == [b"sentinel"] * 6
    return code


def i32(*v):
    return mv(v, np.int32)


def i64(*v):
    return mv(v, np.int64)


def f64(*v):
    return mv(v, np.float64)


FACTOR_CODES = [
    ("row above the diagonal", (i32(1, 1), i64(0, 1), i32(0, 0), f64(1, 1)), "ERR_INDEX"),
    ("row past n", (i32(1, 1), i64(0, 1), i32(0, 2), f64(1, 1)), "ERR_INDEX"),
    ("negative count", (i32(1, -1), i64(0, 1), i32(0, 1), f64(1, 1)), "ERR_INCONSISTENT"),
    ("null rows", (i32(1, 1), i64(0, 1), None, f64(1, 1)), "ERR_NULL_ARGUMENT"),
    ("null values", (i32(1, 1), i64(0, 1), i32(0, 1), None), "ERR_NULL_ARGUMENT"),
]


@pytest.mark.parametrize("name,arrays,code", FACTOR_CODES, ids=[c[0] for c in FACTOR_CODES])
def test_factor_refusals(env, name, arrays, code):
    assert compute(env, *arrays) == (RES[code], None)


def test_a_negative_start_is_inconsistent(env):
    # With neither payload array given the binding has nothing to test.
    assert compute(env, i32(0, 0), i64(-1, 0), None, None) == (RES["ERR_INCONSISTENT"], None)


@pytest.mark.parametrize("order", [-1, 2])
def test_an_unknown_order(env, order):
    assert compute(env, *lower_columns(np.eye(2)), order=order) == (RES["ERR_VALUE"], None)


def test_entries_at_one_position_add_up(env):
    outputs = [bytearray() for _ in range(6)]
    code, lsize = env.computesparsecholesky_iidOOOOOOOOOO_8(0, NATURAL, 0.0, i32(2), i64(0), i32(0, 0), f64(1, 3),
                                                            *outputs)
    assert (code, lsize) == (0, 1)
    assert Factor(outputs, lsize).lvalc.tolist() == [2.0]


SOLVE_CODES = [
    # (lnzc, lptrc, lsubc, lvalc, transposed, code) for n = 2
    ("range past lsize", (i32(2, 1), i64(0, 2), i32(0, 1), f64(1, 1)), 0, "ERR_INCONSISTENT"),
    ("negative start", (i32(2, 1), i64(0, -1), i32(0, 1, 1), f64(1, 1, 1)), 0, "ERR_INCONSISTENT"),
    ("negative count", (i32(2, -1), i64(0, 2), i32(0, 1, 1), f64(1, 1, 1)), 1, "ERR_INCONSISTENT"),
    ("row above the diagonal", (i32(1, 2), i64(0, 1), i32(0, 0, 1), f64(1, 1, 1)), 0, "ERR_INDEX"),
    ("row past n", (i32(2, 1), i64(0, 2), i32(0, 2, 1), f64(1, 1, 1)), 1, "ERR_INDEX"),
    ("no diagonal", (i32(1, 1), i64(0, 1), i32(1, 1), f64(1, 1)), 0, "ERR_VALUE"),
    ("zero diagonal", (i32(2, 1), i64(0, 2), i32(0, 1, 1), f64(1, 1, 0)), 1, "ERR_VALUE"),
    ("unknown direction", (i32(1, 1), i64(0, 1), i32(0, 1), f64(1, 1)), 2, "ERR_VALUE"),
]


@pytest.mark.parametrize("name,arrays,transposed,code", SOLVE_CODES, ids=[c[0] for c in SOLVE_CODES])
def test_solve_refusals_leave_b(env, name, arrays, transposed, code):
    b = np.array([5.0, 7.0])
    assert env.sparsetriangularsolvedense_iOOOOO_7(transposed, *arrays, memoryview(b)) == (RES[code], None)
    assert b.tolist() == [5.0, 7.0]


def test_the_outputs_are_copied_and_freed(env, journal):
    a = MATRICES["tridiagonal"]
    journal.reset()
    f = factor(env, a)
    names = journal.names()
    assert names[0] == "ZRQ_computesparsecholesky"
    assert names[1:] == ["ZRQ_freeenv"] * 6
    assert f.lsize == 11


def test_a_failed_copy_still_frees_every_array(env, journal):
    outputs = [bytearray() for _ in range(6)]
    held = memoryview(outputs[2])  # lnzc cannot be resized
    journal.reset()
    with pytest.raises(BufferError):
        env.computesparsecholesky_iidOOOOOOOOOO_8(0, NATURAL, 0.0, *lower_columns(np.eye(3)), *outputs)
    held.release()
    assert journal.names() == ["ZRQ_computesparsecholesky"] + ["ZRQ_freeenv"] * 6
    # Those copied before keep what they got; the others are as they were.
    assert np.frombuffer(bytes(outputs[0]), np.int32).tolist() == [0, 1, 2]
    assert len(outputs[1]) == 24 and outputs[2:] == [b""] * 4


def test_a_nonzero_code_frees_nothing(env, journal):
    journal.reset()
    journal.fail_next("ZRQ_computesparsecholesky", 66)
    assert compute(env, *lower_columns(np.eye(2))) == (66, None)
    assert journal.names() == ["ZRQ_computesparsecholesky"]


BYTES = [bytearray() for _ in range(6)]

OUTPUT_NAMES = "perm diag lnzc lptrc lsubc lvalc".split()


@pytest.mark.parametrize("wrong", range(6))
def test_every_output_must_be_a_bytearray_before_the_length_group(env, journal, wrong):
    outputs = [bytearray(b"keep") for _ in range(6)]
    outputs[wrong] = memoryview(bytearray(8))
    journal.reset()
    with pytest.raises(TypeError) as info:
        env.computesparsecholesky_iidOOOOOOOOOO_8(0, NATURAL, 0.0, i32(1), i64(0, 1), None, None, *outputs)
    assert str(info.value) == "Bytearray object for argument " + OUTPUT_NAMES[wrong]
    assert journal.names() == []
    assert [o for k, o in enumerate(outputs) if k != wrong] == [b"keep"] * 5


MESSAGES = [
    ((i32(1), i64(0, 1), None, None, *BYTES), "Mismatching lengths of arguments anzc,aptrc"),
    ((i32(1, 1), i64(0, 1), i32(0), f64(1, 1), *BYTES), "Array is too short in argument asubc"),
    ((i32(1, 1), i64(0, 1), i32(0, 1), f64(1), *BYTES), "Array is too short in argument avalc"),
    ((i32(1, 1), i64(0, 2 ** 62), i32(0, 1), f64(1, 1), *BYTES), "Array is too short in argument asubc"),
    ((i32(1, 1), i64(0, -1), None, f64(1, 1), *BYTES), "Array is too short in argument avalc"),
    ((i64(1, 1), i64(0, 1), None, None, *BYTES), "Expected a continuous memoryview object for argument anzc"),
    (([1], None, None, None, *BYTES), "Expected a memoryview object for argument anzc"),
]


@pytest.mark.parametrize("args,message", MESSAGES)
def test_factor_binding_refusals(env, journal, args, message):
    journal.reset()
    with pytest.raises(TypeError) as info:
        env.computesparsecholesky_iidOOOOOOOOOO_8(0, NATURAL, 0.0, *args)
    assert str(info.value) == message
    assert journal.names() == []


def test_longer_payload_arrays_are_accepted(env):
    outputs = [bytearray() for _ in range(6)]
    anzc, aptrc, asubc, avalc = lower_columns(np.eye(2) * 4.0)
    code, lsize = env.computesparsecholesky_iidOOOOOOOOOO_8(0, NATURAL, 0.0, anzc, aptrc, i32(0, 1, 9, 9),
                                                            f64(4, 4, 9), *outputs)
    assert (code, lsize) == (0, 2)
    assert Factor(outputs, lsize).lvalc.tolist() == [2.0, 2.0]


@pytest.mark.parametrize("args,message", [
    ((i32(1), i64(0), i32(0), f64(1), memoryview(np.zeros(2))), "Mismatching lengths of arguments b,lnzc,lptrc"),
    ((None, i64(0, 1), None, None, memoryview(np.zeros(1))), "Mismatching lengths of arguments b,lnzc,lptrc"),
    ((i32(1), i64(0), i32(0), f64(1, 2), memoryview(np.zeros(1))), "Mismatching lengths of arguments lsubc,lvalc"),
    ((i32(1), i64(0), i32(0), f64(1), memoryview(bytes(8)).cast("d")),
     "Expected a writable memoryview object for argument b"),
    ((i32(1), i32(0), i32(0), f64(1), None), "Expected a continuous memoryview object for argument lptrc"),
])
def test_solve_binding_refusals(env, journal, args, message):
    journal.reset()
    with pytest.raises(TypeError) as info:
        env.sparsetriangularsolvedense_iOOOOO_7(0, *args)
    assert str(info.value) == message
    assert journal.names() == []


def test_the_solve_passes_its_group_counts(env, journal):
    journal.reset()
    b = np.array([4.0])
    assert env.sparsetriangularsolvedense_iOOOOO_7(0, None, i64(0), i32(0), f64(2), memoryview(b)) == \
        (RES["ERR_NULL_ARGUMENT"], None)
    [call] = journal.calls()
    assert (call.args["n"], call.args["lsize"], call.args["lnzc"]) == (1, 1, None)
