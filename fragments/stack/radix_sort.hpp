// Radix sorts of item numbers on the scratch stack: the passes of the
// index utilities (index/radix_pass.hpp) from one permutation range into
// another, one pass per digit, least significant digit first.
//
//     permutation_pair perms{xi32, curperm, tgtperm};
//     write_ramp(xi32.from(curperm), n);                   // the identity
//     perms.pass(counters, n, extent, axis_digit{...});    // per digit
//     // perms.current names the sorted permutation
#pragma once

#include <cstdint>
#include <utility>

#include "../index/radix_pass.hpp"
#include "common.hpp"

namespace fragments {

// Two permutation ranges on one int32 array, by position. Each pass sorts
// the current range into the target range and the two trade names, so
// `current` always names the latest order.
struct permutation_pair {
    i32 array;
    int32_t current;
    int32_t target;

    template <class Key>
    void pass(i32 counters, int64_t n, int64_t buckets, Key key) {
        counting_sort_pass(array.from(current), array.from(target), counters, n, buckets, key);
        std::swap(current, target);
    }
};

}  // namespace fragments
