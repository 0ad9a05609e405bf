"""Domains through the stand-in and the binding: each kind appended and
read back, the size and exponent rules, the power-cone queries, capacity,
and the argument conventions of the exponent arrays."""
import math
import re

import numpy as np
import pytest

import _zrq
import zarqo_hooks
from binding_checks import f64, mv, refused
from conic_data import VARIANTS, domains
from zarqo_hooks import RES

# The type codes as the header documents them.
DOMAIN = {name: int(value) for name, value in re.findall(r"ZRQ_DOMAIN_(\w+) = (\d+)", zarqo_hooks.HEADER.read_text())}


@pytest.fixture
def task():
    t = _zrq.Task(None)
    yield t
    t.dispose()


# (method, arguments, type, n, exponents)
APPENDS = [
    ("appendrdomain_L_2", (0,), "R", 0, None),
    ("appendrplusdomain_L_2", (4,), "RPLUS", 4, None),
    ("appendrminusdomain_L_2", (2,), "RMINUS", 2, None),
    ("appendrzerodomain_L_2", (1,), "RZERO", 1, None),
    ("appendquadraticconedomain_L_2", (1,), "QUADRATIC_CONE", 1, None),
    ("appendrquadraticconedomain_L_2", (3,), "RQUADRATIC_CONE", 3, None),
    ("appendprimalgeomeanconedomain_L_2", (2,), "PRIMAL_GEO_MEAN_CONE", 2, None),
    ("appenddualgeomeanconedomain_L_2", (5,), "DUAL_GEO_MEAN_CONE", 5, None),
    ("appendsvecpsdconedomain_L_2", (6,), "SVEC_PSD_CONE", 6, None),
    ("appendprimalexpconedomain__1", (), "PRIMAL_EXP_CONE", 3, None),
    ("appenddualexpconedomain__1", (), "DUAL_EXP_CONE", 3, None),
    ("appendprimalpowerconedomain_LO_3", (3, f64(1 / 3, 2.5)), "PRIMAL_POWER_CONE", 3, [1 / 3, 2.5]),
    ("appenddualpowerconedomain_LO_3", (5, f64(1e-300, 7.0, 0.1)), "DUAL_POWER_CONE", 5, [1e-300, 7.0, 0.1]),
]


def test_the_header_documents_thirteen_codes():
    assert len(DOMAIN) == 13 and len(set(DOMAIN.values())) == 13
    assert {kind for *_, kind, _, _ in APPENDS} == set(DOMAIN)


@pytest.mark.parametrize("variant", VARIANTS)
def test_each_kind_reads_back(task, variant):
    for k, (name, args, _, _, _) in enumerate(APPENDS):
        assert getattr(task, name)(*args) == (0, k), "the index is the number held before"
    assert task.getnumdomain__1() == (0, len(APPENDS))
    assert domains(task, variant) == [(DOMAIN[kind], n, alpha) for _, _, kind, n, alpha in APPENDS]
    assert task.getpowerdomaininfo_L_2(11) == (0, (3, 2))


