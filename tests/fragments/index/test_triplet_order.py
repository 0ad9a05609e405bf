"""A triplet matrix into (row, column) order with the shifted counting sort:
counts, running sums, column pass and row pass; then duplicate counts and
sums along that order."""
import random

import pytest

import fragments
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL, f64, float64_stack, i32, i64, int32_stack, \
    int64_stack

count_both = {117: fragments._c_closure_117, 113: fragments._c_closure_113}  # (cptrb, nnz, rptrb, subi, subj)
count_rows = fragments._c_closure_124     # (nnz, rptrb, subi)
count_columns = fragments._c_closure_121  # (cptrb, nnz, subj)
ROW_SUMS = {n: getattr(fragments, f"_c_closure_{n}") for n in (125, 118, 114)}     # (nrows, rptrb)
COLUMN_SUMS = {n: getattr(fragments, f"_c_closure_{n}") for n in (122, 119, 115)}  # (cptrb, ncols)
column_pass = fragments._c_closure_123    # (cols, cptrb, nnz, subj)
row_pass = fragments._c_closure_126       # (cols, cptrb, ncols, rows, rptrb, subi)
count_distinct = fragments._c_closure_127  # (nnz, count, rows, subi, subj)
sum_duplicates = fragments._c_closure_128  # (count, nnz, rows, subi, subj, tsubi, tsubj, tval, val)


def order_triplets(subi, subj, nrows, ncols, count=117, row_sum=125, column_sum=122, separate_counts=False):
    """The whole sequence; returns rows, cols, rptrb and cptrb."""
    nnz = len(subi)
    rptrb, cptrb = i64([0] * (nrows + 2)), i64([0] * (ncols + 2))
    si, sj = i32(subi), i32(subj)
    if separate_counts:
        count_rows(nnz, rptrb, si)
        count_columns(cptrb, nnz, sj)
    else:
        count_both[count](cptrb, nnz, rptrb, si, sj)
    ROW_SUMS[row_sum](nrows, rptrb)
    COLUMN_SUMS[column_sum](cptrb, ncols)
    cols, rows = int32_stack(nnz), int32_stack(nnz)
    column_pass(cols, cptrb, nnz, sj)
    row_pass(cols, cptrb, ncols, rows, rptrb, si)
    return list(rows), list(cols), list(rptrb), list(cptrb)


def test_the_worked_example():
    subi, subj = [1, 0, 0, 1], [0, 1, 0, 0]
    rows, cols, rptrb, cptrb = order_triplets(subi, subj, 2, 2)
    assert cols == [0, 2, 3, 1]
    assert rows == [2, 1, 0, 3]
    assert rptrb[:3] == [0, 2, 4]
    assert cptrb[:3] == [0, 3, 4]


def test_counts_land_two_slots_up():
    rptrb, cptrb = int64_stack(4), int64_stack(4)
    for buf in (rptrb, cptrb):
        buf[0:4] = i64([0] * 4)
    count_both[117](cptrb, 3, rptrb, i32([1, 0, 1]), i32([0, 0, 1]))
    assert list(rptrb) == [0, 0, 1, 2]
    assert list(cptrb) == [0, 0, 2, 1]


NAME_CHOICES = [(117, 125, 122, False), (113, 118, 119, False), (117, 114, 115, True)]


@pytest.mark.parametrize("names", NAME_CHOICES, ids=lambda n: "-".join(map(str, n[:3])))
@pytest.mark.parametrize("seed", range(6))
def test_random_matrices_sort_by_row_then_column(seed, names):
    rng = random.Random(seed)
    nrows, ncols = rng.randrange(1, 6), rng.randrange(1, 6)
    nnz = rng.randrange(0, 25)
    subi = [rng.randrange(nrows) for _ in range(nnz)]
    subj = [rng.randrange(ncols) for _ in range(nnz)]
    count, row_sum, column_sum, separate = names
    rows, cols, rptrb, cptrb = order_triplets(subi, subj, nrows, ncols, count, row_sum, column_sum, separate)
    assert rows == sorted(range(nnz), key=lambda k: (subi[k], subj[k]))  # stable
    assert cols == sorted(range(nnz), key=lambda k: subj[k])
    assert rptrb[:nrows + 1] == [sum(1 for r in subi if r < b) for b in range(nrows + 1)]
    assert cptrb[:ncols + 1] == [sum(1 for c in subj if c < b) for b in range(ncols + 1)]


