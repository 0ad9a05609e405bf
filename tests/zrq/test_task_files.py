"""Task data through files and texts: MPS written by hand in both forms,
the MPS, LP and other texts that writedata writes, round trips of every
format plain and compressed, and reads that fail and leave the task as it
was."""
import gzip
import re

import numpy as np
import pytest

import _zrq
from task_texts import ENUM, FORMAT, GZIP, linear_task, rich_task, streamed, text_of
from tasks import BK, MAXIMIZE
from zarqo_hooks import RES

INF = np.inf
INT = ENUM["VAR_TYPE_INT"]

FIXED_MPS = """\
NAME          HANDMIP
* a comment line
OBJSENSE
    MAX
ROWS
 N  PROFIT
 L  LIM 1
 G  MIN2
 E  BAL
 E  EQR
 N  SPARE
COLUMNS
    X 1       PROFIT    3              LIM 1     1
    X 1       MIN2      1              SPARE     9
    MARKER    'MARKER'                 'INTORG'
    Y         PROFIT    2              LIM 1     1
    Y         BAL       1
    MARKER    'MARKER'                 'INTEND'
    Z         PROFIT    -1             EQR       1
    W         BAL       -1             EQR       1
RHS
    RHS       PROFIT    -10            LIM 1     4
    RHS       MIN2      1              BAL       0.5
    RHS       EQR       2
RANGES
    RNG       LIM 1     3              EQR       -1.5
BOUNDS
 UP BND       Y         3
 UP BND       Z         -1
 LO BND       W         -2
 UP BND       W         5
ENDATA
"""

# The same model in free MPS: names without blanks, set names left out of
# RHS, the sense on the section line.
FREE_MPS = """\
NAME HANDMIP
OBJSENSE MAX
ROWS
 N PROFIT
 L LIM_1
 G MIN2
 E BAL
 E EQR
 N SPARE
COLUMNS
 X_1 PROFIT 3 LIM_1 1
 X_1 MIN2 1 SPARE 9
 M1 'MARKER' 'INTORG'
 Y PROFIT 2 LIM_1 1
 Y BAL 1
 M2 'MARKER' 'INTEND'
 Z PROFIT -1 EQR 1
 W BAL -1 EQR 1
RHS
 PROFIT -10 LIM_1 4
 MIN2 1 BAL 0.5
 EQR 2
RANGES
 RNG LIM_1 3 EQR -1.5
BOUNDS
 UP BND Y 3
 UP Z -1
 LO BND W -2
 UP BND W 5
ENDATA
"""


def hand_model(blank):
    """What both files say: rows LIM 1 (L 4, range 3), MIN2 (G 1), BAL (E 0.5),
    EQR (E 2, range -1.5); the N row SPARE dropped."""
    return {
        "a": [[1, 1, 0, 0], [1, 0, 0, 0], [0, 1, 0, -1], [0, 0, 1, 1]],
        "con": [(BK["RA"], 1.0, 4.0), (BK["LO"], 1.0, INF), (BK["FX"], 0.5, 0.5), (BK["RA"], 0.5, 2.0)],
        # Z: a negative UP bound with no lower bound given makes it -inf.
        "var": [(BK["LO"], 0.0, INF), (BK["RA"], 0.0, 3.0), (BK["UP"], -INF, -1.0), (BK["RA"], -2.0, 5.0)],
        "c": [3.0, 2.0, -1.0, 0.0], "cfix": 10.0, "sense": MAXIMIZE, "integers": [1],
        "task": "HANDMIP", "objective": "PROFIT",
        "cons": [f"LIM{blank}1", "MIN2", "BAL", "EQR"], "vars": [f"X{blank}1", "Y", "Z", "W"],
    }


def name(getter, *index):
    buffer = bytearray()
    assert getter(*index, buffer) == (0, None)
    return buffer[:-1].decode()


