"""Picks by linear index from dense and sparse expressions (sizing pass,
fill pass) against numpy take, the linearisation of multi-index tables
against numpy's ravel_multi_index, and the range tests."""
import random

import numpy as np
import pytest

import fragments as F
from reshapes import gathered, operand_bytes, place, random_operand
from result_checks import ResultLayout, terms
from stacks import i32, i64, int64_stack

SPMAP = 3


def pick_road(expression, idxs, sparse, programs, start=(0, 0)):
    """Sizing then fill; `start` = the fill's (codeatom, innz). Returns the
    result's layout and the scratch map (sparse operands)."""
    s, at = place(expression, sparse, programs)
    picks = i64(idxs)
    if sparse:
        sizes = F._c_closure_410(at["codeptr"], picks, at["ncodeatom"], at["nelem"], at["ptr"], 0, 0, at["sp"],
                                 SPMAP, s.wi32, s.wi64, s.xi32)
    else:
        sizes = F._c_closure_408(at["codeptr"], picks, at["ncodeatom"], at["ptr"], 0, 0, s.wi32)
    natoms, nnz = sizes
    codeatom, innz = start
    r = ResultLayout(s, natoms > 0, (codeatom + natoms, innz + nnz), len(idxs), sparse=False)
    before = operand_bytes(s), bytes(s.xi32)
    args = (at["cconst"], at["code"], codeatom, at["codeptr"], at["cof"], picks, innz, at["nidxs"], at["ptr"],
            r.rcconst, r.rcode, r.rcodeptr, r.rcof, s.rf64, s.ri32, s.ri64, natoms, r.rnidxs, r.rptr)
    if sparse:
        got = F._c_closure_411(*args, SPMAP, s.wf64, s.wi32, s.wi64, s.xi32)
    else:
        got = F._c_closure_409(*args, s.wf64, s.wi32, s.wi64)
    assert (operand_bytes(s), bytes(s.xi32)) == before
    assert got == (codeatom + natoms, innz + nnz)
    return r, list(s.xi32[SPMAP:SPMAP + len(idxs)])


@pytest.mark.parametrize("sparse", [False, True])
@pytest.mark.parametrize("programs", [False, True])
@pytest.mark.parametrize("size", [1, 4, 9])
@pytest.mark.parametrize("seed", range(4))
def test_random_picks_against_take(sparse, programs, size, seed):
    rng = random.Random(f"{sparse}{programs}{size}{seed}")
    x = random_operand(rng, (size,), sparse, programs)
    # Repeats, and for sparse operands indices not stored.
    idxs = [rng.randrange(size) for _ in range(rng.randint(0, 7))]
    r, spmap = pick_road(x, idxs, sparse, programs)
    r.check_writes(0)
    expected = gathered(x, np.take(np.arange(size), idxs).reshape(-1, 1), sparse_result=False)
    assert terms(r.expression()) == expected
    if sparse:
        stored = [v for v, _ in x]
        assert spmap == [stored.index(v) if v in stored else -1 for v in idxs]


def test_sparse_picks_of_unstored_indices_are_empty_elements():
    x = [(2, [(7, 1.5, ([1], [0.0]))]), (5, [(8, 2.5, ([2], [3.0])), (9, 0.0, ([1], [1.0]))])]
    r, spmap = pick_road(x, [5, 0, 2, 5, 6], True, True)
    assert spmap == [1, -1, 0, 1, -1]
    assert [r.s.ri32[r.rptr + 1 + k] for k in range(5)] == [2, 2, 3, 5, 5]
    assert r.sizes == (5, 5)


def test_picks_from_a_sparse_operand_with_nothing_stored():
    r, spmap = pick_road([], [0, 3], True, False)
    assert spmap == [-1, -1]
    assert terms(r.expression()) == [(0, []), (1, [])]


@pytest.mark.parametrize("sparse", [False, True])
def test_no_picks_write_nothing_and_keep_the_counters(sparse):
    s, at = place([(0, [(1, 1.0, ([2], [1.0]))])], sparse, True)
    before = [bytes(a) for a in vars(s).values()]
    if sparse:
        assert F._c_closure_410(at["codeptr"], None, 1, 1, at["ptr"], 4, 5, 0, 0, s.wi32, s.wi64, s.xi32) == (4, 5)
        got = F._c_closure_411(0, 0, 6, 0, 0, None, 7, 0, 0, 0, 0, 0, 0, s.rf64, s.ri32, s.ri64, 1, 0, 0, 0,
                               s.wf64, s.wi32, s.wi64, s.xi32)
    else:
        assert F._c_closure_408(at["codeptr"], i64([]), 1, at["ptr"], 4, 5, s.wi32) == (4, 5)
        got = F._c_closure_409(0, 0, 6, 0, 0, None, 7, 0, 0, 0, 0, 0, 0, s.rf64, s.ri32, s.ri64, 1, 0, 0,
                               s.wf64, s.wi32, s.wi64)
    assert got == (6, 7)
    assert [bytes(a) for a in vars(s).values()] == before


