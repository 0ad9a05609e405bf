"""The argument rules of the bound, objective, quadratic, solution,
optimization and basis methods: every refusal with its exact message
before the main call, the count queries in their order, and bytearrays
let go on every way out."""
import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32, i64, refused
from tasks import SMALL_LP, SOL_BAS
from zarqo_hooks import RES

M, N = 2, 3

def zeros(n, dtype=np.float64):
    return memoryview(np.zeros(n, dtype))


def keys(n):
    return zeros(n, np.int32)


@pytest.fixture
def task():
    """Two constraints, three variables, a basic solution defined."""
    t = _zrq.Task(None)
    t.appendcons_i_2(M)
    t.appendvars_i_2(N)
    t.putsolution_iOOOOOOOOOOO_13(SOL_BAS, *([None] * 11))
    yield t
    t.dispose()


def solution_views(**changes):
    """Memoryviews of the right lengths for the eleven arrays, some replaced."""
    sizes = dict(skc=M, skx=N, skn=0, xc=M, xx=N, y=M, slc=M, suc=M, slx=N, sux=N, snx=N)
    views = {n: (keys(k) if n.startswith("sk") else zeros(k)) for n, k in sizes.items()}
    views.update(changes)
    return list(views.values())


REFUSALS = [
    # (method, arguments, message)
    # bounds
    ("getvarboundslice_iiOOO_6", (0, 3, None, [], None), "Expected a memoryview object for argument bl"),
    ("getconboundslice_iiOOO_6", (0, 2, None, None, None), "Expected a memoryview object for argument bk"),
    ("getconboundslice_iiOOO_6", (0, 2, None, zeros(2), i32(1)),
     "Expected a continuous memoryview object for argument bu"),
    ("getconboundslice_iiOOO_6", (0, 2, i64(1, 2), None, None),
     "Expected a continuous memoryview object for argument bk"),
    ("getconboundslice_iiOOO_6", (0, 2, keys(3), None, None), "Argument bk is too short"),
    ("getvarboundslice_iiOOO_6", (1, 3, keys(2), zeros(1), None), "Array is too short in argument bl"),
    ("getvarboundslice_iiOOO_6", (1, 3, keys(2), None, zeros(3)), "Array is too short in argument bu"),
    ("getconboundslice_iiOOO_3", (0, 2, [], bytearray(), bytearray()), "Bytearray object for argument bk"),
    ("getconboundslice_iiOOO_3", (0, 2, bytearray(), None, bytearray()), "Bytearray object for argument bl"),
    ("putconboundslice_iiOOO_6", (0, 2, keys(1), None, None), "Argument bkc is too short"),
    ("putvarboundslice_iiOOO_6", (0, 2, None, None, None), "Expected a memoryview object for argument bkx"),
    ("putvarboundslice_iiOOO_6", (0, 2, keys(2), zeros(3), None), "Array is too short in argument blx"),
    ("putconboundlist_OOOO_5", (None, keys(3), zeros(4), None), "Mismatching lengths of arguments sub,bkc,blc,buc"),
    ("putvarboundlist_OOOO_5", (i32(0), [0], None, None), "Expected a memoryview object for argument bkx"),
    ("putvarboundlist_OOOO_5", (i32(0), None, None, zeros(2)), "Mismatching lengths of arguments sub,bkx,blx,bux"),
    ("putconboundlistconst_Oidd_5", (i64(0), 0, 0.0, 0.0), "Expected a continuous memoryview object for argument sub"),
    # objective, variable types
    ("putclist_OO_3", (i32(0, 1, 2, 0), f64(1, 2, 3)), "Mismatching lengths of arguments subj,val"),
    ("getclist_OO_3", (None, zeros(1)), "Array is too short in argument c"),
    ("getclist_OO_2", (i32(0), None), "Bytearray object for argument c"),
    ("getcslice_iiO_4", (2, 2, zeros(1)), "Array is too short in argument c"),
    ("putcslice_iiO_4", (0, 2, zeros(1)), "Array is too short in argument slice"),
    ("getc_O_2", (zeros(N + 1),), "Array is too short in argument c"),
    ("getc_O_1", ([],), "Bytearray object for argument c"),
    ("getvartypelist_OO_3", (i32(0), None), "Expected a memoryview object for argument vartype"),
    ("getvartypelist_OO_3", (i32(0, 1), keys(1)), "Argument vartype is too short"),
    ("getvartypelist_OO_2", (i32(0), memoryview(bytearray(4))), "Bytearray object for argument vartype"),
    ("putvartypelist_OO_3", (i32(0), [1]), "Expected a memoryview object for argument vartype"),
    ("putvartypelist_OO_3", (i32(0, 1), keys(1)), "Mismatching lengths of arguments subj,vartype"),
    # quadratic terms
    ("getqobj64_OOO_4", (None, keys(1), None), "Array is too short in argument qosubj"),
    ("getqobj64_OOO_1", (bytearray(), bytearray(), None), "Bytearray object for argument qoval"),
    ("getqconk64_iOOO_5", (0, None, None, zeros(2)), "Array is too short in argument qcval"),
    ("putqobj_OOO_4", (i32(0), i32(0, 1), None), "Mismatching lengths of arguments qosubi,qosubj,qoval"),
    ("putqconk_iOOO_5", (0, i32(0), None, f64(1, 2)), "Mismatching lengths of arguments qcsubi,qcsubj,qcval"),
    ("putqcon_OOOO_5", (i32(0), i32(0, 1), i32(0, 0), f64(1, 1)), "Array is too short in argument qcsubk"),
    ("putqcon_OOOO_5", (i64(0), None, None, None), "Expected a continuous memoryview object for argument qcsubk"),
    ("putqcon_OOOO_5", ([0], None, None, None), "Expected a memoryview object for argument qcsubk"),
    # whole solutions
    ("getsolution_iOOOOOOOOOOO_13", (SOL_BAS, *solution_views(skc=None)),
     "Expected a memoryview object for argument skc"),
    ("getsolution_iOOOOOOOOOOO_13", (SOL_BAS, *solution_views(skx=keys(N + 1))), "Argument skx is too short"),
    ("getsolution_iOOOOOOOOOOO_13", (SOL_BAS, *solution_views(xx=zeros(N + 1))), "Array is too short in argument xx"),
    ("getsolution_iOOOOOOOOOOO_13", (SOL_BAS, *solution_views(sux=zeros(N - 1))),
     "Array is too short in argument sux"),
    # A stride problem is found before any count query, so before skc's None.
    ("getsolution_iOOOOOOOOOOO_13", (SOL_BAS, *solution_views(skc=None, y=keys(M))),
     "Expected a continuous memoryview object for argument y"),
    ("getsolutionnew_iOOOOOOOOOOOO_14", (SOL_BAS, *solution_views(), zeros(1)),
     "Array is too short in argument doty"),
    ("getsolution_iOOOOOOOOOOO_2", (SOL_BAS, *[bytearray()] * 2, [], *[bytearray() for _ in range(8)]),
     "Bytearray object for argument skn"),
    ("getsolution_iOOOOOOOOOOO_2", (SOL_BAS, *[bytearray() for _ in range(8)], None, bytearray(), bytearray()),
     "Bytearray object for argument slx"),
    ("putsolution_iOOOOOOOOOOO_13", (SOL_BAS, *solution_views(xc=zeros(M - 1))), "Array is too short in argument xc"),
    ("putsolution_iOOOOOOOOOOO_13", (SOL_BAS, *solution_views(skx=keys(N - 1))), "Argument skx is too short"),
    ("putsolution_iOOOOOOOOOOO_13", (SOL_BAS, *solution_views(skn=[])), "Expected a memoryview object for argument skn"),
    ("putsolutionnew_iOOOOOOOOOOOO_14", (SOL_BAS, *solution_views(snx=zeros(1)), None),
     "Array is too short in argument snx"),
    # optimization and basis
    ("initbasissolve_O_2", (keys(M + 1),), "Array is too short in argument basis"),
    ("initbasissolve_O_2", (zeros(M),), "Expected a continuous memoryview object for argument basis"),
    ("initbasissolve_O_1", (memoryview(bytearray(8)),), "Bytearray object for argument basis"),
    ("solvewithbasis_iiOO_5", (0, 0, keys(M - 1), zeros(M)), "Array is too short in argument sub"),
    ("solvewithbasis_iiOO_5", (0, 0, keys(M), zeros(M + 1)), "Array is too short in argument val"),
    ("solvewithbasis_iiOO_5", (0, 0, keys(M), [0.0] * M), "Expected a memoryview object for argument val"),
    ("solvewithbasis_iiOO_5", (0, 0, zeros(M), zeros(M)), "Expected a continuous memoryview object for argument sub"),
    ("primalrepair_OOOO_5", (None, None, zeros(M), None), "Array is too short in argument wlx"),
    ("primalrepair_OOOO_5", (None, keys(M), None, None), "Expected a continuous memoryview object for argument wuc"),
]


