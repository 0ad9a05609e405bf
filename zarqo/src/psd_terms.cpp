/*
 * Tests the terms and positions of PSD coefficients against the order of their variable, and hands
 * back a term list only when every term has passed.
 */
#include "psd_terms.hpp"

namespace zarqo {

weighted_sum gather_terms(const task_data& d, const list_names& names, int32_t barvar, int64_t n,
                          const int64_t* matidx, const double* weight) {
    require_count(names.count, n);
    require_array(names.sub, matidx, n);
    require_array(names.val, weight, n);
    const int32_t dim = d.barvars.dims[barvar];
    weighted_sum terms;
    terms.reserve(n);
    for (int64_t k = 0; k < n; ++k) {
        // The index test comes first because the order is then looked up by matidx[k].
        require_index(names.sub, matidx[k], d.symmats.count());
        if (d.symmats.dim(matidx[k]) != dim)
            fail(ZRQ_RES_ERR_INCONSISTENT, "Matrix %lld has order %d; PSD variable %d has order %d.",
                 static_cast<long long>(matidx[k]), d.symmats.dim(matidx[k]), barvar, dim);
        terms.push_back({matidx[k], weight[k]});
    }
    return terms;
}

void require_lower_triangle(const char* what, int32_t dim, int32_t subi, int32_t subj) {
    // For order 3, (2, 0) passes, (0, 2) fails on subj > subi and (3, 1) on subi >= dim. A
    // negative subi fails too, since subj cannot then be both >= 0 and <= subi.
    if (subj < 0 || subj > subi || subi >= dim)
        fail(ZRQ_RES_ERR_INDEX, "The %s position (%d, %d) lies outside the lower triangle of order %d.", what, subi,
             subj, dim);
}

void require_block_position(const task_data& d, int32_t barvar, int32_t subk, int32_t subl) {
    require_lower_triangle("block", d.barvars.dims[barvar], subk, subl);
}

}  // namespace zarqo