def model_of(t):
    m, n = t.getnumcon__1()[1], t.getnumvar__1()[1]
    return {
        "a": [[t.getaij_ii_3(i, j)[1] for j in range(n)] for i in range(m)],
        "con": [t.getconbound_i_2(i)[1] for i in range(m)],
        "var": [t.getvarbound_i_2(j)[1] for j in range(n)],
        "c": [t.getcj_i_2(j)[1] for j in range(n)], "cfix": t.getcfix__1()[1], "sense": t.getobjsense__1()[1],
        "integers": [j for j in range(n) if t.getvartype_i_2(j)[1] == INT],
        "task": name(t.gettaskname_O_1), "objective": name(t.getobjname_O_1),
        "cons": [name(t.getconname_iO_2, i) for i in range(m)],
        "vars": [name(t.getvarname_iO_2, j) for j in range(n)],
    }


def write(path, text, compressed):
    if compressed:
        path.write_bytes(gzip.compress(text.encode()))
    else:
        path.write_text(text)


def read_with(t, reader, path, fmt, compressed):
    if reader == "auto":
        return t.readdataautoformat_s_2(str(path))
    return t.readdataformat_sii_4(str(path), fmt, GZIP if compressed else 0)


# ---- MPS written by hand -----------------------------------------------------------

@pytest.mark.parametrize("reader", ["auto", "format"])
@pytest.mark.parametrize("compressed", [False, True], ids=["plain", "gzip"])
@pytest.mark.parametrize("form", ["fixed", "free"])
def test_hand_written_mps_is_read_and_solved(tmp_path, form, compressed, reader):
    text, suffix, fmt = (FIXED_MPS, ".mps", FORMAT["MPS"]) if form == "fixed" else (FREE_MPS, ".fmps", FORMAT["FREE_MPS"])
    path = tmp_path / ("model" + suffix + (".gz" if compressed else ""))
    write(path, text, compressed)
    t = rich_task()  # held something else before
    warnings = []
    t.set_Stream(ENUM["STREAM_WRN"], warnings.append)
    assert read_with(t, reader, path, fmt, compressed) == (0, None)
    assert model_of(t) == hand_model(" " if form == "fixed" else "_")
    assert [w for w in warnings if "'Z'" in w and "-inf" in w]
    assert t.getnumcone__1() == (0, 0) and t.getnumbarvar__1() == (0, 0) and t.getnumafe__1() == (0, 0)
    # max 3x + 2y - z + 10 with y integer: x + y = 4, z = 1 - y <= -1.
    assert t.optimizetrm__1() == (0, 0)
    assert t.getprimalobj_i_2(ENUM["SOL_ITG"]) == (0, pytest.approx(21.0))


BAD_MPS = [
    ("fixed", lambda s: s.replace("    X 1       MIN2 ", "    X 1      MIN2  "), "column 14"),
    ("fixed", lambda s: s.replace("NAME          HANDMIP", "NAME   HANDMIP"), "column 15"),
    ("fixed", lambda s: s.replace("ENDATA\n", ""), "ENDATA"),
    ("fixed", lambda s: s.replace("RANGES", "RANGE"), "unknown section"),
    ("fixed", lambda s: s.replace("PROFIT    -1 ", "PROFIT    -1x"), "No number"),
    ("free", lambda s: s.replace(" Y BAL 1\n", " Y NOROW 1\n"), "No row is named 'NOROW'"),
    ("free", lambda s: s.replace(" UP BND W 5", " UP BND V 5"), "No column is named 'V'"),
    ("free", lambda s: s.replace(" E EQR", " X EQR"), "unknown row type"),
    ("free", lambda s: s.replace(" E EQR", " E BAL"), "second row"),
    ("free", lambda s: s.replace(" UP BND Y 3", " XX BND Y 3"), "unknown bound type"),
    ("free", lambda s: s.replace("OBJSENSE MAX", "OBJSENSE UP"), "objective sense"),
]


@pytest.mark.parametrize("form,damage,message", BAD_MPS, ids=[m for _, _, m in BAD_MPS])
def test_malformed_mps_returns_a_code_and_changes_nothing(tmp_path, form, damage, message):
    path = tmp_path / ("bad.mps" if form == "fixed" else "bad.fmps")
    path.write_text(damage(FIXED_MPS if form == "fixed" else FREE_MPS))
    t = rich_task()
    before = text_of(t)
    assert t.readdataautoformat_s_2(str(path)) == (RES["ERR_MALFORMED"], None)
    assert message.lower() in t.getlasterror()[1].lower()
    assert text_of(t) == before


