// Square blocks of variable-like items: the packed lower triangle and the
// native indices of PSD variable elements.
//
// In a block of order d the element (g, h), g >= h, has packed position
// T(g) + h, T(x) = x(x+1)/2: row after row, T(d) positions in all. An
// element above the diagonal is represented by its mirror. PSD element
// numbers run over the same elements column by column; a view carries
// element number e as the complemented native index ~e = -e - 1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "../frame/fragments.hpp"

namespace fragments {

// T(x) for x >= 0 in the width of x: x(x+1) is formed unsigned, so T(x) is
// exact wherever it fits the type.
template <class T>
constexpr T triangle_size(T x) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(x) * (static_cast<U>(x) + 1) / 2);
}

// Packed position of (g, h) or of its mirror: T(max) + min, wrapping.
template <class T>
constexpr T packed_position(T g, T h) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(triangle_size(std::max(g, h))) + static_cast<U>(std::min(g, h)));
}

// The native index of PSD element number e.
constexpr int64_t psd_native_index(int64_t e) { return ~e; }

}  // namespace fragments
