// Two-axis transposes, in one call each: the operand seen as [d0, d1]
// becomes [d1, d0]. A sparse operand's stored elements are ordered by
// column with one counting-sort pass on the scratch stack, so the
// transposed pattern is again increasing.
#include "reshape.hpp"

namespace fragments {
namespace {

void transpose_dense(int cconst, int code, int codeptr, int d0, int d1, int cof, int nidxs, int ptr, int ncodeatom,
                     int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs,
                     int rptr, f64 wf64, i32 wi32, i64 wi64) {
    reshape_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr),
                       operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
                       programs_if(ncodeatom)};
    out.start(false);
    for (int64_t b = 0; b < d1; ++b)
        for (int64_t a = 0; a < d0; ++a) {
            out.copy(a * d1 + b);
            out.close();
        }
}

void transpose_sparse(int cconst, int code, int codeptr, int d0, int d1, int cof, int nidxs, int ptr, int sp,
                      int ncodeatom, int nelem, int perm, int colptr, int rcconst, int rcode, int rcodeptr,
                      int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rsp, f64 wf64, i32 wi32,
                      i64 wi64, i32 xi32) {
    const i64 pattern = wi64.from(sp);
    const i32 order = xi32.from(perm), buckets = xi32.from(colptr);
    // Stored elements by column, each column in row order; the buckets end
    // holding the end of each column's run.
    const auto column = [&](int64_t i) { return pattern[i] % d1; };
    fill_slots(buckets, int64_t{d1} + 1, 0);
    count_keys(buckets, nelem, 1, column);
    running_sum(buckets, 0, d1);
    scatter_keys(buckets, nelem, 0, column,
                 [&](int32_t position, int64_t i) { order[position] = static_cast<int32_t>(i); });

    reshape_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
                       programs_if(ncodeatom)};
    out.start(false);
    for (int64_t r = 0; r < nelem; ++r) {
        const int64_t e = order[r], v = pattern[e];
        out.copy(e);
        out.close(wrap_add64(wrap_mul64(v % d1, d0), v / d1));
    }
}

}  // namespace

FRAGMENTS_KERNEL(transpose_dense, "rf64 ri32 ri64 wf64 wi32 wi64", 422);
FRAGMENTS_KERNEL(transpose_sparse, "rf64 ri32 ri64 wf64 wi32 wi64 xi32", 421);

}  // namespace fragments
