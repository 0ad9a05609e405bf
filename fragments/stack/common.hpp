// Slot-level steps shared by the stack kernels. Every view passed here is
// already positioned at the start of its part (`view.from(pos)`), and a
// count of 0 or below touches nothing.
#pragma once

#include <cstdint>
#include <type_traits>

#include "../frame/fragments.hpp"

namespace fragments {

// Slots of a row pointer over n elements (slots 0 to n); none when n < 0.
constexpr int64_t row_pointer_slots(int64_t n) { return n >= 0 ? n + 1 : 0; }

template <class T>
void fill_slots(strided<T> to, int64_t n, std::type_identity_t<T> value) {
    for (int64_t k = 0; k < n; ++k) to[k] = value;
}

// Source and target must not overlap (see move_slots for one buffer).
template <class T>
void copy_slots(strided<T> to, strided<T> from, int64_t n) {
    for (int64_t k = 0; k < n; ++k) to[k] = from[k];
}

// Moves n slots within one buffer. Copies upward when the target starts at
// or below the source, downward otherwise, so overlapping ranges arrive
// intact either way.
template <class T>
void move_slots(strided<T> buffer, int64_t to, int64_t from, int64_t n) {
    strided<T> target = buffer.from(to), source = buffer.from(from);
    if (to <= from) {
        for (int64_t k = 0; k < n; ++k) target[k] = source[k];
    } else {
        for (int64_t k = n - 1; k >= 0; --k) target[k] = source[k];
    }
}

// ptr[k] = k for the first n slots: one entry per element.
inline void write_ramp(i32 ptr, int64_t n) {
    for (int64_t k = 0; k < n; ++k) ptr[k] = static_cast<int32_t>(k);
}

// Slot k + 1 += slot k for k = 0 to n - 1 in increasing order, so slot k
// ends as the sum of the old slots 0 to k (counts become row ends).
inline void prefix_sum(i32 table, int64_t n) {
    for (int64_t k = 0; k < n; ++k) table[k + 1] = wrap_add32(table[k + 1], table[k]);
}

}  // namespace fragments
