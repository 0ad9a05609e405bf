// Row-major strides of a shape. Every body but the last leaves the last
// stride as the caller set it (1 for plain strides, or the size of an inner
// block); the int64 bodies are one operation under different argument names
// and orders.
#include "common.hpp"

namespace fragments {
namespace {

void strides_from_shape(int nd, i32 shape, i64 strides) { row_major_strides(strides, shape, nd); }
void strides_from_rshape(int nd, i32 rshape, i64 rstrides) { row_major_strides(rstrides, rshape, nd); }
void st_from_shape(int nd, i32 shape, i64 st) { row_major_strides(st, shape, nd); }
// Same names as strides_from_shape, but a body of its own.
void strides_from_shape_twin(int nd, i32 shape, i64 strides) { row_major_strides(strides, shape, nd); }
// The strides buffer stands before the shape.
void strides_before_shape(int nd, i64 s, i32 shp) { row_major_strides(s, shp, nd); }

void int32_strides_from_shape(int nd, i32 shape, i32 stride) { row_major_strides(stride, shape, nd); }

// Writes the last stride as 1 first.
void int32_unit_strides_from_shape(int nd, i32 shape, i32 strides) {
    if (nd < 1) return;
    strides[nd - 1] = 1;
    row_major_strides(strides, shape, nd);
}

}  // namespace

FRAGMENTS_KERNEL(strides_from_shape, "shape strides", 306, 257, 180, 175);
FRAGMENTS_KERNEL(strides_from_rshape, "rshape rstrides", 299);
FRAGMENTS_KERNEL(st_from_shape, "shape st", 273);
FRAGMENTS_KERNEL(strides_from_shape_twin, "shape strides", 43);
FRAGMENTS_KERNEL(strides_before_shape, "s shp", 576, 574);
FRAGMENTS_KERNEL(int32_strides_from_shape, "shape stride", 99);
FRAGMENTS_KERNEL(int32_unit_strides_from_shape, "shape strides", 62, 49);

}  // namespace fragments
