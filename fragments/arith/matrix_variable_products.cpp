// M X: a triplet matrix M (d0 x d1) times a matrix variable X (d1 x d2)
// whose native indices lie on the scratch stack, dense or sparse.
#include "../stack/common.hpp"
#include "variable_products.hpp"

namespace fragments {
namespace {

// ---- triplet M times dense X ------------------------------------------------

// Every row run of M gives d2 elements, one per column of X, each with one
// entry per entry of the run. Positions on xi64 and linear indices are
// 32-bit sums.
void triplet_times_dense_variable(f64 mcof, int mnnz, i32 msubi, i32 msubj, int nidxs, int rcof, f64 rf64,
                                  i32 ri32, i64 ri64, int rnidxs, int rptr, int rsp, int d2, i64 xi64) {
    variable_product_writer out = whole_variable_product(xi64, mcof, rf64, ri32, ri64, rcof, rnidxs, rptr, rsp);
    for (int64_t run = 0; run < mnnz;) {
        const int64_t end = row_run_end(msubi, run, mnnz);
        const int32_t row = msubi[run];
        for (int32_t j = 0; j < d2; ++j) {
            for (int64_t t = run; t < end; ++t)
                out.pair(wrap_add32(nidxs, wrap_add32(wrap_mul32(msubj[t], d2), j)), t);
            out.close(wrap_add32(wrap_mul32(d2, row), j));
        }
        run = end;
    }
}

// The counts follow from M's row runs: they replace those passed in, the
// element count passed in taking part as (rnelem + runs) x d2.
std::tuple<int, int> triplet_times_dense_variable_size(int mnnz, i32 msubi, int rnelem, int /*rnnz*/, int d2) {
    int32_t elements = rnelem;
    for (int64_t run = 0; run < mnnz; run = row_run_end(msubi, run, mnnz)) elements = wrap_add32(elements, 1);
    return {wrap_mul32(elements, d2), wrap_mul32(mnnz, d2)};
}

// ---- triplet M times sparse X -----------------------------------------------

// Row i of M (its entries mptr[i] .. mptr[i+1] - 1) meets column c of X
// (its stored elements through the bucket) on the inner index, M's column
// against X's row; a pair with a match is element (i, c).
template <class Visitor>
void triplet_times_sparse_variable(Visitor& v, int d0, int d2, i32 mptr, i32 msubj, i32 colptr, i32 perm,
                                   i32 xsubi) {
    join_rows_with_columns(
        v, d0, d2, mptr, colptr, [&](int64_t t) { return msubj[t]; }, [&](int64_t b) { return xsubi[perm[b]]; },
        [&](int64_t t, int64_t b) { v.pair(perm[b], t); });
}

// Builds M's row pointer (over every entry of the msubi buffer), X's rows
// and columns, and X's column bucket (one bucket for a column vector X),
// then adds the product's counts to those passed in.
std::tuple<int, int> triplet_times_sparse_variable_size(int d0, int mptr, i32 msubi, i32 msubj, int nd, int nelem,
                                                        int perm, int colptr, int rnelem, int rnnz, int sp, int d2,
                                                        i32 xi32, i64 xi64, int xsubi, int xsubj) {
    const i32 row_start = xi32.from(mptr);
    fill_slots(row_start, row_pointer_slots(d0), 0);
    count_keys(row_start, msubi.size, 1, [&](int64_t t) { return msubi[t]; });
    prefix_sum(row_start, d0);

    const i64 pattern = xi64.from(sp);
    const i32 rows = xi32.from(xsubi), cols = xi32.from(xsubj);
    for (int64_t s = 0; s < nelem; ++s) {
        if (nd == 1) {
            rows[s] = static_cast<int32_t>(pattern[s]);
            cols[s] = 0;
        } else {
            rows[s] = static_cast<int32_t>(pattern[s] / d2);
            cols[s] = static_cast<int32_t>(pattern[s] % d2);
        }
    }

    const i32 column_start = xi32.from(colptr), bucket = xi32.from(perm);
    if (nd < 2) {
        column_start[0] = 0;
        column_start[1] = nelem;
        write_ramp(bucket, nelem);
    } else {
        build_column_bucket(column_start, bucket, d2, nelem, [&](int64_t s) { return cols[s]; });
    }

    variable_product_counter count{rnelem, rnnz};
    triplet_times_sparse_variable(count, d0, d2, row_start, msubj, column_start, bucket, rows);
    return count.totals();
}

void triplet_times_sparse_variable_fill(f64 mcof, int d0, int mptr, i32 msubj, int nidxs, int perm, int colptr,
                                        int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rsp,
                                        int d2, i32 xi32, i64 xi64, int xsubi) {
    variable_product_writer out =
        whole_variable_product(xi64.from(nidxs), mcof, rf64, ri32, ri64, rcof, rnidxs, rptr, rsp);
    triplet_times_sparse_variable(out, d0, d2, xi32.from(mptr), msubj, xi32.from(colptr), xi32.from(perm),
                                  xi32.from(xsubi));
}

}  // namespace

FRAGMENTS_KERNEL(triplet_times_dense_variable, "mcof msubi msubj rf64 ri32 ri64 xi64", 495);
FRAGMENTS_KERNEL(triplet_times_dense_variable_size, "msubi", 493);
FRAGMENTS_KERNEL(triplet_times_sparse_variable_size, "msubi msubj xi32 xi64", 492);
FRAGMENTS_KERNEL(triplet_times_sparse_variable_fill, "mcof msubj rf64 ri32 ri64 xi32 xi64", 494);

}  // namespace fragments
