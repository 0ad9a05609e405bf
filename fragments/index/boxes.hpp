// Half-open boxes [first, last): their size, and the first/last odometer
// that visits their members in row-major order, last axis fastest.
#pragma once

#include <cstdint>

#include "common.hpp"

namespace fragments {

// seed times last[k] - first[k] for k < nd, in 32 bits; the seed for
// nd <= 0. An inverted axis gives a negative or zero factor.
template <class Bounds>
int32_t box_size32(int32_t seed, const Bounds& first, const Bounds& last, int64_t nd) {
    for (int64_t k = 0; k < nd; ++k) seed = wrap_mul32(seed, wrap_sub32(last[k], first[k]));
    return seed;
}

// One step of the counters `cur` over nd >= 1 axes: counter nd-1 advances,
// and while a counter k >= 1 has reached last[k] it restarts at first[k]
// and counter k-1 advances. advanced(k) is called for every counter that
// grew, innermost first. Axis 0 never restarts, so the step after the last
// member leaves cur[0] = last[0]; first[0] and last[0] are never read.
// Returns the level at which the carries stopped (nd-1 when none ran).
template <class Counters, class Bounds, class Advanced>
int64_t odometer_step(Counters&& cur, const Bounds& first, const Bounds& last, int64_t nd, Advanced advanced) {
    int64_t k = nd - 1;
    cur[k] = wrap_add32(cur[k], 1);
    advanced(k);
    while (k >= 1 && cur[k] >= last[k]) {
        cur[k] = first[k];
        --k;
        cur[k] = wrap_add32(cur[k], 1);
        advanced(k);
    }
    return k;
}

}  // namespace fragments
