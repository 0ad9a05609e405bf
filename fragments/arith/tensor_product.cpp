// E times a sparse constant tensor, element by element: the result is
// sparse, holding the elements of E whose linear index the tensor stores,
// each scaled by the tensor's value. The fill pass visits the pairs with a
// product_writer, its sizing pass with a product_counter.
#include "products.hpp"

namespace fragments {
namespace {

// The pairs (element of E, tensor entry) in tensor order: a merge join of
// the two patterns for a sparse E, direct indexing for a dense one (every
// tensor entry names an element). Each pair closes one result element at
// the tensor's index, also when E's element has no entries.
template <class Visitor>
void tensor_pairs(Visitor& v, bool hassp, i64 msp, int64_t nelem, i64 sp) {
    const int64_t stored = msp.size;
    if (hassp) {
        merge_join(0, stored, 0, nelem, [&](int64_t j) { return msp[j]; }, [&](int64_t k) { return sp[k]; },
                   [&](int64_t j, int64_t k) {
                       v.pair(k, j);
                       v.close(msp[j]);
                   });
        return;
    }
    for (int64_t j = 0; j < stored; ++j) {
        v.pair(msp[j], j);
        v.close(msp[j]);
    }
}

void expression_times_tensor(int cconst, int code, int codeptr, int cof, bool hassp, f64 mcof, i64 msp,
                             int ncodeatom, int nelem, int nidxs, int ptr, int rcconst, int rcode, int rcodeptr,
                             int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom, int nd, int rnidxs, int rptr,
                             int rshape, int rsp, int shape, int sp, f64 wf64, i32 wi32, i64 wi64) {
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mcof,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       ncodeatom > 0, 0, 0, 0};
    out.r.ptr[0] = 0;
    if (rncodeatom > 0) out.r.codeptr[0] = 0;
    copy_slots(ri32.from(rshape), wi32.from(shape), nd);
    tensor_pairs(out, hassp, msp, nelem, wi64.from(sp));
}

// A dense E pairs with every tensor entry: its element count replaces the
// rnelem passed in. A sparse E adds one element per pair.
std::tuple<int, int, int> expression_times_tensor_size(int codeptr, bool hassp, i64 msp, int ncodeatom, int nelem,
                                                       int ptr, int rncodeatom, int rnelem, int rnnz, int sp,
                                                       i32 wi32, i64 wi64) {
    product_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, hassp ? rnelem : 0,
                          rnnz};
    tensor_pairs(count, hassp, msp, nelem, wi64.from(sp));
    const auto [atoms, elements, entries] = count.totals();
    return {atoms, elements, as_int(entries)};
}

}  // namespace

FRAGMENTS_KERNEL(expression_times_tensor, "mcof msp rf64 ri32 ri64 wf64 wi32 wi64", 462);
FRAGMENTS_KERNEL(expression_times_tensor_size, "msp wi32 wi64", 460);

}  // namespace fragments
