"""Range and order checks of triplet matrices, sparse tensors and sparse
vectors: flags combined with the flags passed in, nothing raised for bad
data, nothing written."""
import itertools

import pytest

import fragments
from stacks import f64, i32, i64

# (name, nrows, ncols, msubi, msubj, out of range, out of order)
TRIPLETS = [
    ("valid", 3, 3, [0, 0, 1, 2], [0, 2, 1, 0], False, False),
    ("rows rise while columns fall", 3, 3, [0, 1, 2], [2, 1, 0], False, False),
    ("single entry", 3, 3, [2], [2], False, False),
    ("empty", 3, 3, [], [], False, False),
    ("none", 3, 3, None, None, False, False),
    ("repeated pair", 3, 3, [0, 0], [1, 1], False, True),
    ("column falls within a row", 3, 3, [1, 1, 1], [0, 2, 1], False, True),
    ("row falls", 3, 3, [2, 1], [0, 2], False, True),
    ("row below 0", 3, 3, [-1, 0], [0, 1], True, False),
    ("row at nrows", 3, 3, [0, 3], [0, 0], True, False),
    ("column below 0", 3, 3, [0, 1], [0, -1], True, False),
    ("column at ncols", 3, 3, [0, 1], [0, 3], True, False),
    ("no rows", 0, 3, [0], [0], True, False),
    ("no columns", 3, 0, [0], [0], True, False),
    ("out of range and unsorted", 3, 3, [1, 3, 0], [0, 0, 0], True, True),
    # The column of an entry whose row is out of range is not read.
    ("row out of range, no columns", 3, 3, [-1], None, True, False),
]


def as_buffer(values):
    return None if values is None else i32(values)


def _combined(o, u, r, s):
    return (o or r, u or s)


def _range_first(o, u, r, s):
    return (True, u) if o or r else (False, u or s)


def _both(number):
    return lambda o, u, nrows, ncols, mnnz, subi, subj: getattr(fragments, f"_c_closure_{number}")(
        o, u, nrows, ncols, mnnz, subi, subj)


# number: (call(outofrange, unsorted, nrows, ncols, mnnz, msubi, msubj),
#          expected(outofrange, unsorted, bad range, bad order)).
# The first three take their count from msubi and ignore mnnz; `valid`
# comes in as "neither flag set".
TRIPLET_CHECKS = {
    498: (lambda o, u, nrows, ncols, mnnz, subi, subj: fragments._c_closure_498(u, subi, subj),
          lambda o, u, r, s: u or s),
    497: (lambda o, u, nrows, ncols, mnnz, subi, subj: fragments._c_closure_497(o, nrows, ncols, subi, subj),
          lambda o, u, r, s: o or r),
    496: (lambda o, u, nrows, ncols, mnnz, subi, subj: fragments._c_closure_496(nrows, ncols, subi, subj,
                                                                              not (o or u)),
          lambda o, u, r, s: not (o or u or r or s)),
    475: (lambda o, u, nrows, ncols, mnnz, subi, subj: fragments._c_closure_475(u, mnnz, subi, subj),
          lambda o, u, r, s: u or s),
    474: (lambda o, u, nrows, ncols, mnnz, subi, subj: fragments._c_closure_474(o, nrows, ncols, mnnz, subi,
                                                                              subj),
          lambda o, u, r, s: o or r),
    482: (_both(482), _range_first),
    465: (_both(465), _combined),
    458: (_both(458), _combined),
    453: (_both(453), _combined),
}
COUNTS_MSUBI = (498, 497, 496)
FLAGS_IN = list(itertools.product([False, True], repeat=2))


@pytest.mark.parametrize("number", list(TRIPLET_CHECKS))
@pytest.mark.parametrize("case", TRIPLETS, ids=[c[0] for c in TRIPLETS])
def test_triplet_checks(number, case):
    run, expected = TRIPLET_CHECKS[number]
    _, nrows, ncols, subi, subj, bad_range, bad_order = case
    mnnz = 0 if subi is None else len(subi)
    for outofrange, unsorted in FLAGS_IN:
        got = run(outofrange, unsorted, nrows, ncols, mnnz, as_buffer(subi), as_buffer(subj))
        assert got == expected(outofrange, unsorted, bad_range, bad_order), (outofrange, unsorted)


