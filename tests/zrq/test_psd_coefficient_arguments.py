"""The argument conventions of the barA and barC methods: every message,
None where it is allowed, the order of the tests and count queries, the
bytearray variants, and the tests that keep the library from reading past
the term and row arrays it is given no length of."""
import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32, i64, library_args, refused

BIG = 2 ** 63 - 1


@pytest.fixture
def task():
    """Two constraints, a PSD variable of order 2 and a matrix of its order;
    barA entries (0, 0) of two terms and (1, 0) of none, barC entry 0 of
    one term, one block triplet of each."""
    t = _zrq.Task(None)
    t.appendcons_i_2(2)
    t.appendbarvars_O_2(i32(2))
    t.appendsparsesymmat_iOOO_5(2, i32(0), i32(0), f64(1.0))
    t.putbaraij_iiOO_5(0, 0, i64(0, 0), f64(1.0, 2.0))
    t.putbaraij_iiOO_5(1, 0, None, None)
    t.putbarcj_iOO_4(0, i64(0), f64(3.0))
    t.putbarablocktriplet_OOOOO_6(i32(1), i32(0), i32(1), i32(0), f64(4.0))
    t.putbarcblocktriplet_OOOO_5(i32(0), i32(1), i32(1), f64(5.0))
    yield t
    t.dispose()


def zeros(n, dtype):
    return memoryview(np.zeros(n, dtype))


def empty():
    return i64()


READONLY_I64 = memoryview(bytes(16)).cast("q")

