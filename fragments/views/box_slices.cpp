// Box slices of variables: the elements of a base item whose multi-index
// lies in the half-open box [first, last), renumbered in the slice's own
// row-major order; and stepped slices of one-dimensional items.
//
// Dense positions, the slice's new linear indices and box sizes are 32-bit
// (the items they serve have sizes that fit int32); the sparse slices
// unravel the pattern in 64 bits.
#include "dense_box_slice.hpp"

namespace fragments {
namespace {

fallible<void> dense_box_slice(i64 basevar_nativeidxs, i32 first, i32 last, int nd, i32 shape, i64 sliceidxs, int n) {
    return dense_box_slice_of(basevar_nativeidxs, first, last, nd, shape, sliceidxs, n);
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

int box_size(i32 first, i32 last, int nd, int seed) { return box_size32(seed, first, last, nd); }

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
