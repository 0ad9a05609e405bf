// Symmetric part of a sparse expression: the result's pattern is the union
// of the operand's pattern and its transpose. The road: the identity
// permutation, the transposed indices, an axis radix sort of the
// permutation into transposed order, then one linear merge of the two
// orders (sizing pass, then fill pass).
#include "radix_sort.hpp"
#include "symmetrise.hpp"

namespace fragments {
namespace {

void identity_permutation(int curperm, int nelem, i32 xi32) { write_ramp(xi32.from(curperm), nelem); }

void transposed_indices(i32 dim, int nelem, int sp, i64 stride, i64 wi64, i64 xi64, int xtsp) {
    const block_view view = block_view::of(dim, stride);
    const i64 pattern = wi64.from(sp), transposed = xi64.from(xtsp);
    for (int64_t k = 0; k < nelem; ++k) transposed[k] = view.transposed(pattern[k]);
}

// One counting pass per entry of sortidx (block-view slot numbers), keyed
// by the slot's coordinate of the pattern value. A slot of size 1 or less
// orders nothing: its pass is skipped and the ranges keep their names.
std::tuple<int, int> sort_by_block_axes(int curperm, i32 dim, int nelem, i32 sortidx, int sp, i64 stride,
                                        int tgtperm, i64 wi64, i32 xi32, int xptr) {
    permutation_pair perms{xi32, curperm, tgtperm};
    const i32 counters = xi32.from(xptr);
    for (int64_t i = 0; i < 4; ++i) {
        const int32_t slot = sortidx[i];
        const int64_t extent = dim[slot];
        if (extent <= 1) continue;
        perms.pass(counters, nelem, extent, axis_digit{wi64.from(sp), stride[slot], extent});
    }
    return {perms.current, perms.target};
}

pattern_and_transpose orders_at(int curperm, int nelem, int sp, i64 wi64, i32 xi32, i64 xi64, int xtsp) {
    return {wi64.from(sp), xi32.from(curperm), xi64.from(xtsp), nelem};
}

std::tuple<int, int, int> symmetrise_sparse_size(int codeptr, int curperm, int ncodeatom, int nelem, int ptr,
                                                 int rncodeatom, int rnelem, int rnnz, int sp, i32 wi32, i64 wi64,
                                                 i32 xi32, i64 xi64, int xtsp) {
    symmetric_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, rnelem, rnnz};
    int64_t w = 0, t = 0;
    merge_with_transpose(orders_at(curperm, nelem, sp, wi64, xi32, xi64, xtsp), w, t, count);
    return {as_int(count.atoms), as_int(count.elements), as_int(count.entries)};
}

std::tuple<int, int, int, int, int> symmetrise_sparse(int cconst, int code, int codeatom, int codeptr, int cof,
                                                      int curperm, int ielem, int ipat, int iperm, int nelem,
                                                      int nidxs, int innz, int ptr, int rcconst, int rcode,
                                                      int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64,
                                                      int rncodeatom, int rnidxs, int rptr, int rsp, int sp,
                                                      f64 wf64, i32 wi32, i64 wi64, i32 xi32, i64 xi64, int xtsp) {
    symmetric_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                         codeatom,
                         ielem,
                         innz,
                         operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
                         rncodeatom != 0};
    int64_t w = ipat, t = iperm;
    merge_with_transpose(orders_at(curperm, nelem, sp, wi64, xi32, xi64, xtsp), w, t, out);
    return {as_int(out.codeatom), as_int(out.ielem), as_int(w), as_int(t), as_int(out.innz)};
}

}  // namespace

FRAGMENTS_KERNEL(identity_permutation, "xi32", 561, 525);
FRAGMENTS_KERNEL(transposed_indices, "dim stride wi64 xi64", 563);
FRAGMENTS_KERNEL(sort_by_block_axes, "dim sortidx stride wi64 xi32", 562);
FRAGMENTS_KERNEL(symmetrise_sparse_size, "wi32 wi64 xi32 xi64", 564);
FRAGMENTS_KERNEL(symmetrise_sparse, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 566);

}  // namespace fragments
