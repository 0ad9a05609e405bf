// Moving values between pattern order, dense order and 2-D tables.
#include "common.hpp"

namespace fragments {
namespace {

// indexes along the first row of the table (its second axis).
void indexes_along_row(i32_table idxs, i32 indexes) {
    for (int64_t k = 0; k < indexes.size; ++k) idxs(0, k) = indexes[k];
}

// indexes down the first column of the table (its first axis).
void indexes_along_column(i32_table idxs, i32 indexes) {
    for (int64_t k = 0; k < indexes.size; ++k) idxs(k, 0) = indexes[k];
}

void fill_values(int64_t n, f64 vals, double value) { fill_slots(vals, n, value); }

// cvals[k] = values[sp[k]] over the item's elements (nidxs gives the count).
void gather_by_pattern(f64 cvals, i32 nidxs, i64 sp, f64 values) {
    for (int64_t k = 0; k < nidxs.size; ++k) cvals[k] = values[sp[k]];
}

// vals[k] = the matrix entry at linear index sp[k], for a matrix of
// shape[1] columns. shape is read only when there is an element.
void gather_matrix_by_pattern(i32 shape, i64 sp, f64 vals, f64_table values2) {
    if (sp.size <= 0) return;
    const int64_t ncols = shape[1];
    for (int64_t k = 0; k < sp.size; ++k) vals[k] = values2(sp[k] / ncols, sp[k] % ncols);
}

// The row-major flattening of a shape[0] x shape[1] matrix.
void flatten_matrix(i32 shape, f64 vals, f64_table values2) {
    const int64_t nrows = shape[0], ncols = shape[1];
    for (int64_t i = 0; i < nrows; ++i)
        for (int64_t j = 0; j < ncols; ++j) vals[i * ncols + j] = values2(i, j);
}

void copy_indexes_to(i32 dst, i32 nidxs, int pos) { copy_slots(dst.from(pos), nidxs, nidxs.size); }

}  // namespace

FRAGMENTS_KERNEL(indexes_along_row, "idxs indexes", 331);
FRAGMENTS_KERNEL(indexes_along_column, "idxs indexes", 330);
FRAGMENTS_KERNEL(fill_values, "vals", 329);
FRAGMENTS_KERNEL(gather_by_pattern, "cvals nidxs sp values", 328);
FRAGMENTS_KERNEL(gather_matrix_by_pattern, "shape sp vals values2", 327);
FRAGMENTS_KERNEL(flatten_matrix, "shape vals values2", 326);
FRAGMENTS_KERNEL(copy_indexes_to, "dst nidxs", 325);

}  // namespace fragments