# ---- MPS and LP as writedata writes them ----------------------------------------------

WRITTEN_FIXED = """\
NAME          small
ROWS
 N  cost
 L  cap
 G  bal
 E  fix
COLUMNS
    x         cost      1
    x         cap       1
    x         fix       3
    MARKER    'MARKER'                 'INTORG'
    y         cost      -2
    y         cap       2
    y         bal       -1.5
    MARKER    'MARKER'                 'INTEND'
    z         bal       0.1
    z         fix       0.001
    MARKER    'MARKER'                 'INTORG'
    w         cost      0.25
    w         fix       1
    MARKER    'MARKER'                 'INTEND'
RHS
    rhs       cost      1.5
    rhs       cap       4
    rhs       bal       -1
    rhs       fix       1
RANGES
    rng       bal       3.5
BOUNDS
 LO bnd       y         -2
 UP bnd       y         3
 FR bnd       z
 MI bnd       w
 UP bnd       w         7
ENDATA
"""

WRITTEN_LP = """\
\\ task: small
minimize
 cost: 1 x - 2 y + 0 z + 0.25 w - 1.5
subject to
 cap: 1 x + 2 y <= 4
 bal: -1 <= - 1.5 y + 0.1 z <= 2.5
 fix: 3 x + 0.001 z + 1 w = 1
bounds
 -2 <= y <= 3
 z free
 -inf <= w <= 7
general
 y w
end
"""


def free_form(fixed):
    """Free MPS as the writer lays it out: one blank before the fields, one between."""
    lines = []
    for line in fixed.splitlines():
        if line.startswith("NAME"):
            lines.append(" ".join(line.split()))
        else:
            lines.append((" " if line[0] == " " else "") + " ".join(line.split()))
    return "\n".join(lines) + "\n"


@pytest.mark.parametrize("suffix,expected", [(".mps", WRITTEN_FIXED), (".fmps", free_form(WRITTEN_FIXED)),
                                             (".lp", WRITTEN_LP)])
def test_writedata_writes_mps_and_lp_that_read_back_as_the_same_task(tmp_path, suffix, expected):
    t = linear_task()
    path = tmp_path / ("small" + suffix)
    assert t.writedata_s_2(str(path)) == (0, None)
    assert path.read_text().splitlines() == expected.splitlines()
    u = rich_task()
    assert u.readdataautoformat_s_2(str(path)) == (0, None)
    assert text_of(u) == text_of(t)


def test_written_mps_names_items_that_have_no_usable_name(tmp_path):
    t = _zrq.Task(None)
    t.appendcons_i_2(3)
    t.appendvars_i_2(3)
    for i in range(3):
        t.putaij_iid_4(i, i, 1.0 + i)
    t.putconname_is_3(0, "R1")  # taken before row 1 would get it
    t.putconname_is_3(2, "a much longer name")
    t.putvarname_is_3(1, "has blnk")  # 8 characters: fixed MPS takes it
    t.putobjsense_i_2(MAXIMIZE)
    fixed, free = tmp_path / "n.mps", tmp_path / "n.fmps"
    assert t.writedata_s_2(str(fixed)) == (0, None) and t.writedata_s_2(str(free)) == (0, None)
    names = {}
    for path in (fixed, free):
        u = _zrq.Task(None)
        assert u.readdataautoformat_s_2(str(path)) == (0, None)
        names[path.suffix] = ([name(u.getconname_iO_2, i) for i in range(3)], [name(u.getvarname_iO_2, j) for j in range(3)])
        assert u.getobjsense__1() == (0, MAXIMIZE)
        assert [u.getaij_ii_3(i, i)[1] for i in range(3)] == [1.0, 2.0, 3.0]
    assert names[".mps"] == (["R1", "R1_0", "R2"], ["C0", "has blnk", "C2"])
    assert names[".fmps"] == (["R1", "R1_0", "R2"], ["C0", "C1", "C2"])


