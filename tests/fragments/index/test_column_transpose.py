"""Row-compressed matrices to triplets in column order."""
import random

import pytest

import fragments
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL, f64, float64_stack, i32, i64, int32_stack, \
    int64_stack

# (kernel, triplet index stack, its sentinel)
FORMS = {
    "int32": (fragments._c_closure_120, int32_stack, INT32_SENTINEL),
    "int64": (fragments._c_closure_116, int64_stack, INT64_SENTINEL),
}


def transpose(form, rptrb, subj, val, cptrb, room):
    kernel, stack, _ = FORMS[form]
    tsubi, tsubj, tval = stack(room), stack(room), float64_stack(room)
    kernel(cptrb, len(rptrb) - 1, i64(rptrb), i32(subj), tsubi, tsubj, tval, f64(val))
    return list(tsubi), list(tsubj), list(tval)


@pytest.mark.parametrize("form", FORMS)
def test_worked_example(form):
    a, b, c = 1.5, -2.0, 4.0
    cptrb = i64([0, 2])
    tsubi, tsubj, tval = transpose(form, [0, 2, 3], [0, 1, 0], [a, b, c], cptrb, 3)
    assert (tsubi, tsubj, tval) == ([0, 1, 0], [0, 0, 1], [a, c, b])
    assert list(cptrb) == [2, 3]  # each cursor ends at its column's end


@pytest.mark.parametrize("form", FORMS)
@pytest.mark.parametrize("seed", range(6))
def test_random_matrices_match_a_column_grouping(form, seed):
    rng = random.Random(seed)
    nrows, ncols = rng.randrange(1, 6), rng.randrange(1, 6)
    entries = [(i, rng.randrange(ncols), float(rng.randrange(-9, 10)))
               for i in range(nrows) for _ in range(rng.randrange(0, 4))]  # repeats allowed within a row
    rptrb = [sum(1 for e in entries if e[0] < r) for r in range(nrows + 1)]
    subj = [e[1] for e in entries]
    val = [e[2] for e in entries]
    # Column starts as the shifted counting sort leaves them, seen from slot 1.
    shifted = i64([0] + [sum(1 for j in subj if j < c) for c in range(ncols + 1)])
    cursors = memoryview(shifted)[1:]
    nnz = len(entries)
    tsubi, tsubj, tval = transpose(form, rptrb, subj, val, cursors, nnz + 1)
    expected = sorted(entries, key=lambda e: e[1])  # stable: rows, then input order
    assert list(zip(tsubi, tsubj, tval))[:nnz] == expected
    assert (tsubi[nnz], tval[nnz]) == (FORMS[form][2], FLOAT64_SENTINEL)
    assert list(shifted)[1:ncols + 1] == [sum(1 for j in subj if j <= c) for c in range(ncols)]


@pytest.mark.parametrize("form", FORMS)
def test_no_rows_touch_nothing(form):
    kernel = FORMS[form][0]
    kernel(None, 0, None, None, None, None, None, None)
    kernel(None, -1, None, None, None, None, None, None)


def test_refused_index_widths():
    args = (i64([0]), 1, i64([0, 0]), i32([]))
    with pytest.raises(ValueError, match="argument 'tsubi'"):
        fragments._c_closure_120(*args, i64([0]), i32([0]), f64([0]), f64([0]))
    with pytest.raises(ValueError, match="argument 'tsubj'"):
        fragments._c_closure_116(*args, i64([0]), i32([0]), f64([0]), f64([0]))
