"""x + A y for variables x, y and a constant triplet matrix A, run through
the kernels alone: push, product sizing and fill, the dense road of the
n-ary sum, row sort and merge, and the final copy. The rows that come out
are compared with a dense reference."""
from types import SimpleNamespace

import numpy as np

import fragments
from stacks import f64, float64_stack, i32, i64, int32_stack, int64_stack


def run(number, names, **values):
    """Calls _c_closure_<number> with its arguments in the order `names` gives."""
    return getattr(fragments, f"_c_closure_{number}")(*[values[n] for n in names.split()])


def stack(n=128):
    return SimpleNamespace(i32=int32_stack(n), i64=int64_stack(n), f64=float64_stack(n))


X_NIDX = [1, 2, 3]
Y_NIDX = [3, 4, 1, 3]          # y shares variables with x and with itself
A = [(0, 0, 1.5), (0, 3, 2.0),  # row 0: 1.5 y0 + 2.0 y3, both variable 3
     (2, 0, 0.5), (2, 1, -1.0), (2, 2, 4.0)]  # row 1 of A is empty
M, N = 3, 4


def reference():
    dense = np.zeros((M, N))
    for i, j, v in A:
        dense[i, j] = v
    rows = []
    for i in range(M):
        row = {X_NIDX[i]: 1.0}
        for j in range(N):
            if dense[i, j] != 0.0:
                row[Y_NIDX[j]] = row.get(Y_NIDX[j], 0.0) + dense[i, j]
        rows.append({k: v for k, v in row.items() if v != 0.0})
    return rows


