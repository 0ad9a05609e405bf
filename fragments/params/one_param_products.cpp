// Parameter products that need no merging: a whole expression times one
// parameter, and the outer product of a coefficient vector (the entries of
// an operand) with a vector of parameters. Each entry t times parameter p
// gets the program (2 c) [Q (3)] (1 p) (5); programs are written relative,
// the first atom of the call at rcode / rcconst and the atom count after
// entry e at rcodeptr + e + 1.
#include "param_products.hpp"

namespace fragments {
namespace {

// The operand's shape, row pointer, native indices and, for a sparse one,
// pattern, copied unchanged; its `rnnz` fixed terms 0.0; every entry's
// program times `param`. The operand's programs are read when ncodeatom
// is above 0; slot 0 of R's program pointer is written when R gets atoms
// (`rncodeatom` above 0).
void expression_times_one_param(int cconst, int code, int cof, int ncodeatom, int nidxs, int nnz, int param, int ptr,
                            int codeptr, int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64, bool hassp,
                            i32 ri32, i64 ri64, int rncodeatom, int nd, int nelem, int rnidxs, int rnnz, int rptr,
                            int rshape, int rsp, int shape, int sp, f64 wf64, i32 wi32, i64 wi64) {
    fill_slots(rf64.from(rcof), rnnz, 0.0);
    copy_slots(ri32.from(rptr), wi32.from(ptr), row_pointer_slots(nelem));
    copy_slots(ri32.from(rshape), wi32.from(shape), nd);
    if (hassp) copy_slots(ri64.from(rsp), wi64.from(sp), nelem);
    if (rncodeatom > 0) ri32[rcodeptr] = 0;
    // The entries' native indices and programs; the fixed terms are done.
    param_writer out{param_operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, ncodeatom, nidxs, ptr),
                     {},
                     param_result_at(rf64, ri32, ri64, rcconst, rcode, rcodeptr, rnidxs),
                     0,
                     0,
                     0};
    for (int64_t t = 0; t < nnz; ++t) out.entry(t, param);
}

// Entry j * nnz + k: operand entry k times parameter xparam[j], parameter
// by parameter. Only programs are written; the operand's programs are
// read whenever ncodeatom is nonzero.
void coefficients_times_param_vector(int cconst, int code, int cof, int ncodeatom, int nnz, int xparam, int codeptr,
                                     int rcconst, int rcode, int rcodeptr, f64 rf64, i32 ri32, int nparam, f64 wf64,
                                     i32 wi32, i32 xi32) {
    // Neither native indices nor a row pointer are read.
    param_operand_expression e = param_operand_at(wi32, {}, wf64, cconst, code, codeptr, cof, ncodeatom, 0, 0);
    e.programs = ncodeatom != 0;
    const atoms out{ri32.from(rcode), rf64.from(rcconst)};
    const i32 ends = ri32.from(rcodeptr), params = xi32.from(xparam);
    int64_t a = 0, entry = 0;
    for (int64_t j = 0; j < nparam; ++j) {
        const int32_t p = params[j];
        for (int64_t k = 0; k < nnz; ++k) {
            a = e.append_term(out, a, k, p);
            ends[++entry] = param_counter_value(a);
        }
    }
}

}  // namespace

FRAGMENTS_KERNEL(expression_times_one_param, "rf64 ri32 ri64 wf64 wi32 wi64", 337);
FRAGMENTS_KERNEL(coefficients_times_param_vector, "rf64 ri32 wf64 wi32 xi32", 336);

}  // namespace fragments
