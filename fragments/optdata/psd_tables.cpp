// PSD element numbers and the tables that turn them back into (PSD
// variable, row, column), and the moves between packed lower triangles and
// full symmetric blocks of a tensor given by its block view.
//
// The two orders of a d x d lower triangle, entry (i, j) with i >= j:
//   column-wise  j (2d - j - 1) / 2 + i   column by column, each from the diagonal down
//   row-wise     i (i + 1) / 2 + j        row by row, each from column 0 to the diagonal
// The packed triangle of block q lies at blkstride * q + its index.
#include <algorithm>

#include "../stack/block_view.hpp"
#include "common.hpp"

namespace fragments {
namespace {

constexpr int64_t column_wise(int64_t d, int64_t i, int64_t j) { return j * (2 * d - j - 1) / 2 + i; }
constexpr int64_t row_wise(int64_t i, int64_t j) { return i * (i + 1) / 2 + j; }

// The block of the tensor element with prefix, middle and suffix
// coordinates (p, m, t).
constexpr int64_t block_of(int64_t p, int64_t m, int64_t t, int64_t dim2, int64_t dim4) {
    return (p * dim2 + m) * dim4 + t;
}

// Numbers the elements of `num` PSD variables of order `dim`, indices from
// `first`, from the block's first element number on: variable after
// variable, each in column-wise triangle order. The element numbers go to
// nativeidxs from position 0, uncomplemented.
void number_psd_block(i32 barj, i32 bari, i32 barjj, i32 barvar_block_elm_ptr, i32 barvar_dim, int blockidx, int dim,
                      int first, i64 nativeidxs, int num) {
    if (num <= 0) return;
    const int64_t e0 = barvar_block_elm_ptr[blockidx];
    int64_t pos = 0;
    for (int32_t a = 0; a < num; ++a) {
        for (int32_t c = 0; c < dim; ++c) {
            for (int32_t r = c; r < dim; ++r, ++pos) {
                const int64_t e = e0 + pos;
                barj[e] = wrap_add32(first, a);
                bari[e] = r;
                barjj[e] = c;
                nativeidxs[pos] = e;
            }
        }
    }
    for (int32_t a = 0; a < num; ++a) barvar_dim[wrap_add32(first, a)] = dim;
}

void psd_variable_list(i32 barvaridxs, int first, int n) {
    for (int32_t k = 0; k < n; ++k) barvaridxs[k] = wrap_add32(first, k);
}

// Every element of the tensor in row-major order takes the AFE index of its
// block's lower-triangle entry, read in column-wise order. Both values of
// `rowwise` give this walk.
void symmetric_afe_indices(i32 afeidxs, int blkstride, int64_t dim0, int64_t dim1, int64_t dim2, int64_t dim3,
                           int64_t dim4, i32 pafeidxs, bool /*rowwise*/) {
    int64_t k = 0;
    block_view::of_sizes(dim0, dim1, dim2, dim3, dim4).walk([&](int64_t p, int64_t s, int64_t m, int64_t u, int64_t t) {
        const int64_t q = block_of(p, m, t, dim2, dim4);
        pafeidxs[k++] = afeidxs[blkstride * q + column_wise(dim1, std::max(s, u), std::min(s, u))];
    });
}

// Reads afeidxs from pos in the row-major order of one triangle of each
// block and places each entry at its packed position in the other order:
// rowwise clear, the entries (x1, x2 <= x1) -- the lower triangle row by
// row -- at their column-wise positions; rowwise set, the entries
// (x1, x2 >= x1) -- the lower triangle column by column -- at their row-wise
// positions.
int permute_triangle_order(i32 afeidxs, i32 afetrilperm, int blkstride, int64_t dim0, int64_t dim1, int64_t dim2,
                           int64_t dim3, int64_t dim4, int pos, bool rowwise) {
    int64_t at = pos;
    for (int64_t p = 0; p < dim0; ++p) {
        for (int64_t x1 = 0; x1 < dim3; ++x1) {
            for (int64_t m = 0; m < dim2; ++m) {
                const int64_t x2_first = rowwise ? x1 : 0, x2_end = rowwise ? dim1 : x1 + 1;
                for (int64_t x2 = x2_first; x2 < x2_end; ++x2) {
                    const int64_t packed = rowwise ? row_wise(x2, x1) : column_wise(dim1, x1, x2);
                    for (int64_t t = 0; t < dim4; ++t)
                        afetrilperm[blkstride * block_of(p, m, t, dim2, dim4) + packed] = afeidxs[at++];
                }
            }
        }
    }
    return as_int(at);
}

// aconidxs from pos lists each block's triangle in column-wise order; its
// strictly lower entries get `scale`, the diagonal keeps its own.
int scale_offdiagonal_acc_elements(f64 acon_elm_scale, i32 aconidxs, int64_t dim0, int64_t dim1, int64_t dim2,
                                   int64_t dim3, int64_t dim4, int pos, double scale) {
    const int64_t blocks = wrap_mul64(wrap_mul64(dim0, dim2), dim4);
    int64_t at = pos;
    for (int64_t q = 0; q < blocks; ++q) {
        for (int64_t c = 0; c < dim1; ++c) {
            ++at;
            for (int64_t r = c + 1; r < dim3; ++r) acon_elm_scale[aconidxs[at++]] = scale;
        }
    }
    return as_int(at);
}

}  // namespace

FRAGMENTS_KERNEL(number_psd_block,
                 "barvar_block_elm_barj barvar_block_elm_i barvar_block_elm_j barvar_block_elm_ptr barvar_dim "
                 "nativeidxs",
                 8);
FRAGMENTS_KERNEL(psd_variable_list, "barvaridxs", 7);
FRAGMENTS_KERNEL(symmetric_afe_indices, "afeidxs pafeidxs", 89);
FRAGMENTS_KERNEL(permute_triangle_order, "afeidxs afetrilperm", 88);
FRAGMENTS_KERNEL(scale_offdiagonal_acc_elements, "acon_elm_scale aconidxs", 87);

}  // namespace fragments
