// Shapes copied onto the result stack, whole or without one axis.
#include "common.hpp"

namespace fragments {
namespace {

// From a shape buffer of its own.
void push_shape(int nd, i32 ri32, int rshape, i32 shape) { copy_slots(ri32.from(rshape), shape, nd); }
void push_shape_at(int nd, i32 ri32, i32 shape, int shapepos) { copy_slots(ri32.from(shapepos), shape, nd); }
void push_whole_shape(i32 ri32, i32 shape, int shapepos) { copy_slots(ri32.from(shapepos), shape, shape.size); }

// From the operand stack.
void copy_shape(int nd, i32 ri32, int rshape, int shape, i32 wi32) {
    copy_slots(ri32.from(rshape), wi32.from(shape), nd);
}
void copy_result_shape(i32 ri32, int rnd, int rshape, int shape, i32 wi32) {
    copy_slots(ri32.from(rshape), wi32.from(shape), rnd);
}

// Removing one axis takes two calls: the axes below it, then those above
// it moved down by one. Target slots below `axis` are left to the first.
void copy_leading_axes(int naxes, i32 r, i32 shape) { copy_slots(r, shape, naxes); }

void copy_axes_above(int axis, i32 r, i32 shape) {
    copy_slots(r.from(axis), shape.from(int64_t{axis} + 1), shape.size - 1 - axis);
}

void copy_shape_axes_above(int axis, int nd, i32 ri32, int rshape, int shape, i32 wi32) {
    copy_slots(ri32.from(rshape).from(axis), wi32.from(shape).from(int64_t{axis} + 1), int64_t{nd} - 1 - axis);
}

}  // namespace

FRAGMENTS_KERNEL(push_shape, "ri32 shape", 401);
FRAGMENTS_KERNEL(push_shape_at, "ri32 shape", 145);
FRAGMENTS_KERNEL(push_whole_shape, "ri32 shape", 570);
FRAGMENTS_KERNEL(copy_shape, "ri32 wi32", 568, 565, 550, 535, 530, 434, 397, 387, 381, 360);
FRAGMENTS_KERNEL(copy_result_shape, "ri32 wi32", 507, 503, 501);
FRAGMENTS_KERNEL(copy_leading_axes, "r shape", 538);
FRAGMENTS_KERNEL(copy_axes_above, "r shape", 539);
FRAGMENTS_KERNEL(copy_shape_axes_above, "ri32 wi32", 536, 531);

}  // namespace fragments