def test_exact_numbers_in_free_mps_and_the_closest_fit_in_fixed(tmp_path):
    t = _zrq.Task(None)
    t.appendcons_i_2(1)
    t.appendvars_i_2(1)
    value = 0.1 + 0.2  # 0.30000000000000004: 19 characters
    t.putaij_iid_4(0, 0, value)
    t.putconbound_iidd_5(0, BK["RA"], 1 / 3, 2 / 3)
    for suffix, expected in [(".fmps", value), (".mps", float("%.10g" % value))]:
        path = tmp_path / ("num" + suffix)
        assert t.writedata_s_2(str(path)) == (0, None)
        u = _zrq.Task(None)
        assert u.readdataautoformat_s_2(str(path)) == (0, None)
        assert u.getaij_ii_3(0, 0) == (0, expected)
    # The range is chosen so that the upper side comes back exactly.
    assert u.readdataautoformat_s_2(str(tmp_path / "num.fmps")) == (0, None)
    assert u.getconbound_i_2(0) == (0, (BK["RA"], 1 / 3, 2 / 3))


# ---- round trips -----------------------------------------------------------------------

ROUND_TRIPS = [
    (".ptf", rich_task, "readptfstring_s_2"), (".opf", rich_task, "readopfstring_s_2"),
    (".json", rich_task, "readjsonstring_s_2"), (".lp", linear_task, "readlpstring_s_2"),
    (".mps", linear_task, None), (".fmps", linear_task, None),
]


@pytest.mark.parametrize("compressed", [False, True], ids=["plain", "gzip"])
@pytest.mark.parametrize("suffix,make,string_reader", ROUND_TRIPS, ids=[s for s, _, _ in ROUND_TRIPS])
def test_every_format_round_trips_through_files_and_strings(tmp_path, suffix, make, string_reader, compressed):
    t = make()
    path = tmp_path / ("task" + suffix + (".gz" if compressed else ""))
    assert t.writedata_s_2(str(path)) == (0, None)
    data = path.read_bytes()
    assert data[:2] == b"\x1f\x8b" if compressed else data[:2] != b"\x1f\x8b"
    u = _zrq.Task(None)
    assert u.readdataautoformat_s_2(str(path)) == (0, None)
    assert text_of(u) == text_of(t)
    if string_reader and not compressed:
        v = _zrq.Task(None)
        assert getattr(v, string_reader)(data.decode()) == (0, None)
        assert text_of(v) == text_of(t)


def test_the_read_task_holds_what_the_getters_show():
    u = _zrq.Task(None)
    assert u.readjsonstring_s_2(streamed(rich_task(), FORMAT["JSON"]).decode()) == (0, None)
    assert u.getcone_iO_2(1, bytearray())[1] == (ENUM["CT_PPOW"], 0.3, 3)
    assert u.getdomainn_L_2(2) == (0, 3) and u.getaccn_L_2(1) == (0, 3)
    assert u.getdjcnumterm_L_2(0) == (0, 2) and u.getafeg_L_2(3) == (0, 5.5)
    assert name(u.getdomainname_LO_2, 2) == 'größe "p"' and name(u.getdjcname_LO_2, 0) == "either\nor"
    assert u.getqobjij_ii_3(1, 0) == (0, -0.5) and u.getatruncatetol_O_1 is not None


@pytest.mark.parametrize("fmt", list(FORMAT), ids=list(FORMAT))
@pytest.mark.parametrize("compress", [0, GZIP], ids=["plain", "gzip"])
def test_writedatastream_writes_what_writedata_writes(tmp_path, fmt, compress):
    t = linear_task()
    suffix = {"TEXT": ".ptf", "TASK": ".opf", "MPS": ".mps", "FREE_MPS": ".fmps", "LP": ".lp", "JSON": ".json"}[fmt]
    path = tmp_path / ("t" + suffix + (".gz" if compress else ""))
    assert t.writedata_s_2(str(path)) == (0, None)
    data = streamed(t, FORMAT[fmt], compress)
    if compress:
        assert gzip.decompress(data) == gzip.decompress(path.read_bytes())
    else:
        assert data == path.read_bytes()


