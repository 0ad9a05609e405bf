// Repeat along one axis, in one call: the operand seen as [d0, d1, d2]
// becomes [d0, nrep d1, d2], the nrep copies side by side along the
// repeated axis. Dense operands give dense results, sparse ones sparse.
#include "reshape.hpp"

namespace fragments {
namespace {

void repeat_along_axis(int cconst, int code, int codeptr, int cof, int d0, int d1, int d2, int axis, bool hassp,
                       int nrep, int ncodeatom, int nd, int nelem, int nidxs, int ptr, int rcconst, int rcode,
                       int rcodeptr, int rcof, int rd1, f64 rf64, i32 ri32, i64 ri64, int rncodeatom, int rnidxs,
                       int rptr, int rshape, int rsp, int shape, int sp, f64 wf64, i32 wi32, i64 wi64) {
    const i32 result_shape = ri32.from(rshape);
    copy_slots(result_shape, wi32.from(shape), nd);
    result_shape[axis] = rd1;

    reshape_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
                       programs_if(ncodeatom)};
    out.start(rncodeatom != 0);
    // Elements per outer index: the repeated axis and all after it.
    const int64_t block = wrap_mul32(d1, d2);

    if (!hassp) {
        for (int64_t a = 0; a < d0; ++a)
            for (int64_t t = 0; t < nrep; ++t)
                for (int64_t k = 0; k < block; ++k) {
                    out.copy(a * block + k);
                    out.close();
                }
        return;
    }

    // A run: the stored elements of one outer index, each copy of it
    // shifted by d1 along the repeated axis.
    const i64 pattern = wi64.from(sp);
    for (int64_t first = 0; first < nelem;) {
        const int64_t head = pattern[first];
        const int64_t next_block = head - head % block + block;
        int64_t end = first + 1;
        while (end < nelem && pattern[end] < next_block) ++end;
        for (int32_t t = 0; t < nrep; ++t) {
            const int64_t shift = wrap_mul32(d1, t);
            for (int64_t i = first; i < end; ++i) {
                const int64_t v = pattern[i];
                const int64_t outer = v / block, middle = v / d2 % d1, inner = v % d2;
                out.copy(i);
                out.close(wrap_add64(wrap_mul64(wrap_add64(wrap_mul64(outer, rd1), middle + shift), d2), inner));
            }
        }
        first = end;
    }
}

}  // namespace

FRAGMENTS_KERNEL(repeat_along_axis, "rf64 ri32 ri64 wf64 wi32 wi64", 425);

}  // namespace fragments
