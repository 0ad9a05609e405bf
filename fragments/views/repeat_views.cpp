// Repeats of variable views: the index array of an item whose elements
// stand `rep` times along one axis. A dense item is a three-axis block
// whose middle axis is repeated; a sparse item's stored entries each
// become `rep` entries with the same native index and new linear indices,
// along a new last axis, a new first axis, or tiled along an existing one.
// Linear indices are 64-bit; positions and counts come back as int.
#include "../frame/fragments.hpp"

namespace fragments {
namespace {

// Source element (g, i, j) of the row-major (d0, d1, d2) block from
// tnativeidxs[pos] goes to rnativeidxs[g*rs0 + n*d1*rs1 + i*rs1 + j] for
// every copy n: the result starts at rnativeidxs[0] whatever pos is.
// pos advances past the block also when no copy is written.
int repeat_dense_block(int d0, int d1, int d2, int pos, int rep, i64 rnativeidxs, int rs0, int rs1,
                       i64 tnativeidxs) {
    if (d0 <= 0 || d1 <= 0 || d2 <= 0) return pos;
    const int64_t block = int64_t{d0} * d1 * d2;
    if (rep > 0) {
        const int64_t copy_stride = int64_t{d1} * rs1;
        const i64 source = tnativeidxs.from(pos);
        int64_t s = 0;
        for (int64_t g = 0; g < d0; ++g) {
            for (int64_t i = 0; i < d1; ++i) {
                const i64 row = rnativeidxs.from(g * rs0 + i * rs1);
                for (int64_t j = 0; j < d2; ++j, ++s) {
                    const int64_t v = source[s];
                    for (int64_t n = 0; n < rep; ++n) row[n * copy_stride + j] = v;
                }
            }
        }
    }
    return wrap_to_int32(pos + block);
}

// The rep copies of every source entry from rnativeidxs[count] on, copy n
// of entry i at linear index start(i) + n * step: the copies of one entry
// together, or (`copy_major`) the whole run of entries copy by copy.
// Returns count advanced by nnz * rep.
template <class Start>
int repeat_entries(int count, int rep, int nnz, i64 rnativeidxs, i64 rsp, i64 tnativeidxs, bool copy_major,
                   int64_t step, Start start) {
    if (rep <= 0 || nnz <= 0) return count;
    const i64 native = rnativeidxs.from(count), linear = rsp.from(count);
    int64_t at = 0;
    if (copy_major) {
        for (int64_t n = 0; n < rep; ++n) {
            const int64_t shift = wrap_mul64(n, step);
            for (int64_t i = 0; i < nnz; ++i, ++at) {
                linear[at] = wrap_add64(start(i), shift);
                native[at] = tnativeidxs[i];
            }
        }
    } else {
        for (int64_t i = 0; i < nnz; ++i) {
            const int64_t first = start(i), v = tnativeidxs[i];
            for (int64_t n = 0; n < rep; ++n, ++at) {
                linear[at] = wrap_add64(first, wrap_mul64(n, step));
                native[at] = v;
            }
        }
    }
    return wrap_to_int32(count + at);
}

// A new last axis of size rep: entry i gives rep*tsp[i] + n, n < rep, in a
// row; a sorted pattern stays sorted.
int repeat_new_last_axis(int count, int rep, int nnz, i64 rnativeidxs, i64 rsp, i64 tnativeidxs, i64 tsp) {
    return repeat_entries(count, rep, nnz, rnativeidxs, rsp, tnativeidxs, false, 1,
                          [&](int64_t i) { return wrap_mul64(rep, tsp[i]); });
}

// A new first axis: the whole pattern rep times, copy n shifted by
// n * size; sorted when size is at least the source item's size.
int repeat_new_first_axis(int64_t size, int count, int rep, int nnz, i64 rnativeidxs, i64 rsp, i64 tnativeidxs,
                          i64 tsp) {
    return repeat_entries(count, rep, nnz, rnativeidxs, rsp, tnativeidxs, true, size,
                          [&](int64_t i) { return tsp[i]; });
}

// Copies tiled along an existing axis of size d (stride s1, the later axes
// of size `inner`, the earlier ones split off by s0 and spread by rs0):
// copy n of an entry at coordinate c sits at c + n*d. The copies of one
// entry are written together, so the result is unsorted when rep > 1 and
// the caller re-sorts it.
int tile_along_axis(int d, int inner, int count, int rep, int nnz, int rs0, i64 rnativeidxs, i64 rsp, int s0, int s1,
                    i64 tnativeidxs, i64 tsp) {
    return repeat_entries(count, rep, nnz, rnativeidxs, rsp, tnativeidxs, false, int64_t{d} * inner, [&](int64_t i) {
        const int64_t f = tsp[i];
        const int64_t base = wrap_add64(wrap_mul64(f / s0, rs0), f % inner);
        return wrap_add64(base, wrap_mul64(f / s1 % d, inner));
    });
}

}  // namespace

FRAGMENTS_KERNEL(repeat_dense_block, "rnativeidxs tnativeidxs", 224);
FRAGMENTS_KERNEL(repeat_new_last_axis, "rnativeidxs rsp tnativeidxs tsp", 215);
FRAGMENTS_KERNEL(repeat_new_first_axis, "rnativeidxs rsp tnativeidxs tsp", 214);
FRAGMENTS_KERNEL(tile_along_axis, "rnativeidxs rsp tnativeidxs tsp", 216);

}  // namespace fragments
