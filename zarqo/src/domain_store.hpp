// A task's domains: each of one ZRQ_DOMAIN_* type with its size and, for
// the power cones, its exponents; numbered in the order of appending.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zarqo {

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
