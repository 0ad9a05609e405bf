// Straight slot loops over strided views, shared by kernels of every
// subsystem. Views are already positioned at the start of their part
// (`view.from(pos)`); a count of 0 or below touches nothing.
#pragma once

#include <cstdint>
#include <type_traits>

#include "views.hpp"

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

}  // namespace fragments
