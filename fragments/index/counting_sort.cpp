// The plain counting sort pass over int64 keys, payloads and pointers, one
// kernel per step: count, running sum, scatter, shift back. The caller
// zeroes the nrows + 1 pointer slots first and stores 0 into slot 0 after
// the shift back.
#include "common.hpp"

namespace fragments {
namespace {

void count_row_keys(i64 ii, int nnz, i64 ptrb) {
    count_keys(ptrb, nnz, 1, [&](int64_t k) { return ii[k]; });
}

void sum_row_counts(i64 ptrb, int nrows) { running_sum(ptrb, 0, nrows); }

// Leaves the bucket ends; ptrb[nrows] keeps the total.
void scatter_by_row_key(i64 idxs, i64 ii, int nnz, i64 ptrb, i64 subj) {
    scatter_keys(ptrb, nnz, 0, [&](int64_t k) { return ii[k]; },
                 [&](int64_t to, int64_t k) { subj[to] = idxs[k]; });
}

// Bucket ends back to bucket starts, except slot 0.
void shift_row_ends_back(i64 ptrb, int nrows) { shift_back(ptrb, nrows); }

}  // namespace

FRAGMENTS_KERNEL(count_row_keys, "ii ptrb", 593);
FRAGMENTS_KERNEL(sum_row_counts, "ptrb", 594);
FRAGMENTS_KERNEL(scatter_by_row_key, "idxs ii ptrb subj", 595);
FRAGMENTS_KERNEL(shift_row_ends_back, "ptrb", 596);

}  // namespace fragments