def test_running_sums_with_one_bucket_do_nothing():
    for kernel in ROW_SUMS.values():
        ptrb = i64([0, 0, 5])
        kernel(1, ptrb)
        assert list(ptrb) == [0, 0, 5]
    for kernel in COLUMN_SUMS.values():
        ptrb = i64([0, 0, 5])
        kernel(ptrb, 1)
        assert list(ptrb) == [0, 0, 5]


def test_running_sum_from_slot_one():
    ptrb = i64([0, 0, 2, 1, 3])
    ROW_SUMS[125](3, ptrb)
    assert list(ptrb) == [0, 0, 2, 3, 3]  # slot K + 1 keeps the last count


def test_column_pass_counts_the_low_32_bits_of_nnz():
    cptrb, cols = i64([0, 0, 1]), int32_stack(4)  # bucket starts from slot 1
    column_pass(cols, cptrb, 2**32 + 2, i32([0, 1, 0, 1]))
    assert list(cols) == [0, 1] + [INT32_SENTINEL] * 2
    assert list(cptrb) == [0, 1, 2]
    column_pass(cols, cptrb, 2**32 - 1, i32([0]))  # -1 in its low 32 bits: nothing
    assert list(cptrb) == [0, 1, 2]


def distinct_reference(subi, subj, val):
    sums = {}
    for key in sorted(zip(subi, subj)):
        sums[key] = 0.0
    for r, c, v in zip(subi, subj, val):
        sums[(r, c)] += v
    return sums


def test_duplicates_worked_example():
    subi, subj, val = [1, 0, 0, 1], [0, 1, 0, 0], [1.5, 2.0, 4.0, -0.5]
    rows = i32([2, 1, 0, 3])
    tsubi, tsubj, tval = int32_stack(4), int32_stack(4), float64_stack(4)
    tsubi[0], tsubj[0], tval[0] = subi[2], subj[2], val[2]
    got = sum_duplicates(1, 4, rows, i32(subi), i32(subj), tsubi, tsubj, tval, f64(val))
    assert got == 3 == count_distinct(4, 1, rows, i32(subi), i32(subj))
    assert list(tsubi) == [0, 0, 1, INT32_SENTINEL]
    assert list(tsubj) == [0, 1, 0, INT32_SENTINEL]
    assert list(tval) == [4.0, 2.0, 1.0, FLOAT64_SENTINEL]


@pytest.mark.parametrize("seed", range(6))
def test_duplicate_counts_and_sums_match_a_dict(seed):
    rng = random.Random(50 + seed)
    nrows, ncols, nnz = rng.randrange(1, 4), rng.randrange(1, 4), rng.randrange(1, 20)
    subi = [rng.randrange(nrows) for _ in range(nnz)]
    subj = [rng.randrange(ncols) for _ in range(nnz)]
    val = [float(rng.randrange(-4, 5)) for _ in range(nnz)]
    rows = order_triplets(subi, subj, nrows, ncols)[0]
    reference = distinct_reference(subi, subj, val)
    si, sj = i32(subi), i32(subj)
    assert count_distinct(nnz, 1, i32(rows), si, sj) == len(reference)
    assert count_distinct(nnz, 10, i32(rows), si, sj) == len(reference) + 9
    tsubi, tsubj, tval = int32_stack(nnz + 1), int32_stack(nnz + 1), float64_stack(nnz + 1)
    first = rows[0]
    tsubi[0], tsubj[0], tval[0] = subi[first], subj[first], val[first]
    got = sum_duplicates(1, nnz, i32(rows), si, sj, tsubi, tsubj, tval, f64(val))
    assert got == len(reference)
    triplets = list(zip(tsubi[:got], tsubj[:got], tval[:got]))
    assert triplets == [(r, c, v) for (r, c), v in reference.items()]  # zero sums stay
    assert tsubi[got] == INT32_SENTINEL


@pytest.mark.parametrize("nnz", [1, 0, -1])
def test_duplicates_with_fewer_than_two_entries(nnz):
    tval = float64_stack(2)
    assert count_distinct(nnz, 7, None, None, None) == 7
    assert sum_duplicates(7, nnz, None, None, None, None, None, tval, None) == 7
    assert list(tval) == [FLOAT64_SENTINEL] * 2


def test_refused_buffer_names():
    with pytest.raises(ValueError, match="argument 'rptrb'"):
        count_both[117](i64([0] * 3), 1, i32([0] * 3), i32([0]), i32([0]))
    with pytest.raises(ValueError, match="argument 'tval'"):
        sum_duplicates(1, 2, i32([0, 1]), i32([0, 0]), i32([0, 0]), i32([0, 0]), i32([0, 0]), i64([0, 0]),
                       f64([0, 0]))