REFUSALS = [
    # (method, arguments, message)
    # Types and strides in argument order, before any length.
    ("putbaraij_iiOO_5", (0, 0, i32(0), None), "Expected a continuous memoryview object for argument sub"),
    ("putbaraij_iiOO_5", (0, 0, i64(0, 1), [1.0]), "Expected a memoryview object for argument weights"),
    ("putbarcj_iOO_4", (0, (0,), None), "Expected a memoryview object for argument sub"),
    ("putbaraijlist_OOOOOO_7", (None, i64(0), None, None, None, None),
     "Expected a continuous memoryview object for argument subj"),
    ("putbaraijlist_OOOOOO_7", (i32(0), i32(0, 1), i64(0), i64(1), i32(0), None),
     "Expected a continuous memoryview object for argument matidx"),
    ("putbararowlist_OOOOOOO_8", (i64(0), None, None, None, None, None, None),
     "Expected a continuous memoryview object for argument subi"),
    ("putbararowlist_OOOOOOO_8", (i32(0), i64(0, 1), None, None, i32(0, 0), None, None),
     "Expected a continuous memoryview object for argument nummat"),
    ("putbarablocktriplet_OOOOO_6", (None, None, None, None, i32(0, 0)),
     "Expected a continuous memoryview object for argument valijkl"),
    ("putbarcblocktriplet_OOOO_5", (None, i64(0), None, None), "Expected a continuous memoryview object for argument subk"),
    ("getbarasparsity_O_2", (READONLY_I64,), "Expected a writable memoryview object for argument idxij"),
    ("getbaraidx_LOO_4", (0, None, i32(0, 0)), "Expected a continuous memoryview object for argument weights"),
    # Length groups.
    ("putbaraij_iiOO_5", (0, 0, i64(0), f64(1, 2)), "Mismatching lengths of arguments sub,weights"),
    ("putbarcj_iOO_4", (0, i64(0, 0), f64(1)), "Mismatching lengths of arguments sub,weights"),
    ("putbaraijlist_OOOOOO_7", (i32(0), i32(0, 1), None, None, None, None),
     "Mismatching lengths of arguments subi,subj,alphaptrb,alphaptre"),
    ("putbaraijlist_OOOOOO_7", (None, None, i64(0), i64(1, 1), None, None),
     "Mismatching lengths of arguments subi,subj,alphaptrb,alphaptre"),
    ("putbararowlist_OOOOOOO_8", (i32(0), i64(0, 1), None, None, None, None, None),
     "Mismatching lengths of arguments subi,ptrb,ptre"),
    # nummat has one entry per subj entry; its sum is the term count.
    ("putbararowlist_OOOOOOO_8", (None, None, None, i32(0, 0, 0), i64(2, 3), None, None),
     "Array is too short in argument nummat"),
    ("putbararowlist_OOOOOOO_8", (None, None, None, None, i64(1), None, None), "Array is too short in argument nummat"),
    ("putbararowlist_OOOOOOO_8", (None, None, None, i32(0, 0), i64(2, 3), i64(0, 0, 0, 0), None),
     "Array is too short in argument matidx"),
    ("putbararowlist_OOOOOOO_8", (None, None, None, i32(0, 0), i64(2, 3), None, f64(*[1] * 6)),
     "Array is too short in argument weights"),
    ("putbararowlist_OOOOOOO_8", (None, None, None, None, None, i64(0), None), "Array is too short in argument matidx"),
    # Block triplets: the first array that differs, never a group message.
    ("putbarcblocktriplet_OOOO_5", (i32(0, 0, 0, 0), i32(*[0] * 5), None, None), "Array is too short in argument subk"),
    ("putbarcblocktriplet_OOOO_5", (None, i32(*[0] * 5), i32(0, 0, 0, 0), None), "Array is too short in argument subl"),
    ("putbarcblocktriplet_OOOO_5", (i32(0), None, None, f64(1, 2)), "Array is too short in argument valjkl"),
    # subi is compared first, but the count comes from the arrays after it.
    ("putbarablocktriplet_OOOOO_6", (i32(0, 0, 0), i32(0, 0), i32(0, 0), i32(0, 0), f64(1, 2)),
     "Array is too short in argument subi"),
    ("putbarablocktriplet_OOOOO_6", (i32(0, 0, 0), i32(0, 0), i32(*[0] * 5), None, None),
     "Array is too short in argument subi"),
    ("putbarablocktriplet_OOOOO_6", (i32(0), None, None, None, None), "Array is too short in argument subi"),
    ("putbarablocktriplet_OOOOO_6", (None, i32(0, 0), i32(0), None, None), "Array is too short in argument subk"),
    ("putbarablocktriplet_OOOOO_6", (None, None, None, i32(0), f64(1, 2)), "Array is too short in argument valijkl"),
    # Sized outputs: exactly the count, longer or shorter.
    ("getbarasparsity_O_2", (zeros(3, np.int64),), "Array is too short in argument idxij"),
    ("getbarcsparsity_O_2", (zeros(0, np.int64),), "Array is too short in argument idxj"),
    ("getbaraidx_LOO_4", (0, zeros(1, np.int64), None), "Array is too short in argument sub"),
    ("getbaraidx_LOO_4", (1, None, zeros(1, np.float64)), "Array is too short in argument weights"),
    ("getbarcidx_LOO_4", (0, zeros(2, np.int64), zeros(2, np.float64)), "Array is too short in argument sub"),
    ("getbarablocktriplet_OOOOO_6", (zeros(2, np.int32), None, None, None, None),
     "Array is too short in argument subi"),
    ("getbarablocktriplet_OOOOO_6", (None, None, None, zeros(0, np.int32), None),
     "Array is too short in argument subl"),
    ("getbarablocktriplet_OOOOO_6", (None, None, None, None, zeros(2, np.float64)),
     "Array is too short in argument valijkl"),
    ("getbarcblocktriplet_OOOO_5", (None, zeros(0, np.int32), None, None), "Array is too short in argument subk"),
    ("getbarcblocktriplet_OOOO_5", (None, None, None, zeros(3, np.float64)), "Array is too short in argument valjkl"),
    # Bytearray variants.
    ("getbarasparsity_O_1", (None,), "Bytearray object for argument idxij"),
    ("getbarcsparsity_O_1", (b"",), "Bytearray object for argument idxj"),
    ("getbaraidx_LOO_2", (0, bytearray(), None), "Bytearray object for argument weights"),
    ("getbarcidx_LOO_2", (0, [], bytearray()), "Bytearray object for argument sub"),
    ("getbarablocktriplet_OOOOO_1", (bytearray(),) * 4 + (memoryview(bytearray()),),
     "Bytearray object for argument valijkl"),
    ("getbarcblocktriplet_OOOO_1", (bytearray(), 1, bytearray(), bytearray()), "Bytearray object for argument subk"),
]

# The term ranges of putbaraijlist, entry by entry, matidx before weights.
TERM_RANGES = [
    # (alphaptrb, alphaptre, matidx length or None, weights length or None, message)
    ((0, 1), (1, 3), 2, 3, "Array is too short in argument matidx"),
    ((0, 1), (1, 3), 3, 2, "Array is too short in argument weights"),
    # Entry 0 fails on weights before entry 1 on matidx.
    ((0, 0), (3, 5), 4, 2, "Array is too short in argument weights"),
    ((-1,), (1,), 5, 5, "Array is too short in argument matidx"),
    ((-1,), (1,), None, 5, "Array is too short in argument weights"),
    ((BIG - 1,), (BIG,), 5, None, "Array is too short in argument matidx"),
    ((0,), (1,), 0, None, "Array is too short in argument matidx"),
]