@pytest.mark.parametrize("number", list(TRIPLET_CHECKS))
def test_triplet_entries_beyond_the_count_are_not_read(number):
    # Three entries counted (msubi's length, or mnnz); the tails beyond
    # would fail both tests.
    run, expected = TRIPLET_CHECKS[number]
    subi = [0, 1, 2] + ([] if number in COUNTS_MSUBI else [-1, 0])
    subj = [0, 1, 2, -7, 0]
    assert run(False, False, 3, 3, 3, i32(subi), i32(subj)) == expected(False, False, False, False)


def test_checks_write_nothing():
    subi, subj, idx = i32([2, 0, 5]), i32([1, 1, -1]), i64([4, 1, 9])
    before = (subi.tobytes(), subj.tobytes(), idx.tobytes())
    for run, _ in TRIPLET_CHECKS.values():
        run(False, False, 3, 3, 3, subi, subj)
    fragments._c_closure_459(False, False, idx, 5)
    fragments._c_closure_445(False, False, 5, idx)
    assert (subi.tobytes(), subj.tobytes(), idx.tobytes()) == before


# (name, indices, size, flags of the tensor check, flags of the vector check);
# flags are (outofrange, unsorted).
INDEX_LISTS = [
    ("valid", [0, 2, 4], 5, (False, False), (False, False)),
    ("last at size", [0, 5], 5, (True, False), (True, False)),
    ("single index at size", [5], 5, (True, False), (True, False)),
    ("single index inside", [4], 5, (False, False), (False, False)),
    ("last past size", [0, 6], 5, (True, False), (True, False)),
    ("first below 0", [-1, 2], 5, (True, False), (True, False)),
    ("repeated index", [1, 1], 5, (False, True), (False, True)),
    ("falling", [3, 1], 5, (False, True), (False, True)),
    # The vector check meets the bounds with its first and last index only.
    ("middle past size", [0, 9, 3], 5, (True, True), (False, True)),
    ("empty", [], 5, (False, False), (False, False)),
    ("none", None, 5, (False, False), (False, False)),
    ("size 0", [0], 0, (True, False), (True, False)),
]


def _indices(values):
    return None if values is None else i64(values)


@pytest.mark.parametrize("case", INDEX_LISTS, ids=[c[0] for c in INDEX_LISTS])
def test_sparse_tensor_and_vector_checks(case):
    _, values, size, tensor, vector = case
    for outofrange, unsorted in FLAGS_IN:
        assert fragments._c_closure_459(outofrange, unsorted, _indices(values), size) == \
            (outofrange or tensor[0], unsorted or tensor[1])
        assert fragments._c_closure_445(outofrange, unsorted, size, _indices(values)) == \
            (outofrange or vector[0], unsorted or vector[1])


def test_sparse_index_checks_compare_in_64_bits():
    big = 1 << 40
    assert fragments._c_closure_459(False, False, i64([big - 1]), big) == (False, False)
    assert fragments._c_closure_459(False, False, i64([big]), big) == (True, False)
    assert fragments._c_closure_445(False, False, big, i64([0, big - 1])) == (False, False)
    assert fragments._c_closure_445(False, False, big, i64([0, big])) == (True, False)


@pytest.mark.parametrize("call,name", [
    (lambda: fragments._c_closure_498(False, i32([0]), f64([0.0])), "msubj"),
    (lambda: fragments._c_closure_482(False, False, 1, 1, 1, i64([0]), i32([0])), "msubi"),
    (lambda: fragments._c_closure_465(False, False, 1, 1, 1, i32([0]), i64([0])), "msubj"),
    (lambda: fragments._c_closure_459(False, False, i32([0]), 5), "msp"),
    (lambda: fragments._c_closure_445(False, False, 5, f64([0.0])), "vsub3"),
], ids=["498", "482", "465", "459", "445"])
def test_bad_buffer_raises_naming_the_argument(call, name):
    with pytest.raises(ValueError, match=f"^Invalid array shape or type for argument '{name}'$"):
        call()
