// Box slices of variables: the elements of a base item whose multi-index
// lies in the half-open box [first, last), renumbered in the slice's own
// row-major order; and stepped slices of one-dimensional items.
//
// Dense positions, the slice's new linear indices and box sizes are 32-bit
// (the items they serve have sizes that fit int32); the sparse slices
// unravel the pattern in 64 bits.
#include "../index/common.hpp"

namespace fragments {
namespace {

// The box of a dense base in row-major order, last axis fastest, by an
// odometer with a running offset per axis: a step adds one stride and
// never multiplies. Axis 0 never wraps, so n at most the box size covers
// the box's first n elements.
fallible<void> dense_box_slice(i64 basevar_nativeidxs, i32 first, i32 last, int nd, i32 shape, i64 sliceidxs, int n) {
    if (nd < 1) {
        // A 0-d base is one element, at offset 0, whatever the box.
        for (int64_t i = 0; i < n; ++i) sliceidxs[i] = basevar_nativeidxs[0];
        return {};
    }
    scratch<int32_t> strides(nd), offset(nd), cur(nd);
    if (strides.failed() || offset.failed() || cur.failed()) return out_of_memory;

    const int64_t inner = nd - 1;
    strides[inner] = 1;
    row_major_strides(strides, shape, nd);
    int32_t start = 0;
    for (int64_t j = 0; j < nd; ++j) start = wrap_add32(start, wrap_mul32(strides[j], first[j]));
    for (int64_t j = 0; j < nd; ++j) {
        offset[j] = start;
        cur[j] = first[j];
    }

    for (int64_t i = 0; i < n; ++i) {
        sliceidxs[i] = basevar_nativeidxs[offset[inner]];
        cur[inner] = wrap_add32(cur[inner], 1);
        offset[inner] = wrap_add32(offset[inner], strides[inner]);
        if (cur[inner] < last[inner]) continue;
        int64_t m = inner;
        while (m >= 1 && cur[m] >= last[m]) {
            cur[m] = first[m];
            cur[m - 1] = wrap_add32(cur[m - 1], 1);
            offset[m - 1] = wrap_add32(offset[m - 1], strides[m - 1]);
            --m;
        }
        // The inner axes restart at `first`: their offset is that of axis m.
        for (int64_t j = m + 1; j < nd; ++j) offset[j] = offset[m];
    }
    return {};
}

// Unravels each stored element of a sparse base into `key` (64-bit
// division, axis 0 not reduced) and calls keep(k) for those inside the
// box; the test stops at the first axis that fails. `key` is left holding
// the last element examined.
template <class Keep>
void walk_sparse_box(i32 first, i32 key, i32 last, int nd, i32 shape, i64 sparsity, Keep keep) {
    for (int64_t k = 0; k < sparsity.size; ++k) {
        unravel(sparsity[k], shape, nd, [&](int64_t j, int64_t c) { key[j] = static_cast<int32_t>(c); });
        bool inside = true;
        for (int64_t j = 0; j < nd && inside; ++j) inside = first[j] <= key[j] && key[j] < last[j];
        if (inside) keep(k);
    }
}

int sparse_box_slice(i64 basevar_nativeidxs, i32 first, int count, i64 idxs, i32 key, i32 last, int nd, i32 shape,
                     i32 sliceshape, i64 sp, i64 sparsity) {
    int64_t next = count;
    walk_sparse_box(first, key, last, nd, shape, sparsity, [&](int64_t k) {
        int32_t s = 0;
        for (int64_t j = 0; j < nd; ++j) s = wrap_add32(wrap_mul32(s, sliceshape[j]), wrap_sub32(key[j], first[j]));
        idxs[next] = basevar_nativeidxs[k];
        sp[next] = s;
        ++next;
    });
    return static_cast<int32_t>(next);
}

// The number the fill pass keeps, added to count; writes only `key`.
int sparse_box_slice_size(i32 first, i32 key, i32 last, int nd, int count, i32 shape, i64 sparsity) {
    int32_t kept = count;
    walk_sparse_box(first, key, last, nd, shape, sparsity, [&](int64_t) { kept = wrap_add32(kept, 1); });
    return kept;
}

int box_size(i32 first, i32 last, int nd, int seed) {
    for (int64_t j = 0; j < nd; ++j) seed = wrap_mul32(seed, wrap_sub32(last[j], first[j]));
    return seed;
}

// Every delta-th element from start; delta may be negative or zero.
void stepped_slice(i64 basevar_nativeidxs, int n, i64 residxs, int64_t start, int64_t delta) {
    for (int64_t i = 0; i < n; ++i) residxs[i] = basevar_nativeidxs[wrap_add64(start, wrap_mul64(i, delta))];
}

}  // namespace

FRAGMENTS_KERNEL(dense_box_slice, "basevar_nativeidxs first last shape sliceidxs", 187);
FRAGMENTS_KERNEL(sparse_box_slice, "basevar_nativeidxs first idxs key last shape sliceshape sp sparsity", 186);
FRAGMENTS_KERNEL(sparse_box_slice_size, "first key last shape sparsity", 185);
FRAGMENTS_KERNEL(box_size, "first last", 184);
FRAGMENTS_KERNEL(stepped_slice, "basevar_nativeidxs residxs", 183);

}  // namespace fragments
