"""ctypes access to the test hooks of the zarqo64_10_2 stand-in: the
journal of library calls and the injections for the next call of a
function. The response codes are read from the stand-in's header."""
import collections
import ctypes
import pathlib
import re

import _zrq

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The library beside the module under test.
LIBRARY = pathlib.Path(_zrq.__file__).parent / "libzarqo64_10_2.so"
HEADER = ROOT / "zarqo" / "include" / "zarqo.h"

# The library _zrq is linked against: the same file, so the same state.
lib = ctypes.CDLL(str(LIBRARY))
lib.zrqtest_journal.restype = ctypes.c_size_t
lib.zrqtest_journal.argtypes = [ctypes.c_char_p, ctypes.c_size_t]
lib.zrqtest_fail_next.argtypes = [ctypes.c_char_p, ctypes.c_int32]
lib.zrqtest_emit_next.argtypes = [ctypes.c_char_p, ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p, ctypes.c_int32]
lib.zrqtest_progress_next.argtypes = [ctypes.c_char_p, ctypes.c_int32, ctypes.c_int32, ctypes.c_int32]
lib.zrqtest_damage_next.argtypes = [ctypes.c_char_p]

# ZRQ_RES_ERR_INDEX and the rest, as the header defines them.
RES = {name: int(value) for name, value in re.findall(r"ZRQ_RES_(\w+) = (\d+)", HEADER.read_text())}

Call = collections.namedtuple("Call", "name args")


def _value(text):
    if text == "null":
        return None
    if text == "ptr":
        return "ptr"
    try:
        return int(text)
    except ValueError:
        return float(text)


def reset():
    lib.zrqtest_reset()


def calls():
    """The journal, oldest first: Call(name, {argument: int, float, "ptr" or None})."""
    size = lib.zrqtest_journal(None, 0)
    buffer = ctypes.create_string_buffer(size + 1)
    lib.zrqtest_journal(buffer, size + 1)
    out = []
    for line in buffer.value.decode().splitlines():
        name, *pairs = line.split(" ")
        out.append(Call(name, {k: _value(v) for k, v in (p.split("=", 1) for p in pairs)}))
    return out


def names():
    """The names of the journalled calls, oldest first."""
    return [c.name for c in calls()]


def fail_next(function, code):
    assert lib.zrqtest_fail_next(function.encode(), code) == 0


def emit_next(function, message, stream=0, on_env=False, on_thread=False):
    """Sends `message` (str or bytes) on a stream during the next call of `function`."""
    if isinstance(message, str):
        message = message.encode()
    return lib.zrqtest_emit_next(function.encode(), int(on_env), stream, message, int(on_thread))


def progress_next(function, caller, with_items=True, on_thread=False):
    return lib.zrqtest_progress_next(function.encode(), caller, int(with_items), int(on_thread))


def damage_next(function):
    """The next call of `function` finds one of its task's stores broken."""
    assert lib.zrqtest_damage_next(function.encode()) == 0
