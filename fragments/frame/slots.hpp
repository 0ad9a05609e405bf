// Straight slot loops over strided views, shared by kernels of every
// subsystem. Views are already positioned at the start of their part
// (`view.from(pos)`); a count of 0 or below touches nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <functional>
#include <type_traits>

#include "views.hpp"

namespace fragments {

// Slots of a row pointer over n elements (slots 0 to n); none when n < 0.
constexpr int64_t row_pointer_slots(int64_t n) { return n >= 0 ? n + 1 : 0; }

// n slots from `to` on, contiguous. Stores go in blocks of 8: the compiler
// turns the straight-line stores of one block into vector stores at -O2,
// where it does not vectorize a loop of unknown trip count.
template <class T>
void fill_contiguous(T* to, int64_t n, T value) {
    // 32-bit slots: the C library's wide-character fill, which chooses its
    // stores by the size of the range.
    if constexpr (sizeof(T) == sizeof(wchar_t) && std::is_integral_v<T>) {
        if (n > 0) std::wmemset(reinterpret_cast<wchar_t*>(to), static_cast<wchar_t>(value), static_cast<size_t>(n));
        return;
    }
    int64_t k = 0;
    for (; k + 8 <= n; k += 8)
        for (int j = 0; j < 8; ++j) to[k + j] = value;
    for (; k < n; ++k) to[k] = value;
}

template <class T>
void fill_slots(strided<T> to, int64_t n, std::type_identity_t<T> value) {
    if (to.stride == 1) return fill_contiguous(to.data, n, value);
    for (int64_t k = 0; k < n; ++k) to[k] = value;
}

// Source and target must not overlap (see move_slots for one buffer). Two
// contiguous ranges go by memmove, unless the target starts inside the
// source: there the slot-by-slot copy repeats slots, and it stays that way.
template <class T>
void copy_slots(strided<T> to, strided<T> from, int64_t n) {
    if (n <= 0) return;
    if (to.stride == 1 && from.stride == 1 &&
        !(std::less<const T*>{}(from.data, to.data) && std::less<const T*>{}(to.data, from.data + n))) {
        std::memmove(to.data, from.data, static_cast<size_t>(n) * sizeof(T));
        return;
    }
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
