// The linear part of the objective, its constant and its sense.
#pragma once

#include <cstdint>
#include <vector>

#include "zarqo.h"

namespace zarqo {

struct objective {
    std::vector<double> c;  // one per variable
    double cfix = 0.0;
    int32_t sense = ZRQ_OBJECTIVE_SENSE_MINIMIZE;

    bool maximize() const { return sense == ZRQ_OBJECTIVE_SENSE_MAXIMIZE; }
};

}  // namespace zarqo
