"""Index sets and the interleave of n int32 index arrays given as an
object array."""
import numpy as np
import pytest

import fragments
from _buffer_probe import Probe
from child_process import run_child
from stacks import INT32_SENTINEL, i32, int32_stack

first_set = fragments._c_closure_274    # (r, set1)
second_set = fragments._c_closure_275   # (r, set1, set2)
interleave = fragments._c_closure_256   # (con_nativeidxs, n, nd, nidxlist, resshape)

I = INT32_SENTINEL


def object_array(entries):
    """A 1-D object array holding exactly these entries."""
    a = np.empty(len(entries), object)
    for k, e in enumerate(entries):
        a[k] = e
    return a


@pytest.mark.parametrize("order", ["first, second", "second, first"])
def test_index_set(order):
    r = int32_stack(4)
    set1, set2 = i32([4, 5]), i32([9])
    calls = [lambda: first_set(r, set1), lambda: second_set(r, set1, set2)]
    for call in calls if order == "first, second" else calls[::-1]:
        call()
    assert list(r) == [4, 5, 9, I]


def test_second_set_without_first():
    r = int32_stack(3)
    second_set(r, None, i32([6, 7]))
    assert list(r) == [6, 7, I]
    first_set(r, None)
    assert list(r) == [6, 7, I]


def test_interleave_example():
    out = int32_stack(7)
    interleave(out, 2, 1, object_array([i32([1, 2, 3]), i32([7, 8, 9])]), i32([3]))
    assert list(out) == [1, 7, 2, 8, 3, 9, I]


@pytest.mark.parametrize("shape", [(4,), (2, 3), (2, 1, 3)])
def test_interleave_against_numpy_stacking(shape):
    size = int(np.prod(shape))
    arrays = [np.arange(10 * j, 10 * j + size, dtype=np.int32) for j in range(3)]
    arrays[1] = np.arange(-3 * size, 0, dtype=np.int32)[::3]            # each read through its own stride
    arrays[2] = np.repeat(arrays[2], 2)[::2]
    extra = [None, np.zeros(1, np.int32)]                               # entries past n: viewed, unread
    out = int32_stack(3 * size + 1)
    interleave(out, 3, len(shape), object_array(arrays + extra), i32(list(shape) + [99]))
    assert list(out) == np.stack(arrays, axis=1).ravel().tolist() + [I]


@pytest.mark.parametrize("nd,resshape,written", [
    (0, None, [1, 7]),           # no axes: one element
    (-1, None, [1, 7]),
    (1, [0], []),                # an extent of 0: nothing
    (2, [3, -1], []),
    (2, [-1, -2], [1, 7, 2, 8]),  # the int32 product, 2 elements
])
def test_interleave_size(nd, resshape, written):
    out = int32_stack(6)
    interleave(out, 2, nd, object_array([i32([1, 2, 3]), i32([7, 8, 9])]), None if resshape is None else i32(resshape))
    assert list(out) == written + [I] * (6 - len(written))


GOOD = i32([1, 2])
# (entries, n, exception, message); con_nativeidxs stays unchanged on each
FAILURES = [
    ([GOOD, None], 2, ValueError, "Invalid array shape or type for argument 'nidxlist'"),
    ([None, GOOD], 1, ValueError, "Invalid array shape or type for argument 'nidxlist'"),
    ([GOOD], 2, ValueError, "Invalid array shape or type for argument 'nidxlist'"),     # past the list's end
    ([GOOD, 5], 1, TypeError, None),                                                 # no buffer, even past n
    ([GOOD, np.zeros((2, 1), np.int32)], 2, ValueError, "Invalid array shape or type for argument 'nidxlist'"),
    ([GOOD, np.zeros(2)], 1, ValueError, "Invalid array shape or type for argument 'nidxlist'"),
    ([GOOD, np.zeros(2, np.int64)], 2, ValueError, "Invalid array shape or type for argument 'nidxlist'"),
]


@pytest.mark.parametrize("entries,n,error,message", FAILURES)
def test_interleave_refusals_write_nothing(entries, n, error, message):
    out = int32_stack(4)
    with pytest.raises(error) as err:
        interleave(out, n, 1, object_array(entries), i32([2]))
    if message:
        assert str(err.value) == message
    assert list(out) == [I] * 4


@pytest.mark.parametrize("nidxlist,error", [
    (i32([1, 2]), ValueError),                        # not an object array
    (np.empty((1, 1), object), ValueError),
    ([i32([1])], TypeError),                          # a list exposes no buffer
    (None, ValueError),                               # no entries for n = 1
])
def test_interleave_needs_an_object_array(nidxlist, error):
    out = int32_stack(2)
    with pytest.raises(error):
        interleave(out, 1, 1, nidxlist, i32([1]))
    assert list(out) == [I] * 2


def test_interleave_with_no_arrays():
    out = int32_stack(2)
    interleave(out, 0, 1, None, i32([2]))
    assert list(out) == [I] * 2


def test_entry_views_go_back_before_the_argument_views():
    log = []
    out, shape = int32_stack(4), i32([2])
    entries = object_array([Probe(i32([1, 2]), "e0", log), Probe(i32([3, 4]), "e1", log)])
    interleave(Probe(out, "con_nativeidxs", log), 2, 1, Probe(entries, "nidxlist", log), Probe(shape, "resshape", log))
    assert list(out) == [1, 3, 2, 4]
    gets = ["con_nativeidxs", "nidxlist", "e0", "e1", "resshape"]
    releases = ["e1", "e0", "resshape", "nidxlist", "con_nativeidxs"]
    assert log == [("get", n) for n in gets] + [("release", n) for n in releases]


def test_refused_entry_table_raises_memory_error():
    # An object array of 2**58 entries (one None, broadcast): the frame's
    # per-entry tables cannot be had.
    out = run_child("""
        import numpy as np
        from array import array
        import fragments
        entries = np.broadcast_to(np.array([None], object), (2**58,))
        out = array("i", [5] * 3)
        cap_address_space()
        try:
            fragments._c_closure_256(out, 1, 1, entries, array("i", [3]))
        except MemoryError:
            print("MemoryError", list(out))
    """)
    assert out.strip() == "MemoryError [5, 5, 5]"
