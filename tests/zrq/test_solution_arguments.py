"""The argument rules of the solution vector, slice and quality methods:
every refusal with its exact message before the main call, where each
count query stands (shown on tasks whose count queries fail), the inputs
a bytearray variant passes as they are, negative slice sizes, read-only
outputs, and bytearrays let go on every way out."""
import numpy as np
import pytest

from binding_checks import f64, i32, i64, library_args, refused
from solution_parts import ACC_ROWS, M, N, PACKED, put_whole, random_solution, read_whole, shaped_task
from tasks import SOL_BAS

CON, VAR, CONE = "ZRQ_getnumcon", "ZRQ_getnumvar", "ZRQ_getnumcone"
ACCN, ACCNTOT, LENBAR = "ZRQ_getaccn", "ZRQ_getaccntot", "ZRQ_getlenbarvarj"


def zeros(n, dtype=np.float64):
    return memoryview(np.zeros(n, dtype))


def keys(n):
    return zeros(n, np.int32)


def read_only(n, dtype=np.float64):
    a = np.zeros(n, dtype)
    a.flags.writeable = False
    return memoryview(a)


@pytest.fixture
def task():
    """shaped_task() with a basic solution put whole."""
    t = shaped_task()
    put_whole(t, SOL_BAS, random_solution(0))
    yield t
    t.dispose()


REFUSALS = [
    # (method, arguments after sol, message)
    # vectors: status keys
    ("getskc_iO_3", (None,), "Expected a memoryview object for argument skc"),
    ("getskx_iO_3", (keys(N + 1),), "Argument skx is too short"),
    ("getskn_iO_3", (zeros(1),), "Expected a continuous memoryview object for argument skn"),
    ("getskc_iO_2", ([0] * M,), "Bytearray object for argument skc"),
    ("putskc_iO_3", (None,), "Expected a memoryview object for argument skc"),
    ("putskx_iO_3", (keys(N - 1),), "Argument skx is too short"),
    # vectors: doubles
    ("getxc_iO_3", (keys(M),), "Expected a continuous memoryview object for argument xc"),
    ("getxx_iO_3", ([0.0] * N,), "Expected a memoryview object for argument xx"),
    ("gety_iO_3", (zeros(M + 1),), "Array is too short in argument y"),
    ("getsnx_iO_2", (None,), "Bytearray object for argument snx"),
    ("getaccdoty_iLO_4", (0, zeros(ACC_ROWS[0] - 1)), "Array is too short in argument doty"),
    ("getaccdotys_iO_3", (zeros(sum(ACC_ROWS) - 1),), "Array is too short in argument doty"),
    ("evaluateacc_iLO_3", (1, zeros(ACC_ROWS[1])), "Bytearray object for argument activity"),
    ("evaluateaccs_iO_3", (zeros(sum(ACC_ROWS) + 1),), "Array is too short in argument activity"),
    ("getbarxj_iiO_3", (0, None), "Bytearray object for argument barxj"),
    ("getbarsj_iiO_4", (1, zeros(PACKED[1] + 1)), "Array is too short in argument barsj"),
    ("putxc_iO_3", (zeros(M + 1),), "Array is too short in argument xc"),
    ("putxc_iO_2", (zeros(M),), "Bytearray object for argument xc"),
    ("putsnx_iO_3", (keys(N),), "Expected a continuous memoryview object for argument snx"),
    ("putaccdoty_iLO_4", (1, zeros(1)), "Array is too short in argument doty"),
    ("putaccdoty_iLO_3", (1, None), "Bytearray object for argument doty"),
    ("putbarxj_iiO_4", (0, zeros(PACKED[0] - 1)), "Array is too short in argument barxj"),
    ("putbarsj_iiO_4", (0, [1.0, 2.0, 3.0]), "Expected a memoryview object for argument barsj"),
    # slices
    ("getskcslice_iiiO_5", (0, 2, None), "Expected a memoryview object for argument skc"),
    ("getskxslice_iiiO_5", (0, 2, keys(3)), "Argument skx is too short"),
    ("getskxslice_iiiO_5", (0, 2, zeros(2)), "Expected a continuous memoryview object for argument skx"),
    ("getskcslice_iiiO_4", (0, 1, []), "Bytearray object for argument skc"),
    ("putskcslice_iiiO_5", (1, 3, None), "Expected a memoryview object for argument skc"),
    ("getxxslice_iiiO_5", (0, 2, keys(2)), "Expected a continuous memoryview object for argument xx"),
    ("getsucslice_iiiO_5", (1, 2, zeros(2)), "Array is too short in argument suc"),
    ("getslcslice_iiiO_4", (0, 1, memoryview(bytearray(8))), "Bytearray object for argument slc"),
    ("putslxslice_iiiO_5", (1, 3, zeros(3)), "Array is too short in argument slx"),
    ("putyslice_iiiO_5", (1, 3, (1.0, 2.0)), "Expected a memoryview object for argument y"),
    ("getreducedcosts_iiiO_5", (0, N, zeros(N - 1)), "Array is too short in argument redcosts"),
    ("getsolutionslice_iiiiO_6", (0, 0, 2, zeros(1)), "Array is too short in argument values"),
    ("getsolutionslice_iiiiO_5", (0, 0, 2, None), "Bytearray object for argument values"),
    ("getbarxslice_iiiLO_6", (0, 2, 4, zeros(3)), "Array is too short in argument barxslice"),
    ("getbarsslice_iiiLO_6", (0, 2, 4, keys(4)), "Expected a continuous memoryview object for argument barsslice"),
    ("getbarsslice_iiiLO_5", (0, 2, 4, zeros(4)), "Bytearray object for argument barsslice"),
    # violations
    ("getpviolcon_iOO_4", (None, zeros(1)), "Array is too short in argument viol"),
    ("getdviolcon_iOO_4", (i32(0), zeros(2)), "Array is too short in argument viol"),
    ("getpviolacc_iOO_4", (i32(0), None), "Expected a continuous memoryview object for argument accidxlist"),
    ("getpviolvar_iOO_4", (i64(0), None), "Expected a continuous memoryview object for argument sub"),
    ("getdviolacc_iOO_4", ([0], None), "Expected a memoryview object for argument accidxlist"),
    ("getpvioldjc_iOO_4", (i32(0), None), "Expected a continuous memoryview object for argument djcidxlist"),
    ("getpviolcones_iOO_4", (i32(0), keys(1)), "Expected a continuous memoryview object for argument viol"),
    ("getdviolbarvar_iOO_4", (i32(0), [0.0]), "Expected a memoryview object for argument viol"),
    ("getpvioldjc_iOO_3", (None, None), "Bytearray object for argument viol"),
    ("getdviolbarvar_iOO_3", (i32(0), zeros(1)), "Bytearray object for argument viol"),
    ("getdviolvar_iOO_3", ([0], bytearray()), "Expected a memoryview object for argument sub"),
]


