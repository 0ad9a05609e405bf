// Transpose of a 2-D variable-like item of shape (nr, nc): element (r, c)
// at r * nc + c moves to c * nr + r. A sparse item is reordered by one
// counting sort pass over its columns, which keeps each column's rows in
// order, so the transposed pattern is again strictly increasing.
#include "../index/common.hpp"

namespace fragments {
namespace {

// The sparse form is taken whenever `sparsity` is given, also when it has
// no entries (its data address may then be null): an empty sparse item
// writes nothing, where the dense form would copy nr * nc entries.
fallible<void> transpose_2d(i64 basevar_nativeidxs, i64 idxs, i32 shape, i64 sp, i64 sparsity) {
    const int64_t nr = shape[0], nc = shape[1];
    if (!sparsity.present) {
        for (int64_t h = 0; h < nc; ++h)
            for (int64_t i = 0; i < nr; ++i) idxs[h * nr + i] = basevar_nativeidxs[i * nc + h];
        return {};
    }
    const int64_t m = sparsity.size;
    if (m <= 0) return {};
    scratch<int32_t> table(nc + 1);
    if (table.failed()) return out_of_memory;
    const i32 counters = table.view();
    const auto column = [&](int64_t k) { return sparsity[k] % nc; };
    fill_slots(counters, counters.size, 0);
    count_keys(counters, m, 1, column);
    running_sum(counters, 0, nc);
    scatter_keys(counters, m, 0, column, [&](int64_t at, int64_t k) {
        const int64_t f = sparsity[k];
        idxs[at] = basevar_nativeidxs[k];
        sp[at] = wrap_add64(wrap_mul64(f % nc, nr), f / nc);
    });
    return {};
}

}  // namespace

FRAGMENTS_KERNEL(transpose_2d, "basevar_nativeidxs idxs shape sp sparsity", 170);

}  // namespace fragments
