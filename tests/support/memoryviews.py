"""Memoryviews of the item types that _zrq methods take, and the packed
string list (int64 offsets into one byte buffer)."""
import numpy as np


def i32(*values):
    return memoryview(np.array(values, dtype=np.int32))


def i64(*values):
    return memoryview(np.array(values, dtype=np.int64))


def f64(*values):
    return memoryview(np.array(values, dtype=np.float64))


def packed(*strings):
    """(offsets, bytes) for the strings, each NUL-terminated, UTF-8."""
    offsets, data = [], bytearray()
    for s in strings:
        offsets.append(len(data))
        data += s.encode() + b"\0"
    return memoryview(np.array(offsets, dtype=np.int64)), memoryview(data)