# The row ranges of putbararowlist into subj and nummat, after the other tests.
ROW_RANGES = [
    # (ptrb, ptre, subj, nummat, matidx, message)
    ((0,), (3,), i32(0, 0), i64(0, 0), None, "Array is too short in argument subj"),
    ((0, 2), (2, 3), i32(0, 0), i64(1, 1), i64(0, 0), "Array is too short in argument subj"),
    ((-1,), (1,), i32(0), i64(0), None, "Array is too short in argument subj"),
    # subj None: nummat, which then must be empty, is still tested.
    ((0,), (1,), None, i64(), None, "Array is too short in argument nummat"),
    # A term array that does not match comes first.
    ((0,), (3,), i32(0), i64(1), empty(), "Array is too short in argument matidx"),
]


def term_args(ptrb, ptre, nmat, nweights):
    n = len(ptrb)
    return (i32(*[0] * n), i32(*[0] * n), i64(*ptrb), i64(*ptre), None if nmat is None else i64(*[0] * nmat),
            None if nweights is None else f64(*[1.0] * nweights))


REFUSALS += [("putbaraijlist_OOOOOO_7", term_args(*case[:4]), case[4]) for case in TERM_RANGES]
REFUSALS += [("putbararowlist_OOOOOOO_8", (i32(*range(len(b))), i64(*b), i64(*e), subj, nummat, matidx, None), message)
             for b, e, subj, nummat, matidx, message in ROW_RANGES]
# A negative nummat entry: after the nummat length test, before matidx and
# weights are compared; a total beyond int64 matches no term array.
REFUSALS += [
    ("putbararowlist_OOOOOOO_8", (None, None, None, i32(0, 0), i64(5, -5), empty(), f64()),
     "Negative entry in argument nummat"),
    ("putbararowlist_OOOOOOO_8", (None, None, None, i32(0, 0), i64(5, -5), i64(0, 0, 0, 0, 0), None),
     "Negative entry in argument nummat"),
    ("putbararowlist_OOOOOOO_8", (None, None, None, i32(0), i64(5, -5), empty(), f64()),
     "Array is too short in argument nummat"),
    ("putbararowlist_OOOOOOO_8", (None, None, None, i32(0, 0, 0), i64(BIG, BIG, 2), empty(), f64()),
     "Array is too short in argument matidx"),
    ("putbararowlist_OOOOOOO_8", (None, None, None, i32(0, 0), i64(BIG, 1), None, f64()),
     "Array is too short in argument weights"),
]


@pytest.mark.parametrize("name,args,message", REFUSALS, ids=lambda x: x if isinstance(x, str) else "")
def test_refusals_come_before_the_main_call(journal, task, name, args, message):
    refused(journal, TypeError, message, getattr(task, name), *args)


@pytest.mark.parametrize("name,args,expected", [
    ("putbaraij_iiOO_5", (1, 0, None, None), {"i": 1, "j": 0, "num": 0, "sub": None, "weights": None}),
    ("putbarcj_iOO_4", (0, i64(0), None), {"num": 1, "sub": "ptr", "weights": None}),
    ("putbaraijlist_OOOOOO_7", (None,) * 6, {"num": 0, "subi": None, "matidx": None}),
    # Term arrays longer than the ranges, and empty ranges, pass.
    ("putbaraijlist_OOOOOO_7", (i32(0, 1), i32(0, 0), i64(1, 9), i64(2, 9), i64(0, 0, 0), f64(1, 2, 3)),
     {"num": 2, "matidx": "ptr"}),
    ("putbaraijlist_OOOOOO_7", (i32(0), i32(0), i64(3), i64(2), None, None), {"num": 1, "matidx": None}),
    ("putbararowlist_OOOOOOO_8", (None,) * 7, {"num": 0, "subi": None, "nummat": None}),
    ("putbararowlist_OOOOOOO_8", (i32(0), i64(0), i64(0), None, None, empty(), f64()), {"num": 1, "subj": None}),
    ("putbararowlist_OOOOOOO_8", (i32(0, 1), i64(0, 1), i64(1, 2), i32(0, 0, 0), i64(2, 0, 1), i64(0, 0, 0),
                                  f64(1, 2, 3)), {"num": 2, "nummat": "ptr"}),
    ("putbarablocktriplet_OOOOO_6", (None,) * 5, {"num": 0, "subi": None, "valijkl": None}),
    ("putbarcblocktriplet_OOOO_5", (None, None, i32(1), None), {"num": 1, "subj": None, "subl": "ptr"}),
    ("getbarablocktriplet_OOOOO_6", (None,) * 5, {"maxnum": 1}),
    ("getbarcsparsity_O_1", (bytearray(),), {"maxnum": 1}),
    ("getbaraidx_LOO_4", (0, None, None), {"idx": 0, "maxnum": 2, "sub": None}),
])
def test_none_and_the_counts_the_library_receives(journal, task, name, args, expected):
    received = library_args(journal, getattr(task, name), *args)
    assert {k: received[k] for k in expected} == expected