def test_the_stream_comes_in_chunks_by_section():
    sink_chunks = []

    class Sink:
        def write(self, view):
            sink_chunks.append(bytes(view))

    t = rich_task()
    assert t.writedatastream(FORMAT["TEXT"], 0, Sink()) == 0
    assert len(sink_chunks) > 5
    assert b"".join(sink_chunks).decode() == text_of(t)


# ---- the whole-task form ------------------------------------------------------------------

@pytest.mark.parametrize("filename", ["saved.task", "saved.task.gz"])
def test_the_task_form_carries_parameters_and_solutions(tmp_path, filename):
    t = linear_task()
    assert t.putdouparam_id_3(ENUM["DPAR_MIO_TOL_REL_GAP"], 0.125) == (0, None)
    assert t.putstrparam_is_3(ENUM["SPAR_DATA_FILE_NAME"], "from here") == (0, None)
    assert t.optimizetrm__1()[0] == 0
    path = tmp_path / filename
    assert t.writetask_s_2(str(path)) == (0, None)
    assert (path.read_bytes()[:2] == b"\x1f\x8b") == filename.endswith(".gz")
    u = _zrq.Task(None)
    assert u.readtask_s_2(str(path)) == (0, None)
    assert text_of(u) == text_of(t)
    assert u.getdouparam_i_2(ENUM["DPAR_MIO_TOL_REL_GAP"]) == (0, 0.125)
    assert u.getstrparamlen_i_2(ENUM["SPAR_DATA_FILE_NAME"]) == (0, len("from here"))
    sol = ENUM["SOL_ITG"]
    assert u.solutiondef_i_2(sol) == (0, 1)
    assert u.getsolution_iOOOOOOOOOOO_2(sol, *[bytearray() for _ in range(11)]) == \
        t.getsolution_iOOOOOOOOOOO_2(sol, *[bytearray() for _ in range(11)])
    assert u.getprimalobj_i_2(sol) == t.getprimalobj_i_2(sol)


def test_a_data_read_keeps_the_parameters_and_drops_the_solutions(tmp_path):
    t = linear_task()
    t.optimizetrm__1()
    path = tmp_path / "t.ptf"
    t.writedata_s_2(str(path))
    assert t.putintparam_ii_3(ENUM["IPAR_PRESOLVE_USE"], 0) == (0, None)
    assert t.readdataautoformat_s_2(str(path)) == (0, None)
    assert t.getintparam_i_2(ENUM["IPAR_PRESOLVE_USE"]) == (0, 0)
    assert [t.solutiondef_i_2(s) for s in range(3)] == [(0, 0)] * 3


# ---- failures -------------------------------------------------------------------------------

def ptf(body):
    return "ZARQO TASK 1\nnumcon 1\nnumvar 2\n" + body + "end\n"


