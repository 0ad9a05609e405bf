"""The module as a whole: importable on its own, its types and their
methods, and the library functions it binds."""
import os
import pathlib
import subprocess
import sys

import pytest

import _zrq

BUILD = pathlib.Path(__file__).resolve().parents[2] / "build" / "python"

FRAME_DOCS = {
    "Env": {
        "set_Stream": "set_Stream(whichstream,func)",
        "remove_Stream": "remove_Stream(whichstream)",
        "enablegarcolenv": "enablegarcolenv()",
        "dispose": "dispose()",
    },
    "Task": {
        "set_Stream": "set_Stream(whichstream,func)",
        "remove_Stream": "remove_Stream(whichstream)",
        "set_Progress": "set_Progress(func)",
        "set_InfoCallback": "set_InfoCallback(func)",
        "remove_Progress": "remove_Progress()",
        "remove_InfoCallback": "remove_InfoCallback()",
        "writedatastream": "writedatastream(dformat,compress,stream)",
        "getlasterror": "getlasterror(lastmsg)",
        "dispose": "dispose()",
    },
}

TASK_METHODS = """
appendcons_i_2 appendvars_i_2 putmaxnumcon_i_2 putmaxnumvar_i_2 putmaxnumanz_L_2 resizetask_iiiLL_6
getnumcon__1 getnumvar__1 getnumanz__1 getnumanz64__1 getmaxnumcon__1 getmaxnumvar__1 getmaxnumanz64__1
getprobtype__1 removecons_O_2 removevars_O_2 getacolnumnz_i_2 getarownumnz_i_2 getacolslicenumnz64_ii_3
getarowslicenumnz64_ii_3 getapiecenumnz_iiii_5 getaij_ii_3 getacol_iOO_4 getacol_iOO_2 getarow_iOO_4
getarow_iOO_2 getacolslice64_iiOOOO_7 getacolslice64_iiOOOO_3 getarowslice64_iiOOOO_7 getarowslice64_iiOOOO_3
getatrip_OOO_4 getatrip_OOO_1 getarowslicetrip_iiOOO_6 getarowslicetrip_iiOOO_3 getacolslicetrip_iiOOO_6
getacolslicetrip_iiOOO_3 commitchanges__1 putatruncatetol_d_2 getatruncatetol_O_2 getatruncatetol_O_1
putaij_iid_4 putacol_iOO_4 putarow_iOO_4 putaijlist64_OOO_4 putarowslice64_iiOOOO_7 putacolslice64_iiOOOO_7
putarowlist64_OOOOO_6 putacollist64_OOOOO_6 inputdata64_iiOdOOOOOOOOOO_15
chgconbound_iiid_5 chgvarbound_iiid_5 getconbound_i_2 getvarbound_i_2 getconboundslice_iiOOO_6
getconboundslice_iiOOO_3 getvarboundslice_iiOOO_6 getvarboundslice_iiOOO_3 putconbound_iidd_5 putvarbound_iidd_5
putconboundlist_OOOO_5 putvarboundlist_OOOO_5 putconboundlistconst_Oidd_5 putvarboundlistconst_Oidd_5
putconboundslice_iiOOO_6 putvarboundslice_iiOOO_6 putconboundsliceconst_iiidd_6 putvarboundsliceconst_iiidd_6
getcj_i_2 putcj_id_3 getcfix__1 putcfix_d_2 getc_O_2 getc_O_1 getclist_OO_3 getclist_OO_2 getcslice_iiO_4
getcslice_iiO_3 putclist_OO_3 putcslice_iiO_4 putobjsense_i_2 getobjsense__1 getvartype_i_2 putvartype_ii_3
getvartypelist_OO_3 getvartypelist_OO_2 putvartypelist_OO_3 getnumintvar__1 putmaxnumqnz_L_2 getmaxnumqnz64__1
getnumqobjnz64__1 getnumqconknz64_i_2 getqobjij_ii_3 putqobjij_iid_4 getqobj64_OOO_4 getqobj64_OOO_1
getqconk64_iOOO_5 getqconk64_iOOO_2 putqobj_OOO_4 putqconk_iOOO_5 putqcon_OOOO_5
getsolution_iOOOOOOOOOOO_13 getsolution_iOOOOOOOOOOO_2 getsolutionnew_iOOOOOOOOOOOO_14
getsolutionnew_iOOOOOOOOOOOO_2 putsolution_iOOOOOOOOOOO_13 putsolutionnew_iOOOOOOOOOOOO_14 getsolsta_i_2
getprosta_i_2 getprimalobj_i_2 getdualobj_i_2 solutiondef_i_2 deletesolution_i_2 putconsolutioni_iiiddd_7
putvarsolutionj_iiidddd_8 putsolutionyi_iid_4 strtosk_s_2
optimizetrm__1 toconic__1 analyzeproblem_i_2 analyzenames_ii_3 analyzesolution_ii_3 solutionsummary_i_2
onesolutionsummary_ii_3 optimizersummary_i_2 infeasibilityreport_ii_3 initbasissolve_O_2 initbasissolve_O_1
solvewithbasis_iiOO_5 basiscond__1 primalrepair_OOOO_5 getinfeasiblesubproblem_i_2
""".split()


def methods(cls):
    return {name for name in vars(cls) if not name.startswith("__")}


def test_imports_from_the_build_folder_alone():
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    code = f"import sys; sys.path.insert(0, {str(BUILD)!r}); import _zrq; print(_zrq.__doc__)"
    out = subprocess.run([sys.executable, "-c", code], env=env, cwd="/", capture_output=True, text=True, check=True)
    assert out.stdout == "Low level ZARQO optimizer API\n"


def test_types():
    assert _zrq.__name__ == "_zrq"
    for cls, name, doc in [(_zrq.Env, "_zrq.Env", "Env objects"), (_zrq.Task, "_zrq.Task", "Task objects")]:
        assert f"{cls.__module__}.{cls.__qualname__}" == name
        assert cls.__doc__ == doc
        assert type("Sub", (cls,), {})  # subclassable


@pytest.mark.parametrize("cls,library_backed", [(_zrq.Env, set()), (_zrq.Task, set(TASK_METHODS))])
def test_method_tables(cls, library_backed):
    frame = FRAME_DOCS[cls.__name__]
    assert methods(cls) == set(frame) | library_backed
    for name, doc in frame.items():
        assert getattr(cls, name).__doc__ == doc
    for name in library_backed:
        assert getattr(cls, name).__doc__ is None


def exported(path, *flags):
    out = subprocess.run(["nm", "-D", *flags, str(path)], capture_output=True, text=True, check=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.split()[-1].startswith("ZRQ_")}


def test_the_library_exports_exactly_the_functions_the_module_calls():
    module = pathlib.Path(_zrq.__file__)
    assert exported(BUILD / "libzarqo64_10_2.so", "--defined-only") == exported(module, "--undefined-only")
