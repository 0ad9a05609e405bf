// A row-compressed matrix to triplets grouped by column. cptrb[j] comes in
// as the first output position of column j and serves as its cursor; it
// leaves as the end of column j. Within a column the triplets follow the
// rows, within one row the input order.
#include "common.hpp"

namespace fragments {
namespace {

template <class Index>
void transpose_to_columns(i64 cptrb, int nrows, i64 rptrb, i32 subj, strided<Index> tsubi, strided<Index> tsubj,
                          f64 tval, f64 val) {
    for (int64_t i = 0; i < nrows; ++i) {
        for (int64_t t = rptrb[i], end = rptrb[i + 1]; t < end; ++t) {
            const int32_t j = subj[t];
            const int64_t q = take_slot(cptrb[j]);
            tsubi[q] = static_cast<Index>(i);
            tsubj[q] = j;
            tval[q] = val[t];
        }
    }
}

void int32_transpose_to_columns(i64 cptrb, int nrows, i64 rptrb, i32 subj, i32 tsubi, i32 tsubj, f64 tval,
                                f64 val) {
    transpose_to_columns(cptrb, nrows, rptrb, subj, tsubi, tsubj, tval, val);
}
void int64_transpose_to_columns(i64 cptrb, int nrows, i64 rptrb, i32 subj, i64 tsubi, i64 tsubj, f64 tval,
                                f64 val) {
    transpose_to_columns(cptrb, nrows, rptrb, subj, tsubi, tsubj, tval, val);
}

}  // namespace

FRAGMENTS_KERNEL(int32_transpose_to_columns, "cptrb rptrb subj tsubi tsubj tval val", 120);
FRAGMENTS_KERNEL(int64_transpose_to_columns, "cptrb rptrb subj tsubi tsubj tval val", 116);

}  // namespace fragments
