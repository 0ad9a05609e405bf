"""Work-array primitives: axis products (also those beside the block view,
the stacking geometry and the tensor size), the largest axis, the product-limit
test, shapes without one axis, and row-pointer table upkeep."""
import mmap

import pytest

import fragments as F
from stacks import after_writes, i32, int32_stack

INT_MAX = 2**31 - 1
POS = 3  # where the shape entries stand on the operand stack


def operand(entries):
    w = int32_stack(POS + len(entries) + 2)
    w[POS:POS + len(entries)] = i32(entries)
    return w


# Each product kernel called with (acc, first, last) for the exclusive
# range first < j < last, or (acc, naxes) for the leading axes.
WIDE_BETWEEN = {
    542: lambda w, acc, first, last: F._c_closure_542(acc, last, POS, w, first),
    541: lambda w, acc, first, last: F._c_closure_541(acc, POS, w, first, last),
}
NARROW_BETWEEN = {n: lambda w, acc, first, last, n=n: getattr(F, f"_c_closure_{n}")(acc, first, last, POS, w)
                  for n in (534, 528, 433, 424)}
NARROW_BETWEEN[437] = lambda w, acc, first, last: F._c_closure_437(first, last, acc, POS, w)
WIDE_LEADING = {
    540: lambda w, acc, naxes: F._c_closure_540(acc, POS, w, naxes),
    505: lambda w, acc, naxes: F._c_closure_505(naxes, POS, acc, w),
    **{n: lambda w, acc, naxes, n=n: getattr(F, f"_c_closure_{n}")(naxes, acc, POS, w) for n in (461, 359, 355)},
}
NARROW_LEADING = {n: lambda w, acc, naxes, n=n: getattr(F, f"_c_closure_{n}")(acc, naxes, POS, w)
                  for n in (533, 527, 430, 423)}
NARROW_LEADING[436] = lambda w, acc, naxes: F._c_closure_436(naxes, acc, POS, w)
# A plain product beside the block view: the flag comes back as passed.
NARROW_LEADING[554] = lambda w, acc, naxes: F._c_closure_554(naxes, True, acc, POS, w)[1]


def wrap32(v):
    return (v + 2**31) % 2**32 - 2**31


def wrap64(v):
    return (v + 2**63) % 2**64 - 2**63


BETWEEN_CASES = [
    ([3, 4, 5], 2, 0, 2, 8),      # only the entry 4
    ([3, 4, 5], 2, 1, 2, 2),      # empty range
    ([3, 4, 5], 2, -1, 3, 120),
    ([3, 4, 5], 2, 2, 0, 2),      # last below first
    ([3, 4, 5], 7, INT_MAX, 5, 7),  # first + 1 is past the int range: still empty
    ([-2, 5], 3, -1, 2, -30),     # entries widen with their sign
    ([65536, 65536], 1, -1, 2, 2**32),
    ([50000, 50000], 1, -1, 2, 2_500_000_000),
    ([65536] * 4, 1, -1, 4, 2**64),
]


@pytest.mark.parametrize("entries,acc,first,last,product", BETWEEN_CASES)
def test_range_products(entries, acc, first, last, product):
    w = operand(entries)
    for number, kernel in WIDE_BETWEEN.items():
        assert kernel(w, acc, first, last) == wrap64(product), number
    for number, kernel in NARROW_BETWEEN.items():
        assert kernel(w, acc, first, last) == wrap32(product), number
    assert list(w) == list(operand(entries))


LEADING_CASES = [
    ([3, 4, 5], 2, 3, 120),
    ([3, 4, 5], 2, 0, 2),
    ([3, 4, 5], 2, -4, 2),
    ([-2, 5], 3, 2, -30),
    ([65536, 65536], 1, 2, 2**32),        # 0 in 32 bits
    ([50000, 50000], 1, 2, 2_500_000_000),  # past 2^31: wraps negative in 32 bits
    ([65536] * 4, 3, 4, 3 * 2**64),       # wraps to 0 in 64 bits too
]


@pytest.mark.parametrize("entries,acc,naxes,product", LEADING_CASES)
def test_leading_products(entries, acc, naxes, product):
    w = operand(entries)
    for number, kernel in WIDE_LEADING.items():
        assert kernel(w, acc, naxes) == wrap64(product), number
    for number, kernel in NARROW_LEADING.items():
        assert kernel(w, acc, naxes) == wrap32(product), number


@pytest.mark.parametrize("entries,maxdim,naxes,largest", [
    ([3, 9, 2], 7, 3, 9),
    ([-5, -1], -3, 2, -1),
    ([3, 9, 2], 7, 0, 7),
    ([3, 9, 2], 7, 1, 7),
])
def test_largest_axis(entries, maxdim, naxes, largest):
    w = operand(entries)
    assert F._c_closure_524(maxdim, naxes, POS, w) == largest
    assert F._c_closure_556(maxdim, naxes, POS, w) == largest
    assert F._c_closure_439(maxdim, w, naxes, POS) == largest  # over a result shape


@pytest.mark.parametrize("over", [False, True])
def test_plain_product_returns_its_flag_unchanged(over):
    w = operand([3, 5, 0])
    assert F._c_closure_554(2, over, 2, POS, w) == (over, 30)
    assert F._c_closure_554(0, over, 2, POS, w) == (over, 2)
    assert F._c_closure_554(3, over, 2, POS, w) == (over, 0)


