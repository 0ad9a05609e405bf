"""Solutions through every solution file form, files of another shape,
and the solution information items that updatesolutioninfo refreshes."""
import numpy as np
import pytest

import _zrq
from binding_checks import f64, i32
from task_texts import ENUM, GZIP
from tasks import SMALL_LP, SOL_BAS, SOL_ITG, SOL_ITR, solution
from zarqo_hooks import RES

INF = np.inf
FORMS = {
    "solution": (lambda t, sol, path: t.writesolution_is_3(sol, path), lambda t, sol, path: t.readsolution_is_3(sol, path)),
    "solutionfile": (lambda t, sol, path: t.writesolutionfile_s_2(path), lambda t, sol, path: t.readsolutionfile_s_2(path)),
    "jsonsol": (lambda t, sol, path: t.writejsonsol_s_2(path), lambda t, sol, path: t.readjsonsol_s_2(path)),
    "bsolution": (lambda t, sol, path: t.writebsolution_si_3(path, 0), lambda t, sol, path: t.readbsolution_si_3(path, 0)),
    "bsolution-gzip": (lambda t, sol, path: t.writebsolution_si_3(path, GZIP),
                       lambda t, sol, path: t.readbsolution_si_3(path, GZIP)),
    "solutionfile-gz": (lambda t, sol, path: t.writesolutionfile_s_2(path + ".gz"),
                        lambda t, sol, path: t.readsolutionfile_s_2(path + ".gz")),
}


def solved_with_a_put_solution():
    """The basic solution of the solve, and an interior-point one put by hand
    with values that only exact writing keeps."""
    t = SMALL_LP.task()
    assert t.optimizetrm__1()[0] == 0
    keys = [i32(1, 3), i32(0, 6), i32()]
    values = [f64(0.1 + 0.2, -0.0), f64(1 / 3, INF), f64(-INF, 5e-324), f64(1e300, 0), f64(0, 0),
              f64(0, 0), f64(0, 0), f64(0, 0)]
    assert t.putsolution_iOOOOOOOOOOO_13(SOL_ITR, *keys, *values) == (0, None)
    return t


def same(a, b):
    (sa, xa), (sb, xb) = a, b
    return sa == sb and all(np.array_equal(xa[k], xb[k]) and
                            np.array_equal(np.signbit(xa[k]), np.signbit(xb[k])) for k in xa)


def written(tmp_path, form, sol):
    """The solved task, the form's reader and the file it wrote of solution sol."""
    t = solved_with_a_put_solution()
    write, read = FORMS[form]
    path = str(tmp_path / "sol")
    assert write(t, sol, path) == (0, None)
    return t, read, path


@pytest.mark.parametrize("form", list(FORMS))
def test_solutions_round_trip_through_every_form(tmp_path, form):
    t, read, path = written(tmp_path, form, SOL_ITR)
    u = SMALL_LP.task()
    if form == "solution":
        # One solution, read into the selector given.
        assert read(u, SOL_BAS, path) == (0, None)
        assert same(solution(u, SOL_BAS), solution(t, SOL_ITR))
        assert u.solutiondef_i_2(SOL_ITR) == (0, 0)
    else:
        assert read(u, None, path) == (0, None)
        for sol in (SOL_ITR, SOL_BAS):
            assert same(solution(u, sol), solution(t, sol))
        assert u.solutiondef_i_2(SOL_ITG) == (0, 0)
    if form == "bsolution-gzip":
        assert open(path, "rb").read(2) == b"\x1f\x8b"


@pytest.mark.parametrize("form", list(FORMS))
def test_psd_values_round_trip_through_every_form(tmp_path, form):
    t = solved_with_a_put_solution()
    with_psd = lambda task: task.appendbarvars_O_2(i32(2, 1)) == (0, None)
    assert with_psd(t)
    barx, bars = [f64(1 / 3, -0.0, 2.5), f64(7)], [f64(5e-324, 1e300, -1), f64(-0.0)]
    for j in (0, 1):
        assert t.putbarxj_iiO_4(SOL_ITR, j, barx[j]) == (0, None)
        assert t.putbarsj_iiO_4(SOL_ITR, j, bars[j]) == (0, None)
    write, read = FORMS[form]
    path = str(tmp_path / "sol")
    assert write(t, SOL_ITR, path) == (0, None)
    u = SMALL_LP.task()
    assert with_psd(u)
    assert read(u, SOL_ITR, path) == (0, None)
    for j in (0, 1):
        for get, want in ((u.getbarxj_iiO_4, barx[j]), (u.getbarsj_iiO_4, bars[j])):
            got = f64(*[1.0] * len(want))
            assert get(SOL_ITR, j, got) == (0, None)
            assert np.array_equal(got, want) and np.array_equal(np.signbit(got), np.signbit(want))


