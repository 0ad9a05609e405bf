// Whole expressions carried from the operand stack to the result stack:
// as they are, made dense, or (without programs) with the row pointer and
// pattern moved within the result stack.
#include "../params/atoms.hpp"
#include "common.hpp"

namespace fragments {
namespace {

void copy_entries(i64 to_nidxs, f64 to_cof, i64 nidxs, f64 cof, int64_t nnz) {
    copy_slots(to_nidxs, nidxs, nnz);
    copy_slots(to_cof, cof, nnz);
}

// Programs exist only when there are atoms; then the atoms and the whole
// program pointer (slot 0 included) go along unchanged.
void copy_programs(atoms to, i32 to_codeptr, atoms from, i32 codeptr, int64_t ncodeatom, int64_t nnz) {
    if (ncodeatom <= 0) return;
    to.append_copy(0, from, 0, ncodeatom);
    copy_slots(to_codeptr, codeptr, row_pointer_slots(nnz));
}

// Row pointer of the dense form of a sparse expression: each stored
// element's entry count goes to the slot after its linear index, and a
// prefix sum turns counts into ends. Entries keep their order; elements
// outside the pattern end up empty.
void densify_row_pointer(i32 to, int64_t rnelem, i32 ptr, i64 sp, int64_t nelem) {
    fill_slots(to, row_pointer_slots(rnelem), 0);
    for (int64_t i = 0; i < nelem; ++i) to[sp[i] + 1] = wrap_sub32(ptr[i + 1], ptr[i]);
    prefix_sum(to, rnelem);
}

void copy_expression(int cconst, int code, int codeptr, int cof, bool hassp, int ncodeatom, int nd, int nelem,
                     int nidxs, int nnz, int ptr, int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32,
                     i64 ri64, int rnidxs, int rptr, int rshape, int rsp, int shape, int sp, f64 wf64, i32 wi32,
                     i64 wi64) {
    copy_slots(ri32.from(rshape), wi32.from(shape), nd);
    copy_slots(ri32.from(rptr), wi32.from(ptr), row_pointer_slots(nelem));
    copy_entries(ri64.from(rnidxs), rf64.from(rcof), wi64.from(nidxs), wf64.from(cof), nnz);
    if (hassp) copy_slots(ri64.from(rsp), wi64.from(sp), nelem);
    copy_programs({ri32.from(rcode), rf64.from(rcconst)}, ri32.from(rcodeptr), {wi32.from(code), wf64.from(cconst)},
                  wi32.from(codeptr), ncodeatom, nnz);
}

// The result is dense over rnelem elements; a sparse source is densified.
void move_expression(int cconst, int code, int codeptr, int cof, bool hassp, int ncodeatom, int nd, int nelem,
                     int nidxs, int nnz, int ptr, int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32,
                     i64 ri64, int rnelem, int rnidxs, int rptr, int rshape, int shape, int sp, f64 wf64, i32 wi32,
                     i64 wi64) {
    copy_slots(ri32.from(rshape), wi32.from(shape), nd);
    copy_entries(ri64.from(rnidxs), rf64.from(rcof), wi64.from(nidxs), wf64.from(cof), nnz);
    copy_programs({ri32.from(rcode), rf64.from(rcconst)}, ri32.from(rcodeptr), {wi32.from(code), wf64.from(cconst)},
                  wi32.from(codeptr), ncodeatom, nnz);
    if (hassp) {
        densify_row_pointer(ri32.from(rptr), rnelem, wi32.from(ptr), wi64.from(sp), nelem);
    } else {
        copy_slots(ri32.from(rptr), wi32.from(ptr), row_pointer_slots(rnelem));
    }
}

// Entries come from the operand stack; the row pointer and pattern move
// within the result stack, where they may overlap their old slots.
void move_without_programs(int cof, bool hassp, int nelem, int nidxs, int nnz, int ptr, int rcof, f64 rf64, i32 ri32,
                           i64 ri64, int rnidxs, int rptr, int rsp, int sp, f64 wf64, i64 wi64) {
    copy_entries(ri64.from(rnidxs), rf64.from(rcof), wi64.from(nidxs), wf64.from(cof), nnz);
    move_slots(ri32, rptr, ptr, row_pointer_slots(nelem));
    if (hassp) move_slots(ri64, rsp, sp, nelem);
}

}  // namespace

FRAGMENTS_KERNEL(copy_expression, "rf64 ri32 ri64 wf64 wi32 wi64", 395);
FRAGMENTS_KERNEL(move_expression, "rf64 ri32 ri64 wf64 wi32 wi64", 555);
FRAGMENTS_KERNEL(move_without_programs, "rf64 ri32 ri64 wf64 wi64", 388);

}  // namespace fragments
