"""A task with items of every kind a solution holds values for, and the
arrays of one of its solutions read and written through each family of
solution methods (whole solutions, vectors, slices, items), in either
variant, as plain numpy arrays by name."""
import numpy as np

import _zrq
from binding_checks import f64, i32, i64
from tasks import ENUM

M, N = 3, 4                     # constraints, variables
CONE_MEMBERS = [(0, 2, 3)]      # one quadratic cone
ACC_ROWS = [3, 2]               # ACC 0 over R^3, ACC 1 over R+^2
BARVAR_DIMS = [2, 1]            # PSD variables, packed lengths 3 and 1
PACKED = [d * (d + 1) // 2 for d in BARVAR_DIMS]

KEYS = {"skc": M, "skx": N, "skn": len(CONE_MEMBERS)}
VALUES = {"xc": M, "xx": N, "y": M, "slc": M, "suc": M, "slx": N, "sux": N, "snx": N}
# The arrays of getsolutionnew, in order, and what ZRQ_SOL_ITEM_* numbers.
WHOLE = list(KEYS) + list(VALUES) + ["doty"]
ITEMS = {name: ENUM["SOL_ITEM_" + name.upper()] for name in VALUES}
VARIANTS = ("memoryview", "bytearray")


def shaped_task():
    """M constraints, N variables, the cone, the ACCs over AFEs 0.. with
    g = 0, and the PSD variables."""
    t = _zrq.Task(None)
    t.appendcons_i_2(M)
    t.appendvars_i_2(N)
    for members in CONE_MEMBERS:
        assert t.appendcone_idO_4(ENUM["CT_QUAD"], 0.0, i32(*members)) == (0, None)
    t.appendafes_L_2(sum(ACC_ROWS))
    domains = [t.appendrdomain_L_2(ACC_ROWS[0])[1], t.appendrplusdomain_L_2(ACC_ROWS[1])[1]]
    first = 0
    for dom, rows in zip(domains, ACC_ROWS):
        assert t.appendaccseq_LLO_4(dom, first, None) == (0, None)
        first += rows
    assert t.appendbarvars_O_2(i32(*BARVAR_DIMS)) == (0, None)
    return t


def random_solution(seed):
    """Every array of a solution of shaped_task(), status keys valid."""
    rng = np.random.default_rng(seed)
    s = {name: rng.integers(0, 7, n).astype(np.int32) for name, n in KEYS.items()}
    s.update({name: rng.normal(size=n) for name, n in VALUES.items()})
    s["doty"] = rng.normal(size=sum(ACC_ROWS))
    for name in ("barx", "bars"):
        s[name] = [rng.normal(size=n) for n in PACKED]
    return s


def blank(name, n):
    return np.zeros(n, np.int32 if name in KEYS else np.float64)


def call(t, variant, method, *args, out):
    """Runs the memoryview (higher count) or bytearray variant of method,
    e.g. "getxc_iO" with counts (3, 2), filling and returning `out`."""
    stem, views, bytes_ = method
    if variant == "memoryview":
        view = memoryview(out)
        assert getattr(t, f"{stem}_{views}")(*args, view) == (0, None)
        return out
    buffer = bytearray(b"stale")
    assert getattr(t, f"{stem}_{bytes_}")(*args, buffer) == (0, None)
    return np.frombuffer(bytes(buffer), out.dtype)


def offsets(counts):
    return np.concatenate([[0], np.cumsum(counts)]).astype(int)


# ---- writing ---------------------------------------------------------------------

def put_whole(t, sol, s):
    assert t.putsolutionnew_iOOOOOOOOOOOO_14(sol, *(memoryview(s[n]) for n in WHOLE)) == (0, None)
    put_psd(t, sol, s)


def put_psd(t, sol, s):
    for j in range(len(PACKED)):
        assert t.putbarxj_iiO_4(sol, j, memoryview(s["barx"][j])) == (0, None)
        assert t.putbarsj_iiO_4(sol, j, memoryview(s["bars"][j])) == (0, None)


def put_doty(t, sol, s, bytes_=False):
    at = offsets(ACC_ROWS)
    for k in range(len(ACC_ROWS)):
        rows = s["doty"][at[k]:at[k + 1]]
        if bytes_:
            assert t.putaccdoty_iLO_3(sol, k, bytearray(rows.tobytes())) == (0, None)
        else:
            assert t.putaccdoty_iLO_4(sol, k, memoryview(rows)) == (0, None)


def put_vectors(t, sol, s, bytes_=False):
    """Every array with a vector setter (skn has none), putxc and
    putaccdoty as bytearrays when bytes_."""
    for name in ("skc", "skx", *VALUES):
        if name == "xc" and bytes_:
            assert t.putxc_iO_2(sol, bytearray(s["xc"].tobytes())) == (0, None)
        else:
            assert getattr(t, f"put{name}_iO_3")(sol, memoryview(s[name])) == (0, None)
    put_doty(t, sol, s, bytes_)
    put_psd(t, sol, s)


def put_slices(t, sol, s):
    """Every array with a slice setter, in two pieces each."""
    for name in ("skc", "skx", *VALUES):
        n = len(s[name])
        for first, last in ((0, n // 2), (n // 2, n)):
            method = getattr(t, f"put{name}slice_iiiO_5")
            assert method(sol, first, last, memoryview(s[name][first:last])) == (0, None)
    put_doty(t, sol, s)
    put_psd(t, sol, s)


# ---- reading ---------------------------------------------------------------------

def read_whole(t, sol, variant):
    if variant == "memoryview":
        out = [blank(n, KEYS.get(n, VALUES.get(n, sum(ACC_ROWS)))) for n in WHOLE]
        code, _ = t.getsolutionnew_iOOOOOOOOOOOO_14(sol, *(memoryview(a) for a in out))
    else:
        buffers = [bytearray() for _ in WHOLE]
        code, _ = t.getsolutionnew_iOOOOOOOOOOOO_2(sol, *buffers)
        out = [np.frombuffer(bytes(b), np.int32 if n in KEYS else np.float64) for n, b in zip(WHOLE, buffers)]
    assert code == 0
    return dict(zip(WHOLE, out))


def read_vectors(t, sol, variant):
    s = {name: call(t, variant, (f"get{name}_iO", 3, 2), sol, out=blank(name, n))
         for name, n in {**KEYS, **VALUES}.items()}
    s["doty"] = call(t, variant, ("getaccdotys_iO", 3, 2), sol, out=blank("doty", sum(ACC_ROWS)))
    return s


def read_items(t, sol, variant):
    """doty ACC by ACC, barx and bars variable by variable."""
    s = {"doty": np.concatenate([call(t, variant, ("getaccdoty_iLO", 4, 3), sol, k, out=blank("doty", n))
                                 for k, n in enumerate(ACC_ROWS)])}
    for name in ("barx", "bars"):
        s[name] = [call(t, variant, (f"get{name}j_iiO", 4, 3), sol, j, out=blank(name, n))
                   for j, n in enumerate(PACKED)]
    return s


def read_slices(t, sol, variant, first, last):
    """Entries [first, last) (clipped to each array) of every array with a
    slice getter, by the array's own getter and by getsolutionslice."""
    s = {}
    for name, n in {**KEYS, **VALUES}.items():
        if name == "skn":
            continue
        a, b = min(first, n), min(last, n)
        s[name] = call(t, variant, (f"get{name}slice_iiiO", 5, 4), sol, a, b, out=blank(name, b - a))
        if name in ITEMS:
            by_item = call(t, variant, ("getsolutionslice_iiiiO", 6, 5), sol, ITEMS[name], a, b,
                           out=blank(name, b - a))
            np.testing.assert_array_equal(by_item, s[name])
    return s


def read_psd_slice(t, sol, variant, name, first, last):
    size = sum(PACKED[first:last])
    return call(t, variant, (f"get{name}slice_iiiLO", 6, 5), sol, first, last, size, out=blank(name, size))