BAD_TEXTS = [
    ("readptfstring_s_2", "", "ERR_MALFORMED"),
    ("readptfstring_s_2", "ZARQO TASK 2\nend\n", "ERR_MALFORMED"),
    ("readptfstring_s_2", ptf("a 0 1\n"), "ERR_MALFORMED"),             # a field short
    ("readptfstring_s_2", ptf("q 0 1 2\n"), "ERR_MALFORMED"),           # no such record
    ("readptfstring_s_2", ptf("bc 0 xx 0 1\n"), "ERR_MALFORMED"),       # no bound key
    ("readptfstring_s_2", ptf("name con 0 \"open\n"), "ERR_MALFORMED"),
    ("readptfstring_s_2", ptf("a 3 0 1\n"), "ERR_MALFORMED"),           # refused by the setter
    ("readptfstring_s_2", ptf("cone 0 0 0 5\n"), "ERR_MALFORMED"),
    ("readptfstring_s_2", ptf("bx 0 lo nan 1\n"), "ERR_MALFORMED"),
    ("readptfstring_s_2", ptf("") + "more\n", "ERR_MALFORMED"),
    ("readptfstring_s_2", ptf("")[:-4], "ERR_MALFORMED"),               # no end
    ("readopfstring_s_2", ptf(""), "ERR_MALFORMED"),                     # no parameters
    ("readopfstring_s_2", ptf("") + "ZARQO PARAMETERS 1\nZRQ_IPAR_LOG x\nend\n", "ERR_MALFORMED"),
    ("readopfstring_s_2", ptf("") + "ZARQO PARAMETERS 1\nend\nZARQO SOLUTIONS 1\nshape 2 2 0 0 0\nend\n",
     "ERR_INCONSISTENT"),
    ("readlpstring_s_2", "minimize\n x + y\nsubject to\n x + y >= 1\n", "ERR_MALFORMED"),
    ("readlpstring_s_2", "minimize\n x * y\nend\n", "ERR_MALFORMED"),
    ("readlpstring_s_2", "minimize\n x\nsubject to\n 1 <= x >= 2\nend\n", "ERR_MALFORMED"),
    ("readlpstring_s_2", "minimize\n x\nsubject to\n x <= -inf\nend\n", "ERR_MALFORMED"),
    ("readjsonstring_s_2", "{", "ERR_MALFORMED"),
    ("readjsonstring_s_2", '{"zarqo": "task", "numcon": -1, "numvar": 0}', "ERR_MALFORMED"),
    ("readjsonstring_s_2", '{"zarqo": "task", "numcon": 0, "numvar": 1, "c": [1, 2]}', "ERR_MALFORMED"),
]


@pytest.mark.parametrize("method,text,code", BAD_TEXTS)
def test_malformed_texts_return_a_code_and_change_nothing(method, text, code):
    t = linear_task()
    t.optimizetrm__1()
    before = text_of(t)
    assert getattr(t, method)(text) == (RES[code], None)
    assert text_of(t) == before
    assert t.solutiondef_i_2(ENUM["SOL_ITG"]) == (0, 1)


def test_failed_file_reads_return_distinct_codes(tmp_path):
    (tmp_path / "plain.ptf.gz").write_text(text_of(linear_task()))
    (tmp_path / "packed.ptf").write_bytes(gzip.compress(text_of(linear_task()).encode()))
    (tmp_path / "folder.ptf").mkdir()
    t = rich_task()
    before = text_of(t)
    for call, code in [
        (lambda: t.readdataautoformat_s_2(str(tmp_path / "missing.ptf")), "ERR_FILE_OPEN"),
        (lambda: t.readdataautoformat_s_2(str(tmp_path / "folder.ptf")), "ERR_FILE_READ"),
        (lambda: t.readdataautoformat_s_2(str(tmp_path / "plain.ptf.gz")), "ERR_FILE_READ"),
        (lambda: t.readdataautoformat_s_2(str(tmp_path / "packed.ptf")), "ERR_MALFORMED"),
        (lambda: t.readdataautoformat_s_2(str(tmp_path / "model.txt")), "ERR_FORMAT"),
        (lambda: t.readdataformat_sii_4(str(tmp_path / "packed.ptf"), 9, 0), "ERR_FORMAT"),
        (lambda: t.readdataformat_sii_4(str(tmp_path / "packed.ptf"), 0, 5), "ERR_FORMAT"),
        (lambda: t.readtask_s_2(str(tmp_path / "missing")), "ERR_FILE_OPEN"),
    ]:
        assert call() == (RES[code], None)
    assert t.readdataformat_sii_4(str(tmp_path / "packed.ptf"), FORMAT["TEXT"], GZIP) == (0, None)
    assert text_of(t) == text_of(linear_task()) != before


@pytest.mark.parametrize("suffix", [".mps", ".fmps", ".lp"])
def test_mps_and_lp_refuse_a_task_they_cannot_carry(tmp_path, suffix):
    t = rich_task()
    path = tmp_path / ("rich" + suffix)
    assert t.writedata_s_2(str(path)) == (RES["ERR_FORMAT"], None)
    assert not path.exists()
    assert "quadratic terms" in t.getlasterror()[1]


