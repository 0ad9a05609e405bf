// Shapes of views with axes squeezed, dropped or inserted. Each kernel
// writes only its own positions in increasing order; the caller assembles
// the rest of the view's shape (a copy of the leading entries, and for an
// insertion the new extent at rshape[axis + 1]). m is the number of entries
// the shape buffer holds (0 for None).
#include "../index/common.hpp"

namespace fragments {
namespace {

// The entries of shape[0 .. nd) other than 1 into realshape from position
// 0; positions after the kept entries are not touched.
void squeeze_shape(int nd, i32 realshape, i32 shape) {
    int64_t kept = 0;
    for (int64_t k = 0; k < nd; ++k)
        if (shape[k] != 1) realshape[kept++] = shape[k];
}

void copy_leading_entries(int n, i32 rshape, i32 shape) { copy_slots(rshape, shape, n); }

// rshape[i] = shape[i] for axis < i < nd.
void copy_entries_after_axis(int axis, int nd, i32 rshape, i32 shape) {
    const int64_t first = int64_t{axis} + 1;
    copy_slots(rshape.from(first), shape.from(first), nd - first);
}

// Axis cut: rshape[i] = shape[i + 1] for axis <= i < m - 1.
void drop_axis(int axis, i32 rshape, i32 shape) {
    copy_slots(rshape.from(axis), shape.from(int64_t{axis} + 1), shape.size - axis - 1);
}

// Axis insertion: rshape[i + 1] = shape[i] for axis < i < m; the slot of
// the new axis, rshape[axis + 1], and those before it are the caller's.
void open_axis_after(int axis, i32 rshape, i32 shape) {
    const int64_t first = int64_t{axis} + 1;
    copy_slots(rshape.from(first + 1), shape.from(first), shape.size - first);
}

}  // namespace

FRAGMENTS_KERNEL(squeeze_shape, "realshape shape", 205);
FRAGMENTS_KERNEL(copy_leading_entries, "rshape shape", 212, 153, 149);
FRAGMENTS_KERNEL(copy_entries_after_axis, "rshape shape", 154);
FRAGMENTS_KERNEL(drop_axis, "rshape shape", 155);
FRAGMENTS_KERNEL(open_axis_after, "rshape shape", 150);

}  // namespace fragments
