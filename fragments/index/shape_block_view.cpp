// The prefix, middle and suffix sizes of a block view (slots 0, 2 and 4 of
// its dim buffer), multiplied in from the extents before, between and after
// the two matrix axes. Slots 1 and 3 are never written.
#include "common.hpp"

namespace fragments {
namespace {

// dim[slot] times shape[first .. end) in 32 bits: the slot is read once and
// the running product stored after every factor; an empty run leaves it alone.
void multiply_into_slot(i32 dim, int64_t slot, i32 shape, int64_t first, int64_t end) {
    if (first >= end) return;
    int32_t product = dim[slot];
    for (int64_t k = first; k < end; ++k) {
        product = wrap_mul32(product, shape[k]);
        dim[slot] = product;
    }
}

// Extents before the first matrix axis (nd = that axis).
void multiply_prefix(int nd, i32 dim, i32 shape) { multiply_into_slot(dim, 0, shape, 0, nd); }

// Extents strictly between lo and hi.
void multiply_middle(int lo, int hi, i32 dim, i32 shape) {
    multiply_into_slot(dim, 2, shape, int64_t{lo} + 1, hi);
}
void multiply_suffix(int lo, i32 dim, int hi, i32 shape) {
    multiply_into_slot(dim, 4, shape, int64_t{lo} + 1, hi);
}

}  // namespace

FRAGMENTS_KERNEL(multiply_prefix, "dim shape", 263);
FRAGMENTS_KERNEL(multiply_middle, "dim shape", 264);
FRAGMENTS_KERNEL(multiply_suffix, "dim shape", 265);

}  // namespace fragments
