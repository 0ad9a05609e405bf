// A task's domains: each of one ZRQ_DOMAIN_* type with its size and, for
// the power cones, its exponents; numbered in the order of appending.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "zarqo.h"

namespace zarqo {

// The whole space and the orthants and point of zero: the domains whose
// rows are linear rows (free, >= 0, <= 0, = 0) of the solve.
inline bool is_linear_domain(int32_t type) {
    return type == ZRQ_DOMAIN_R || type == ZRQ_DOMAIN_RPLUS || type == ZRQ_DOMAIN_RMINUS || type == ZRQ_DOMAIN_RZERO;
}

struct domain {
    int32_t type;
    int64_t n;
    std::vector<double> alpha;  // power cones only
};

struct domain_store {
    std::vector<domain> domains;
    int64_t capacity = 0;  // never below the number held

    int64_t count() const { return static_cast<int64_t>(domains.size()); }
    int64_t append(domain d) {
        domains.push_back(std::move(d));
        capacity = std::max(capacity, count());
        return count() - 1;
    }
};

}  // namespace zarqo
