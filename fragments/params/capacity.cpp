// Grown capacities for the program store's arrays: the capacity doubled
// until it holds what is needed.
#include "../frame/fragments.hpp"

namespace fragments {
namespace {

constexpr int64_t int32_max = 2147483647;

// Computed in 64 bits. A capacity that suffices comes back as it is (also
// one of 0 or less); growth from 0 or less starts at 1. When doubling would
// pass the int32 range the needed count itself is the capacity, and only a
// need beyond that range is refused.
fallible<int> grown_capacity(int64_t cap, int64_t needed) {
    if (cap >= needed) return static_cast<int>(cap);
    int64_t grown = cap > 0 ? cap : 1;
    while (grown < needed) {
        if (2 * grown > int32_max) {
            if (needed > int32_max)
                return kernel_error{PyExc_OverflowError, "Grown capacity exceeds the 32-bit range"};
            return static_cast<int>(needed);
        }
        grown *= 2;
    }
    return static_cast<int>(grown);
}

// The same two rules under four argument orders. With `used`, the room
// left (cap - used) must hold `need`; without, cap itself.
fallible<int> grown_capacity_need_used_cap(int need, int used, int cap) {
    return grown_capacity(cap, int64_t{used} + need);
}
fallible<int> grown_capacity_used_cap_need(int used, int cap, int need) {
    return grown_capacity(cap, int64_t{used} + need);
}
fallible<int> grown_capacity_need_cap(int need, int cap) { return grown_capacity(cap, need); }
fallible<int> grown_capacity_cap_need(int cap, int need) { return grown_capacity(cap, need); }

}  // namespace

FRAGMENTS_KERNEL(grown_capacity_need_used_cap, "", 143);
FRAGMENTS_KERNEL(grown_capacity_used_cap_need, "", 142);
FRAGMENTS_KERNEL(grown_capacity_need_cap, "", 141);
FRAGMENTS_KERNEL(grown_capacity_cap_need, "", 140);

}  // namespace fragments
