// The axis radix sort: a least-significant-digit sort of n entries into an
// int32 permutation, one stable counting sort pass per digit. A pass reads
// the current permutation in order and writes the target one; the caller
// starts from the identity and swaps the two after every pass.
//
// The digit of an entry is its coordinate along one axis: of its linear
// index, (key / stride) % extent in signed 64-bit division; of a row of a
// multi-index table, the entry in one column. A pass over K digit values
// uses K + 1 pointer slots:
//   zero_digit_buckets    slots 0 .. K cleared (nothing for K < 0)
//   count_digits          slot digit + 1 counts            -> counts
//   running_sum(ptr,0,K)  (common.hpp)                     -> bucket starts
//   scatter_by_digit      each entry through its slot      -> bucket ends
#pragma once

#include <cstdint>

#include "common.hpp"

namespace fragments {

inline void identity_permutation(i32 perm, int64_t n) {
    for (int64_t i = 0; i < n; ++i) perm[i] = static_cast<int32_t>(i);
}

inline void zero_digit_buckets(i32 ptr, int64_t nkeys) { fill_slots(ptr, row_pointer_slots(nkeys), 0); }

// ptr[digit(e) + 1] += 1 for the entries e = 0 .. n-1 in storage order.
template <class Digit>
void count_digits(i32 ptr, int64_t n, Digit digit) {
    count_keys(ptr, n, 1, digit);
}

// For i = 0 .. n-1: e = current[i] goes to target[ptr[digit(e)]], and that
// slot advances. Entries with equal digits keep their current order.
template <class Digit>
void scatter_by_digit(i32 ptr, i32 current, i32 target, int64_t n, Digit digit) {
    scatter_keys(ptr, n, 0, [&](int64_t i) { return digit(current[i]); },
                 [&](int64_t to, int64_t i) { target[to] = current[i]; });
}

// One whole pass over nkeys digit values.
template <class Digit>
void radix_pass(i32 ptr, int64_t nkeys, i32 current, i32 target, int64_t n, Digit digit) {
    zero_digit_buckets(ptr, nkeys);
    count_digits(ptr, n, digit);
    running_sum(ptr, 0, nkeys);
    scatter_by_digit(ptr, current, target, n, digit);
}

// The digit of a stored element along axis d, from its linear index.
struct axis_digit {
    i64 keys;
    int64_t stride;
    int64_t extent;

    int64_t operator()(int64_t e) const { return axis_coordinate(keys[e], stride, extent); }
};

}  // namespace fragments
