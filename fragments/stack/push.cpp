// Leaves of an expression: variables, unit rows and constant triplet
// matrices pushed onto the work stacks as one entry per element.
#include "common.hpp"

namespace fragments {
namespace {

// Row pointer ramp (slot 0 included) and unit fixed terms; the caller puts
// the native indices into the entry part itself.
void push_units(i32 ptr, f64 cof, int nelem, int nnz) {
    write_ramp(ptr, row_pointer_slots(nelem));
    fill_slots(cof, nnz, 1.0);
}

void push_variable(i64 basevar_nativeidxs, int cof, bool hassp, int nidxs, int nnz, int ptr, f64 rf64,
                   i32 ri32, i64 ri64, int sp, i64 sparsity) {
    write_ramp(ri32.from(ptr), row_pointer_slots(nnz));
    copy_slots(ri64.from(nidxs), basevar_nativeidxs, nnz);
    if (hassp) copy_slots(ri64.from(sp), sparsity, nnz);
    fill_slots(rf64.from(cof), nnz, 1.0);
}

void push_unit_rows(int cof, int nelem, int nnz, int ptr, f64 rf64, i32 ri32) {
    push_units(ri32.from(ptr), rf64.from(cof), nelem, nnz);
}

void push_unit_rows_with_shape(int cof, f64 doubles, i32 ints, int nd, int nelem, int nnz, int ptr, int rshape,
                               i32 shape) {
    copy_slots(ints.from(rshape), shape, nd);
    push_units(ints.from(ptr), doubles.from(cof), nelem, nnz);
}

// One element per triplet. The linear index is formed in 64 bits, so a
// matrix whose row-major size passes the int32 range still gets a true
// pattern.
void push_triplets(int cof, f64 doubles, bool hassp, i32 ints, i64 longs, f64 mcof, int mncols, i32 msubi,
                   i32 msubj, int nelem, int nidxs, int nnz, int ptr, int sp, int64_t termidx) {
    copy_slots(doubles.from(cof), mcof, nnz);
    fill_slots(longs.from(nidxs), nnz, termidx);
    if (hassp) {
        i64 pattern = longs.from(sp);
        for (int64_t k = 0; k < nelem; ++k) pattern[k] = int64_t{mncols} * msubi[k] + msubj[k];
    }
    write_ramp(ints.from(ptr), row_pointer_slots(nelem));
}

}  // namespace

FRAGMENTS_KERNEL(push_variable, "basevar_nativeidxs rf64 ri32 ri64 sparsity", 146);
FRAGMENTS_KERNEL(push_unit_rows, "rf64 ri32", 571);
FRAGMENTS_KERNEL(push_unit_rows_with_shape, "f64 i32 shape", 500);
FRAGMENTS_KERNEL(push_triplets, "f64 i32 i64 mcof msubi msubj", 499);

}  // namespace fragments
