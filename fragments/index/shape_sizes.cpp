// Sizes of shapes: every entry, a prefix, the axes after an axis, all axes
// but two, and runs of the int32 result stack. An int64 seed takes the
// entries sign-extended into a 64-bit product; an int seed multiplies in 32
// bits, wrapping. Bodies that differ only in argument names or order are
// one operation each.
#include "shapes.hpp"

namespace fragments {
namespace {

// ---- int64 seed

int64_t size_of_dims_(i32 dims_, int64_t seed) { return whole_size64(seed, dims_); }
int64_t size_of_dim(i32 dim, int64_t seed) { return whole_size64(seed, dim); }
int64_t size_of_dims(i32 dims, int64_t seed) { return whole_size64(seed, dims); }
int64_t size_of_shape(i32 shape, int64_t seed) { return whole_size64(seed, shape); }
int64_t seed_times_size_of_shape(int64_t seed, i32 shape) { return whole_size64(seed, shape); }

int64_t leading_size(int nd, i32 shape, int64_t seed) { return size_product64(seed, shape, 0, nd); }
int64_t leading_size_of_rshape(int nd, int64_t seed, i32 rshape) { return size_product64(seed, rshape, 0, nd); }
int64_t leading_size_seed_first(int nd, int64_t seed, i32 shape) { return size_product64(seed, shape, 0, nd); }

int64_t size_after_axis_of_rshape(int axis, int64_t seed, int nd, i32 rshape) {
    return size_after64(seed, rshape, axis, nd);
}
int64_t size_after_axis(int axis, int64_t seed, int nd, i32 shape) { return size_after64(seed, shape, axis, nd); }
int64_t size_after_axis_nd_first(int axis, int nd, int64_t seed, i32 shape) {
    return size_after64(seed, shape, axis, nd);
}

// ---- int seed

int size32_of_dims(i32 dims, int seed) { return whole_size32(seed, dims); }
int size32_of_shape(i32 shape, int seed) { return whole_size32(seed, shape); }
int seed_times_size32_of_vals(int seed, i32 vals) { return whole_size32(seed, vals); }

int leading_size32(int nd, i32 shape, int seed) { return size_product32(seed, shape, 0, nd); }
int leading_size32_of_resshape(int seed, int nd, i32 resshape) { return size_product32(seed, resshape, 0, nd); }
int size32_after_axis_of_resshape(int seed, int axis, int nd, i32 resshape) {
    return size_after32(seed, resshape, axis, nd);
}

// Every axis of [0, nd) but axis1 and axis2; one axis fewer when they are equal.
int size32_without_two_axes(int axis1, int axis2, int nd, int seed, i32 shape) {
    for (int64_t k = 0; k < nd; ++k)
        if (k != axis1 && k != axis2) seed = wrap_mul32(seed, shape[k]);
    return seed;
}

// n entries of the result stack from pos on.
int stack_run_size32(int n, int seed, i32 ri32, int pos) { return size_product32(seed, ri32.from(pos), 0, n); }

// The same run, with the count itself as the seed: n when n <= 0.
int count_times_stack_run(int n, i32 ri32, int pos) { return size_product32(n, ri32.from(pos), 0, n); }

}  // namespace

FRAGMENTS_KERNEL(size_of_dims_, "dims_", 619, 611);
FRAGMENTS_KERNEL(size_of_dim, "dim", 288);
FRAGMENTS_KERNEL(size_of_dims, "dims", 281);
FRAGMENTS_KERNEL(size_of_shape, "shape", 268, 249, 167);
FRAGMENTS_KERNEL(seed_times_size_of_shape, "shape", 280, 279, 278, 276);
FRAGMENTS_KERNEL(leading_size, "shape", 602);
FRAGMENTS_KERNEL(leading_size_of_rshape, "rshape", 295);
FRAGMENTS_KERNEL(leading_size_seed_first, "shape", 84);
FRAGMENTS_KERNEL(size_after_axis_of_rshape, "rshape", 296);
FRAGMENTS_KERNEL(size_after_axis, "shape", 86);
FRAGMENTS_KERNEL(size_after_axis_nd_first, "shape", 85);

FRAGMENTS_KERNEL(size32_of_dims, "dims", 277);
FRAGMENTS_KERNEL(size32_of_shape, "shape", 262, 261, 193);
FRAGMENTS_KERNEL(seed_times_size32_of_vals, "vals", 573);
FRAGMENTS_KERNEL(leading_size32, "shape", 592, 206);
FRAGMENTS_KERNEL(leading_size32_of_resshape, "resshape", 254);
FRAGMENTS_KERNEL(size32_after_axis_of_resshape, "resshape", 255);
FRAGMENTS_KERNEL(size32_without_two_axes, "shape", 83);
FRAGMENTS_KERNEL(stack_run_size32, "ri32", 81);
FRAGMENTS_KERNEL(count_times_stack_run, "ri32", 45);

}  // namespace fragments
