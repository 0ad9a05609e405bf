"""Stack preparation: sentinel fills, unset row pointers, zeroed fixed terms
and the single count slot."""
import struct

import pytest

import fragments
from stacks import float64_stack, int32_stack, int64_stack

MARK = 7  # what the buffer holds before the call


def i32_buf():
    return int32_stack(10, MARK)


def i64_buf():
    return int64_stack(10, MARK)


def f64_buf():
    return float64_stack(10, MARK)


# kernel, buffer factory, call arguments with the buffer as B, {slot: value} written
CASES = [
    ("608 fills", fragments._c_closure_608, i32_buf, ("B", 3, 5), {5: 99999, 6: 99999, 7: 99999}),
    ("608 n=0", fragments._c_closure_608, i32_buf, ("B", 0, 5), {}),
    ("608 n<0", fragments._c_closure_608, i32_buf, ("B", -2, 5), {}),
    ("607 fills", fragments._c_closure_607, i64_buf, ("B", 2, 0), {0: 99998, 1: 99998}),
    ("607 n<0", fragments._c_closure_607, i64_buf, ("B", -1, 0), {}),
    ("606 fills", fragments._c_closure_606, f64_buf, ("B", 2, 8), {8: 99997.0, 9: 99997.0}),
    ("606 n=0", fragments._c_closure_606, f64_buf, ("B", 0, 8), {}),
    ("376 covers rnelem+1 slots", fragments._c_closure_376, i32_buf, ("B", 2, 4), {4: -9999, 5: -9999, 6: -9999}),
    ("376 rnelem=0 writes ptr[0]", fragments._c_closure_376, i32_buf, ("B", 0, 4), {4: -9999}),
    ("376 rnelem<0", fragments._c_closure_376, i32_buf, ("B", -1, 4), {}),
    ("377 zeroes", fragments._c_closure_377, f64_buf, (3, "B", 2), {3: 0.0, 4: 0.0}),
    ("372 zeroes", fragments._c_closure_372, f64_buf, (0, "B", 1), {0: 0.0}),
    ("332 rnnz=0", fragments._c_closure_332, f64_buf, (0, "B", 0), {}),
    ("605 one slot", fragments._c_closure_605, i64_buf, ("B", 4, 6), {6: 3}),
    ("605 n=1", fragments._c_closure_605, i64_buf, ("B", 1, 6), {6: 0}),
    ("605 n=0", fragments._c_closure_605, i64_buf, ("B", 0, 6), {}),
]


@pytest.mark.parametrize("kernel,make,args,writes", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_preparation_kernels(kernel, make, args, writes):
    buf = make()
    assert kernel(*[buf if a == "B" else a for a in args]) is None
    assert list(buf) == [writes.get(k, MARK) for k in range(len(buf))]


def test_double_sentinel_bits():
    buf = f64_buf()
    fragments._c_closure_606(buf, 1, 0)
    assert struct.pack("<d", buf[0]).hex() == struct.pack("<Q", 0x40F869D000000000).hex()
