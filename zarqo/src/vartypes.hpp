// The type of each variable: continuous or integer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "zarqo.h"

namespace zarqo {

struct variable_types {
    std::vector<int32_t> types;  // one per variable

    int32_t integers() const {
        return static_cast<int32_t>(std::count(types.begin(), types.end(), int32_t{ZRQ_VAR_TYPE_INT}));
    }
    bool any_integer() const { return integers() > 0; }
};

}  // namespace zarqo
