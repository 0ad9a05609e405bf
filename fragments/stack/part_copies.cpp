// Single parts of an expression copied onto the result stack. Pointers are
// relative to their parts, so every value is copied unchanged.
#include "common.hpp"

namespace fragments {
namespace {

void push_pattern(bool hassp, int nelem, i64 ri64, int sp, i64 sparsity) {
    if (hassp) copy_slots(ri64.from(sp), sparsity, nelem);
}

// The whole row pointer, slot 0 included.
void copy_row_pointer(int nelem, int ptr, i32 ri32, int rptr, i32 wi32) {
    copy_slots(ri32.from(rptr), wi32.from(ptr), row_pointer_slots(nelem));
}

void copy_native_indices(int nidxs, int nnz, i64 ri64, int rnidxs, i64 wi64) {
    copy_slots(ri64.from(rnidxs), wi64.from(nidxs), nnz);
}

void copy_fixed_terms(int cof, int nnz, int rcof, f64 rf64, f64 wf64) {
    copy_slots(rf64.from(rcof), wf64.from(cof), nnz);
}

void copy_pattern(bool hassp, int nelem, i64 ri64, int rsp, int sp, i64 wi64) {
    if (hassp) copy_slots(ri64.from(rsp), wi64.from(sp), nelem);
}

}  // namespace

FRAGMENTS_KERNEL(push_pattern, "ri64 sparsity", 402);
FRAGMENTS_KERNEL(copy_row_pointer, "ri32 wi32", 380);
FRAGMENTS_KERNEL(copy_native_indices, "ri64 wi64", 382);
FRAGMENTS_KERNEL(copy_fixed_terms, "rf64 wf64", 383);
FRAGMENTS_KERNEL(copy_pattern, "ri64 wi64", 398, 384);

}  // namespace fragments
