// Duplicate (row, column) entries of a triplet matrix, walked in the order
// that the row pass left in `rows`: only neighbours are compared.
#include "common.hpp"

namespace fragments {
namespace {

// Adds the number of changes of (row, column) along the order to count;
// with count = 1 that is the number of distinct pairs.
int count_distinct_entries(int64_t nnz, int count, i32 rows, i32 subi, i32 subj) {
    if (nnz < 2) return count;
    int32_t n = count;
    int32_t row = subi[rows[0]], column = subj[rows[0]];
    for (int64_t k = 1; k < nnz; ++k) {
        const int32_t e = rows[k];
        if (subi[e] != row || subj[e] != column) n = wrap_add32(n, 1);
        row = subi[e];
        column = subj[e];
    }
    return n;
}

// Sums duplicates into the triplets from position count - 1 on, where the
// caller already wrote the triplet of entry rows[0]. A sum of 0.0 stays.
int sum_duplicate_entries(int count, int64_t nnz, i32 rows, i32 subi, i32 subj, i32 tsubi, i32 tsubj, f64 tval,
                          f64 val) {
    int64_t last = int64_t{count} - 1;
    for (int64_t k = 1; k < nnz; ++k) {
        const int32_t e = rows[k];
        if (subi[e] == tsubi[last] && subj[e] == tsubj[last]) {
            tval[last] += val[e];
        } else {
            ++last;
            tsubi[last] = subi[e];
            tsubj[last] = subj[e];
            tval[last] = val[e];
        }
    }
    return static_cast<int32_t>(last + 1);
}

}  // namespace

FRAGMENTS_KERNEL(count_distinct_entries, "rows subi subj", 127);
FRAGMENTS_KERNEL(sum_duplicate_entries, "rows subi subj tsubi tsubj tval val", 128);

}  // namespace fragments
