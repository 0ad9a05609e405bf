"""Column buckets on the scratch stack, of triplet matrices and of sparse
expressions, and the zeroed ranges that go with them."""
import random

import pytest

from constant_operands import call
from stacks import INT32_SENTINEL, i32, work_stacks, written

COLPTR, PERM = 4, 20


def bucket_reference(columns, ncols):
    """(start pointers, permutation): items grouped by column, stable."""
    perm = sorted(range(len(columns)), key=lambda e: columns[e])
    colptr = [sum(1 for c in columns if c < j) for j in range(ncols + 1)]
    return colptr, perm


def read_bucket(xi32, ncols, n):
    return list(xi32[COLPTR:COLPTR + ncols + 1]), list(xi32[PERM:PERM + n])


def matrix_bucket(number, st, ncols, subj, n=-1, pos=0):
    args = dict(ncols=ncols, mnnz=len(subj), msubj=i32(subj), xi32=st.xi32, colptr=COLPTR, perm=PERM,
                n=n, pos=pos)
    call(number, args)


def expression_bucket(st, ncols, pattern):
    for k, v in enumerate(pattern):
        st.wi64[3 + k] = v
    call(476, dict(ncol=ncols, perm=PERM, colptr=COLPTR, nelem=len(pattern), sp=3, wi64=st.wi64, xi32=st.xi32))


@pytest.mark.parametrize("seed", range(6))
def test_buckets_group_by_column_stably(seed):
    rng = random.Random(seed)
    ncols = rng.randint(1, 5)
    # Unsorted columns with repeats and empty columns: the bucket only groups.
    subj = [rng.randrange(ncols) for _ in range(rng.randint(0, 9))]
    expected = bucket_reference(subj, ncols)
    touched = set(range(COLPTR, COLPTR + ncols + 1)) | set(range(PERM, PERM + len(subj)))
    for number in (450, 466):
        st = work_stacks(40)
        matrix_bucket(number, st, ncols, subj)
        assert read_bucket(st.xi32, ncols, len(subj)) == expected
        assert set(written(st.xi32, INT32_SENTINEL)) == touched

    # A sparse expression's stored elements, keyed by linear index mod ncols.
    rows = rng.randint(1, 4)
    pattern = sorted(rng.sample(range(rows * ncols), rng.randint(0, rows * ncols)))
    st = work_stacks(40)
    expression_bucket(st, ncols, pattern)
    assert read_bucket(st.xi32, ncols, len(pattern)) == bucket_reference([v % ncols for v in pattern], ncols)
    assert set(written(st.xi32, INT32_SENTINEL)) == set(range(COLPTR, COLPTR + ncols + 1)) | \
        set(range(PERM, PERM + len(pattern)))


def test_all_entries_in_one_column():
    st = work_stacks(40)
    matrix_bucket(450, st, 4, [2, 2, 2])
    assert read_bucket(st.xi32, 4, 3) == ([0, 0, 0, 3, 3], [0, 1, 2])


@pytest.mark.parametrize("ncols", [0, -1, -5])
def test_no_columns_writes_only_the_first_pointer(ncols):
    for build in (lambda st: matrix_bucket(450, st, ncols, []),
                  lambda st: matrix_bucket(466, st, ncols, []),
                  lambda st: call(476, dict(ncol=ncols, perm=PERM, colptr=COLPTR, nelem=0, sp=0,
                                            wi64=st.wi64, xi32=st.xi32))):
        st = work_stacks(40)
        build(st)
        assert written(st.xi32, INT32_SENTINEL) == [COLPTR]
        assert st.xi32[COLPTR] == 0


@pytest.mark.parametrize("n,zeroed", [(-1, []), (0, [30]), (3, [30, 31, 32, 33])])
def test_zeroed_range_after_the_bucket_and_alone(n, zeroed):
    st = work_stacks(40)
    matrix_bucket(466, st, 2, [1, 0], n=n, pos=30)
    assert read_bucket(st.xi32, 2, 2) == ([0, 1, 2], [1, 0])
    assert [k for k in written(st.xi32, INT32_SENTINEL) if k >= 30] == zeroed
    assert all(st.xi32[k] == 0 for k in zeroed)

    st = work_stacks(40)
    call(471, dict(n=n, xi32=st.xi32, pos=30))
    assert written(st.xi32, INT32_SENTINEL) == zeroed
    assert all(st.xi32[k] == 0 for k in zeroed)


def test_expression_bucket_keys_in_64_bits():
    st = work_stacks(40)
    big = 3 << 33  # linear indices above 2**32, columns 0 and 1 of 3
    expression_bucket(st, 3, [big, big + 1, big + 3])
    assert read_bucket(st.xi32, 3, 3) == ([0, 2, 3, 3], [0, 2, 1])
