// A task's affine expressions: numbered rows, each with its linear part
// F, its constant g and its semidefinite part barF (weighted sums and
// block triplets, kept apart). New rows are empty with g = 0.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "f_store.hpp"
#include "psd_coefficients.hpp"

namespace zarqo {

struct afe_store {
    std::vector<double> g;  // one per row; its size is the number of rows
    int64_t capacity = 0;   // never below the number of rows
    f_store f;
    weighted_sums<int64_t> barf;
    block_triplets<int64_t> barf_blocks;

    int64_t count() const { return static_cast<int64_t>(g.size()); }
    void append(int64_t num) {
        g.resize(g.size() + num);
        capacity = std::max(capacity, count());
    }
    void clear_barf_row(int64_t afe) {
        barf.clear_row(afe);
        barf_blocks.clear_row(afe);
    }
    void renumber_barvars(const barvar_numbers& renumbered) {
        barf.renumber_barvars(renumbered);
        barf_blocks.renumber_barvars(renumbered);
    }
};

}  // namespace zarqo
