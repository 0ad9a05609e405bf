"""The affine expressions, domains, PSD variables, stored matrices, ACCs
and PSD coefficients of a task, read back in full through the binding
(either variant of each twin) as plain Python values that tests compare
with their references."""
import numpy as np

from binding_checks import mv

VARIANTS = ("memoryview", "bytearray")


def outputs(variant, sizes_and_types):
    """Fresh outputs: zeroed memoryviews of the given sizes, or empty bytearrays."""
    if variant == "memoryview":
        return [memoryview(np.zeros(n, dtype)) for n, dtype in sizes_and_types]
    return [bytearray(b"stale") for _ in sizes_and_types]


def values(out, dtype):
    if isinstance(out, bytearray):
        return np.frombuffer(bytes(out), dtype).tolist()
    return out.tolist()


def numafe(t):
    return t.getnumafe__1()[1]


# ---- F ----------------------------------------------------------------------

def f_by_rows(t, variant):
    """{(afeidx, varidx): value} from getafefrow, checking each row's count and order."""
    out = {}
    for afe in range(numafe(t)):
        code, n = t.getafefrownumnz_L_2(afe)
        assert code == 0
        varidx, val = outputs(variant, [(n, np.int32), (n, np.float64)])
        if variant == "memoryview":
            assert t.getafefrow_LOO_4(afe, varidx, val) == (0, n)
        else:
            assert t.getafefrow_LOO_2(afe, varidx, val) == (0, n)
        subs = values(varidx, np.int32)
        assert subs == sorted(set(subs)), "ascending varidx"
        out.update({(afe, j): v for j, v in zip(subs, values(val, np.float64))})
    return out


def f_by_triplets(t, variant):
    code, n = t.getafefnumnz__1()
    assert code == 0
    arrays = outputs(variant, [(n, np.int64), (n, np.int32), (n, np.float64)])
    if variant == "memoryview":
        assert t.getafeftrip_OOO_4(*arrays) == (0, None)
    else:
        assert t.getafeftrip_OOO_1(*arrays) == (0, None)
    keys = list(zip(values(arrays[0], np.int64), values(arrays[1], np.int32)))
    assert keys == sorted(keys), "by row, then variable"
    return dict(zip(keys, values(arrays[2], np.float64)))


# ---- g ----------------------------------------------------------------------

def g_by_entries(t):
    return [t.getafeg_L_2(k)[1] for k in range(numafe(t))]


def g_by_slice(t, variant):
    n = numafe(t)
    if variant == "memoryview":
        g = memoryview(np.zeros(n))
        assert t.getafegslice_LLO_4(0, n, g) == (0, None)
    else:
        g = bytearray()
        assert t.getafegslice_LLO_3(0, n, g) == (0, None)
    return values(g, np.float64)


# ---- barF ---------------------------------------------------------------------

def barf_by_rows(t, variant):
    """{(afeidx, barvaridx): [(termidx, termweight), ...]} from getafebarfrow."""
    out = {}
    for afe in range(numafe(t)):
        code, (entries, terms) = t.getafebarfrowinfo_L_2(afe)
        assert code == 0 and t.getafebarfnumrowentries_L_2(afe) == (0, entries)
        arrays = outputs(variant, [(entries, np.int32), (entries, np.int64), (entries, np.int64),
                                   (terms, np.int64), (terms, np.float64)])
        if variant == "memoryview":
            assert t.getafebarfrow_LOOOOO_7(afe, *arrays) == (0, None)
        else:
            assert t.getafebarfrow_LOOOOO_2(afe, *arrays) == (0, None)
        barvar = values(arrays[0], np.int32)
        ptrterm, numterm = values(arrays[1], np.int64), values(arrays[2], np.int64)
        termidx, termweight = values(arrays[3], np.int64), values(arrays[4], np.float64)
        assert barvar == sorted(set(barvar)), "ascending barvaridx"
        assert sum(numterm) == terms
        for j, p, n in zip(barvar, ptrterm, numterm):
            out[afe, j] = list(zip(termidx[p:p + n], termweight[p:p + n]))
    return out


