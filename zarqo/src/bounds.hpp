// Bounds of constraints and variables: a key with a lower and an upper
// value each, kept as given; the key says which values bind.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "zarqo.h"

namespace zarqo {

struct bound {
    int32_t key = ZRQ_BK_FR;
    double lower = -INFINITY;
    double upper = INFINITY;

    bool binds_lower() const { return key == ZRQ_BK_LO || key == ZRQ_BK_FX || key == ZRQ_BK_RA; }
    bool binds_upper() const { return key == ZRQ_BK_UP || key == ZRQ_BK_FX || key == ZRQ_BK_RA; }
    // The values in force: infinite on a side the key leaves open.
    double lower_in_force() const { return binds_lower() ? lower : -INFINITY; }
    double upper_in_force() const { return binds_upper() ? upper : INFINITY; }
};

// One per constraint or variable.
using bounds = std::vector<bound>;

// A bound from the caller's values; a key that is none, a NaN value or a
// binding value infinite towards the inside fails with ZRQ_RES_ERR_VALUE,
// naming entry `index` of `array` (index < 0: the argument itself).
bound checked_bound(int32_t key, double lower, double upper, const char* array, int64_t index = -1);

// The key of the sides in force: FR, LO, UP, RA, or FX for equal values.
int32_t key_of_sides(bool lower, bool upper, double lower_value, double upper_value);

}  // namespace zarqo
