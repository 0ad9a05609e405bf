// X M: a matrix variable X (d0 x d1) whose native indices lie on the
// operand stack, dense or sparse, times a constant matrix M (d1 x d2),
// a triplet matrix read column by column through its bucket or a dense
// matrix. The set-up structures lie in wi32.
#include "../stack/common.hpp"
#include "variable_products.hpp"

namespace fragments {
namespace {

// ---- set-up -----------------------------------------------------------------

// X's row and column per stored element, and X's row pointer. Only slot 0
// of the row pointer is zeroed: slots 1 .. d0 are the caller's to zero. A
// row vector X (nd = 1) is one row.
void split_sparse_variable(int nd, int nelem, int xptr, int sp, i32 wi32, i64 wi64, int d0, i32 xshape, int xsubi,
                           int xsubj) {
    const i64 pattern = wi64.from(sp);
    const i32 rows = wi32.from(xsubi), cols = wi32.from(xsubj), row_start = wi32.from(xptr);
    row_start[0] = 0;
    if (nd == 1) {
        for (int64_t s = 0; s < nelem; ++s) {
            rows[s] = 0;
            cols[s] = static_cast<int32_t>(pattern[s]);
        }
        row_start[1] = nelem;
        return;
    }
    const int64_t ncols = xshape[1];
    for (int64_t s = 0; s < nelem; ++s) {
        rows[s] = static_cast<int32_t>(pattern[s] / ncols);
        cols[s] = static_cast<int32_t>(pattern[s] % ncols);
    }
    count_keys(row_start, nelem, 1, [&](int64_t s) { return rows[s]; });
    prefix_sum(row_start, d0);
}

// M's column bucket with `nsum` prefix-sum steps over `ncol` buckets (a
// correct bucket takes nsum = ncol); a single column is the identity
// permutation, msubj not read.
void bucket_triplet_columns(int ncol, int nsum, int colptr, i32 msubj, int mnnz, int perm, i32 wi32) {
    const i32 column_start = wi32.from(colptr), bucket = wi32.from(perm);
    if (ncol == 1) {
        write_ramp(bucket, mnnz);
        column_start[0] = 0;
        column_start[1] = mnnz;
        return;
    }
    const auto column_of = [&](int64_t t) { return msubj[t]; };
    fill_slots(column_start, row_pointer_slots(ncol), 0);
    count_keys(column_start, mnnz, 1, column_of);
    running_sum(column_start, 0, nsum);
    scatter_keys(column_start, mnnz, 0, column_of, [&](int32_t at, int64_t t) { bucket[at] = static_cast<int32_t>(t); });
    shift_back(column_start, ncol);
    column_start[0] = 0;
}

// ---- sparse X times triplet M -----------------------------------------------

// Row r of X (stored elements xptr[r] .. xptr[r+1] - 1) meets column c of
// M (through its bucket) on the inner index, M's row against X's column; a
// pair with a match is element (r, c).
template <class Visitor>
void sparse_variable_times_triplet(Visitor& v, int d0, int d2, i32 xptr, i32 xsubj, i32 colptr, i32 perm,
                                   i32 msubi) {
    join_rows_with_columns(
        v, d0, d2, xptr, colptr, [&](int64_t s) { return xsubj[s]; }, [&](int64_t j) { return msubi[perm[j]]; },
        [&](int64_t s, int64_t j) { v.pair(s, perm[j]); });
}

std::tuple<int, int> sparse_variable_times_triplet_size(int d2, int colptr, i32 msubi, int rnelem, int rnnz,
                                                        int perm, int xptr, i32 wi32, int d0, int xsubj) {
    variable_product_counter count{rnelem, rnnz};
    sparse_variable_times_triplet(count, d0, d2, wi32.from(xptr), wi32.from(xsubj), wi32.from(colptr),
                                  wi32.from(perm), msubi);
    return count.totals();
}

void sparse_variable_times_triplet_fill(f64 mcof, int d2, int colptr, i32 msubi, int nidxs, int perm, int xptr,
                                        int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rsp,
                                        i32 wi32, i64 wi64, int d0, int xsubj) {
    variable_product_writer out =
        whole_variable_product(wi64.from(nidxs), mcof, rf64, ri32, ri64, rcof, rnidxs, rptr, rsp);
    sparse_variable_times_triplet(out, d0, d2, wi32.from(xptr), wi32.from(xsubj), wi32.from(colptr),
                                  wi32.from(perm), msubi);
}

// ---- dense X times triplet M ------------------------------------------------

// End (exclusive) of the run of bucket positions from `first` whose
// entries lie in one column.
int64_t column_run_end(i32 msubj, i32 perm, int64_t first, int64_t end) {
    const int32_t col = msubj[perm[first]];
    int64_t t = first + 1;
    while (t < end && msubj[perm[t]] == col) ++t;
    return t;
}

// M's columns that hold entries, added to `count`.
int triplet_columns_in_use(i32 msubj, int count, int mnnz, int perm, i32 wi32) {
    const i32 bucket = wi32.from(perm);
    int32_t columns = count;
    for (int64_t t = 0; t < mnnz; t = column_run_end(msubj, bucket, t, mnnz)) columns = wrap_add32(columns, 1);
    return columns;
}

// Each row r of X meets every column of M that holds entries; positions on
// wi64 are 32-bit sums, linear indices 64-bit. Resumable through the
// element and entry cursors.
std::tuple<int, int> dense_variable_times_triplet(int ielem, int innz, f64 mcof, int d2, i32 msubi, i32 msubj,
                                                  int nidxs, int mnnz, int perm, int rcof, f64 rf64, i32 ri32,
                                                  i64 ri64, int rnidxs, int rptr, int rsp, i32 wi32, i64 wi64,
                                                  int d0, int d1) {
    variable_product_writer out{wi64, mcof, rf64, ri32, ri64, rcof, rnidxs, rptr, rsp, ielem, innz};
    const i32 bucket = wi32.from(perm);
    for (int32_t r = 0; r < d0; ++r) {
        const int32_t row_start = wrap_add32(nidxs, wrap_mul32(r, d1));
        for (int64_t t = 0; t < mnnz;) {
            const int64_t end = column_run_end(msubj, bucket, t, mnnz);
            const int32_t col = msubj[bucket[t]];
            for (; t < end; ++t) {
                const int32_t e = bucket[t];
                out.pair(wrap_add32(row_start, msubi[e]), e);
            }
            out.close(int64_t{r} * d2 + col);
        }
    }
    return {as_int(out.ielem), as_int(out.innz)};
}

// ---- sparse X times dense M -------------------------------------------------

// The rows of X that hold stored elements (the pattern is sorted, so they
// are the row changes plus one); `count` when X stores nothing.
int sparse_variable_rows_in_use(int nelem, int sp, i64 wi64, int count, int nd, int d1) {
    if (nelem <= 0) return count;
    if (nd <= 1) return 1;
    const i64 pattern = wi64.from(sp);
    int32_t rows = 1;
    for (int64_t s = 0; s + 1 < nelem; ++s)
        if (pattern[s + 1] / d1 > pattern[s] / d1) rows = wrap_add32(rows, 1);
    return rows;
}

// Each run of X's stored elements in one row r meets every column j of M;
// M(k, j) is mcof[k d2 + j].
void sparse_variable_times_dense(f64 mcof, int d2, int nidxs, int nelem, int rcof, f64 rf64, i32 ri32, i64 ri64,
                                 int rnidxs, int rptr, int rsp, int sp, i64 wi64, int d1) {
    variable_product_writer out =
        whole_variable_product(wi64.from(nidxs), mcof, rf64, ri32, ri64, rcof, rnidxs, rptr, rsp);
    const i64 pattern = wi64.from(sp);
    for (int64_t run = 0; run < nelem;) {
        const int64_t row = pattern[run] / d1;
        int64_t end = run + 1;
        while (end < nelem && pattern[end] / d1 == row) ++end;
        for (int64_t j = 0; j < d2; ++j) {
            for (int64_t s = run; s < end; ++s) out.pair(s, pattern[s] % d1 * d2 + j);
            out.close(row * d2 + j);
        }
        run = end;
    }
}

}  // namespace

FRAGMENTS_KERNEL(split_sparse_variable, "wi32 wi64 xshape", 489);
FRAGMENTS_KERNEL(bucket_triplet_columns, "msubj wi32", 485);
FRAGMENTS_KERNEL(sparse_variable_times_triplet_size, "msubi wi32", 490);
FRAGMENTS_KERNEL(sparse_variable_times_triplet_fill, "mcof msubi rf64 ri32 ri64 wi32 wi64", 491);
FRAGMENTS_KERNEL(triplet_columns_in_use, "msubj wi32", 486);
FRAGMENTS_KERNEL(dense_variable_times_triplet, "mcof msubi msubj rf64 ri32 ri64 wi32 wi64", 487);
FRAGMENTS_KERNEL(sparse_variable_rows_in_use, "wi64", 483);
FRAGMENTS_KERNEL(sparse_variable_times_dense, "mcof rf64 ri32 ri64 wi64", 484);

}  // namespace fragments
