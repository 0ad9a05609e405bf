// Shapes padded with 1 up to a number of axes, and shapes copied, into a
// shape buffer or into a row of a table of shapes. A pad that starts at the
// length of another buffer uses only that length (0 for None); nothing is
// written for an empty range.
#include "common.hpp"

namespace fragments {
namespace {

// ---- pads

// shape[lo .. hi) = 1.
void pad_range(int hi, int lo, i32 shape) { fill_slots(shape.from(lo), int64_t{hi} - lo, 1); }

// shape[len(s) .. nd) = 1.
void pad_after(int nd, i32 s, i32 shape) { fill_slots(shape.from(s.size), nd - s.size, 1); }

// shapes[row][len(shp) .. nd) = 1.
void pad_table_row(int row, int nd, i32_table shapes, i32 shp) {
    for (int64_t k = shp.size; k < nd; ++k) shapes(row, k) = 1;
}

// ---- copies

void copy_sh(int n, i32 sh, i32 shape) { copy_slots(shape, sh, n); }
void copy_whole_s(i32 s, i32 shape) { copy_slots(shape, s, s.size); }

// shapes[row][0 .. len(shp)) = shp.
void copy_into_table_row(int row, i32_table shapes, i32 shp) {
    for (int64_t k = 0; k < shp.size; ++k) shapes(row, k) = shp[k];
}

// The leading axes of an affine conic constraint's or a cone's shape; with
// n = axis, the first half of cutting out that axis.
void copy_to_accshape(i32 accshape, int n, i32 shape) { copy_slots(accshape, shape, n); }
void copy_to_coneshape(int n, i32 coneshape, i32 shape) { copy_slots(coneshape, shape, n); }

}  // namespace

FRAGMENTS_KERNEL(pad_range, "shape", 600, 598);
FRAGMENTS_KERNEL(pad_after, "s shape", 589);
FRAGMENTS_KERNEL(pad_table_row, "shapes shp", 591);
FRAGMENTS_KERNEL(copy_sh, "sh shape", 599, 597);
FRAGMENTS_KERNEL(copy_whole_s, "s shape", 588);
FRAGMENTS_KERNEL(copy_into_table_row, "shapes shp", 590);
FRAGMENTS_KERNEL(copy_to_accshape, "accshape shape", 97, 60);
FRAGMENTS_KERNEL(copy_to_coneshape, "coneshape shape", 90, 72);

}  // namespace fragments