@pytest.mark.parametrize("name,args,message", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_refusals_come_before_the_main_call_and_change_nothing(journal, task, name, args, message):
    before = read_whole(task, SOL_BAS, "bytearray")
    refused(journal, TypeError, message, getattr(task, name), SOL_BAS, *args)
    for array, values in read_whole(task, SOL_BAS, "bytearray").items():
        np.testing.assert_array_equal(values, before[array])


# Outputs of every getter family, memoryview variant: (method, arguments
# before the output, its name and length).
OUTPUTS = [
    ("getskc_iO_3", (), "skc", M, np.int32),
    ("getskn_iO_3", (), "skn", 1, np.int32),
    ("getsux_iO_3", (), "sux", N, np.float64),
    ("getaccdoty_iLO_4", (1,), "doty", ACC_ROWS[1], np.float64),
    ("getaccdotys_iO_3", (), "doty", sum(ACC_ROWS), np.float64),
    ("evaluateacc_iLO_4", (0,), "activity", ACC_ROWS[0], np.float64),
    ("evaluateaccs_iO_3", (), "activity", sum(ACC_ROWS), np.float64),
    ("getbarxj_iiO_4", (0,), "barxj", PACKED[0], np.float64),
    ("getbarsj_iiO_4", (1,), "barsj", PACKED[1], np.float64),
    ("getskxslice_iiiO_5", (1, 3), "skx", 2, np.int32),
    ("getyslice_iiiO_5", (0, 1), "y", 1, np.float64),
    ("getreducedcosts_iiiO_5", (0, 2), "redcosts", 2, np.float64),
    ("getsolutionslice_iiiiO_6", (1, 0, 2), "values", 2, np.float64),
    ("getbarxslice_iiiLO_6", (0, 2, 4), "barxslice", 4, np.float64),
    ("getbarsslice_iiiLO_6", (1, 2, 1), "barsslice", 1, np.float64),
    ("getpviolcon_iOO_4", (i32(0, 1),), "viol", 2, np.float64),
    ("getdviolacc_iOO_4", (i64(1),), "viol", 1, np.float64),
]


@pytest.mark.parametrize("name,before,array,n,dtype", OUTPUTS, ids=[o[0] for o in OUTPUTS])
def test_read_only_outputs_are_refused(journal, task, name, before, array, n, dtype):
    method = getattr(task, name)
    refused(journal, TypeError, f"Expected a writable memoryview object for argument {array}", method, SOL_BAS,
            *before, read_only(n, dtype))
    assert method(SOL_BAS, *before, zeros(n, dtype)) == (0, None)


@pytest.mark.parametrize("name,args", [
    ("putskx_iO_3", (read_only(N, np.int32),)),
    ("putxc_iO_3", (read_only(M),)),
    ("putaccdoty_iLO_4", (0, read_only(ACC_ROWS[0]))),
    ("putbarsj_iiO_4", (1, read_only(PACKED[1]))),
    ("putskcslice_iiiO_5", (0, 2, read_only(2, np.int32))),
    ("putsnxslice_iiiO_5", (1, 2, read_only(1))),
    ("getpviolvar_iOO_4", (memoryview(np.zeros(2, np.int32).tobytes()).cast("i"), zeros(2))),
])
def test_inputs_may_be_read_only(task, name, args):
    assert getattr(task, name)(SOL_BAS, *args) == (0, None)


# ---- bytearray inputs -----------------------------------------------------------------

@pytest.mark.parametrize("name,before,array,n", [
    ("putxc_iO_2", (), "xc", M),
    ("putaccdoty_iLO_3", (0,), "doty", ACC_ROWS[0]),
])
def test_a_bytearray_input_must_hold_exactly_the_values(journal, task, name, before, array, n):
    method = getattr(task, name)
    start = read_whole(task, SOL_BAS, "bytearray")
    for size in (0, 8 * n - 8, 8 * n - 1, 8 * n + 1, 8 * n + 8):
        given = bytearray(range(size))
        refused(journal, TypeError, f"Array is too short in argument {array}", method, SOL_BAS, *before, given)
        assert given == bytearray(range(size))
    after = read_whole(task, SOL_BAS, "bytearray")
    assert all(np.array_equal(after[k], start[k]) for k in start)
    values = np.arange(1.0, n + 1)
    given = bytearray(values.tobytes())
    assert method(SOL_BAS, *before, given) == (0, None)
    assert given == bytearray(values.tobytes())
    got = read_whole(task, SOL_BAS, "bytearray")[array]
    np.testing.assert_array_equal(got[:n], values)
    given.extend(b"free again")  # no view left behind


NEGATIVE = [
    ("getskcslice_iiiO_4", (2, 1), "Argument skc is too short"),
    ("getskxslice_iiiO_4", (3, 0), "Argument skx is too short"),
    ("getxcslice_iiiO_4", (2, 1), "Array is too short in argument xc"),
    ("getsnxslice_iiiO_4", (1, 0), "Array is too short in argument snx"),
    ("getsolutionslice_iiiiO_5", (0, 2, 1), "Array is too short in argument values"),
    ("getreducedcosts_iiiO_4", (4, 0), "Array is too short in argument redcosts"),
    ("getbarxslice_iiiLO_5", (0, 2, -1), "Array is too short in argument barxslice"),
    ("getbarsslice_iiiLO_5", (0, 0, -8), "Array is too short in argument barsslice"),
]


@pytest.mark.parametrize("name,args,message", NEGATIVE, ids=[n[0] for n in NEGATIVE])
def test_a_negative_size_resizes_no_bytearray(journal, task, name, args, message):
    kept = bytearray(b"keep")
    refused(journal, TypeError, message, getattr(task, name), SOL_BAS, *args, kept)
    assert kept == b"keep"


def test_an_empty_slice_resizes_to_nothing_and_calls_the_library(journal, task):
    kept = bytearray(b"stale")
    assert task.getskcslice_iiiO_4(SOL_BAS, 2, 2, kept) == (0, None) and kept == b""
    assert task.getxcslice_iiiO_5(SOL_BAS, 1, 1, zeros(0)) == (0, None)
    assert task.getyslice_iiiO_5(SOL_BAS, 3, 3, None) == (0, None)
    assert task.getpviolcon_iOO_3(SOL_BAS, None, kept) == (0, None) and kept == b""


# ---- count queries ----------------------------------------------------------------------

QUERIES = [
    ("getskc_iO_3", (keys(M),), [CON, "ZRQ_getskc"]),
    ("getskn_iO_2", (bytearray(),), [CONE, "ZRQ_getskn"]),
    ("getxc_iO_3", (None,), [CON, "ZRQ_getxc"]),
    ("getsnx_iO_2", (bytearray(),), [VAR, "ZRQ_getsnx"]),
    ("getaccdotys_iO_3", (None,), [ACCNTOT, "ZRQ_getaccdotys"]),
    ("evaluateacc_iLO_3", (1, bytearray()), [ACCN, "ZRQ_evaluateacc"]),
    ("getbarsj_iiO_4", (1, None), [LENBAR, "ZRQ_getbarsj"]),
    ("putskx_iO_3", (keys(N),), [VAR, "ZRQ_putskx"]),
    ("putxc_iO_2", (bytearray(8 * M),), [CON, "ZRQ_putxc"]),
    ("putaccdoty_iLO_4", (0, None), [ACCN, "ZRQ_putaccdoty"]),
    ("putbarxj_iiO_4", (0, None), [LENBAR, "ZRQ_putbarxj"]),
    ("getskcslice_iiiO_4", (0, 1, bytearray()), ["ZRQ_getskcslice"]),
    ("putxxslice_iiiO_5", (0, 1, zeros(1)), ["ZRQ_putxxslice"]),
    ("getbarxslice_iiiLO_5", (0, 1, 3, bytearray()), ["ZRQ_getbarxslice"]),
    ("getdviolcones_iOO_3", (i32(0), bytearray()), ["ZRQ_getdviolcones"]),
    ("getsolutioninfonew_i_2", (), ["ZRQ_getsolutioninfonew"]),
]


@pytest.mark.parametrize("name,args,expected", QUERIES, ids=[q[0] for q in QUERIES])
def test_each_method_makes_its_count_query_and_then_its_call(journal, task, name, args, expected):
    journal.reset()
    assert getattr(task, name)(SOL_BAS, *args)[0] == 0
    assert journal.names() == expected


# On a task whose count query fails: where the test of the array stands.
ORDER = [
    # (method, arguments after sol, failing count query, what comes back)
    ("getskc_iO_3", (None,), CON, 77),  # None is refused after the count query
    ("getskx_iO_3", (keys(N + 5),), VAR, 77),  # so is a wrong length
    ("getskx_iO_3", (zeros(N),), VAR, "Expected a continuous memoryview object for argument skx"),
    ("getskc_iO_2", ("no bytearray",), CON, "Bytearray object for argument skc"),  # before the query
    ("getxc_iO_2", ("no bytearray",), CON, 77),  # after it
    ("getslx_iO_3", (zeros(1),), VAR, 77),
    ("getaccdoty_iLO_3", (0, "no bytearray"), ACCN, 77),
    ("getbarxj_iiO_4", (0, [0.0]), LENBAR, "Expected a memoryview object for argument barxj"),
    ("putxc_iO_2", ("no bytearray",), CON, 77),
    ("putxc_iO_2", (bytearray(3),), CON, 77),
    ("putaccdoty_iLO_3", (1, bytearray(1)), ACCN, 77),
    ("putskc_iO_3", (None,), CON, 77),
]


@pytest.mark.parametrize("name,args,query,outcome", ORDER, ids=[f"{o[0]}-{o[3]}" for o in ORDER])
def test_where_the_count_query_stands(journal, task, name, args, query, outcome):
    journal.reset()
    journal.fail_next(query, 77)
    if isinstance(outcome, str):
        with pytest.raises(TypeError, match=f"^{outcome}$"):
            getattr(task, name)(SOL_BAS, *args)
        assert journal.names() == []
    else:
        assert getattr(task, name)(SOL_BAS, *args) == (outcome, None)
        assert journal.names() == [query]


def test_the_count_query_is_made_for_a_none_output_and_the_bytearray_kind(journal, task):
    journal.reset()
    with pytest.raises(TypeError, match="^Bytearray object for argument barxj$"):
        task.getbarxj_iiO_3(SOL_BAS, 1, None)
    assert journal.names() == [LENBAR]
    assert journal.calls()[0].args["j"] == 1


def test_ranges_sizes_and_list_lengths_pass_unchanged(journal, task):
    args = library_args(journal, task.getbarxslice_iiiLO_6, SOL_BAS, 5, 2, 0, zeros(0))
    assert (args["first"], args["last"], args["slicesize"]) == (5, 2, 0)
    args = library_args(journal, task.getxxslice_iiiO_5, SOL_BAS, -3, 7, None)
    assert (args["first"], args["last"], args["xx"]) == (-3, 7, None)
    args = library_args(journal, task.getsolutionslice_iiiiO_6, SOL_BAS, 99, 0, 0, None)
    assert args["solitem"] == 99
    args = library_args(journal, task.getpviolcon_iOO_4, SOL_BAS, None, None)
    assert (args["num"], args["sub"], args["viol"]) == (0, None, None)
    args = library_args(journal, task.getpviolacc_iOO_4, SOL_BAS, i64(1, 0, 1), None)
    assert (args["num"], args["viol"]) == (3, None)


def test_bytearrays_are_let_go_after_a_failing_call(journal, task):
    for name, args in [("getsux_iO_2", ()), ("getaccdoty_iLO_3", (0,)), ("getxcslice_iiiO_4", (0, 2)),
                       ("getbarsslice_iiiLO_5", (0, 2, 4)), ("getpviolvar_iOO_3", (i32(1, 2),))]:
        out = bytearray()
        journal.fail_next("ZRQ_" + name.split("_")[0], 55)
        assert getattr(task, name)(SOL_BAS, *args, out) == (55, None)
        out.extend(b"more")
