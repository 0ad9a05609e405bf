// Shared by the products of a constant matrix M with a matrix variable X,
// M X and X M. X is a two-axis array of scalar variables given by native
// indices, so every product term pairs one M value with one element of X
// and becomes one result entry: the element's native index with the M
// value as its fixed term. The result is sparse and carries no programs.
//
// The walks visit pairs (X's native-index slot, M's value slot) and closed
// elements; the fill passes write with a `variable_product_writer`, the
// sizing passes count with a `variable_product_counter`.
#pragma once

#include <cstdint>

#include "products.hpp"

namespace fragments {

struct variable_product_writer : result_writer {
    i64 nidxs;  // X's native indices
    f64 mcof;   // M's values

    // A result whose entry and element cursors start at innz and ielem.
    variable_product_writer(i64 nidxs, f64 mcof, f64 rf64, i32 ri32, i64 ri64, int rcof, int rnidxs, int rptr,
                            int rsp, int64_t ielem = 0, int64_t innz = 0)
        : result_writer{{ri32.from(rptr), ri64.from(rsp), ri64.from(rnidxs), rf64.from(rcof), {}, {}}, 0, ielem,
                        innz},
          nidxs(nidxs), mcof(mcof) {}

    void pair(int64_t x, int64_t m) {
        r.nidxs[innz] = nidxs[x];
        r.cof[innz] = mcof[m];
        ++innz;
    }
};

// The fill passes that build a whole result write slot 0 of its row
// pointer first.
inline variable_product_writer whole_variable_product(i64 nidxs, f64 mcof, f64 rf64, i32 ri32, i64 ri64, int rcof,
                                                      int rnidxs, int rptr, int rsp) {
    variable_product_writer out{nidxs, mcof, rf64, ri32, ri64, rcof, rnidxs, rptr, rsp};
    out.r.ptr[0] = 0;
    return out;
}

// Every (row r < d0, column c < d2) pair of a sparse-by-sparse product:
// the row's items [row_start[r], row_start[r+1]) joined with the column's
// [col_start[c], col_start[c+1]) on the inner index, as merge_join does;
// match(a, b) per matched pair, and element (r, c) closed where any
// matched, its row base r d2 a 32-bit value.
template <class Visitor, class RowKey, class ColumnKey, class Match>
void join_rows_with_columns(Visitor& v, int d0, int d2, i32 row_start, i32 col_start, RowKey row_key,
                            ColumnKey column_key, Match match) {
    for (int32_t r = 0; r < d0; ++r) {
        const int32_t row_base = wrap_mul32(r, d2);
        for (int32_t c = 0; c < d2; ++c) {
            if (merge_join(row_start[r], row_start[r + 1], col_start[c], col_start[c + 1], row_key, column_key,
                           match))
                v.close(int64_t{row_base} + c);
        }
    }
}

struct variable_product_counter {
    int64_t elements;
    int64_t entries;

    void pair(int64_t, int64_t) { ++entries; }
    void close(int64_t) { ++elements; }

    std::tuple<int, int> totals() const { return {as_int(elements), as_int(entries)}; }
};

}  // namespace fragments
