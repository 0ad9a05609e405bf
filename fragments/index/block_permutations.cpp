// Three-axis blocks (d0, d1, d2) reordered: stored elements grouped by
// their outer and last coordinates (the middle axis dropped), and dense
// row-major blocks numbered or gathered with their last two axes swapped.
#include "common.hpp"

namespace fragments {
namespace {

// A counting sort pass of the element numbers in perm by the group key
// a * d2 + c of their linear index v = (a * d1 + b) * d2 + c. Zeroes its
// own d0 * d2 + 1 pointer slots and leaves them at the bucket ends. The
// scratch copy of perm (as many entries as perm holds, an int32 count) is
// taken first, so that a refused table leaves everything unwritten.
fallible<void> group_by_outer_and_last(int d0, int d1, int d2, i64 perm, i64 ptrb, i64 val) {
    const int32_t groups = wrap_mul32(d0, d2);
    const int64_t n = val.size, copies = wrap_to_int32(perm.size);
    scratch<int64_t> original(copies);
    if (original.failed()) return out_of_memory;

    if (groups >= 0) fill_slots(ptrb, int64_t{groups} + 1, 0);
    const int64_t block = int64_t{d1} * d2;
    const auto key = [&](int64_t v) { return v / block * d2 + v % d2; };
    count_keys(ptrb, n, 1, [&](int64_t k) { return key(val[perm[k]]); });
    running_sum(ptrb, 0, groups);
    for (int64_t k = 0; k < copies; ++k) original[k] = perm[k];
    scatter_keys(ptrb, n, 0, [&](int64_t k) { return key(val[original[k]]); },
                 [&](int64_t to, int64_t k) { perm[to] = original[k]; });
    return {};
}

// visit(p) for the positions p = (i * d1 + l) * d2 + j of a row-major
// (d0, d1, d2) block in the order of the (d0, d2, d1) block: i, then j,
// then l innermost. Nothing when a size is 0 or less.
template <class Visit>
void for_each_swapped(int d0, int d1, int d2, Visit visit) {
    if (d0 <= 0 || d1 <= 0 || d2 <= 0) return;
    for (int64_t i = 0; i < d0; ++i)
        for (int64_t j = 0; j < d2; ++j)
            for (int64_t l = 0; l < d1; ++l) visit((i * d1 + l) * d2 + j);
}

// Numbers the block's positions from count in swapped order and, when ofs
// is given, scatters its first n values through that numbering into g.
int number_swapped(int d1, int d0, int d2, int n, f64 g, int count, f64 ofs, i32 perm) {
    int64_t next = count;
    for_each_swapped(d0, d1, d2, [&](int64_t p) { perm[p] = wrap_to_int32(next++); });
    if (ofs.present)
        for (int64_t k = 0; k < n; ++k) g[perm[k]] = ofs[k];
    return wrap_to_int32(next);
}

// Appends the block's entries of nativeidxs from slot count in swapped order.
int gather_swapped(int d1, int d0, int d2, i32 nativeidxs, int count, i32 permidxs) {
    int64_t next = count;
    for_each_swapped(d0, d1, d2, [&](int64_t p) { permidxs[next++] = nativeidxs[p]; });
    return wrap_to_int32(next);
}

}  // namespace

FRAGMENTS_KERNEL(group_by_outer_and_last, "perm ptrb val", 103);
FRAGMENTS_KERNEL(number_swapped, "g ofs perm", 96);
FRAGMENTS_KERNEL(gather_swapped, "nativeidxs permidxs", 59);

}  // namespace fragments