def test_x_plus_a_y():
    s, t, out, scratch = stack(), stack(), stack(), int32_stack(64)
    msubi, msubj, mval = i32([a[0] for a in A]), i32([a[1] for a in A]), f64([a[2] for a in A])
    work = dict(rf64=s.f64, ri32=s.i32, ri64=s.i64, wf64=s.f64, wi32=s.i32, wi64=s.i64)

    # x at slot 0 and y at slot 10 of one stack set; x's shape at int32 slot 100.
    push = "basevar_nativeidxs cof hassp nidxs nnz ptr rf64 ri32 ri64 sp sparsity"
    run(146, push, basevar_nativeidxs=i64(X_NIDX), cof=0, hassp=False, nidxs=0, nnz=M, ptr=0, sp=0,
        sparsity=None, **work)
    run(146, push, basevar_nativeidxs=i64(Y_NIDX), cof=10, hassp=False, nidxs=10, nnz=N, ptr=10, sp=0,
        sparsity=None, **work)
    run(401, "nd ri32 rshape shape", nd=1, ri32=s.i32, rshape=100, shape=i32([M]))

    # A y, with y as an N x 1 dense expression: sizing, then fill at slot 20 (pattern at 40).
    rncodeatom, ay_nelem, ay_nnz = run(
        478, "codeptr d2 d0 walk mnnz msubi msubj ncodeatom nnz ptr rncodeatom rnelem rnnz wi32",
        codeptr=0, d2=1, d0=M, walk=True, mnnz=len(A), msubi=msubi, msubj=msubj, ncodeatom=0, nnz=N, ptr=10,
        rncodeatom=0, rnelem=0, rnnz=0, wi32=s.i32)
    assert (rncodeatom, ay_nelem, ay_nnz) == (0, 2, len(A))
    s.i32[20] = 0
    got = run(481, "cconst code codeatom codeptr cof d2 ielem mnnz mcur msubi msubj mval nidxs innz ptr rcconst "
                   "rcode rcodeptr rcof rf64 ri32 ri64 rncodeatom rnidxs rptr rsp wf64 wi32 wi64",
              cconst=0, code=0, codeatom=0, codeptr=0, cof=10, d2=1, ielem=0, mnnz=len(A), mcur=0, msubi=msubi,
              msubj=msubj, mval=mval, nidxs=10, innz=0, ptr=10, rcconst=0, rcode=0, rcodeptr=0, rcof=20,
              rncodeatom=0, rnidxs=20, rptr=20, rsp=40, **work)
    assert got == (0, ay_nelem, len(A), ay_nnz)

    # x + A y by the dense road; operand 0 is x (dense), operand 1 is A y (sparse).
    table = dict(ptr_base=i32([0, 20]), nidxs_base=i32([0, 20]), cof_base=i32([0, 20]), sp_base=i32([0, 40]),
                 codeptr=None, code=None, cconst=None, ncodeatom=i32([0, 0]), nelem=i32([M, ay_nelem]),
                 nnz=i32([M, ay_nnz]), shape_base=i32([100, 100]), nd=i32([1, 1]), w=f64([1.0, 1.0]))
    p = run(510, "p n ncodeatom", p=False, n=2, **table)
    assert p is False
    _, rnnz = run(511, "p n ncodeatom nnz rncodeatom rnnz", p=p, n=2, rncodeatom=0, rnnz=0, **table)
    sums = dict(p=p, rptr=50, rnidxs=50, rcof=50, rcodeptr=0, rcode=0, rcconst=0, xcodeptr=0, xi32=scratch,
                **work, **table)
    run(514, "ri32 rnelem rptr", ri32=s.i32, rnelem=M, rptr=50)
    run(517, "p codeptr k ncodeatom nelem ptr_base ri32 rptr wi32 xcodeptr xi32", k=0, **sums)
    run(516, "p codeptr k ncodeatom nelem ptr_base ri32 rptr sp_base wi32 wi64 xcodeptr xi32", k=1, **sums)
    run(518, "ri32 rnelem rptr", ri32=s.i32, rnelem=M, rptr=50)
    fill = ("p cconst code codeptr cof_base k ncodeatom nelem nidxs_base ptr_base rcconst rcode rcodeptr rcof "
            "rf64 ri32 ri64 rnidxs rptr {}w wf64 wi32 wi64 xcodeptr xi32")
    run(521, fill.format(""), k=0, **sums)
    run(520, fill.format("sp_base "), k=1, **sums)
    run(522, "ri32 rnelem rptr", ri32=s.i32, rnelem=M, rptr=50)
    s.i32[50] = 0
    assert list(s.i32[50:54]) == [0, 3, 4, rnnz]  # x_i plus the row of A y
    run(513, "nd ri32 rshape shape_base wi32", ri32=t.i32, rshape=20, wi32=s.i32, **table)

    # Row normal form into t, then the finished expression copied to its final place.
    longest = run(390, "maxlen nelem ptr wi32", maxlen=0, nelem=M, ptr=50, wi32=s.i32)
    run(391, "nelem nidxs perm ptr wi32 wi64 xbuf xi32", nelem=M, nidxs=50, perm=0, ptr=50, wi32=s.i32,
        wi64=s.i64, xbuf=2 * rnnz, xi32=scratch)
    assert 2 * rnnz + 2 * longest <= len(scratch)
    normal = dict(cof=50, ncodeatom=0, nelem=M, nidxs=50, perm=0, ptr=50, wf64=s.f64, wi32=s.i32, wi64=s.i64,
                  xi32=scratch)
    _, merged = run(396, "cof ncodeatom nelem nidxs perm ptr rncodeatom rnnz wf64 wi32 wi64 xi32",
                    rncodeatom=0, rnnz=0, **normal)
    _, innz = run(399, "cconst code codeatom codeptr cof ncodeatom nelem nidxs innz perm ptr rcconst rcode "
                       "rcodeptr rcof rf64 ri32 ri64 rncodeatom rnidxs rptr wf64 wi32 wi64 xi32",
                  cconst=0, code=0, codeatom=0, codeptr=0, innz=0, rcconst=0, rcode=0, rcodeptr=0, rcof=0,
                  rf64=t.f64, ri32=t.i32, ri64=t.i64, rncodeatom=0, rnidxs=0, rptr=0, **normal)
    assert innz == merged
    run(395, "cconst code codeptr cof hassp ncodeatom nd nelem nidxs nnz ptr rcconst rcode rcodeptr rcof rf64 "
             "ri32 ri64 rnidxs rptr rshape rsp shape sp wf64 wi32 wi64",
        cconst=0, code=0, codeptr=0, cof=0, hassp=False, ncodeatom=0, nd=1, nelem=M, nidxs=0, nnz=merged, ptr=0,
        rcconst=0, rcode=0, rcodeptr=0, rcof=5, rf64=out.f64, ri32=out.i32, ri64=out.i64, rnidxs=5, rptr=5,
        rshape=0, rsp=0, shape=20, sp=0, wf64=t.f64, wi32=t.i32, wi64=t.i64)

    assert out.i32[0] == M
    rows = []
    for r in range(M):
        entries = range(out.i32[5 + r], out.i32[6 + r])
        nidxs = [out.i64[5 + j] for j in entries]
        assert nidxs == sorted(set(nidxs)), "each row strictly increasing in native index"
        rows.append({out.i64[5 + j]: out.f64[5 + j] for j in entries})
    assert rows == reference()
    assert run(393, "flag nelem nidxs ptr wi32 wi64", flag=True, nelem=M, nidxs=5, ptr=5, wi32=out.i32,
               wi64=out.i64)
