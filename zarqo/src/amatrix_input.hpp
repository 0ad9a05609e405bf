// Turning the caller's arrays into rows and columns of A: the tests every
// writer makes before it changes anything.
#pragma once

#include <cmath>

#include "entries.hpp"

namespace zarqo {

// Values of magnitude at most the tolerance are not stored; the nonzero
// ones among them are counted so that the caller can be warned.
struct truncation {
    double tolzero;
    int64_t dropped = 0;

    bool keeps(double v) {
        if (std::fabs(v) > tolzero) return true;
        if (v != 0.0) ++dropped;
        return false;
    }
};

// 0 <= index < end, the test of the hot loops; require_index says why not.
inline bool within(int32_t index, int32_t end) { return static_cast<uint32_t>(index) < static_cast<uint32_t>(end); }

// One row or column from n indices in [0, end) and their values; no index twice.
line gather_line(const list_names& names, int64_t n, const int32_t* sub, const double* val, int32_t end,
                 truncation& trunc);

// Entry k of a compressed list: positions ptrb[k] to ptre[k] - 1 of asub and aval.
line gather_range(int64_t k, const int64_t* ptrb, const int64_t* ptre, const int32_t* asub, const double* aval,
                  int32_t end, truncation& trunc);

void warn_dropped(const task& t, const truncation& trunc);

}  // namespace zarqo
