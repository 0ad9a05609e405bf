"""Per-call cost of every registered kernel at n = 0 against a no-op C
extension function of the same shape: the same argument format, buffer
views and result kind (bench/reference/noops.py writes them from the
registry). One row per kernel; its names are listed together.

n = 0 means every int argument 0, every truth value false and every buffer
present but empty: a zero-length slice from the middle of a zeroed array, so
that a kernel that reads or writes a slot near position 0 (a row pointer's
slot 0, a shape's last axis) stays inside real memory, and one that takes a
count from a buffer's length finds 0."""
import collections

import numpy as np

import _bench_reference
import _fragments_registry
import fragments
from harness import Row, Side, check

TARGET = 1.10
ELEMENT_TYPES = {"i": np.int32, "q": np.longlong, "d": np.float64}


def empty_buffer(code):
    # Built on the array with an offset, so that it starts at slot 64 (an
    # empty slice would start at the array's first element).
    dtype = object if code[0] in "OB" else ELEMENT_TYPES[code[0]]
    base = np.empty(128, dtype) if dtype is object else np.zeros((128, 4) if code[1] == "2" else 128, dtype)
    row = base.strides[0]
    return np.ndarray((0,) + base.shape[1:], dtype, buffer=base, offset=64 * row, strides=base.strides)


def zero_arguments(fmt, views):
    codes = iter(views.split())
    values = {"i": 0, "L": 0, "d": 0.0, "p": False}
    return tuple(empty_buffer(next(codes)) if letter == "O" else values[letter] for letter in fmt)


def kernels():
    """(names, kernel, no-op, arguments) per distinct kernel."""
    signatures = _fragments_registry.signatures()
    names = collections.defaultdict(list)
    for number, _, _, entry in _fragments_registry.entries():
        names[entry].append(number)
    for numbers in names.values():
        numbers.sort(reverse=True)
        shape = signatures[numbers[0]]
        yield (numbers, getattr(fragments, f"_c_closure_{numbers[0]}"), _bench_reference.noops[shape],
               zero_arguments(shape[0], shape[1]))


def result_kind(value):
    return (type(value), len(value)) if isinstance(value, tuple) else (type(value), None)


def refusal(function, arguments):
    try:
        function(*arguments)
    except ValueError as e:
        return str(e)
    return None


def check_shape(numbers, kernel, noop, arguments):
    """The no-op takes what the kernel takes, returns the same kind, and
    refuses a wrong buffer in every position with the kernel's message."""
    what = f"_c_closure_{numbers[0]}"
    check(result_kind(kernel(*arguments)) == result_kind(noop(*arguments)), f"{what}: result kind")
    wrong = np.zeros(4, np.float32)
    for k, a in enumerate(arguments):
        if isinstance(a, np.ndarray):
            bad = arguments[:k] + (wrong,) + arguments[k + 1:]
            message = refusal(kernel, bad)
            check(message is not None and message == refusal(noop, bad), f"{what}: refusal of argument {k}")


def rows(calls=1000):
    out = []
    for numbers, kernel, noop, arguments in kernels():
        check_shape(numbers, kernel, noop, arguments)
        label = "_c_closure_" + "/".join(map(str, numbers[:3])) + ("/..." if len(numbers) > 3 else "")
        out.append(Row(f"{label} n = 0", Side(kernel, lambda a=arguments: a, calls),
                       Side(noop, lambda a=arguments: a, calls), TARGET))
    return out
