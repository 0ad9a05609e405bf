// Axis permutations: result axis k is operand axis dperm[k]. A dense
// operand is permuted in one call; a sparse one in three steps: its new
// linear indices, the caller's sort of them, then a gather in that order.
// The caller prepares the strides of each index formula.
#include "reshape.hpp"

namespace fragments {
namespace {

void permuted_shape(i32 dperm, int nd, i32 ri32, int rshape, int shape, i32 wi32) {
    const i32 target = ri32.from(rshape), source = wi32.from(shape);
    for (int64_t k = 0; k < nd; ++k) target[k] = source[dperm[k]];
}

// Result element i is operand element e: its coordinate on result axis k,
// read with the result strides `stride` indexed by dperm[k], times the
// operand stride dstride[k] of that axis.
void permute_dense(int cconst, int code, int codeptr, i32 dperm, i32 dstride, int cof, int nidxs, int ptr,
                   int ncodeatom, int nd, int nelem, int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64,
                   i32 ri32, i64 ri64, int rnidxs, int rptr, int shape, i64 stride, f64 wf64, i32 wi32, i64 wi64) {
    const i32 extents = wi32.from(shape);
    reshape_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr),
                       operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
                       programs_if(ncodeatom)};
    out.start(ncodeatom > 0);
    for (int64_t i = 0; i < nelem; ++i) {
        const int64_t e = dot_offset(
            0, nd, [&](int64_t k) { return axis_coordinate(i, stride[dperm[k]], extents[dperm[k]]); },
            [&](int64_t k) { return int64_t{dstride[k]}; });
        out.copy(e);
        out.close();
    }
}

// The coordinate of stored element i on operand axis k, times
// dstride[dperm[k]]: its linear index in the permuted shape when that is
// the result stride of the axis that k becomes.
void permuted_pattern(i32 dperm, i32 dstride, int wsp, int nd, int nelem, int shape, i64 sp, i64 stride, i32 wi32,
                      i64 wi64) {
    const i32 extents = wi32.from(shape);
    const i64 pattern = wi64.from(wsp);
    for (int64_t i = 0; i < nelem; ++i) {
        const int64_t v = pattern[i];
        sp[i] = dot_offset(
            0, nd, [&](int64_t k) { return axis_coordinate(v, stride[k], extents[k]); },
            [&](int64_t k) { return int64_t{dstride[dperm[k]]}; });
    }
}

// Result element r is stored element perm[r] at its new index sp[perm[r]];
// the row pointer and the pattern are indexed by r, `ielem` only counts.
std::tuple<int, int, int> permute_sparse(int cconst, int code, int codeatom, int codeptr, int cof, int nidxs,
                                         int ptr, int ielem, int innz, int ncodeatom, int nelem, i64 perm,
                                         int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32,
                                         i64 ri64, int rnidxs, int rptr, int rsp, i64 sp, f64 wf64, i32 wi32,
                                         i64 wi64) {
    reshape_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
                       programs_if(ncodeatom),
                       codeatom,
                       0,
                       innz};
    for (int64_t r = 0; r < nelem; ++r) {
        const int64_t e = perm[r];
        out.copy(e);
        out.close(sp[e]);
    }
    return {as_int(out.codeatom), as_int(ielem + out.ielem), as_int(out.innz)};
}

}  // namespace

FRAGMENTS_KERNEL(permuted_shape, "dperm ri32 wi32", 417);
FRAGMENTS_KERNEL(permute_dense, "dperm dstride rf64 ri32 ri64 stride wf64 wi32 wi64", 420);
FRAGMENTS_KERNEL(permuted_pattern, "dperm dstride sp stride wi32 wi64", 418);
FRAGMENTS_KERNEL(permute_sparse, "perm rf64 ri32 ri64 sp wf64 wi32 wi64", 419);

}  // namespace fragments
