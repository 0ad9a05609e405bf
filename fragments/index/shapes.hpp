// Runs of int32 shape entries as the shape kernels of the index and view
// subsystems read them: whole-buffer and after-axis sizes, sums, extrema
// and counts. Runs are [first, end) in 64-bit positions, empty when
// first >= end; the 32-bit forms wrap. Nothing is tested.
#pragma once

#include <cstdint>

#include "common.hpp"

namespace fragments {

// ---- sizes (the size products of common.hpp over the usual runs) -----------

// seed times every entry of the buffer: None is an empty shape, giving the seed.
inline int64_t whole_size64(int64_t seed, i32 shape) { return size_product64(seed, shape, 0, shape.size); }
inline int32_t whole_size32(int32_t seed, i32 shape) { return size_product32(seed, shape, 0, shape.size); }

// seed times the entries after `axis` up to `end`: the seed when axis + 1 >= end.
inline int64_t size_after64(int64_t seed, i32 shape, int64_t axis, int64_t end) {
    return size_product64(seed, shape, axis + 1, end);
}
inline int32_t size_after32(int32_t seed, i32 shape, int64_t axis, int64_t end) {
    return size_product32(seed, shape, axis + 1, end);
}

// ---- sums, extrema, counts -------------------------------------------------

// seed + v[first] + ... + v[end-1].
inline int32_t entry_sum32(int32_t seed, i32 v, int64_t first, int64_t end) {
    for (int64_t k = first; k < end; ++k) seed = wrap_add32(seed, v[k]);
    return seed;
}

// The largest of seed and v[first .. end), signed.
inline int32_t largest_entry(int32_t seed, i32 v, int64_t first, int64_t end) {
    for (int64_t k = first; k < end; ++k)
        if (v[k] > seed) seed = v[k];
    return seed;
}

// seed plus the number of entries of v[first .. end) for which keep(entry)
// holds; v of any element type.
template <class T, class Keep>
int32_t count_entries(int32_t seed, strided<T> v, int64_t first, int64_t end, Keep keep) {
    for (int64_t k = first; k < end; ++k)
        if (keep(v[k])) seed = wrap_add32(seed, 1);
    return seed;
}

}  // namespace fragments
