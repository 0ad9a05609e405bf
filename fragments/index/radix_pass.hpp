// The radix sort of item numbers: stable counting sort passes, one per
// digit, least significant digit first, each from the current permutation
// into the target one. The caller starts from the identity and swaps the
// two after every pass.
//
// A pass over keys in [0, K) uses K + 1 pointer slots:
//   zero_digit_buckets    slots 0 .. K cleared (nothing for K < 0)
//   count_digits          slot key + 1 counts              -> counts
//   running_sum(ptr,0,K)  (common.hpp)                     -> bucket starts
//   scatter_by_digit      each item through its key's slot -> bucket ends,
//                                                             slot K holds n
// or all four at once, counting_sort_pass. The digit of an item is its
// coordinate along one axis: of its linear index (axis_digit), or of a row
// of a multi-index table, the entry in one column.
#pragma once

#include <cstdint>

#include "common.hpp"

namespace fragments {

// perm[i] = i for i = 0 .. n-1, int32 or int64 entries.
template <class T>
void write_identity(strided<T> perm, int64_t n) {
    for (int64_t i = 0; i < n; ++i) perm[i] = static_cast<T>(i);
}

inline void zero_digit_buckets(i32 ptr, int64_t nkeys) { fill_slots(ptr, row_pointer_slots(nkeys), 0); }

// ptr[digit(x) + 1] += 1 for the items x = 0 .. n-1 in storage order.
template <class Digit>
void count_digits(i32 ptr, int64_t n, Digit digit) {
    count_keys(ptr, n, 1, digit);
}

// For i = 0 .. n-1: x = current[i] goes to target[ptr[digit(x)]], and that
// slot advances. Items with equal digits keep their current order.
template <class Digit>
void scatter_by_digit(i32 ptr, i32 current, i32 target, int64_t n, Digit digit) {
    scatter_keys(ptr, n, 0, [&](int64_t i) { return digit(current[i]); },
                 [&](int64_t to, int64_t i) { target[to] = current[i]; });
}

// One whole pass: the n items of `from`, whose digits lie in [0, buckets),
// into `to` in digit order, through buckets + 1 counters.
template <class Digit>
void counting_sort_pass(i32 from, i32 to, i32 counters, int64_t n, int64_t buckets, Digit digit) {
    zero_digit_buckets(counters, buckets);
    count_keys(counters, n, 1, [&](int64_t i) { return digit(from[i]); });
    running_sum(counters, 0, buckets);
    scatter_by_digit(counters, from, to, n, digit);
}

// The digit of item x for one axis of a row-major linear index:
// (keys[x] / stride) mod extent, in 64 bits.
struct axis_digit {
    i64 keys;
    int64_t stride;
    int64_t extent;

    int64_t operator()(int64_t x) const { return axis_coordinate(keys[x], stride, extent); }
};

}  // namespace fragments
