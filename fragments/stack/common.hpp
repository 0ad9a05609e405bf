// Slot-level steps shared by the stack kernels (the generic slot loops are
// in frame/slots.hpp). Every view passed here is already positioned at the
// start of its part (`view.from(pos)`), and a count of 0 or below touches
// nothing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "../frame/fragments.hpp"
#include "../index/common.hpp"

namespace fragments {

// ptr[k] = k for the first n slots: one entry per element.
inline void write_ramp(i32 ptr, int64_t n) {
    for (int64_t k = 0; k < n; ++k) ptr[k] = static_cast<int32_t>(k);
}

// Slot k + 1 += slot k for k = 0 to n - 1 in increasing order, so slot k
// ends as the sum of the old slots 0 to k (counts become row ends).
inline void prefix_sum(i32 table, int64_t n) {
    for (int64_t k = 0; k < n; ++k) table[k + 1] = wrap_add32(table[k + 1], table[k]);
}

// acc times shape[j] for first < j < last, in increasing j, wrapping in
// the width of Acc. The bounds are compared in 64 bits, so first = INT_MAX
// is simply an empty range; first = -1 gives the leading axes.
template <class Acc>
Acc range_product(Acc acc, i32 shape, int64_t first, int64_t last) {
    if constexpr (sizeof(Acc) == 4) {
        return size_product32(acc, shape, first + 1, last);
    } else {
        return size_product64(acc, shape, first + 1, last);
    }
}

// The largest of `start` and the first n values (signed).
inline int32_t largest_entry(int32_t start, i32 values, int64_t n) {
    for (int64_t j = 0; j < n; ++j) start = std::max(start, values[j]);
    return start;
}

}  // namespace fragments
