"""Task data as the stand-in's own text format shows it, and a task that
fills every store that the formats carry."""
import numpy as np

import _zrq
from binding_checks import f64, i32, i64
from zarqo_hooks import HEADER
import re

ENUM = {name: int(value) for name, value in re.findall(r"ZRQ_(\w+) = (\d+)", HEADER.read_text())}
FORMAT = {name: ENUM[f"DATA_FORMAT_{name}"] for name in ("TEXT", "TASK", "MPS", "FREE_MPS", "LP", "JSON")}
GZIP = ENUM["COMPRESS_GZIP"]


class Sink:
    def __init__(self):
        self.chunks = []

    def write(self, view):
        self.chunks.append(bytes(view))

    def data(self):
        return b"".join(self.chunks)


def streamed(t, fmt=0, compress=0):
    """What writedatastream writes of the task, as bytes."""
    sink = Sink()
    assert t.writedatastream(fmt, compress, sink) == 0
    return sink.data()


def text_of(t):
    """The task's data in the own text format: equal texts, equal data."""
    return streamed(t).decode()


def linear_task():
    """A small mixed-integer task with names, ranges, a constant and every bound key."""
    t = _zrq.Task(None)
    t.appendcons_i_2(3)
    t.appendvars_i_2(4)
    for i, j, v in [(0, 0, 1.0), (0, 1, 2.0), (1, 1, -1.5), (1, 2, 0.1), (2, 0, 3.0), (2, 3, 1.0), (2, 2, 1e-3)]:
        assert t.putaij_iid_4(i, j, v) == (0, None)
    bk = ENUM
    for i, key, lo, up in [(0, "BK_UP", -np.inf, 4.0), (1, "BK_RA", -1.0, 2.5), (2, "BK_FX", 1.0, 1.0)]:
        assert t.putconbound_iidd_5(i, bk[key], lo, up) == (0, None)
    for j, key, lo, up in [(0, "BK_LO", 0.0, np.inf), (1, "BK_RA", -2.0, 3.0), (2, "BK_FR", -np.inf, np.inf),
                           (3, "BK_UP", -np.inf, 7.0)]:
        assert t.putvarbound_iidd_5(j, bk[key], lo, up) == (0, None)
    for j, c in enumerate([1.0, -2.0, 0.0, 0.25]):
        t.putcj_id_3(j, c)
    t.putcfix_d_2(-1.5)
    t.putvartype_ii_3(1, ENUM["VAR_TYPE_INT"])
    t.putvartype_ii_3(3, ENUM["VAR_TYPE_INT"])
    for i, name in enumerate(["cap", "bal", "fix"]):
        t.putconname_is_3(i, name)
    for j, name in enumerate(["x", "y", "z", "w"]):
        t.putvarname_is_3(j, name)
    t.putobjname_s_2("cost")
    t.puttaskname_s_2("small")
    return t


def rich_task():
    """Every store the own format carries, each with a name where it has one."""
    t = linear_task()
    t.putobjsense_i_2(ENUM["OBJECTIVE_SENSE_MAXIMIZE"])
    t.putatruncatetol_d_2(1e-12)
    assert t.putqobj_OOO_4(i32(0, 1, 1), i32(0, 0, 1), f64(2.0, -0.5, 1.0)) == (0, None)
    assert t.putqconk_iOOO_5(1, i32(2), i32(2), f64(0.5)) == (0, None)
    assert t.appendcone_idO_4(ENUM["CT_QUAD"], 0.0, i32(2, 0, 1)) == (0, None)
    assert t.appendcone_idO_4(ENUM["CT_PPOW"], 0.3, i32(3, 1, 0)) == (0, None)
    assert t.appendbarvars_O_2(i32(2, 3)) == (0, None)
    assert t.appendsparsesymmat_iOOO_5(2, i32(0, 1), i32(0, 0), f64(1.0, 0.5))[0] == 0
    assert t.appendsparsesymmat_iOOO_5(3, i32(2), i32(1), f64(-4.0))[0] == 0
    assert t.appendrplusdomain_L_2(2)[0] == 0
    assert t.appendquadraticconedomain_L_2(3)[0] == 0
    assert t.appendprimalpowerconedomain_LO_3(3, f64(0.25, 0.75))[0] == 0
    assert t.appendprimalexpconedomain__1()[0] == 0
    assert t.appendafes_L_2(6) == (0, None)
    assert t.putafefentrylist_OOO_4(i64(0, 1, 2, 4), i32(0, 1, 3, 2), f64(1.0, -1.0, 2.0, 0.0)) == (0, None)
    assert t.putafeg_Ld_3(3, 5.5) == (0, None)
    assert t.putafebarfentry_LiOO_5(2, 1, i64(1), f64(0.5)) == (0, None)
    assert t.putafebarfblocktriplet_OOOOO_6(i64(5), i32(0), i32(1), i32(0), f64(3.0)) == (0, None)
    assert t.appendacc_LOO_4(0, i64(0, 1), f64(0.5, -0.5)) == (0, None)
    assert t.appendacc_LOO_4(1, i64(3, 2, 1), None) == (0, None)
    assert t.appenddjcs_L_2(1) == (0, None)
    assert t.putdjc_LOOOO_6(0, i64(0, 1), i64(4, 5, 0, 1, 2), f64(1, 2, 3, 4, 5), i64(1, 1)) == (0, None)
    assert t.putbaraij_iiOO_5(0, 1, i64(1), f64(2.0)) == (0, None)
    assert t.putbarablocktriplet_OOOOO_6(i32(2), i32(0), i32(1), i32(1), f64(-1.0)) == (0, None)
    assert t.putbarcj_iOO_4(0, i64(0), f64(1.5)) == (0, None)
    assert t.putbarcblocktriplet_OOOO_5(i32(1), i32(2), i32(0), f64(0.75)) == (0, None)
    for method, index, name in [(t.putconename_is_3, 1, "pow"), (t.putbarvarname_is_3, 0, "X"),
                                (t.putdomainname_Ls_3, 2, "größe \"p\""), (t.putaccname_Ls_3, 1, "soc\tacc"),
                                (t.putdjcname_Ls_3, 0, "either\nor")]:
        assert method(index, name) == (0, None)
    return t