def test_counters_and_cursors_continue():
    x = [(v, [(20 + v, 1.0, ([2, 2, 3], [1.0, 2.0, 0.0]))]) for v in range(3)]
    s, at = place(x, False, True)
    # Atoms counted only when the operand carries programs.
    assert F._c_closure_408(at["codeptr"], i64([2, 2]), at["ncodeatom"], at["ptr"], 10, 20, s.wi32) == (16, 22)
    assert F._c_closure_408(at["codeptr"], i64([2, 2]), 0, at["ptr"], 10, 20, s.wi32) == (10, 22)
    r, _ = pick_road(x, [1, 0], False, True, start=(4, 3))
    assert [r.s.ri32[r.rptr + 1 + k] for k in range(2)] == [4, 5]
    assert [r.s.ri32[r.rcodeptr + 4 + k] for k in range(2)] == [7, 10]
    assert [r.s.ri64[r.rnidxs + 3 + k] for k in range(2)] == [21, 20]


# ---- multi-index tables ------------------------------------------------------

def table_views(rows):
    """One multi-index table as a C-ordered array, a Fortran-ordered one
    and a row-strided view: the kernels read through both strides."""
    base = np.array(rows, dtype=np.int32).reshape(len(rows), -1)
    spread = np.zeros((2 * len(rows), base.shape[1] + 1), dtype=np.int32)
    spread[::2, :base.shape[1]] = base
    return [base, np.asfortranarray(base), spread[::2, :base.shape[1]]]


@pytest.mark.parametrize("shape", [(4,), (2, 3), (3, 1, 5), (2, 2, 2, 3)])
@pytest.mark.parametrize("seed", range(3))
def test_linearisation_against_ravel_multi_index(shape, seed):
    rng = np.random.default_rng(seed)
    rows = np.stack([rng.integers(0, e, 6) for e in shape], axis=1)
    want = np.ravel_multi_index(rows.T, shape).tolist()
    for table in table_views(rows):
        out = int64_stack(6)
        F._c_closure_406(table, len(shape), i32(shape), out)
        assert list(out) == want


def test_linearisation_reads_nd_columns_and_writes_one_index_per_row():
    table = np.array([[1, 2, 9], [0, 1, 9]], dtype=np.int32)
    out = int64_stack(4)
    F._c_closure_406(table, 2, i32([2, 3]), out)
    assert list(out) == [5, 1, 99998, 99998]
    # One axis: the row's single entry.
    F._c_closure_406(table, 1, i32([2]), out)
    assert list(out[:2]) == [1, 0]


def test_linearisation_of_rows_without_axes():
    """nd = 0: each row is the index 0 of a scalar, and no strides table
    is set up past its end."""
    out = int64_stack(3)
    F._c_closure_406(np.zeros((2, 0), dtype=np.int32), 0, None, out)
    assert list(out) == [0, 0, 99998]
    F._c_closure_406(None, 0, None, out)
    F._c_closure_406(np.zeros((0, 2), dtype=np.int32), 2, i32([3, 3]), None)


# ---- range tests -------------------------------------------------------------

BIG = 2 ** 62

LINEAR_RANGES = [
    ([0, 1, 2], 3, False, False),
    ([3], 3, False, True),          # equal to the size
    ([0, -1], 3, False, True),      # negative
    ([-2 ** 63], 3, False, True),
    ([BIG - 1], BIG, False, False),  # 64-bit compare
    ([BIG], BIG, False, True),
    ([0], 0, False, True),
    ([], 3, False, False),
    (None, 3, False, False),
    (None, 3, True, True),          # the flag passed in stays set
    ([0, 1], 3, True, True),
]


@pytest.mark.parametrize("values,size,flag,expected", LINEAR_RANGES)
def test_linear_range_tests(values, size, flag, expected):
    buf = None if values is None else i64(values)
    assert F._c_closure_407(buf, size, flag) is expected
    assert F._c_closure_404(flag, buf, size) is expected


MULTI_RANGES = [
    ([[0, 0], [1, 2]], 2, [2, 3], False, False),
    ([[0, 3]], 2, [2, 3], False, True),    # equal to the extent
    ([[2, 0]], 2, [2, 3], False, True),
    ([[0, -1]], 2, [2, 3], False, True),   # negative
    ([[-1, 0]], 2, [2, 3], False, True),
    ([[1, 9]], 1, [2], False, False),      # only nd columns are read
    ([[1, 2]], 0, None, False, False),
    ([[0, 0]], 2, [2, 3], True, True),     # the flag passed in stays set
]


@pytest.mark.parametrize("rows,nd,shape,flag,expected", MULTI_RANGES)
def test_multi_index_range_tests(rows, nd, shape, flag, expected):
    for table in table_views(rows):
        assert F._c_closure_405(table, nd, None if shape is None else i32(shape), flag) is expected


def test_multi_index_range_test_of_no_table():
    assert F._c_closure_405(None, 2, None, False) is False
    assert F._c_closure_405(None, 2, None, True) is True


@pytest.mark.parametrize("kernel", [
    lambda table: F._c_closure_405(table, 1, i32([3]), False),
    lambda table: F._c_closure_406(table, 1, i32([3]), int64_stack(2)),
])
def test_tables_must_be_two_dimensional(kernel):
    with pytest.raises(ValueError, match="^Invalid array shape or type for argument 'idxs'$"):
        kernel(i32([1, 2]))
