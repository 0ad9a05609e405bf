// The coefficients of PSD variables in the constraints (barA) and in the
// objective (barC), each in the two forms of psd_coefficients.hpp, which
// are kept apart as for barF: a weighted-sum entry and block triplets at
// the same place do not add up, and each reader returns its own form only.
//
// Weighted-sum entries are numbered: entry index k is the k-th entry in
// (constraint, variable) order for barA and in variable order for barC.
// barC is held as the one row 0 of a store shaped like barA's.
#pragma once

#include <cstdint>
#include <vector>

#include "psd_coefficients.hpp"

namespace zarqo {

// Weighted sums over rows numbered by int32, with entry indices.
class indexed_sums {
public:
    struct entry {
        int32_t row;
        int32_t barvar;
        const weighted_sum& terms;
    };

    const weighted_sums<int32_t>& sums() const { return sums_; }
    // Every change goes through here, so that the entry indices follow.
    weighted_sums<int32_t>& change() {
        indexed_ = false;
        return sums_;
    }
    int64_t count() const { return sums_.count(); }
    // Entry idx, 0 <= idx < count(). Not const: the first lookup after a
    // change numbers the entries again.
    entry at(int64_t idx);

private:
    weighted_sums<int32_t> sums_;
    std::vector<std::pair<int32_t, int32_t>> order_;  // (row, barvar) of each entry index
    bool indexed_ = false;
};

struct bar_store {
    static constexpr int32_t objective_row = 0;

    indexed_sums a;  // rows: constraints
    block_triplets<int32_t> a_blocks;
    indexed_sums c;  // the one row objective_row
    block_triplets<int32_t> c_blocks;

    // Drops what the removed constraints held; later constraints move up.
    void remove_constraints(const std::vector<bool>& removed);
    void renumber_barvars(const barvar_numbers& renumbered);
};

}  // namespace zarqo