def bytearrays(n):
    return tuple(bytearray(b"keep") for _ in range(n))


@pytest.mark.parametrize("name,args,expected", [
    ("getbarasparsity_O_2", (None,), ["ZRQ_getnumbaranz", "ZRQ_getbarasparsity"]),
    ("getbarcsparsity_O_1", bytearrays(1), ["ZRQ_getnumbarcnz", "ZRQ_getbarcsparsity"]),
    ("getbaraidx_LOO_2", (0,) + bytearrays(2), ["ZRQ_getbaraidxinfo", "ZRQ_getbaraidx"]),
    ("getbarcidx_LOO_4", (0, None, None), ["ZRQ_getbarcidxinfo", "ZRQ_getbarcidx"]),
    ("getbarablocktriplet_OOOOO_1", bytearrays(5), ["ZRQ_getnumbarablocktriplets", "ZRQ_getbarablocktriplet"]),
    ("getbarcblocktriplet_OOOO_5", (None,) * 4, ["ZRQ_getnumbarcblocktriplets", "ZRQ_getbarcblocktriplet"]),
])
def test_one_count_query_precedes_the_call(journal, task, name, args, expected):
    journal.reset()
    assert getattr(task, name)(*args)[0] == 0
    assert journal.names() == expected


@pytest.mark.parametrize("name,args,query", [
    ("getbarasparsity_O_1", bytearrays(1), "ZRQ_getnumbaranz"),
    ("getbaraidx_LOO_2", (0,) + bytearrays(2), "ZRQ_getbaraidxinfo"),
    ("getbarcidx_LOO_4", (0, zeros(5, np.int64), zeros(5, np.float64)), "ZRQ_getbarcidxinfo"),
    ("getbarablocktriplet_OOOOO_1", bytearrays(5), "ZRQ_getnumbarablocktriplets"),
    ("getbarcblocktriplet_OOOO_1", bytearrays(4), "ZRQ_getnumbarcblocktriplets"),
])
def test_a_failing_count_query_comes_back_before_the_outputs_are_touched(journal, task, name, args, query):
    journal.reset()
    journal.fail_next(query, 77)
    assert getattr(task, name)(*args) == (77, None)
    assert journal.names() == [query]
    for out in args:
        if isinstance(out, bytearray):
            assert out == b"keep"
            out.extend(b"!")  # still resizable


def test_bytearrays_are_sized_and_stay_resizable_after_a_nonzero_code(journal, task):
    outs = bytearrays(5)
    journal.fail_next("ZRQ_getbarablocktriplet", 55)
    assert task.getbarablocktriplet_OOOOO_1(*outs) == (55, None)
    assert [len(b) for b in outs] == [4, 4, 4, 4, 8]
    for b in outs:
        b.extend(b"more")
    sub, weights = bytearrays(2)
    journal.fail_next("ZRQ_getbaraidx", 55)
    assert task.getbaraidx_LOO_2(0, sub, weights) == (55, None)
    assert (len(sub), len(weights)) == (16, 16)
    sub.clear()


def test_scalar_results(task):
    assert task.getbaraidx_LOO_4(0, None, None) == (0, (0, 0, 2))
    assert task.getbarcidx_LOO_4(0, None, None) == (0, (0, 1))
    assert task.getbaraidxij_L_2(1) == (0, (1, 0))
    assert task.getbarasparsity_O_2(None) == (0, 2)
    assert task.getbarcsparsity_O_1(bytearray()) == (0, 1)
    assert task.getbarablocktriplet_OOOOO_6(None, None, None, None, None) == (0, 1)
    assert task.getbarcblocktriplet_OOOO_1(*(bytearray() for _ in range(4))) == (0, 1)
    assert task.getbaraidxinfo_L_2(1) == (0, 0)
