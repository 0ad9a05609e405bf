// A domain's bounds expanded into the flat per-element bound arrays of an
// item (row-major over its shape): one pair for every element, a pair per
// element, or pairs for the stored elements of a sparse domain pattern,
// which leave every other element as the caller filled it.
#include "../index/common.hpp"

namespace fragments {
namespace {

// The linear index of pattern row r over a shape of nd axes, in 32 bits.
// The Horner form starts from the first coordinate, so the first extent
// never enters; 64-bit wrapping arithmetic cut to its low 32 bits is the
// 32-bit result, and no stride table is needed. nd <= 0 gives 0, the empty
// sum, without reading the pattern.
int32_t pattern_index32(i32_table domsp, int64_t r, i32 shape, int nd) {
    if (nd <= 0) return 0;
    return wrap_to_int32(horner(domsp(r, 0), shape, 1, nd, [&](int64_t k) { return domsp(r, k); }));
}

// Exactly one form runs: scalar (bypass not looked at), bypass (nothing
// written), dense (no pattern), sparse. The sparse form writes one element
// per entry of domlb; nelem only bounds the scalar and dense forms.
void expand_domain_bounds(f64 bl, f64 bu, bool bypass, f64 domlb, bool domscalar, i32_table domsp, f64 domub,
                          int nd, int nelem, i32 ri32, int rshape) {
    if (domscalar) {
        if (nelem <= 0) return;  // domlb[0] and domub[0] are read only for an element
        fill_slots(bl, nelem, domlb[0]);
        fill_slots(bu, nelem, domub[0]);
    } else if (bypass) {
        return;
    } else if (!domsp.present) {
        copy_slots(bl, domlb, nelem);
        copy_slots(bu, domub, nelem);
    } else {
        const i32 shape = ri32.from(rshape);
        for (int64_t r = 0; r < domlb.size; ++r) {
            const int32_t e = pattern_index32(domsp, r, shape, nd);
            bl[e] = domlb[r];
            bu[e] = domub[r];
        }
    }
}

// b[e] = dombnd[r] for every row r of the pattern, e its linear index over
// the given strides, in 32 bits.
void scatter_domain_bound(f64 b, f64 dombnd, i32_table domsp, int nd, i32 stride) {
    for (int64_t r = 0; r < domsp.rows; ++r) {
        const int64_t e = dot_offset(0, nd, [&](int64_t k) { return domsp(r, k); },
                                     [&](int64_t k) { return stride[k]; });
        b[wrap_to_int32(e)] = dombnd[r];
    }
}

}  // namespace

FRAGMENTS_KERNEL(expand_domain_bounds, "bl bu domlb domsp domub ri32", 82);
FRAGMENTS_KERNEL(scatter_domain_bound, "b dombnd domsp stride", 100);

}  // namespace fragments
