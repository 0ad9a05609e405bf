// Radix sorts of item numbers on the scratch stack: stable counting-sort
// passes from one permutation range into another, one pass per digit,
// least significant digit first.
//
//     permutation_pair perms{xi32, curperm, tgtperm};
//     write_ramp(xi32.from(curperm), n);                   // the identity
//     perms.pass(counters, n, extent, axis_digit{...});    // per digit
//     // perms.current names the sorted permutation
#pragma once

#include <cstdint>
#include <utility>

#include "common.hpp"

namespace fragments {

// One stable counting-sort pass (the plain form of the index utilities):
// the n items of `from`, whose keys lie in [0, buckets), go to `to` in key
// order, equal keys keeping their order. Uses buckets + 1 counters (none
// when buckets < 0): zeroed, counts, prefix sums, then a scatter in input
// order.
template <class Key>
void counting_sort_pass(i32 from, i32 to, i32 counters, int64_t n, int64_t buckets, Key key) {
    const auto key_of = [&](int64_t j) { return key(from[j]); };
    fill_slots(counters, buckets + 1, 0);
    count_keys(counters, n, 1, key_of);
    running_sum(counters, 0, buckets);
    scatter_keys(counters, n, 0, key_of, [&](int32_t position, int64_t j) { to[position] = from[j]; });
}

// The digit of item x for one axis of a row-major linear index:
// (keys[x] / stride) mod extent, in 64 bits.
struct axis_digit {
    i64 keys;
    int64_t stride;
    int64_t extent;
    int64_t operator()(int32_t item) const { return axis_coordinate(keys[item], stride, extent); }
};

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