def test_writedata_refuses_an_unknown_suffix_and_an_unwritable_file(tmp_path):
    t = linear_task()
    assert t.writedata_s_2(str(tmp_path / "t.dat")) == (RES["ERR_FORMAT"], None)
    assert t.writedata_s_2(str(tmp_path / "no" / "t.ptf")) == (RES["ERR_FILE_OPEN"], None)
    assert t.writedatastream(FORMAT["TEXT"], 3, object()) == RES["ERR_FORMAT"]


def test_the_library_fills_a_read_task_through_calls_of_its_own(journal):
    t = _zrq.Task(None)
    text = text_of(rich_task())
    journal.reset()
    assert t.readptfstring_s_2(text) == (0, None)
    assert journal.names() == ["ZRQ_readptfstring"]


# ---- LP read by hand -----------------------------------------------------------------------

HAND_LP = r"""\ task: plan
Maximize
 profit: 3 x + 2y + 10 \ a comment
Subject To
 c1: x + y <= 4
 c2: x + 3 y
     - 0 x <= 6
 -1 <= x - y <= 2
 r: 2 >= x
 free: x + y >= -inf
Bounds
 y <= 3
 x free
 z <= -1
 -inf <= v <= 1
General
 y
Binary
 b
End
"""


def test_hand_written_lp_is_read_and_solved():
    t = _zrq.Task(None)
    warnings = []
    t.set_Stream(ENUM["STREAM_WRN"], warnings.append)
    assert t.readlpstring_s_2(HAND_LP) == (0, None)
    m = model_of(t)
    assert m["vars"] == ["x", "y", "z", "v", "b"] and m["cons"] == ["c1", "c2", "", "r", "free"]
    assert (m["task"], m["objective"], m["sense"], m["cfix"]) == ("plan", "profit", MAXIMIZE, 10.0)
    assert m["a"] == [[1, 1, 0, 0, 0], [1, 3, 0, 0, 0], [1, -1, 0, 0, 0], [1, 0, 0, 0, 0], [1, 1, 0, 0, 0]]
    assert m["con"] == [(BK["UP"], -INF, 4.0), (BK["UP"], -INF, 6.0), (BK["RA"], -1.0, 2.0), (BK["UP"], -INF, 2.0),
                        (BK["FR"], -INF, INF)]
    assert m["var"] == [(BK["FR"], -INF, INF), (BK["RA"], 0.0, 3.0), (BK["UP"], -INF, -1.0), (BK["UP"], -INF, 1.0),
                        (BK["RA"], 0.0, 1.0)]
    assert m["integers"] == [1, 4]
    assert len(warnings) == 1 and "'z'" in warnings[0]
    t.putcj_id_3(2, 0.0)
    assert t.optimizetrm__1() == (0, 0)
    assert t.getprimalobj_i_2(ENUM["SOL_ITG"]) == (0, pytest.approx(18.0))


def test_lp_names_that_cannot_be_written_are_made_up():
    t = _zrq.Task(None)
    t.appendcons_i_2(2)
    t.appendvars_i_2(3)
    for j, n in enumerate(["free", "2x", "x0"]):  # a keyword, a leading digit, taken by the first made-up name
        t.putvarname_is_3(j, n)
    t.putconname_is_3(0, "a:b")
    t.putaij_iid_4(0, 0, 1.0)
    u = _zrq.Task(None)
    assert u.readlpstring_s_2(streamed(t, FORMAT["LP"]).decode()) == (0, None)
    assert [name(u.getvarname_iO_2, j) for j in range(3)] == ["x0_0", "x1", "x0"]
    assert [name(u.getconname_iO_2, i) for i in range(2)] == ["R0", ""]
    assert re.search(r"R0: 1 x0_0 >= -inf", streamed(t, FORMAT["LP"]).decode())


def test_the_string_readers_take_the_text_itself(tmp_path):
    path = tmp_path / "small.lp"
    linear_task().writedata_s_2(str(path))
    t = _zrq.Task(None)
    assert t.readlpstring_s_2(str(path)) == (RES["ERR_MALFORMED"], None)  # a name is no LP text
    with pytest.raises(ValueError):
        t.readlpstring_s_2(path.read_text().replace("end", "\0"))
    with pytest.raises(TypeError):
        t.readptfstring_s_2(None)