@pytest.mark.parametrize("form", list(FORMS))
def test_a_file_of_another_shape_defines_nothing(tmp_path, form):
    _, read, path = written(tmp_path, form, SOL_BAS)
    u = SMALL_LP.task()
    u.appendcons_i_2(1)
    assert read(u, SOL_BAS, path) == (RES["ERR_INCONSISTENT"], None)
    assert [u.solutiondef_i_2(s) for s in (SOL_ITR, SOL_BAS, SOL_ITG)] == [(0, 0)] * 3


def test_bad_solution_files_and_arguments_return_codes(tmp_path):
    t = solved_with_a_put_solution()
    good = tmp_path / "good.sol"
    assert t.writesolutionfile_s_2(str(good)) == (0, None)
    text = good.read_text()
    cases = {
        "garbage.sol": "not a solution file\n",
        "short.sol": text.replace("\nend\n", "\n"),
        "key.sol": text.replace("skc 1 3", "skc 1 9"),
        "count.sol": text.replace("skc 1 3", "skc 1 3 1"),
    }
    for filename, body in cases.items():
        (tmp_path / filename).write_text(body)
        assert t.readsolutionfile_s_2(str(tmp_path / filename)) == (RES["ERR_MALFORMED"], None), filename
    (tmp_path / "bad.json").write_text('{"zarqo": "solutions"')
    assert t.readjsonsol_s_2(str(tmp_path / "bad.json")) == (RES["ERR_MALFORMED"], None)
    assert t.readsolutionfile_s_2(str(tmp_path / "missing.sol")) == (RES["ERR_FILE_OPEN"], None)
    assert t.writesolution_is_3(SOL_ITG, str(tmp_path / "x.sol")) == (RES["ERR_UNDEF_SOLUTION"], None)
    assert t.writesolution_is_3(7, str(tmp_path / "x.sol")) == (RES["ERR_VALUE"], None)
    assert t.writebsolution_si_3(str(tmp_path / "x.sol"), 9) == (RES["ERR_FORMAT"], None)
    assert t.readbsolution_si_3(str(good), GZIP) == (RES["ERR_FILE_READ"], None)
    assert same(solution(t, SOL_ITR), solution(solved_with_a_put_solution(), SOL_ITR))


# ---- solution information items ----------------------------------------------------

def item(sol, figure):
    return ENUM["DINF_SOL_FIRST"] + sol * ENUM["DINF_SOL_FIGURES"] + ENUM[f"SOLINF_{figure}"]


def test_updatesolutioninfo_refreshes_the_objectives_and_violations():
    t = SMALL_LP.task()  # min x0 + 2 x1, x0 + x1 >= 1, x0 - x1 <= 0.5, 0 <= x <= 10
    t.putvartype_ii_3(1, ENUM["VAR_TYPE_INT"])
    zeros = [f64(0, 0)] * 6
    assert t.putsolution_iOOOOOOOOOOO_13(SOL_ITR, i32(0, 0), i32(0, 0), i32(), f64(0.5, 1.5), f64(12.0, -0.25),
                                         *zeros) == (0, None)
    assert t.getdouinf_i_2(item(SOL_ITR, "PRIMAL_OBJ")) == (0, 0.0)
    assert t.updatesolutioninfo_i_2(SOL_ITR) == (0, None)
    figures = {f: t.getdouinf_i_2(item(SOL_ITR, f))[1]
               for f in ("PRIMAL_OBJ", "DUAL_OBJ", "MAX_PVIOL_CON", "MAX_PVIOL_VAR", "MAX_PVIOL_ITG")}
    assert figures == {"PRIMAL_OBJ": 11.5, "DUAL_OBJ": t.getdualobj_i_2(SOL_ITR)[1],
                       "MAX_PVIOL_CON": 1.0, "MAX_PVIOL_VAR": 2.0, "MAX_PVIOL_ITG": 0.25}
    assert t.updatesolutioninfo_i_2(SOL_BAS) == (RES["ERR_UNDEF_SOLUTION"], None)
    assert t.updatesolutioninfo_i_2(5) == (RES["ERR_VALUE"], None)


def test_optimizetrm_refreshes_the_objective_items():
    t = SMALL_LP.task()
    assert t.optimizetrm__1()[0] == 0
    for sol in (SOL_ITR, SOL_BAS):
        if t.solutiondef_i_2(sol)[1]:
            assert t.getdouinf_i_2(item(sol, "PRIMAL_OBJ")) == t.getprimalobj_i_2(sol)
            assert t.getdouinf_i_2(item(sol, "DUAL_OBJ")) == t.getdualobj_i_2(sol)
