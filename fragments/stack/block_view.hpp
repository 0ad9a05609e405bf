// The block view of an N-dimensional item: its row-major shape folded into
// five slots -- prefix, first matrix axis, middle, second matrix axis,
// suffix -- so that every element has five coordinates whatever the item's
// number of axes.
//
// Slot k of linear index v has the coordinate (v / stride[k]) mod dim[k].
// Transposition trades the two matrix coordinates (slots 1 and 3), each
// taking the stride of the slot it moves into; an element lies on the
// diagonal of its block when the two are equal.
#pragma once

#include <array>
#include <cstdint>

#include "../frame/fragments.hpp"
#include "../index/common.hpp"

namespace fragments {

namespace block_slot {
constexpr int prefix = 0;
constexpr int first_axis = 1;
constexpr int middle = 2;
constexpr int second_axis = 3;
constexpr int suffix = 4;
}  // namespace block_slot

struct block_view {
    std::array<int64_t, 5> dim;
    std::array<int64_t, 5> stride;

    // From a `dim` buffer and a `stride` buffer (int64 or int32), widened.
    template <class S>
    static block_view of(i32 dim, strided<S> stride) {
        block_view b;
        for (int k = 0; k < 5; ++k) {
            b.dim[k] = dim[k];
            b.stride[k] = stride[k];
        }
        return b;
    }

    // From five sizes passed by value; the strides are implied, with the
    // suffix stepping by 1.
    static block_view of_sizes(int64_t dim0, int64_t dim1, int64_t dim2, int64_t dim3, int64_t dim4) {
        block_view b{{dim0, dim1, dim2, dim3, dim4}, {}};
        b.stride[4] = 1;
        for (int k = 3; k >= 0; --k) b.stride[k] = wrap_mul64(b.dim[k + 1], b.stride[k + 1]);
        return b;
    }

    int64_t coordinate(int64_t v, int slot) const { return axis_coordinate(v, stride[slot], dim[slot]); }

    bool on_diagonal(int64_t v) const {
        return coordinate(v, block_slot::first_axis) == coordinate(v, block_slot::second_axis);
    }

    // The linear index of coordinates c0 .. c4.
    int64_t index(int64_t c0, int64_t c1, int64_t c2, int64_t c3, int64_t c4) const {
        return c0 * stride[0] + c1 * stride[1] + c2 * stride[2] + c3 * stride[3] + c4 * stride[4];
    }

    // T(v): the matrix coordinates trade places; for square blocks T is
    // its own inverse.
    int64_t transposed(int64_t v) const {
        return index(coordinate(v, 0), coordinate(v, 3), coordinate(v, 2), coordinate(v, 1), coordinate(v, 4));
    }

    // Every coordinate tuple in row-major order (c4 fastest), as
    // visit(c0, c1, c2, c3, c4).
    template <class Visit>
    void walk(Visit visit) const {
        for (int64_t c0 = 0; c0 < dim[0]; ++c0)
            for (int64_t c1 = 0; c1 < dim[1]; ++c1)
                for (int64_t c2 = 0; c2 < dim[2]; ++c2)
                    for (int64_t c3 = 0; c3 < dim[3]; ++c3)
                        for (int64_t c4 = 0; c4 < dim[4]; ++c4) visit(c0, c1, c2, c3, c4);
    }
};

// The last step of setting up a block view: strides 3 down to 0 from
// dim[1..4] and stride[4], each from the stride just written, in the width
// of the stride buffer and wrapping. dim[0] is not read.
template <class T>
void write_block_strides(i32 dim, strided<T> stride) {
    for (int k = 3; k >= 0; --k) {
        if constexpr (sizeof(T) == 4) {
            stride[k] = wrap_mul32(dim[k + 1], stride[k + 1]);
        } else {
            stride[k] = wrap_mul64(dim[k + 1], stride[k + 1]);
        }
    }
}

}  // namespace fragments