@pytest.mark.parametrize("entries,naxes,prodmax,over", [
    ([10, 10, 11], 3, 1000, True),
    ([10, 10, 11], 3, 1100, False),
    ([10, 10, 11], 2, 100, False),
    ([], 0, 0, True),   # compares 1
    ([], 0, 1, False),
    ([-4, 5], 2, -21, True),
    # Products past the 64-bit range are still over the limit, not wrapped.
    ([65536] * 4, 4, 1000, True),
    ([65536] * 4 + [3], 5, INT_MAX, True),
    ([65536] * 3 + [-65536], 4, 0, False),
    ([65536] * 4 + [0], 5, -1, True),  # a zero axis makes it 0
])
def test_product_limit(entries, naxes, prodmax, over):
    w = operand(entries)
    for passed in (False, True):  # the flag passed in is not read
        result = F._c_closure_386(naxes, passed, prodmax, POS, w)
        assert result is over


SHAPE = [2, 3, 4]


@pytest.mark.parametrize("call,writes", [
    (lambda r: F._c_closure_538(2, r, i32(SHAPE)), {0: [2, 3]}),
    (lambda r: F._c_closure_538(0, r, i32(SHAPE)), {}),
    (lambda r: F._c_closure_539(1, r, i32(SHAPE)), {1: [4]}),
    (lambda r: F._c_closure_539(0, r, i32(SHAPE)), {0: [3, 4]}),
    (lambda r: F._c_closure_539(2, r, i32(SHAPE)), {}),
    (lambda r: F._c_closure_539(0, r, None), {}),
    (lambda r: (F._c_closure_538(1, r, i32(SHAPE)), F._c_closure_539(1, r, i32(SHAPE))), {0: [2, 4]}),
], ids=["538", "538-none", "539-mid", "539-first", "539-last", "539-absent", "without-axis-1"])
def test_shape_without_one_axis(call, writes):
    r = int32_stack(4)
    call(r)
    assert list(r) == after_writes(r, writes)


@pytest.mark.parametrize("number", [536, 531])
@pytest.mark.parametrize("axis,writes", [(0, {5: [3, 4]}), (1, {6: [4]}), (2, {})])
def test_stacked_shape_without_one_axis(number, axis, writes):
    w, r = operand(SHAPE), int32_stack(10)
    getattr(F, f"_c_closure_{number}")(axis, 3, r, 5, POS, w)
    assert list(r) == after_writes(r, writes)


# Zero fills: (call with the table and its count, slots written from 2).
@pytest.mark.parametrize("fill", [
    lambda t, n: F._c_closure_514(t, n, 2),
    lambda t, n: F._c_closure_515(1, n, 2, t),
    lambda t, n: F._c_closure_488(2, t, n),
], ids=["514", "515", "488"])
@pytest.mark.parametrize("n", [3, 0, -1])
def test_zero_fills_cover_count_plus_one_slots(fill, n):
    t = int32_stack(8)
    fill(t, n)
    assert list(t) == after_writes(t, {2: [0] * (n + 1)})


@pytest.mark.parametrize("kernel", [F._c_closure_515, F._c_closure_519], ids=["515", "519"])
@pytest.mark.parametrize("p", [0, -1])
def test_program_tables_untouched_without_programs(kernel, p):
    t = int32_stack(8)
    t[2:5] = i32([1, 2, 3])
    kernel(p, 2, 2, t)
    assert list(t) == after_writes(t, {2: [1, 2, 3]})


PREFIX_CASES = [([0, 2, 1, 3], 3, [0, 2, 3, 6]),
                ([4, 2, 1, 3], 2, [4, 6, 7, 3]),
                ([5, 2], 0, [5, 2]),
                ([5, 2], -1, [5, 2]),
                ([2**31 - 1, 1], 1, [2**31 - 1, -2**31])]  # sums wrap like the table's int32


@pytest.mark.parametrize("table,rnelem,summed", PREFIX_CASES)
def test_prefix_sums(table, rnelem, summed):
    for kernel in (lambda t: F._c_closure_518(t, rnelem, 1), lambda t: F._c_closure_519(2, rnelem, 1, t)):
        t = int32_stack(8)
        t[1:1 + len(table)] = i32(table)
        kernel(t)
        assert list(t) == after_writes(t, {1: summed})


@pytest.mark.parametrize("table,rnelem,shifted", [
    ([3, 5, 9], 2, [3, 3, 5]),
    ([3, 5, 9], 0, [3, 5, 9]),
    ([3, 5, 9], -1, [3, 5, 9]),
])
def test_shift_turns_row_ends_into_row_pointer(table, rnelem, shifted):
    t = int32_stack(8)
    t[2:5] = i32(table)
    F._c_closure_522(t, rnelem, 2)
    assert list(t) == after_writes(t, {2: shifted})


def test_shift_reaches_slots_past_the_int32_range():
    # 2^31 + 8 int32 slots, mapped but never backed except where touched.
    size = (2**31 + 8) * 4
    flags = mmap.MAP_PRIVATE | mmap.MAP_ANONYMOUS | getattr(mmap, "MAP_NORESERVE", 0x4000)
    try:
        area = mmap.mmap(-1, size, flags=flags)
    except (OSError, OverflowError, ValueError):
        pytest.skip("cannot map an area past the int32 range")
    table = memoryview(area).cast("i")
    try:
        rptr = INT_MAX - 2  # the top slot, rptr + 4, lies past INT_MAX
        table[rptr:rptr + 5] = i32([4, 7, 9, 12, 15])
        F._c_closure_522(table, 4, rptr)
        assert list(table[rptr - 1:rptr + 6]) == [0, 4, 4, 7, 9, 12, 0]
        assert table[0] == 0
    finally:
        table.release()
        area.close()
