"""The ACC element tables, the variable ACC membership, the ACC row list, the
positive filter and the two maxima."""
import pytest

import fragments as F
from evaluated_rows import BIG, wrap32
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, after_writes, f64, float64_stack, i32, i64, int32_stack

S32, SF = INT32_SENTINEL, FLOAT64_SENTINEL


def element_tables(n=24):
    return int32_stack(n), int32_stack(n), int32_stack(n), float64_stack(n)


def test_element_tables_of_a_batch():
    accid, afe, ofs, scale = element_tables()
    aconidxs = i32([10, 11, 12, 20, 21, 22])
    afeidxs = i32([100, 101, 102, 200, 201, 202])
    assert F._c_closure_4(i32([4, 7]), accid, afe, ofs, scale, aconidxs, afeidxs, 3, 2) is None
    assert list(accid) == after_writes(accid, {10: [4] * 3, 20: [7] * 3})
    assert list(ofs) == after_writes(ofs, {10: [0, 1, 2], 20: [0, 1, 2]})
    assert list(afe) == after_writes(afe, {10: [100, 101, 102], 20: [200, 201, 202]})
    assert list(scale) == after_writes(scale, {10: [1.0] * 3, 20: [1.0] * 3})


def test_recording_again_resets_an_off_diagonal_scale():
    accid, afe, ofs, scale = element_tables(6)
    args = (i32([0]), accid, afe, ofs, scale, i32([0, 1, 2]), i32([5, 6, 7]), 3, 1)
    F._c_closure_4(*args)
    # A 2 x 2 triangle-packed ACC: element 1 is the strictly lower entry.
    assert F._c_closure_87(scale, i32([0, 1, 2]), 1, 2, 1, 2, 1, 0, 0.5) == 3
    assert list(scale[:3]) == [1.0, 0.5, 1.0]
    F._c_closure_4(*args)
    assert list(scale[:3]) == [1.0, 1.0, 1.0]


@pytest.mark.parametrize("d,n", [(3, 0), (0, 2), (-1, 2), (3, -1)])
def test_element_tables_of_an_empty_batch(d, n):
    tables = element_tables(8)
    F._c_closure_4(i32([1, 2]), *tables, i32([0, 1, 2, 3, 4, 5]), i32([0] * 6), d, n)
    assert all(len(set(t)) == 1 for t in tables)


def test_membership_placement_and_reset():
    idx, ofs = int32_stack(12), int32_stack(12)
    F._c_closure_9(i32([3, 8, 9]), 2, 5, i32([4, 7, 1, 11, 2]), idx, ofs)
    placed = {4: (3, 0), 7: (3, 1), 1: (8, 0), 11: (8, 1), 2: (9, 0)}
    assert {h: (idx[h], ofs[h]) for h in range(12) if idx[h] != S32} == placed
    # Marking after placing undoes the placement; the offsets stay.
    F._c_closure_10(2, i32([7, 2, 4]), idx)
    assert [idx[h] for h in (4, 7, 1, 11, 2)] == [3, -1, 8, 8, -1]
    assert ofs[7] == 1 and ofs[2] == 0


@pytest.mark.parametrize("d", [0, -1, -3])
def test_membership_without_a_positive_size_writes_nothing(d):
    idx, ofs = int32_stack(6), int32_stack(6)
    F._c_closure_9(i32([3, 8]), d, 4, i32([1, 2, 3, 4]), idx, ofs)
    assert list(idx) == list(ofs) == [S32] * 6


def test_acc_row_list_one_block():
    afe, b = int32_stack(8), float64_stack(8)
    F._c_closure_2(afe, b, i32([9, 9, 40, 41, 42]), 2, 3, f64([1.5, -2.0, 0.0]), 3)
    assert list(afe) == after_writes(afe, {3: [40, 41, 42]})
    assert list(b) == after_writes(b, {3: [1.5, -2.0, 0.0]})


def test_acc_row_list_lower_and_upper_blocks():
    afe, b = int32_stack(15), float64_stack(15)
    F._c_closure_1(afe, b, i32([0, 50, 51]), 1, 10, f64([-1.0, -2.0]), 2, f64([1.0, 2.0]))
    assert list(afe) == after_writes(afe, {10: [50, 51, 50, 51]})
    assert list(b) == after_writes(b, {10: [-1.0, -2.0, 1.0, 2.0]})


@pytest.mark.parametrize("n", [0, -2])
def test_acc_row_lists_of_no_rows(n):
    afe, b = int32_stack(4), float64_stack(4)
    F._c_closure_2(afe, b, i32([1]), 0, 0, f64([1.0]), n)
    F._c_closure_1(afe, b, i32([1]), 0, 0, f64([1.0]), n, f64([2.0]))
    assert list(afe) == [S32] * 4 and list(b) == [SF] * 4


# (idxs, nkept, written from nkept)
POSITIVE_CASES = [
    ([-3, 0, 5, 2], 4, [5, 2]),
    ([BIG + 3, 1, -BIG], 0, [wrap32(BIG + 3), 1]),
    ([0, -1], 2, []),
    (None, 3, []),
]


@pytest.mark.parametrize("idxs,nkept,kept", POSITIVE_CASES)
def test_positive_filter_and_its_sizing_pass(idxs, nkept, kept):
    v = None if idxs is None else i64(idxs)
    for size, fill in [(F._c_closure_13, F._c_closure_14), (F._c_closure_11, F._c_closure_12)]:
        assert size(nkept, v) == nkept + len(kept)
        out = int32_stack(8)
        assert fill(v, nkept, out) == nkept + len(kept)
        assert list(out) == after_writes(out, {nkept: kept})


# (kernel, array, maxidx, result)
MAXIMA = [
    (F._c_closure_3, [2, 6, 1], 0, 6),
    (F._c_closure_3, [2, 6, 1], 9, 9),
    (F._c_closure_3, [], -1, -1),
    (F._c_closure_3, None, -1, -1),
    (F._c_closure_3, [-5, -7], -9, -5),
    (F._c_closure_6, [9, 2, 4], 0, 4),     # entry 0 is not read
    (F._c_closure_5, [9, 2, 4], 0, 4),
    (F._c_closure_6, [9], 0, 0),
    (F._c_closure_6, None, 3, 3),
    (F._c_closure_6, [1, -4, -2], -8, -2),
]


@pytest.mark.parametrize("kernel,values,maxidx,result", MAXIMA)
def test_maxima(kernel, values, maxidx, result):
    v = None if values is None else i32(values)
    got = kernel(v, maxidx) if kernel is F._c_closure_3 else kernel(maxidx, v)
    assert got == result
