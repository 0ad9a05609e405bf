// The checks that every writer of PSD coefficients makes: the variable,
// the terms of a weighted sum, the position of a block triplet.
#pragma once

#include "entries.hpp"
#include "psd_coefficients.hpp"

namespace zarqo {

inline void require_barvar(const task_data& d, const char* name, int32_t j) {
    require_index(name, j, d.barvars.count());
}

// n terms of PSD variable barvar: matrices of the store of the variable's
// order, with their weights, kept as given.
weighted_sum gather_terms(const task_data& d, const list_names& names, int32_t barvar, int64_t n,
                          const int64_t* matidx, const double* weight);

// 0 <= subl <= subk < the order of PSD variable barvar.
void require_block_position(const task_data& d, int32_t barvar, int32_t subk, int32_t subl);

// 0 <= subj <= subi < dim: the lower triangle of an order-dim matrix.
void require_lower_triangle(const char* what, int32_t dim, int32_t subi, int32_t subj);

}  // namespace zarqo
