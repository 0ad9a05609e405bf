// Index arithmetic shared by the index, view and product kernels: sizes,
// row-major strides, linear indices and coordinates, and the two forms of
// the counting sort pass.
//
// Conventions of every routine here:
//   - axis 0 is the outermost axis, axis nd-1 the innermost;
//   - int32 shape entries and coordinates are sign-extended into 64-bit
//     arithmetic; 64-bit arithmetic wraps instead of overflowing, and the
//     32-bit forms go through the frame's wrap routines;
//   - division is signed and truncates toward zero (C++ `/` and `%`);
//   - nothing is tested: extents, ranges and lengths are the caller's duty.
#pragma once

#include <cstdint>
#include <type_traits>

#include "../frame/fragments.hpp"

namespace fragments {

// Wrapping arithmetic chosen by operand width, for routines that serve
// both the int32 and the int64 forms.
constexpr int32_t wrapping_add(int32_t a, int32_t b) { return wrap_add32(a, b); }
constexpr int64_t wrapping_add(int64_t a, int64_t b) { return wrap_add64(a, b); }
constexpr int32_t wrapping_mul(int32_t a, int32_t b) { return wrap_mul32(a, b); }
constexpr int64_t wrapping_mul(int64_t a, int64_t b) { return wrap_mul64(a, b); }

// The routines below take the shape (and strides) as anything indexable by
// position: an int32 view, a scratch table, or a plain array.

// ---- sizes -----------------------------------------------------------------

// seed * shape[first] * ... * shape[end-1], entries sign-extended, in
// 64 bits. An empty range (first >= end) gives the seed.
template <class Shape>
constexpr int64_t size_product64(int64_t seed, const Shape& shape, int64_t first, int64_t end) {
    for (int64_t k = first; k < end; ++k) seed = wrap_mul64(seed, shape[k]);
    return seed;
}

// The same in 32 bits, wrapping: the sizes of items whose size fits int32.
template <class Shape>
constexpr int32_t size_product32(int32_t seed, const Shape& shape, int64_t first, int64_t end) {
    for (int64_t k = first; k < end; ++k) seed = wrap_mul32(seed, shape[k]);
    return seed;
}

// ---- strides ---------------------------------------------------------------

// Row-major strides over nd axes from the last stride that the caller set:
// stride[k-1] = shape[k] * stride[k] for k = nd-1 down to 1, in the width
// of the stride entries. A last stride u other than 1 scales every stride
// by u. Writes nothing for nd <= 1, and shape[0] is never read.
template <class Strides, class Shape>
constexpr void row_major_strides(Strides&& stride, const Shape& shape, int64_t nd) {
    using T = std::remove_cvref_t<decltype(stride[0])>;
    for (int64_t k = nd - 1; k >= 1; --k) stride[k - 1] = wrapping_mul(static_cast<T>(shape[k]), stride[k]);
}

// ---- linear indices and coordinates ----------------------------------------

// Horner form: continues e = e * shape[k] + coord(k) over the axes
// first .. end-1, in 64 bits. Starting at axis 0 with e = 0 gives the
// linear index (shape[0] then multiplies 0); starting at axis 1 with e the
// Horner value of the outer axes continues it.
template <class Shape, class Coord>
constexpr int64_t horner(int64_t e, const Shape& shape, int64_t first, int64_t end, Coord coord) {
    for (int64_t k = first; k < end; ++k) e = wrap_add64(wrap_mul64(e, shape[k]), coord(k));
    return e;
}

// Dot form: seed + sum of coord(k) * stride(k) over k < nd, in 64 bits. The
// strides may be those of any view (permuted, stepped, offset).
template <class Coord, class Stride>
constexpr int64_t dot_offset(int64_t seed, int64_t nd, Coord coord, Stride stride) {
    for (int64_t k = 0; k < nd; ++k) seed = wrap_add64(seed, wrap_mul64(coord(k), stride(k)));
    return seed;
}

// Unravel, the inverse of the Horner form: put(k, c) for k = nd-1 down to 1
// with c = lin mod shape[k], lin = lin div shape[k]; then put(0, lin), the
// quotient left, not reduced by shape[0], so an index at or past the size
// shows as a first coordinate at or past shape[0]. Nothing for nd <= 0.
template <class Shape, class Put>
constexpr void unravel(int64_t lin, const Shape& shape, int64_t nd, Put put) {
    if (nd <= 0) return;
    for (int64_t k = nd - 1; k >= 1; --k) {
        const int64_t extent = shape[k];
        put(k, lin % extent);
        lin /= extent;
    }
    put(0, lin);
}

// The coordinate of a linear index along an axis of the given stride and
// extent: (lin div stride) mod extent.
constexpr int64_t axis_coordinate(int64_t lin, int64_t stride, int64_t extent) { return lin / stride % extent; }

// Whether a coordinate (or a linear index) lies outside [0, extent): the
// test of the range kernels.
constexpr bool outside_extent(int64_t x, int64_t extent) { return x < 0 || x >= extent; }

// ---- counting sort pass ----------------------------------------------------
//
// A stable bucket sort of n items by keys in [0, K), in three steps over a
// pointer array that the caller zeroed:
//
//   plain form (K+1 slots):   count_keys(ptr, n, 1, key)
//                             running_sum(ptr, 0, K)        -> bucket starts
//                             scatter_keys(ptr, n, 0, key, place)
//                                                           -> bucket ends
//                             shift_back(ptr, K), then ptr[0] = 0 by the
//                             caller where the starts are needed again
//   shifted form (K+2 slots): count_keys(ptr, n, 2, key)
//                             running_sum(ptr, 1, K)
//                             scatter_keys(ptr, n, 1, key, place)
//                                                           -> slots 0 .. K
//                             are the compressed pointers of the result
//
// Pointer slots are int64 or int32; 32-bit pointers wrap.

// One more item in a counting slot.
template <class T>
void count_one(T& slot) {
    slot = wrapping_add(slot, T{1});
}

// ptr[key(k) + offset] += 1 for k = 0 .. n-1: the counts state.
template <class T, class Key>
void count_keys(strided<T> ptr, int64_t n, int64_t offset, Key key) {
    for (int64_t k = 0; k < n; ++k) count_one(ptr[key(k) + offset]);
}

// Slot k + 1 += slot k for k = first .. end-1 in increasing order, each
// step reading the sum the step before wrote. Nothing for an empty range.
template <class T>
void running_sum(strided<T> ptr, int64_t first, int64_t end) {
    for (int64_t k = first; k < end; ++k) ptr[k + 1] = wrapping_add(ptr[k + 1], ptr[k]);
}

// The scatter step's cursor: returns the slot's position and advances it.
template <class T>
T take_slot(T& slot) {
    const T position = slot;
    slot = wrapping_add(slot, T{1});
    return position;
}

// The scatter in input order: place(position, k) for k = 0 .. n-1, each
// item taking the next position of its bucket's slot ptr[key(k) + offset].
template <class T, class Key, class Place>
void scatter_keys(strided<T> ptr, int64_t n, int64_t offset, Key key, Place place) {
    for (int64_t k = 0; k < n; ++k) place(take_slot(ptr[key(k) + offset]), k);
}

// ptr[k] = ptr[k-1] for k = top down to 1, from the top so that no slot
// is read after it was overwritten. Slot 0 is not written.
template <class T>
void shift_back(strided<T> ptr, int64_t top) {
    for (int64_t k = top; k >= 1; --k) ptr[k] = ptr[k - 1];
}

}  // namespace fragments
