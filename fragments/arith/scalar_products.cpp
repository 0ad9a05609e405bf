// Products with constants that need no walk of a second operand: a
// one-element expression times every entry of a triplet matrix, a constant
// scalar times an expression, and the 64-bit product of int32 values.
#include "../stack/common.hpp"
#include "products.hpp"

namespace fragments {
namespace {

// Element u of the result is mval[u] times E, at the linear index of M's
// entry u (formed in 64 bits). E's entries are its single element: its row
// pointer, shape and pattern are not read. Element positions count from 0
// whatever the cursors passed in.
std::tuple<int, int> expression_times_each_entry(int cconst, int code, int codeatom, int codeptr, int cof, int ncols,
                                                 int mnnz, i32 msubi, i32 msubj, f64 mval, int ncodeatom, int nidxs,
                                                 int nnz, int innz, int rcconst, int rcode, int rcodeptr, int rcof,
                                                 f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rsp,
                                                 f64 wf64, i32 wi32, i64 wi64) {
    const bool programs = ncodeatom > 0;
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, 0), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       programs, codeatom, 0, innz};
    if (programs) out.r.codeptr[0] = 0;
    for (int64_t u = 0; u < mnnz; ++u) {
        for (int64_t q = 0; q < nnz; ++q) out.term(q, mval[u]);
        out.close(int64_t{msubi[u]} * ncols + msubj[u]);
    }
    return {as_int(out.codeatom), as_int(out.innz)};
}

// Every part of E copied, fixed terms times alpha and every program
// followed by (2 alpha)(5); alpha = 1.0 and 0.0 are not special.
void scalar_times_expression(double alpha, int cconst, int code, int codeptr, int cof, bool hassp, int ncodeatom,
                             int nd, int nelem, int nidxs, int nnz, int ptr, int rcconst, int rcode, int rcodeptr,
                             int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rshape, int rsp,
                             int shape, int sp, f64 wf64, i32 wi32, i64 wi64) {
    copy_slots(ri32.from(rptr), wi32.from(ptr), row_pointer_slots(nelem));
    const i64 to_nidxs = ri64.from(rnidxs), from_nidxs = wi64.from(nidxs);
    const f64 to_cof = rf64.from(rcof), from_cof = wf64.from(cof);
    for (int64_t q = 0; q < nnz; ++q) {
        to_nidxs[q] = from_nidxs[q];
        to_cof[q] = from_cof[q] * alpha;
    }
    if (hassp) copy_slots(ri64.from(rsp), wi64.from(sp), nelem);
    copy_slots(ri32.from(rshape), wi32.from(shape), nd);
    if (ncodeatom <= 0) return;
    const atoms to{ri32.from(rcode), rf64.from(rcconst)}, from{wi32.from(code), wf64.from(cconst)};
    const i32 to_codeptr = ri32.from(rcodeptr), from_codeptr = wi32.from(codeptr);
    to_codeptr[0] = 0;
    int64_t a = 0;
    for (int64_t q = 0; q < nnz; ++q) {
        a = to.append_scaled_copy(a, from, from_codeptr[q], from_codeptr[q + 1], alpha);
        to_codeptr[q + 1] = as_int(a);
    }
}

// seed times the n factors, each widened to 64 bits; an element count or
// the size of a tensor from its shape.
int64_t seeded_product(int n, int64_t seed, int shape, i32 wi32) { return range_product(seed, wi32.from(shape), -1, n); }

}  // namespace

FRAGMENTS_KERNEL(expression_times_each_entry, "msubi msubj mval rf64 ri32 ri64 wf64 wi32 wi64", 464);
FRAGMENTS_KERNEL(scalar_times_expression, "rf64 ri32 ri64 wf64 wi32 wi64", 463);
FRAGMENTS_KERNEL(seeded_product, "wi32", 461, 359, 355);

}  // namespace fragments
