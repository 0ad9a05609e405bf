// Sizes, extrema and counts of the shapes of views, in 32 bits: the size
// over the leading axes (two argument orders), after an axis (three orders,
// and one bounded by the shape buffer's own length), the largest extent,
// and the number of axes a squeeze keeps.
#include "../index/shapes.hpp"

namespace fragments {
namespace {

int view_size(int seed, int nd, i32 shape) { return size_product32(seed, shape, 0, nd); }
int view_size_nd_first(int nd, int seed, i32 shape) { return size_product32(seed, shape, 0, nd); }

int view_size_after_axis(int seed, int axis, int nd, i32 shape) { return size_after32(seed, shape, axis, nd); }
int view_size_after_axis_axis_first(int axis, int seed, int nd, i32 shape) {
    return size_after32(seed, shape, axis, nd);
}
int view_size_after_axis_seed_last(int axis, int nd, int seed, i32 shape) {
    return size_after32(seed, shape, axis, nd);
}
int view_size_after_axis_to_end(int seed, int axis, i32 shape) {
    return size_after32(seed, shape, axis, shape.size);
}

int largest_view_extent(int seed, int nd, i32 rshape) { return largest_entry(seed, rshape, 0, nd); }

// Entries other than 1 (0 and negative extents count).
int count_kept_by_squeeze(int nd, int seed, i32 shape) {
    return count_entries(seed, shape, 0, nd, [](int32_t x) { return x != 1; });
}

}  // namespace

FRAGMENTS_KERNEL(view_size, "shape", 210, 160, 156, 147, 93, 56);
FRAGMENTS_KERNEL(view_size_nd_first, "shape", 198, 94, 69, 57);
FRAGMENTS_KERNEL(view_size_after_axis, "shape", 211, 161, 157);
FRAGMENTS_KERNEL(view_size_after_axis_axis_first, "shape", 200, 95, 58);
FRAGMENTS_KERNEL(view_size_after_axis_seed_last, "shape", 199, 71, 70);
FRAGMENTS_KERNEL(view_size_after_axis_to_end, "shape", 162, 158, 148);
FRAGMENTS_KERNEL(largest_view_extent, "rshape", 217);
FRAGMENTS_KERNEL(count_kept_by_squeeze, "shape", 204);

}  // namespace fragments
