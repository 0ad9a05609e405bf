// Linear indices of the rows of a multi-index table: checked against the
// shape while linearised in table order, linearised in the order of a
// permutation, or linearised with int64 strides. With the identity and
// the multi-index column passes of the axis radix sort they turn an
// unsorted table into a sorted sparsity pattern.
#include "table_rows.hpp"

namespace fragments {
namespace {

// Row r's coordinates times int32 strides: each term an int32 product,
// the terms summed in 64 bits. 0 for nd <= 0.
int64_t row_dot_int32_terms(i32_table tab, int64_t r, int64_t nd, i32 strides) {
    int64_t sum = 0;
    for (int64_t k = 0; k < nd; ++k) sum = wrap_add64(sum, wrap_mul32(tab(r, k), strides[k]));
    return sum;
}

// nd is the table's column count. The flag is sticky: passed in true,
// nothing is checked or written, and the first row with a coordinate
// outside the shape ends the walk with that row and the later ones
// unwritten.
bool check_and_linearise(bool flag, int n, i32 shape, i32_table sp, i64 sparsity, i32 strides) {
    const int64_t nd = sp.cols;
    for (int64_t r = 0; r < n && !flag; ++r) {
        for (int64_t k = 0; k < nd && !flag; ++k) flag = outside_extent(sp(r, k), shape[k]);
        if (!flag) sparsity[r] = row_dot_int32_terms(sp, r, nd, strides);
    }
    return flag;
}

// Output slot i receives row curperm[i].
void linearise_permuted(i32 curperm, i32_table midxs, int n, int nd, i64 sparsity, i32 strides) {
    for (int64_t i = 0; i < n; ++i) sparsity[i] = row_dot_int32_terms(midxs, curperm[i], nd, strides);
}

void linearise_int64_strides(int nd, int n, i64 sp, i32_table sparsity, i64 strides) {
    for (int64_t i = 0; i < n; ++i) sp[i] = row_dot(0, sparsity, i, nd, strides);
}

}  // namespace

FRAGMENTS_KERNEL(check_and_linearise, "shape sp sparsity strides", 64, 51);
FRAGMENTS_KERNEL(linearise_permuted, "curperm midxs sparsity strides", 68, 55);
FRAGMENTS_KERNEL(linearise_int64_strides, "sp sparsity strides", 44);

}  // namespace fragments
