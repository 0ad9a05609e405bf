"""Work stacks for kernel tests, pre-filled with the sentinel values so that
unwritten slots and stray writes show."""
from array import array
from types import SimpleNamespace

INT32_SENTINEL = 99999
INT64_SENTINEL = 99998
FLOAT64_SENTINEL = 99997.0
UNSET = -9999  # an int32 row-pointer slot not yet written


def int32_stack(n, fill=INT32_SENTINEL):
    return array("i", [fill] * n)


def int64_stack(n, fill=INT64_SENTINEL):
    return array("q", [fill] * n)


def float64_stack(n, fill=FLOAT64_SENTINEL):
    return array("d", [fill] * n)


def work_stacks(n=64):
    """The nine work-stack arrays (result r, operand w, scratch x), n slots each."""
    s = SimpleNamespace()
    for stack in "rwx":
        setattr(s, stack + "i32", int32_stack(n))
        setattr(s, stack + "i64", int64_stack(n))
        setattr(s, stack + "f64", float64_stack(n))
    return s


def written(buf, fill):
    """Indices of the slots that no longer hold the sentinel `fill`."""
    return [k for k, v in enumerate(buf) if v != fill]


def i32(values):
    return array("i", values)


def i64(values):
    return array("q", values)


def f64(values):
    return array("d", values)


def maybe_i32(values):
    """An int32 buffer, or None (an absent buffer) for None."""
    return None if values is None else i32(values)


def maybe_i64(values):
    return None if values is None else i64(values)


SENTINELS = {"i": INT32_SENTINEL, "q": INT64_SENTINEL, "d": FLOAT64_SENTINEL}


def after_writes(stack, writes):
    """What the sentinel-filled array `stack` should hold once exactly
    `writes` ({position: [values, ...]}) have been written into it."""
    out = [SENTINELS[stack.typecode]] * len(stack)
    for pos, values in writes.items():
        out[pos:pos + len(values)] = list(values)
    return out
