// Putting a triplet matrix into (row, column) order with the shifted
// counting sort: rptrb (nrows + 2 slots) and cptrb (ncols + 2 slots) zeroed
// by the caller, counts at key + 2, running sums from slot 1, then a column
// pass and a row pass that scatter through key + 1. The first K + 1 slots
// of each pointer array end as the compressed pointers.
#include "common.hpp"

namespace fragments {
namespace {

// Column before row for each entry, in one walk.
void count_rows_and_columns(i64 cptrb, int64_t nnz, i64 rptrb, i32 subi, i32 subj) {
    for (int64_t k = 0; k < nnz; ++k) {
        count_one(cptrb[int64_t{subj[k]} + 2]);
        count_one(rptrb[int64_t{subi[k]} + 2]);
    }
}

void count_rows(int64_t nnz, i64 rptrb, i32 subi) {
    count_keys(rptrb, nnz, 2, [&](int64_t k) { return subi[k]; });
}

void count_columns(i64 cptrb, int64_t nnz, i32 subj) {
    count_keys(cptrb, nnz, 2, [&](int64_t k) { return subj[k]; });
}

void sum_shifted_row_counts(int nrows, i64 rptrb) { running_sum(rptrb, 1, nrows); }
void sum_shifted_column_counts(i64 cptrb, int ncols) { running_sum(cptrb, 1, ncols); }

// cols lists the entry numbers by column, input order within a column.
// The count is the low 32 bits of nnz.
void column_pass(i32 cols, i64 cptrb, int64_t nnz, i32 subj) {
    scatter_keys(cptrb, static_cast<int32_t>(nnz), 1, [&](int64_t k) { return subj[k]; },
                 [&](int64_t to, int64_t k) { cols[to] = static_cast<int32_t>(k); });
}

// rows lists the entry numbers in (row, column) order, walking the columns
// that the column pass left in cptrb (only read here).
void row_pass(i32 cols, i64 cptrb, int ncols, i32 rows, i64 rptrb, i32 subi) {
    for (int64_t j = 0; j < ncols; ++j) {
        for (int64_t t = cptrb[j], end = cptrb[j + 1]; t < end; ++t) {
            const int32_t g = cols[t];
            rows[take_slot(rptrb[int64_t{subi[g]} + 1])] = g;
        }
    }
}

}  // namespace

FRAGMENTS_KERNEL(count_rows_and_columns, "cptrb rptrb subi subj", 117, 113);
FRAGMENTS_KERNEL(count_rows, "rptrb subi", 124);
FRAGMENTS_KERNEL(count_columns, "cptrb subj", 121);
FRAGMENTS_KERNEL(sum_shifted_row_counts, "rptrb", 125, 118, 114);
FRAGMENTS_KERNEL(sum_shifted_column_counts, "cptrb", 122, 119, 115);
FRAGMENTS_KERNEL(column_pass, "cols cptrb subj", 123);
FRAGMENTS_KERNEL(row_pass, "cols cptrb rows rptrb subi", 126);

}  // namespace fragments
