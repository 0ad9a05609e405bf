// The counting sort pass of key bucketing: int32 bucket pointers on the
// scratch stack, int64 keys, the bucket of a key being key % m (keys are
// non-negative, so the truncating remainder is the bucket).
#pragma once

#include "../index/common.hpp"

namespace fragments {

// ptr[1 + key % m] += 1 for the first n keys: the counts state.
inline void count_by_bucket(i32 ptr, i64 keys, int64_t n, int64_t m) {
    count_keys(ptr, n, 1, [&](int64_t q) { return keys[q] % m; });
}

// perm lists the key numbers by bucket, in input order within a bucket;
// the pointers move from the bucket starts to the bucket ends.
inline void scatter_by_bucket(i32 ptr, i32 perm, i64 keys, int64_t n, int64_t m) {
    scatter_keys(ptr, n, 0, [&](int64_t q) { return keys[q] % m; },
                 [&](int64_t to, int64_t q) { perm[to] = static_cast<int32_t>(q); });
}

}  // namespace fragments
