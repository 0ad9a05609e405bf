"""Every buffer argument of the optimizer-data kernels is refused under its
own name: a buffer of the wrong item format in each buffer position in
turn, every other buffer absent."""
import importlib.util
import pathlib
from array import array

import pytest

import fragments


def formats_beside():
    """{number: format} of the format tables in this folder."""
    out = {}
    for path in pathlib.Path(__file__).resolve().parent.glob("formats_*.py"):
        spec = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        out.update(module.FORMATS)
    return out


EXPECTED = formats_beside()

ROW_LISTS = "cof ptrb rf64 ri32 ri64 subj"
PSD_TERMS = ("barsubj barvar_block_elm_barj barvar_block_elm_i barvar_block_elm_j barvar_dim matcof matdim matnnz "
             "matsubi matsubj ptr rf64 ri32 ri64")
BLOCK = "cof varidxs wf64 wi32 wi64"
CONSTRAINT_VALUES = "accptr {} acon_elm_accid acon_elm_ofs acon_elm_scale nativeidxs res {}"

BUFFER_NAMES = {
    78: "barvar_block_elm_barj ri32 ri64", 75: "barvar_block_elm_barj ri32 ri64",
    80: PSD_TERMS, 77: PSD_TERMS, 79: ROW_LISTS, 76: "bfix " + ROW_LISTS,
    22: "nativeidxs subj val values", 21: "nativeidxs",
    46: "ri64", 48: "barvar_block_elm_barj barvar_block_elm_i barvar_block_elm_j rf64 ri64 subj subk subl val",
    47: "cof rf64 ri64 subj",
    39: "conidxs crowidx lrowidx", 31: "conidxs", 26: "conidxs", 34: "conidxs wi32", 27: "conidxs wi32",
    36: "conidxs wi32", 28: "conidxs wi32", 38: "wi32 xi32", 30: "wi32 xi32", 37: "wi32 xi32", 29: "wi32 xi32",
    35: "conidxs crowidx lrowidx wi32 xi32", 41: BLOCK, 32: BLOCK,
    33: "ccof conidxs csubi lcof lsubi varidxs wf64 wi32 wi64",
    4: "accidxs acon_elm_accid acon_elm_afe acon_elm_ofs acon_elm_scale aconidxs afeidxs",
    10: "nativeidxs var_elm_acc_idx", 9: "accidxs nativeidxs var_elm_acc_idx var_elm_acc_ofs",
    2: "accafeidxs accb afeidxs b", 1: "accafeidxs accb afeidxs lb ub", 14: "idxs nativeidxs",
    12: "idxs nativeidxs", 13: "idxs", 11: "idxs", 3: "accidxs", 6: "nativeidxs", 5: "nativeidxs",
    8: "barvar_block_elm_barj barvar_block_elm_i barvar_block_elm_j barvar_block_elm_ptr barvar_dim nativeidxs",
    7: "barvaridxs", 89: "afeidxs pafeidxs", 88: "afeidxs afetrilperm", 87: "acon_elm_scale aconidxs",
    133: "slc suc xc y", 132: "slc suc xc y", 131: "slx sux xx", 130: "slx sux xx yx", 24: "slc suc y",
    23: "slx sux yx", 19: "barx nativeidxs res xx", 17: "nativeidxs res xx", 18: "nativeidxs res xx",
    20: "accptr accy bars nativeidxs res var_elm_acc_idx var_elm_acc_ofs yx",
    16: CONSTRAINT_VALUES.format("accy", "y"), 15: CONSTRAINT_VALUES.format("accx", "xc"),
}
SCALARS = {"i": 0, "L": 0, "d": 0.0, "p": False}
CASES = [(n, k, name) for n, names in BUFFER_NAMES.items() for k, name in enumerate(names.split())]


def test_every_name_of_these_kernels_is_listed():
    assert len(BUFFER_NAMES) == 55 and all(EXPECTED[n].count("O") == len(BUFFER_NAMES[n].split())
                                           for n in BUFFER_NAMES)


@pytest.mark.parametrize("number,position,name", CASES, ids=[f"{n}-{name}" for n, _, name in CASES])
def test_refused_buffer_is_named(number, position, name):
    args, k = [], 0
    for letter in EXPECTED[number]:
        if letter == "O":
            args.append(array("f", [0.0]) if k == position else None)
            k += 1
        else:
            args.append(SCALARS[letter])
    with pytest.raises(ValueError) as err:
        getattr(fragments, f"_c_closure_{number}")(*args)
    assert str(err.value) == f"Invalid array shape or type for argument '{name}'"
