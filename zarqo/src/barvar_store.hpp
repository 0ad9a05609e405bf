// A task's PSD variables: the order of each, numbered in the order of
// appending, and the room reserved for them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "psd_coefficients.hpp"

namespace zarqo {

struct barvar_store {
    std::vector<int32_t> dims;
    int32_t capacity = 0;  // never below the number held

    int32_t count() const { return static_cast<int32_t>(dims.size()); }
    // The entries of the lower triangle of an order-d variable.
    static int64_t packed_length(int32_t d) { return int64_t{d} * (int64_t{d} + 1) / 2; }

    void append(const int32_t* orders, int32_t num) {
        dims.insert(dims.end(), orders, orders + num);
        capacity = std::max(capacity, count());
    }
    // Drops the marked variables; the others move up. Returns the new numbers.
    barvar_numbers remove(const std::vector<bool>& removed) {
        barvar_numbers renumbered = numbers_after_removal<int32_t>(removed);
        for (std::size_t j = 0; j < dims.size(); ++j)
            if (renumbered[j] >= 0) dims[renumbered[j]] = dims[j];
        dims.resize(dims.size() - std::count(removed.begin(), removed.end(), true));
        return renumbered;
    }
};

}  // namespace zarqo
