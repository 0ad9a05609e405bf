// Picks of a dense variable's elements one by one: by the rows of a
// multi-index table, or along a line (the stepped slice over the start
// and distance given here). Offsets are int32 coordinates widened with
// their sign times int64 strides, summed in 64 bits.
#include "../index/common.hpp"

namespace fragments {
namespace {

// idxs[i] = the base's native index at the offset of row i of `midxs`,
// over its first nd columns; nd <= 0 reads position 0 for every row.
void pick_by_table(i64 basevar_nativeidxs, i64 idxs, i32_table midxs, int nd, i64 strides) {
    for (int64_t i = 0; i < midxs.rows; ++i) {
        const int64_t offset = dot_offset(
            0, nd, [&](int64_t j) { return int64_t{midxs(i, j)}; }, [&](int64_t j) { return strides[j]; });
        idxs[i] = basevar_nativeidxs[offset];
    }
}

// seed + step . strides over the axes of `step`: a line's distance.
int64_t line_step_offset(i32 step, int64_t seed, i64 strides) {
    return dot_offset(
        seed, step.size, [&](int64_t k) { return int64_t{step[k]}; }, [&](int64_t k) { return strides[k]; });
}

// seed + firstidx . strides over as many axes as `step` has entries (their
// values are not read): a line's first offset.
int64_t line_first_offset(i32 firstidx, int64_t seed, i32 step, i64 strides) {
    return dot_offset(
        seed, step.size, [&](int64_t k) { return int64_t{firstidx[k]}; }, [&](int64_t k) { return strides[k]; });
}

// Row k of `midxs` from the k-th coordinates, one row per entry of i0.
void table_from_two_axes(i32 i0, i32 i1, i32_table midxs) {
    for (int64_t k = 0; k < i0.size; ++k) {
        midxs(k, 0) = i0[k];
        midxs(k, 1) = i1[k];
    }
}

void table_from_three_axes(i32 i0, i32 i1, i32 i2, i32_table midxs) {
    for (int64_t k = 0; k < i0.size; ++k) {
        midxs(k, 0) = i0[k];
        midxs(k, 1) = i1[k];
        midxs(k, 2) = i2[k];
    }
}

// One multi-index into row 0 of `midx` (a view starting at the row to fill).
void table_row(i32 index, i32_table midx) {
    for (int64_t k = 0; k < index.size; ++k) midx(0, k) = index[k];
}

}  // namespace

FRAGMENTS_KERNEL(pick_by_table, "basevar_nativeidxs idxs midxs strides", 176);
FRAGMENTS_KERNEL(line_step_offset, "step strides", 182);
FRAGMENTS_KERNEL(line_first_offset, "firstidx step strides", 181);
FRAGMENTS_KERNEL(table_from_two_axes, "i0 i1 midxs", 173);
FRAGMENTS_KERNEL(table_from_three_axes, "i0 i1 i2 midxs", 172);
FRAGMENTS_KERNEL(table_row, "index midx", 171);

}  // namespace fragments