@pytest.mark.parametrize("name,args,message", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_refusals_come_before_the_main_call(journal, task, name, args, message):
    refused(journal, TypeError, message, getattr(task, name), *args)


@pytest.mark.parametrize("name,args", [
    ("putsolution_iOOOOOOOOOOO_13", (SOL_BAS, *solution_views(xc=zeros(M + 4), skx=keys(N + 1)))),
    ("putsolution_iOOOOOOOOOOO_13", (SOL_BAS, *[None] * 11)),
    ("putqcon_OOOO_5", (i32(0, 1, 1), i32(0), i32(0), f64(1))),
    ("putqcon_OOOO_5", (None, None, None, None)),
])
def test_none_and_longer_inputs_the_library_reads_pass(task, name, args):
    assert getattr(task, name)(*args) == (0, None)


def test_the_edge_of_an_empty_slice(task):
    assert task.getconboundslice_iiOOO_6(1, 1, keys(0), None, None) == (0, None)
    arrays = [bytearray(b"xx"), bytearray(b"yy"), bytearray(b"zz")]
    assert task.getvarboundslice_iiOOO_3(2, 2, *arrays) == (0, None) and arrays == [b"", b"", b""]


@pytest.mark.parametrize("name,message", [
    ("getconboundslice_iiOOO_3", "Argument bk is too short"),
    ("getcslice_iiO_3", "Array is too short in argument c"),
])
def test_a_bytearray_slice_ending_before_it_begins_resizes_nothing(task, name, message):
    kept = [bytearray(b"keep") for _ in range(3)]
    with pytest.raises(TypeError) as info:
        getattr(task, name)(2, 1, *kept[: 3 if "bound" in name else 1])
    assert str(info.value) == message and kept == [b"keep"] * 3


# ---- count queries -----------------------------------------------------------------

CON, VAR, CONE = "ZRQ_getnumcon", "ZRQ_getnumvar", "ZRQ_getnumcone"
QUERIES = [
    ("getsolution_iOOOOOOOOOOO_13", (SOL_BAS, keys(M), keys(N), keys(0), *[None] * 8),
     [CON, VAR, CONE, CON, VAR, CON, CON, CON, VAR, VAR, VAR, "ZRQ_getsolution"]),
    ("getsolutionnew_iOOOOOOOOOOOO_2", (SOL_BAS, *[bytearray() for _ in range(12)]),
     [CON, VAR, CONE, CON, VAR, CON, CON, CON, VAR, VAR, VAR, "ZRQ_getaccntot", "ZRQ_getsolutionnew"]),
    ("putsolution_iOOOOOOOOOOO_13", (SOL_BAS, *[None] * 11),
     [CON, VAR, CONE, CON, VAR, CON, CON, CON, VAR, VAR, VAR, "ZRQ_putsolution"]),
    ("getc_O_1", (bytearray(),), [VAR, "ZRQ_getc"]),
    ("getclist_OO_3", (i32(0), zeros(1)), ["ZRQ_getclist"]),
    ("getvartypelist_OO_3", (None, keys(0)), ["ZRQ_getvartypelist"]),
    ("getconboundslice_iiOOO_6", (0, 2, keys(2), None, None), ["ZRQ_getconboundslice"]),
    ("getqobj64_OOO_4", (None, None, None), ["ZRQ_getnumqobjnz64", "ZRQ_getqobj64"]),
    ("getqconk64_iOOO_2", (1, bytearray(), bytearray(), bytearray()), ["ZRQ_getnumqconknz64"] * 4 + ["ZRQ_getqconk64"]),
    ("initbasissolve_O_2", (None,), [CON, "ZRQ_initbasissolve"]),
    ("solvewithbasis_iiOO_5", (0, 0, None, None), [CON, CON, "ZRQ_solvewithbasis"]),
    ("primalrepair_OOOO_5", (None, None, None, None), [CON, CON, VAR, VAR, "ZRQ_primalrepair"]),
]


@pytest.mark.parametrize("name,args,expected", QUERIES, ids=[q[0] for q in QUERIES])
def test_count_queries_precede_the_call(journal, task, name, args, expected):
    journal.reset()
    getattr(task, name)(*args)
    assert journal.names() == expected


def test_none_arrays_pass_null_pointers(journal, task):
    journal.reset()
    assert task.getsolution_iOOOOOOOOOOO_13(SOL_BAS, keys(M), keys(N), keys(0), *[None] * 8) == (0, (0, 0))
    assert task.putvarboundlist_OOOO_5(None, None, None, None) == (0, None)
    assert task.putconboundlistconst_Oidd_5(None, 3, 0.0, 0.0) == (0, None)
    assert task.putclist_OO_3(None, None) == (0, None)
    getsolution, boundlist, listconst, clist = [c for c in journal.calls() if not c.name.startswith("ZRQ_getnum")]
    assert [getsolution.args[n] for n in ("skc", "xc", "xx", "y", "snx")] == ["ptr", None, None, None, None]
    assert boundlist.args == {"num": 0, "sub": None, "bkx": None, "blx": None, "bux": None}
    assert (listconst.args["num"], listconst.args["sub"]) == (0, None)
    assert (clist.args["num"], clist.args["subj"], clist.args["val"]) == (0, None, None)


def test_a_failing_count_query_ends_the_method_before_later_arrays(journal, task):
    journal.reset()
    journal.fail_next(CONE, 77)
    # xx is one entry too long, but the method never gets there.
    assert task.getsolution_iOOOOOOOOOOO_13(SOL_BAS, *solution_views(xx=zeros(N + 1))) == (77, None)
    assert journal.names() == [CON, VAR, CONE]
    journal.fail_next("ZRQ_getnumqconknz64", 78)
    assert task.getqconk64_iOOO_5(0, None, keys(5), None) == (78, None)
    journal.fail_next(CON, 79)
    assert task.initbasissolve_O_1("not a bytearray") == (79, None)


def test_bytearrays_are_let_go_on_every_way_out(journal, task):
    arrays = [bytearray() for _ in range(11)]
    journal.fail_next("ZRQ_getsolution", 55)
    assert task.getsolution_iOOOOOOOOOOO_2(SOL_BAS, *arrays) == (55, None)
    assert [len(a) for a in arrays] == [8, 12, 0, 16, 24, 16, 16, 16, 24, 24, 24]
    for a in arrays:
        a.extend(b"more")
    keys_only = [bytearray() for _ in range(3)]
    with pytest.raises(TypeError, match="^Bytearray object for argument xc$"):
        task.getsolution_iOOOOOOOOOOO_2(SOL_BAS, *keys_only, None, *[bytearray() for _ in range(7)])
    assert [len(a) for a in keys_only] == [8, 12, 0]  # resized before xc was looked at
    for a in keys_only:
        a.clear()
    basis = bytearray()
    journal.fail_next("ZRQ_initbasissolve", 56)
    assert task.initbasissolve_O_1(basis) == (56, None) and len(basis) == 4 * M
    basis.extend(b"x")


def test_a_raising_stream_during_a_count_query_raises(journal, task):
    task.set_Stream(0, lambda m: 1 / 0)
    journal.emit_next(VAR, "x")
    with pytest.raises(ZeroDivisionError):
        task.primalrepair_OOOO_5(None, None, None, None)
    assert "ZRQ_primalrepair" not in journal.names()


def test_optimizetrm_returns_no_termination_code_with_a_failure(journal):
    t = SMALL_LP.task()
    journal.fail_next("ZRQ_optimizetrm", 1050)
    assert t.optimizetrm__1() == (1050, None)
    assert t.basiscond__1() == (RES["ERR_UNDEF_SOLUTION"], None)
