// Slot-level steps shared by the stack kernels (the generic slot loops are
// in frame/slots.hpp). Every view passed here is already positioned at the
// start of its part (`view.from(pos)`), and a count of 0 or below touches
// nothing.
#pragma once

#include <cstdint>

#include "../frame/fragments.hpp"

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

}  // namespace fragments
