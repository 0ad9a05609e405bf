// Tests shared by the functions on affine expressions.
#pragma once

#include "entries.hpp"

namespace zarqo {

inline void require_afe(const task_data& d, const char* name, int64_t afe) {
    require_index(name, afe, d.afes.count());
}

// n indices of affine expressions, each tested.
inline void require_afes(const task_data& d, const char* name, int64_t n, const int64_t* afeidx) {
    require_count("n", n);
    require_array(name, afeidx, n);
    for (int64_t k = 0; k < n; ++k) require_afe(d, name, afeidx[k]);
}

}  // namespace zarqo
