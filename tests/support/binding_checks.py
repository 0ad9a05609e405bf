"""What the binding tests share: memoryviews of typed values, refusals
that come before the library call, and the arguments of that call."""
import numpy as np
import pytest


def mv(values, dtype):
    return memoryview(np.array(values, dtype=dtype))


def i32(*values):
    return mv(values, np.int32)


def i64(*values):
    return mv(values, np.int64)


def f64(*values):
    return mv(values, np.float64)


def packed(*strings):
    """A packed string list: int64 offsets into one byte buffer, each
    string UTF-8 and NUL-terminated."""
    offsets, data = [], bytearray()
    for s in strings:
        offsets.append(len(data))
        data += s.encode() + b"\0"
    return i64(*offsets), memoryview(data)


def main_call(method):
    """The library function that a method forwards to: ZRQ_<api>."""
    return "ZRQ_" + method.__name__.split("_")[0]


def refused(journal, error, message, method, *args):
    """method(*args) raises error with exactly message, before its library call."""
    journal.reset()
    with pytest.raises(error) as info:
        method(*args)
    assert str(info.value) == message
    assert main_call(method) not in journal.names()


def library_args(journal, method, *args):
    """The arguments of the library call that method(*args) ends with."""
    journal.reset()
    method(*args)
    call = journal.calls()[-1]
    assert call.name == main_call(method)
    return call.args
