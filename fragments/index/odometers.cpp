// Step kernels of the odometers that the caller keeps across calls: the
// first/last form over a half-open box, and the zero-based form with its
// counters stored last axis first and partial offsets over any strides.
//
// A step with no counter (an empty multi-index, nd <= 0) would touch the
// slot before the first; the box of a 0-d item has one member and nothing
// to advance, so such a step writes nothing.
#include "boxes.hpp"

namespace fragments {
namespace {

// nd is the length of ndidx; first[0] and last[0] are never read.
void box_odometer_step(i32 first, i32 last, required<i32> ndidx) {
    if (ndidx.size <= 0) return;
    odometer_step(ndidx, first, last, ndidx.size, [](int64_t) {});
}

void start_partial_offsets(int n, i64 st, int64_t base) { fill_slots(st, n, base); }

// ii[j] counts axis nd-1-j and st[j] is its level's offset. A counter
// carries only on reaching its extent exactly, the levels below the one
// that took the carry restart from its offset, and dims[0] is never read.
void reversed_odometer_step(i32 dims, i32 ii, int nd, i64 st, i64 strides) {
    if (nd <= 0) return;
    const int64_t top = int64_t{nd} - 1;
    ii[0] = wrap_add32(ii[0], 1);
    st[0] = wrap_add64(st[0], strides[top]);
    int64_t j = 0;
    while (j < top && ii[j] == dims[top - j]) {
        ii[j] = 0;
        ii[j + 1] = wrap_add32(ii[j + 1], 1);
        st[j + 1] = wrap_add64(st[j + 1], strides[top - 1 - j]);
        ++j;
    }
    for (int64_t m = 0; m < j; ++m) st[m] = st[j];
}

}  // namespace

FRAGMENTS_KERNEL(box_odometer_step, "first last ndidx", 112);
FRAGMENTS_KERNEL(start_partial_offsets, "st", 109, 107, 106);
FRAGMENTS_KERNEL(reversed_odometer_step, "dims ii st strides", 108);

}  // namespace fragments
