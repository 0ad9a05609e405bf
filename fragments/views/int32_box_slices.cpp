// Box slices of int32 index arrays (constraint blocks, generic index
// arrays): the elements whose multi-index lies in [astart, astop), by a
// test of every element through caller-computed strides, densely or
// sparsely; the odometer slice of a dense constraint block; and the
// strides and sizes these need. Index values are copied unchanged, so
// complemented constraint indices stay complemented.
#include "../index/common.hpp"
#include "dense_box_slice.hpp"

namespace fragments {
namespace {

// Reads the coordinates of linear index lin, (lin / stride[d]) mod
// shape[d], into `index` and tells whether they lie in the box; the test
// stops at the first failing axis. With no axes every element lies inside.
bool coordinates_in_box(int64_t lin, i32 astart, i32 astop, i32 index, int nd, i32 shape, i64 stride) {
    for (int64_t d = 0; d < nd; ++d) index[d] = static_cast<int32_t>(axis_coordinate(lin, stride[d], shape[d]));
    for (int64_t d = 0; d < nd; ++d)
        if (index[d] < astart[d] || index[d] >= astop[d]) return false;
    return true;
}

int sparse_int32_box_slice(i32 astart, i32 astop, i32 index, int count, int nd, i32 nidxs, i32 rnidxs, i64 rsp,
                           i64 rstride, i32 shape, i64 sp, i64 stride) {
    int64_t next = count;
    for (int64_t k = 0; k < nidxs.size; ++k) {
        if (!coordinates_in_box(sp[k], astart, astop, index, nd, shape, stride)) continue;
        rsp[next] = dot_offset(0, nd, [&](int64_t d) { return int64_t{index[d]} - astart[d]; },
                               [&](int64_t d) { return rstride[d]; });
        rnidxs[next] = nidxs[k];
        ++next;
    }
    return wrap_to_int32(next);
}

// The number the sparse fill keeps, added to count; nidxs gives only the
// length of the walk, and only `index` is written.
int sparse_int32_box_slice_size(i32 astart, i32 astop, int count, i32 index, int nd, i32 nidxs, i32 shape, i64 sp,
                                i64 stride) {
    int64_t kept = count;
    for (int64_t k = 0; k < nidxs.size; ++k)
        if (coordinates_in_box(sp[k], astart, astop, index, nd, shape, stride)) ++kept;
    return wrap_to_int32(kept);
}

// A dense base: element i has linear index i.
int dense_int32_box_slice(i32 astart, i32 astop, i32 index, int count, int nd, i32 nidxs, i32 rnidxs, i32 shape,
                          i64 stride) {
    int64_t next = count;
    for (int64_t i = 0; i < nidxs.size; ++i)
        if (coordinates_in_box(i, astart, astop, index, nd, shape, stride)) rnidxs[next++] = nidxs[i];
    return wrap_to_int32(next);
}

fallible<void> constraint_box_slice(i32 con_nativeidxs, i32 firsta, i32 lasta, int nd, i32 shape, i32 sliceidxs,
                                    int n) {
    return dense_box_slice_of(con_nativeidxs, firsta, lasta, nd, shape, sliceidxs, n);
}

// One computation under two sets of names; the last stride is the caller's.
void slice_strides(int nd, i32 rshape, i64 rstride) { row_major_strides(rstride, rshape, nd); }
void base_strides(int nd, i32 shape, i64 stride) { row_major_strides(stride, shape, nd); }

int slice_size32(int seed, int nd, i32 rshape) { return size_product32(seed, rshape, 0, nd); }

}  // namespace

FRAGMENTS_KERNEL(sparse_int32_box_slice, "astart astop index nidxs rnidxs rsp rstride shape sp stride", 322);
FRAGMENTS_KERNEL(sparse_int32_box_slice_size, "astart astop index nidxs shape sp stride", 320);
FRAGMENTS_KERNEL(dense_int32_box_slice, "astart astop index nidxs rnidxs shape stride", 319);
FRAGMENTS_KERNEL(constraint_box_slice, "con_nativeidxs firsta lasta shape sliceidxs", 260);
FRAGMENTS_KERNEL(slice_strides, "rshape rstride", 321);
FRAGMENTS_KERNEL(base_strides, "shape stride", 317);
FRAGMENTS_KERNEL(slice_size32, "rshape", 318);

}  // namespace fragments
