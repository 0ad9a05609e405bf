// The dense box slice shared by the variable slices (int64 native indices)
// and the constraint-block slices (int32 signed constraint indices).
#pragma once

#include "../index/boxes.hpp"

namespace fragments {

// The box [first, last) of a dense base in row-major order, last axis
// fastest, by an odometer with a running offset per axis: a step adds one
// stride and never multiplies. Axis 0 never wraps, so n at most the box
// size covers the box's first n elements. Positions are 32-bit. The three
// scratch tables are taken before any write.
template <class T>
fallible<void> dense_box_slice_of(strided<T> base, i32 first, i32 last, int nd, i32 shape, strided<T> out, int n) {
    if (nd < 1) {
        // A 0-d base is one element, at offset 0, whatever the box.
        for (int64_t i = 0; i < n; ++i) out[i] = base[0];
        return {};
    }
    scratch<int32_t> strides(nd), offset(nd), cur(nd);
    if (strides.failed() || offset.failed() || cur.failed()) return out_of_memory;

    const int64_t inner = nd - 1;
    strides[inner] = 1;
    row_major_strides(strides, shape, nd);
    int32_t start = 0;
    for (int64_t j = 0; j < nd; ++j) start = wrap_add32(start, wrap_mul32(strides[j], first[j]));
    for (int64_t j = 0; j < nd; ++j) {
        offset[j] = start;
        cur[j] = first[j];
    }

    for (int64_t i = 0; i < n; ++i) {
        out[i] = base[offset[inner]];
        const int64_t m = odometer_step(cur, first, last, nd,
                                        [&](int64_t k) { offset[k] = wrap_add32(offset[k], strides[k]); });
        // The inner axes restart at `first`: their offset is that of axis m.
        for (int64_t j = m + 1; j < nd; ++j) offset[j] = offset[m];
    }
    return {};
}

}  // namespace fragments