def blocks(t, variant):
    """{(afeidx, barvaridx, subk, subl): value} from getafebarfblocktriplet."""
    code, n = t.getafebarfnumblocktriplets__1()
    assert code == 0
    arrays = outputs(variant, [(n, np.int64), (n, np.int32), (n, np.int32), (n, np.int32), (n, np.float64)])
    if variant == "memoryview":
        assert t.getafebarfblocktriplet_OOOOO_6(*arrays) == (0, n)
    else:
        assert t.getafebarfblocktriplet_OOOOO_1(*arrays) == (0, n)
    keys = list(zip(values(arrays[0], np.int64), *(values(a, np.int32) for a in arrays[1:4])))
    assert keys == sorted(keys)
    return dict(zip(keys, values(arrays[4], np.float64)))


# ---- domains, PSD variables, stored matrices -------------------------------------

def power_alpha(t, domidx, variant):
    code, (n, nalpha) = t.getpowerdomaininfo_L_2(domidx)
    assert code == 0
    if variant == "memoryview":
        alpha = memoryview(np.zeros(nalpha))
        assert t.getpowerdomainalpha_LO_3(domidx, alpha) == (0, None)
    else:
        alpha = bytearray()
        assert t.getpowerdomainalpha_LO_2(domidx, alpha) == (0, None)
    return values(alpha, np.float64)


def domains(t, variant="memoryview"):
    """[(type, n, exponents or None)] for every domain."""
    out = []
    for k in range(t.getnumdomain__1()[1]):
        code, kind = t.getdomaintype_L_2(k)
        assert code == 0
        alpha = power_alpha(t, k, variant) if t.getpowerdomaininfo_L_2(k)[0] == 0 else None
        out.append((kind, t.getdomainn_L_2(k)[1], alpha))
    return out


def store_matrices(t, matrices):
    """Stores [(order, [(subi, subj, value), ...]), ...] one by one; their indices follow what is held."""
    for dim, triplets in matrices:
        subi, subj, val = zip(*triplets)
        assert t.appendsparsesymmat_iOOO_5(dim, mv(subi, np.int32), mv(subj, np.int32), mv(val, np.float64))[0] == 0


