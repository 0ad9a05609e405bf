// Axes cut out of the shape of an affine conic constraint or a cone: the
// extents after `axis` move down over it. After a copy of the first `axis`
// entries this gives the shape without that axis; the two-axis cut writes
// from axis-1 on, so after a copy of axis-1 entries it gives the shape
// without axes axis-1 and axis (axis >= 1 is the caller's duty). Nothing is
// written when axis + 1 >= nd.
#include "common.hpp"

namespace fragments {
namespace {

// to[at + i] = shape[axis + 1 + i] for i < nd - axis - 1.
void move_axes_after(i32 to, int64_t at, i32 shape, int64_t axis, int64_t nd) {
    copy_slots(to.from(at), shape.from(axis + 1), nd - axis - 1);
}

void cut_accshape_axis(i32 accshape, int axis, int nd, i32 shape) { move_axes_after(accshape, axis, shape, axis, nd); }
void cut_coneshape_axis(int axis, int nd, i32 coneshape, i32 shape) {
    move_axes_after(coneshape, axis, shape, axis, nd);
}
void cut_coneshape_two_axes(int axis, i32 coneshape, int nd, i32 shape) {
    move_axes_after(coneshape, int64_t{axis} - 1, shape, axis, nd);
}

}  // namespace

FRAGMENTS_KERNEL(cut_accshape_axis, "accshape shape", 98, 61);
FRAGMENTS_KERNEL(cut_coneshape_axis, "coneshape shape", 91, 73);
FRAGMENTS_KERNEL(cut_coneshape_two_axes, "coneshape shape", 92, 74);

}  // namespace fragments
