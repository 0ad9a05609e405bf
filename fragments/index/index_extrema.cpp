// Minimum and maximum of values picked through an index list, over the
// positions [lo, hi) of the list: res[0], res[1] from vals1 and, when vals2
// is given, res[2], res[3] from vals2. An empty range reads and writes
// nothing.
#include "common.hpp"

namespace fragments {
namespace {

template <class T>
void extrema_of(strided<T> vals, i64 idx, int64_t lo, int64_t hi, T& least, T& most) {
    least = most = vals[idx[lo]];
    for (int64_t k = lo + 1; k < hi; ++k) {
        const T v = vals[idx[k]];
        if (v < least) least = v;
        if (most < v) most = v;
    }
}

template <class T>
void picked_extrema(int64_t lo, i64 idx, int64_t hi, strided<T> res, strided<T> vals1, strided<T> vals2) {
    if (hi <= lo) return;
    extrema_of(vals1, idx, lo, hi, res[0], res[1]);
    if (vals2.present) extrema_of(vals2, idx, lo, hi, res[2], res[3]);
}

void int32_picked_extrema(int64_t lo, i64 idx, int64_t hi, i32 res, i32 vals1, i32 vals2) {
    picked_extrema(lo, idx, hi, res, vals1, vals2);
}
void int64_picked_extrema(int64_t lo, i64 idx, int64_t hi, i64 res, i64 vals1, i64 vals2) {
    picked_extrema(lo, idx, hi, res, vals1, vals2);
}

}  // namespace

FRAGMENTS_KERNEL(int32_picked_extrema, "idx res vals1 vals2", 105);
FRAGMENTS_KERNEL(int64_picked_extrema, "idx res vals1 vals2", 104);

}  // namespace fragments
