// A vector of parameters pushed onto the result stack as a stacked
// expression: element k holds one entry on the constant term, fixed term
// 0.0 and program (1 nidxs[k]).
#include "../frame/fragments.hpp"
#include "atoms.hpp"

namespace fragments {
namespace {

// ptr[k] = k for slots 0 to n.
void write_identity_pointer(i32 ptr, int64_t n) {
    for (int64_t k = 0; k <= n; ++k) ptr[k] = static_cast<int32_t>(k);
}

// Writes its slots in this order (ri32[rptr] twice); the program pointer and
// the pattern only when there are elements.
void push_parameter_vector(bool hassp, int nd, int nelem, i32 nidxs, int rcconst, int rcode, int rcodeptr,
                           int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rshape, int rsp,
                           i32 shape, i64 sp) {
    ri32[rptr] = 0;
    copy_slots(ri32.from(rshape), shape, nd);
    fill_slots(ri64.from(rnidxs), nelem, 0);
    fill_slots(rf64.from(rcof), nelem, 0.0);
    if (nelem >= 0) write_identity_pointer(ri32.from(rptr), nelem);
    if (nelem > 0) write_identity_pointer(ri32.from(rcodeptr), nelem);
    if (hassp) copy_slots(ri64.from(rsp), sp, nelem);
    const atoms program{ri32.from(rcode), rf64.from(rcconst)};
    for (int64_t k = 0; k < nelem; ++k) program.put(k, opcode::parameter, static_cast<double>(nidxs[k]));
}

}  // namespace

FRAGMENTS_KERNEL(push_parameter_vector, "nidxs rf64 ri32 ri64 shape sp", 315);

}  // namespace fragments
