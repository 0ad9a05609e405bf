// Setting up a block view from a shape on the operand stack: the caller
// writes dim[1], dim[3] and stride[4] and presets the other sizes; these
// kernels multiply the prefix, middle and suffix sizes in from the shape
// and then write the strides. Beside them, two small shape kernels.
#include "block_view.hpp"
#include "common.hpp"

namespace fragments {
namespace {

// dim[slot] times shape[j] for first < j < last: the slot is read once and
// stored after every factor, in 32 bits, wrapping.
void multiply_into_slot(i32 dim, int slot, i32 shape, int64_t first, int64_t last) {
    int32_t size = dim[slot];
    for (int64_t j = first + 1; j < last; ++j) {
        size = wrap_mul32(size, shape[j]);
        dim[slot] = size;
    }
}

void block_strides(i32 dim, required<i64> stride) { write_block_strides(dim, stride); }
void block_strides_int32(i32 dim, required<i32> stride) { write_block_strides(dim, stride); }

// The axes before the first matrix axis (naxes = a).
void block_prefix(i32 dim, int naxes, int shape, i32 wi32) {
    multiply_into_slot(dim, block_slot::prefix, wi32.from(shape), -1, naxes);
}
void block_prefix_naxes_last(i32 dim, int shape, i32 wi32, int naxes) {
    multiply_into_slot(dim, block_slot::prefix, wi32.from(shape), -1, naxes);
}

// The axes between the matrix axes (first = a, last = b).
void block_middle(i32 dim, int first, int last, int shape, i32 wi32) {
    multiply_into_slot(dim, block_slot::middle, wi32.from(shape), first, last);
}
void block_middle_bounds_last(i32 dim, int shape, i32 wi32, int first, int last) {
    multiply_into_slot(dim, block_slot::middle, wi32.from(shape), first, last);
}

// The axes after the second matrix axis (first = b, last = nd).
void block_suffix(i32 dim, int first, int last, int shape, i32 wi32) {
    multiply_into_slot(dim, block_slot::suffix, wi32.from(shape), first, last);
}
void block_suffix_first_last(i32 dim, int last, int shape, i32 wi32, int first) {
    multiply_into_slot(dim, block_slot::suffix, wi32.from(shape), first, last);
}

int largest_axis(int maxdim, int naxes, int shape, i32 wi32) { return largest_entry(maxdim, wi32.from(shape), naxes); }

// A plain product: `over` comes back as passed, no limit is tested.
std::tuple<bool, int> leading_axes_product(int naxes, bool over, int acc, int shape, i32 wi32) {
    return {over, range_product(acc, wi32.from(shape), -1, naxes)};
}

}  // namespace

FRAGMENTS_KERNEL(block_strides, "dim stride", 560);
FRAGMENTS_KERNEL(block_strides_int32, "dim stride", 548, 266);
FRAGMENTS_KERNEL(block_prefix, "dim wi32", 557);
FRAGMENTS_KERNEL(block_prefix_naxes_last, "dim wi32", 545);
FRAGMENTS_KERNEL(block_middle, "dim wi32", 558);
FRAGMENTS_KERNEL(block_middle_bounds_last, "dim wi32", 546);
FRAGMENTS_KERNEL(block_suffix, "dim wi32", 559);
FRAGMENTS_KERNEL(block_suffix_first_last, "dim wi32", 547);
FRAGMENTS_KERNEL(largest_axis, "wi32", 556);
FRAGMENTS_KERNEL(leading_axes_product, "wi32", 554);

}  // namespace fragments