SIZES = [
    # (method, arguments, accepted)
    *[(name, (n,), n >= 0) for name in ("appendrdomain_L_2", "appendrplusdomain_L_2", "appendrminusdomain_L_2",
                                        "appendrzerodomain_L_2") for n in (-1, 0)],
    ("appendquadraticconedomain_L_2", (0,), False),
    ("appendrquadraticconedomain_L_2", (1,), False),
    ("appendrquadraticconedomain_L_2", (2,), True),
    ("appendprimalgeomeanconedomain_L_2", (1,), False),
    ("appenddualgeomeanconedomain_L_2", (1,), False),
    *[("appendsvecpsdconedomain_L_2", (n,), n in (1, 3, 6, 10)) for n in (-1, 0, 1, 2, 3, 4, 5, 6, 9, 10)],
    ("appendsvecpsdconedomain_L_2", ((2 ** 31) * (2 ** 31 + 1) // 2,), True),
    ("appendsvecpsdconedomain_L_2", ((2 ** 31) * (2 ** 31 + 1) // 2 + 1,), False),
    ("appendsvecpsdconedomain_L_2", (2 ** 63 - 1,), False),
    ("appendprimalpowerconedomain_LO_3", (2, f64(1.0)), True),
    ("appendprimalpowerconedomain_LO_3", (2, f64(1.0, 1.0)), False),
    ("appendprimalpowerconedomain_LO_3", (1, f64()), False),
    ("appendprimalpowerconedomain_LO_3", (3, None), False),
    ("appenddualpowerconedomain_LO_3", (4, f64(1, 1, 1)), True),
    ("appenddualpowerconedomain_LO_3", (4, None), False),
]


@pytest.mark.parametrize("name,args,accepted", SIZES, ids=lambda x: x if isinstance(x, str) else None)
def test_sizes_by_kind(task, name, args, accepted):
    assert getattr(task, name)(*args) == ((0, 0) if accepted else (RES["ERR_SIZE"], None))
    assert task.getnumdomain__1() == (0, 1 if accepted else 0)


@pytest.mark.parametrize("bad", [0.0, -1.0, math.inf, -math.inf, math.nan])
@pytest.mark.parametrize("name", ["appendprimalpowerconedomain_LO_3", "appenddualpowerconedomain_LO_3"])
def test_an_exponent_not_finite_and_positive(task, name, bad):
    assert getattr(task, name)(4, f64(1.0, bad)) == (RES["ERR_VALUE"], None)
    assert task.getnumdomain__1() == (0, 0)


@pytest.fixture
def three():
    """A quadratic cone, a primal power cone and a whole space."""
    t = _zrq.Task(None)
    t.appendquadraticconedomain_L_2(3)
    t.appendprimalpowerconedomain_LO_3(4, f64(0.5, 0.25))
    t.appendrdomain_L_2(7)
    yield t
    t.dispose()


@pytest.mark.parametrize("domidx,code", [(0, "ERR_VALUE"), (2, "ERR_VALUE"), (3, "ERR_INDEX"), (-1, "ERR_INDEX")])
def test_the_power_queries_answer_for_power_cones_only(three, domidx, code):
    assert three.getpowerdomaininfo_L_2(domidx) == (RES[code], None)
    alpha = bytearray(b"keep")
    assert three.getpowerdomainalpha_LO_2(domidx, alpha) == (RES[code], None)
    assert alpha == b"keep"


@pytest.mark.parametrize("name", ["getdomaintype_L_2", "getdomainn_L_2"])
def test_an_unknown_domain(three, name):
    assert getattr(three, name)(3) == (RES["ERR_INDEX"], None)
    assert getattr(three, name)(-1) == (RES["ERR_INDEX"], None)


def test_capacity(three):
    assert three.putmaxnumdomain_L_2(10) == (0, None)
    assert three.putmaxnumdomain_L_2(3) == (0, None)
    for bad in (2, -1):
        assert three.putmaxnumdomain_L_2(bad) == (RES["ERR_SIZE"], None)
    assert three.appendrdomain_L_2(1) == (0, 3)


def test_a_clone_copies_the_domains(three):
    assert domains(_zrq.Task(None, other=three)) == domains(three)


# ---- argument conventions ----------------------------------------------------------

@pytest.mark.parametrize("name,args,message", [
    ("appendprimalpowerconedomain_LO_3", (3, [1.0]), "Expected a memoryview object for argument alpha"),
    ("appenddualpowerconedomain_LO_3", (3, mv([1], np.float32)),
     "Expected a continuous memoryview object for argument alpha"),
    ("getpowerdomainalpha_LO_3", (1, [0.0, 0.0]), "Expected a memoryview object for argument alpha"),
    ("getpowerdomainalpha_LO_3", (1, memoryview(np.zeros(3))), "Array is too short in argument alpha"),
    ("getpowerdomainalpha_LO_3", (1, memoryview(np.zeros(1))), "Array is too short in argument alpha"),
    ("getpowerdomainalpha_LO_3", (1, memoryview(bytes(16)).cast("d")),
     "Expected a writable memoryview object for argument alpha"),
    ("getpowerdomainalpha_LO_2", (1, None), "Bytearray object for argument alpha"),
    ("getpowerdomainalpha_LO_2", (1, memoryview(np.zeros(2))), "Bytearray object for argument alpha"),
])
def test_refusals_come_before_the_main_call(journal, three, name, args, message):
    refused(journal, TypeError, message, getattr(three, name), *args)


def test_the_exponents_reach_the_library_as_given(journal, task):
    journal.reset()
    assert task.appendprimalpowerconedomain_LO_3(3, None) == (RES["ERR_SIZE"], None)
    assert task.appenddualpowerconedomain_LO_3(1, f64(1, 2, 3)) == (RES["ERR_SIZE"], None)
    assert [c.args for c in journal.calls()] == [{"n": 3, "nalpha": 0, "alpha": None, "domidx": "ptr"},
                                                 {"n": 1, "nalpha": 3, "alpha": "ptr", "domidx": "ptr"}]


@pytest.mark.parametrize("variant", ["getpowerdomainalpha_LO_3", "getpowerdomainalpha_LO_2"])
def test_the_count_query_comes_first(journal, three, variant):
    journal.reset()
    alpha = None if variant.endswith("3") else bytearray(b"old")
    assert getattr(three, variant)(1, alpha) == (0, None)
    assert journal.names() == ["ZRQ_getpowerdomaininfo", "ZRQ_getpowerdomainalpha"]
    assert journal.calls()[-1].args["alpha"] == (None if alpha is None else "ptr")
    if alpha is not None:
        assert np.frombuffer(alpha).tolist() == [0.5, 0.25]
        alpha.extend(b"resizable")


def test_a_failing_count_query_stops_before_alpha_is_tested(journal, three):
    journal.reset()
    journal.fail_next("ZRQ_getpowerdomaininfo", 66)
    assert three.getpowerdomainalpha_LO_3(1, memoryview(np.zeros(9))) == (66, None)
    assert journal.names() == ["ZRQ_getpowerdomaininfo"]


def test_parsing(three):
    with pytest.raises(TypeError):
        three.appendprimalexpconedomain__1(3)
    with pytest.raises(TypeError):
        three.appendrdomain_L_2(1.5)
    assert three.getpowerdomaininfo_L_2(1) == (0, (4, 2))
    assert three.getdomainn_L_2(2) == (0, 7)
