"""The module as a whole: importable on its own, its types and their
methods, and the library functions it binds."""
import importlib.util
import os
import pathlib
import subprocess
import sys

import pytest

import _zrq

HERE = pathlib.Path(__file__).resolve().parent
BUILD = pathlib.Path(_zrq.__file__).parent
# What a child interpreter needs of ours: the sanitizer run's preload.
CHILD_ENV = ("PATH", "LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS")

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
appendcone_idO_4 appendconeseq_idii_5 appendconesseq_OOOi_5 putcone_iidO_5 removecones_O_2 getcone_iO_3
getcone_iO_2 getconeinfo_i_2 getnumconemem_i_2 getnumcone__1 putmaxnumcone_i_2 getmaxnumcone__1 strtoconetype_s_2
""".split()

ENV_METHODS = """
echointro_i_2 getcodedesc_iOO_1 getversion__0 linkfiletoenvstream_isi_4 axpy_idOO_5 dot_iOO_4 gemv_iiidOOdO_9
gemm_iiiiidOOdO_11 syrk_iiiidOdO_9 potrf_iiO_4 syeig_iiOO_5 syeig_iiOO_4 syevd_iiOO_5 syevd_iiOO_4
sparsetriangularsolvedense_iOOOOO_7 computesparsecholesky_iidOOOOOOOOOO_8 optimizebatch_idiOOO_7
optimizebatch_idiOOO_5
""".split()
STATIC_ENV_METHODS = {"getcodedesc_iOO_1", "getversion__0"}


def listed_task_methods():
    """TASK_METHODS and the TASK lists of the formats_*.py files beside this one."""
    names = set(TASK_METHODS)
    for path in sorted(HERE.glob("formats_*.py")):
        spec = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        assert not names & set(module.TASK), f"{path.name} lists names listed elsewhere"
        names |= set(module.TASK)
    return names


def methods(cls):
    return {name for name in vars(cls) if not name.startswith("__")}


def test_imports_from_the_build_folder_alone():
    env = {name: os.environ[name] for name in CHILD_ENV if name in os.environ}
    code = f"import sys; sys.path.insert(0, {str(BUILD)!r}); import _zrq; print(_zrq.__doc__)"
    out = subprocess.run([sys.executable, "-c", code], env=env, cwd="/", capture_output=True, text=True, check=True)
    assert out.stdout == "Low level ZARQO optimizer API\n"


def test_types():
    assert _zrq.__name__ == "_zrq"
    for cls, name, doc in [(_zrq.Env, "_zrq.Env", "Env objects"), (_zrq.Task, "_zrq.Task", "Task objects")]:
        assert f"{cls.__module__}.{cls.__qualname__}" == name
        assert cls.__doc__ == doc
        assert type("Sub", (cls,), {})  # subclassable


@pytest.mark.parametrize("cls,library_backed", [(_zrq.Env, set(ENV_METHODS)), (_zrq.Task, listed_task_methods())])
def test_method_tables(cls, library_backed):
    frame = FRAME_DOCS[cls.__name__]
    assert methods(cls) == set(frame) | library_backed
    for name, doc in frame.items():
        assert getattr(cls, name).__doc__ == doc
    for name in library_backed:
        assert getattr(cls, name).__doc__ is None
        static = isinstance(vars(cls)[name], staticmethod)
        assert static == (name in STATIC_ENV_METHODS)


def exported(path, *flags):
    out = subprocess.run(["nm", "-D", *flags, str(path)], capture_output=True, text=True, check=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.split()[-1].startswith("ZRQ_")}


def test_the_library_exports_exactly_the_functions_the_module_calls():
    module = pathlib.Path(_zrq.__file__)
    assert exported(BUILD / "libzarqo64_10_2.so", "--defined-only") == exported(module, "--undefined-only")