def barvars(t):
    code, num = t.getnumbarvar__1()
    assert code == 0
    dims = [t.getdimbarvarj_i_2(j)[1] for j in range(num)]
    assert [t.getlenbarvarj_i_2(j)[1] for j in range(num)] == [d * (d + 1) // 2 for d in dims]
    return dims


def symmat(t, idx, variant):
    """(order, [(subi, subj, value), ...]) of stored matrix idx."""
    code, (dim, nz, mattype) = t.getsymmatinfo_L_2(idx)
    assert code == 0 and mattype == 0
    arrays = outputs(variant, [(nz, np.int32), (nz, np.int32), (nz, np.float64)])
    if variant == "memoryview":
        assert t.getsparsesymmat_LOOO_5(idx, *arrays) == (0, None)
    else:
        assert t.getsparsesymmat_LOOO_2(idx, *arrays) == (0, None)
    return dim, list(zip(values(arrays[0], np.int32), values(arrays[1], np.int32), values(arrays[2], np.float64)))


def symmats(t, variant="memoryview"):
    return [symmat(t, k, variant) for k in range(t.getnumsymmat__1()[1])]


# ---- ACCs ---------------------------------------------------------------------

def call(t, stem, views, bytes_, variant, *args):
    """stem_<views>(*args) in the memoryview variant, stem_<bytes_>(*args) in the other."""
    return getattr(t, f"{stem}_{views if variant == 'memoryview' else bytes_}")(*args)


def accs(t, variant="memoryview"):
    """[(domidx, [afeidx, ...], [b, ...])] for every ACC from getaccs, checked
    against the per-ACC readers and the counts."""
    code, numacc = t.getnumacc__1()
    code2, accntot = t.getaccntot__1()
    assert code == code2 == 0
    arrays = outputs(variant, [(numacc, np.int64), (accntot, np.int64), (accntot, np.float64)])
    assert call(t, "getaccs_OOO", 4, 1, variant, *arrays) == (0, None)
    domains, afes, bs = values(arrays[0], np.int64), values(arrays[1], np.int64), values(arrays[2], np.float64)
    out, row = [], 0
    for k, domidx in enumerate(domains):
        code, n = t.getaccn_L_2(k)
        assert code == 0 and t.getaccdomain_L_2(k) == (0, domidx)
        afeidx, b = outputs(variant, [(n, np.int64), (n, np.float64)])
        assert call(t, "getaccafeidxlist_LO", 3, 2, variant, k, afeidx) == (0, None)
        assert call(t, "getaccb_LO", 3, 2, variant, k, b) == (0, None)
        acc = (domidx, values(afeidx, np.int64), values(b, np.float64))
        assert acc == (domidx, afes[row:row + n], bs[row:row + n]), "getaccs lists the same rows"
        out.append(acc)
        row += n
    assert row == accntot
    return out


def acc_f(t, variant):
    """[(row, varidx, value)] from getaccftrip."""
    code, n = t.getaccfnumnz__1()
    assert code == 0
    arrays = outputs(variant, [(n, np.int64), (n, np.int32), (n, np.float64)])
    assert call(t, "getaccftrip_OOO", 4, 1, variant, *arrays) == (0, None)
    return list(zip(values(arrays[0], np.int64), values(arrays[1], np.int32), values(arrays[2], np.float64)))


def acc_g(t, variant):
    n = t.getaccntot__1()[1]
    (g,) = outputs(variant, [(n, np.float64)])
    assert call(t, "getaccgvector_O", 2, 1, variant, g) == (0, None)
    return values(g, np.float64)


def acc_blocks(t, variant):
    """[(row, barvaridx, subk, subl, value)] from getaccbarfblocktriplet."""
    code, n = t.getaccbarfnumblocktriplets__1()
    assert code == 0
    arrays = outputs(variant, [(n, np.int64), (n, np.int32), (n, np.int32), (n, np.int32), (n, np.float64)])
    assert call(t, "getaccbarfblocktriplet_OOOOO", 6, 1, variant, *arrays) == (0, n)
    return list(zip(values(arrays[0], np.int64), *(values(a, np.int32) for a in arrays[1:4]),
                    values(arrays[4], np.float64)))


# ---- barA and barC ----------------------------------------------------------------

def bar_sums(t, kind, variant="memoryview"):
    """barA as {(i, j): [(matidx, weight), ...]} or barC as {j: [...]}, read by
    entry index, checking that the indices are the entries in key order."""
    code, num = getattr(t, f"getnumbar{kind}nz__1")()
    assert code == 0
    (idx,) = outputs(variant, [(num, np.int64)])
    assert call(t, f"getbar{kind}sparsity_O", 2, 1, variant, idx) == (0, num)
    assert values(idx, np.int64) == list(range(num))
    out = {}
    for k in range(num):
        code, n = getattr(t, f"getbar{kind}idxinfo_L_2")(k)
        assert code == 0
        sub, weights = outputs(variant, [(n, np.int64), (n, np.float64)])
        code, info = call(t, f"getbar{kind}idx_LOO", 4, 2, variant, k, sub, weights)
        assert code == 0 and info[-1] == n
        if kind == "a":
            key = info[:2]
            assert t.getbaraidxij_L_2(k) == (0, key)
        else:
            key = info[0]
            assert t.getbarcidxj_L_2(k) == (0, key)
        out[key] = list(zip(values(sub, np.int64), values(weights, np.float64)))
    assert list(out) == sorted(out) and len(out) == num, "entry indices follow the key order"
    return out


def bar_blocks(t, kind, variant="memoryview"):
    """{(i, j, k, l): value} of barA or {(j, k, l): value} of barC."""
    code, n = getattr(t, f"getnumbar{kind}blocktriplets__1")()
    assert code == 0
    width = 4 if kind == "a" else 3
    arrays = outputs(variant, [(n, np.int32)] * width + [(n, np.float64)])
    assert call(t, f"getbar{kind}blocktriplet_{'O' * (width + 1)}", width + 2, 1, variant, *arrays) == (0, n)
    keys = list(zip(*(values(a, np.int32) for a in arrays[:width])))
    assert keys == sorted(set(keys))
    return dict(zip(keys, values(arrays[width], np.float64)))


def snapshot(t):
    """Everything of the above that the task holds."""
    return {
        "numafe": numafe(t), "F": f_by_triplets(t, "memoryview"), "g": g_by_entries(t),
        "barF": barf_by_rows(t, "memoryview"), "blocks": blocks(t, "memoryview"),
        "domains": domains(t), "barvars": barvars(t), "symmats": symmats(t),
        "maxnumbarvar": t.getmaxnumbarvar__1(), "numvar": t.getnumvar__1(),
        "accs": accs(t), "bara": bar_sums(t, "a"), "barc": bar_sums(t, "c"),
        "bara_blocks": bar_blocks(t, "a"), "barc_blocks": bar_blocks(t, "c"), "numcon": t.getnumcon__1(),
    }
