// Stacking along the first axis, and dense stacking along an inner axis:
// both emit the result's elements in order directly.
#include "stacking.hpp"

namespace fragments {
namespace {

// Operand after operand, each element's linear index shifted by the full
// sizes of all earlier operands (also of those without elements).
void stack_first_axis(i32 cconst, i32 code, i32 codeptr, i32 cof_base, i32 hassp, int n, i32 ncodeatom, int nd,
                      i32 nelem, i32 nidxs_base, i32 ptr_base, int rcconst, int rcode, int rcodeptr, int rcof,
                      f64 rf64, i32 ri32, i64 ri64, int rncodeatom, int rnidxs, int rptr, int rsp, i32 shape_base,
                      i32 sp_base, f64 wf64, i32 wi32, i64 wi64) {
    const operand_columns table{cconst, code, codeptr, cof_base, ncodeatom, nidxs_base, ptr_base};
    stacking_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                        rncodeatom > 0};
    int64_t shift = 0;
    for (int64_t k = 0; k < n; ++k) {
        const stacked_operand o = stacked_operand_at(table, k, rncodeatom > 0, wi32, wi64, wf64);
        const bool sparse = hassp[k] != 0;
        const i64 pattern = sparse ? wi64.from(sp_base[k]) : i64{};
        for (int64_t e = 0, count = nelem[k]; e < count; ++e) {
            out.copy(o, e);
            out.close(wrap_add64(sparse ? pattern[e] : e, shift));
        }
        shift = wrap_add64(shift, range_product(int64_t{1}, wi32.from(shape_base[k]), -1, nd));
    }
}

// Row-major over (d0, rd1, d2): for each leading index, the d1s[k] x d2
// elements of every operand in turn. Element numbers are 32-bit.
void stack_dense(i32 cconst, i32 code, i32 codeptr, i32 cof_base, int d0, i32 d1s, int d2, int n, i32 ncodeatom,
                 i32 nidxs_base, bool p, i32 ptr_base, int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64,
                 i32 ri32, i64 ri64, int rnidxs, int rptr, f64 wf64, i32 wi32, i64 wi64) {
    const operand_columns table{cconst, code, codeptr, cof_base, ncodeatom, nidxs_base, ptr_base};
    stacking_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr), p};
    for (int32_t i = 0; i < d0; ++i) {
        for (int64_t k = 0; k < n; ++k) {
            const int32_t d1 = d1s[k];
            if (d1 <= 0) continue;
            const stacked_operand o = stacked_operand_at(table, k, p, wi32, wi64, wf64);
            for (int32_t l = 0; l < d1; ++l) {
                for (int32_t m = 0; m < d2; ++m) {
                    out.copy(o, wrap_add32(wrap_mul32(wrap_add32(wrap_mul32(d1, i), l), d2), m));
                    out.close();
                }
            }
        }
    }
}

}  // namespace

FRAGMENTS_KERNEL(stack_first_axis,
                 "cconst code codeptr cof_base hassp ncodeatom nelem nidxs_base ptr_base rf64 ri32 ri64 "
                 "shape_base sp_base wf64 wi32 wi64",
                 438);
FRAGMENTS_KERNEL(stack_dense,
                 "cconst code codeptr cof_base d1s ncodeatom nidxs_base ptr_base rf64 ri32 ri64 wf64 wi32 wi64",
                 435);

}  // namespace fragments
