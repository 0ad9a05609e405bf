// Triplet lists and their value arrays: zero entries dropped (with the
// counting pass that sizes the result), range tests against the matrix
// size, the extent of a list, diagonals placed at an offset, and values
// scaled by a constant.
#include "common.hpp"

namespace fragments {
namespace {

// A value worth keeping: ±0.0 and NaN are dropped, infinities kept.
bool nonzero(double x) { return x < 0 || x > 0; }

// Appends the triplets of the input twins whose values are nonzero, in
// input order; the count comes from val_.
int drop_zeros(int nnz, i32 subi, i32 subi_, i32 subj, i32 subj_, f64 val, f64 val_) {
    int64_t count = nnz;
    for (int64_t k = 0; k < val_.size; ++k) {
        const double x = val_[k];
        if (!nonzero(x)) continue;
        subi[count] = subi_[k];
        subj[count] = subj_[k];
        val[count] = x;
        ++count;
    }
    return wrap_to_int32(count);
}

// What drop_zeros returns, writing nothing.
int count_nonzeros(int nnz, f64 val_) {
    int64_t count = nnz;
    for (int64_t k = 0; k < val_.size; ++k) count += nonzero(val_[k]);
    return wrap_to_int32(count);
}

// The flag, set when one of the first nnz triplets lies outside nrow x ncol.
bool triplets_out_of_range(int nrow, int ncol, int64_t nnz, bool bad, i32 subi_, i32 subj_) {
    for (int64_t k = 0; k < nnz && !bad; ++k) bad = outside_extent(subi_[k], nrow) || outside_extent(subj_[k], ncol);
    return bad;
}

// The largest row and column index of the first nnz triplets, extending
// the values passed in.
std::tuple<int, int> triplet_extent(int maxi, int maxj, int nnz, i32 subi, i32 subj) {
    for (int64_t k = 0; k < nnz; ++k) {
        if (maxi < subi[k]) maxi = subi[k];
        if (maxj < subj[k]) maxj = subj[k];
    }
    return {maxi, maxj};
}

// Diagonal entries of a block placed at (ioff, joff): each index d of
// msubi becomes (d + ioff, d + joff), from slot pos.
void shifted_diagonal(int64_t n, int64_t pos, i32 msubi, int ioff, int joff, i32 subi, i32 subj) {
    const i32 rows = subi.from(pos), cols = subj.from(pos);
    for (int64_t k = 0; k < n; ++k) {
        rows[k] = wrap_add32(msubi[k], ioff);
        cols[k] = wrap_add32(msubi[k], joff);
    }
}

void scale_values(f64 to, double scale, int n, f64 from) {
    for (int64_t k = 0; k < n; ++k) to[k] = scale * from[k];
}

// One operation under the argument names of the two value arrays.
void scale_vval(f64 new_vval, double scale, int n, f64 vval) { scale_values(new_vval, scale, n, vval); }
void scale_uval(f64 new_uval, double scale, int n, f64 uval) { scale_values(new_uval, scale, n, uval); }

}  // namespace

FRAGMENTS_KERNEL(drop_zeros, "subi subi_ subj subj_ val val_", 636);
FRAGMENTS_KERNEL(count_nonzeros, "val_", 635);
FRAGMENTS_KERNEL(triplets_out_of_range, "subi_ subj_", 634);
FRAGMENTS_KERNEL(triplet_extent, "subi subj", 631, 630);
FRAGMENTS_KERNEL(shifted_diagonal, "msubi subi subj", 626);
FRAGMENTS_KERNEL(scale_vval, "new_vval vval", 610);
FRAGMENTS_KERNEL(scale_uval, "new_uval uval", 609);

}  // namespace fragments
