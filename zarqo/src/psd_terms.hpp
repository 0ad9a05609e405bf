// The checks that every writer of PSD coefficients makes: the variable,
// the terms of a weighted sum, the position of a block triplet.
#pragma once

#include <map>

#include "entries.hpp"
#include "psd_coefficients.hpp"

namespace zarqo {

inline void require_barvar(const task_data& d, const char* name, int32_t j) {
    require_index(name, j, d.barvars.count());
}

// 0 <= subl <= subk < the order of PSD variable barvar.
void require_block_position(const task_data& d, int32_t barvar, int32_t subk, int32_t subl);

// n terms of PSD variable barvar: matrices of the store of the variable's
// order, with their weights, kept as given.
weighted_sum gather_terms(const task_data& d, const list_names& names, int32_t barvar, int64_t n,
                          const int64_t* matidx, const double* weight);

// 0 <= subj <= subi < dim: the lower triangle of an order-dim matrix.
void require_lower_triangle(const char* what, int32_t dim, int32_t subi, int32_t subj);

// The argument names that the messages of a block-triplet list carry.
struct block_names {
    const char* barvar;
    const char* subk;
    const char* subl;
    const char* value;
};

// n block triplets (row_of(k), barvar[k], subk[k], subl[k]) -> value[k],
// all checked: each variable exists, each position lies in the lower
// triangle of its variable, and none stands twice. row_of(k) returns the
// row of triplet k after testing it.
template <class Row, class RowOf>
std::map<typename block_triplets<Row>::position, double> gather_blocks(const task_data& d, const block_names& names,
                                                                      int64_t n, RowOf&& row_of, const int32_t* barvar,
                                                                      const int32_t* subk, const int32_t* subl,
                                                                      const double* value) {
    require_array(names.barvar, barvar, n);
    require_array(names.subk, subk, n);
    require_array(names.subl, subl, n);
    require_array(names.value, value, n);
    std::map<typename block_triplets<Row>::position, double> given;
    for (int64_t k = 0; k < n; ++k) {
        const Row row = row_of(k);
        require_barvar(d, names.barvar, barvar[k]);
        require_block_position(d, barvar[k], subk[k], subl[k]);
        if (!given.emplace(typename block_triplets<Row>::position{row, barvar[k], subk[k], subl[k]}, value[k]).second)
            fail(ZRQ_RES_ERR_INCONSISTENT, "The position (%lld, %d, %d, %d) stands twice in the triplets.",
                 static_cast<long long>(row), barvar[k], subk[k], subl[k]);
    }
    return given;
}

}  // namespace zarqo
