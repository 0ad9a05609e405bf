// Cutting the stored elements whose linear indices fall in [lo, hi) out of
// a sparse item, and writing the linear indices of an item's elements.
#include "common.hpp"

namespace fragments {
namespace {

bool in_range(int64_t linear, int lo, int hi) { return lo <= linear && linear < hi; }

// Appends the selected entries from slot n on, their linear indices
// re-based to lo. The whole pattern is walked, so the order of sp does not
// matter.
int select_range(int n, i32 nidxs, i32 rnidxs, i64 rsp, i64 sp, int lo, int hi) {
    int64_t count = n;
    for (int64_t k = 0; k < sp.size; ++k) {
        if (!in_range(sp[k], lo, hi)) continue;
        rnidxs[count] = nidxs[k];
        rsp[count] = sp[k] - lo;
        ++count;
    }
    return static_cast<int32_t>(count);
}

// The sizing pass of select_range: the count it returns, writing nothing.
int count_range(int n, i64 sp, int lo, int hi) {
    int64_t count = n;
    for (int64_t k = 0; k < sp.size; ++k)
        if (in_range(sp[k], lo, hi)) ++count;
    return static_cast<int32_t>(count);
}

// The pattern of a sparse item, or 0 .. len(nidxs)-1 for a dense one (the
// values of nidxs are not read), from dest[pos] on.
void write_linear_indices(i64 dest, i32 nidxs, int pos, i64 sp) {
    const i64 to = dest.from(pos);
    if (sp.present) {
        copy_slots(to, sp, sp.size);
    } else {
        for (int64_t k = 0; k < nidxs.size; ++k) to[k] = k;
    }
}

}  // namespace

FRAGMENTS_KERNEL(select_range, "nidxs rnidxs rsp sp", 324);
FRAGMENTS_KERNEL(count_range, "sp", 323);
FRAGMENTS_KERNEL(write_linear_indices, "dest nidxs sp", 316);

}  // namespace fragments
