// Base-variable maps: the dense and combined index maps of variable-like
// items, appending an item to a combined sparse list, widening int32
// indices, spreading values through a pattern, and an item's size.
#include "../index/common.hpp"

namespace fragments {
namespace {

// map[sparsity[k]] = indices[k] for k < n: the stored elements of a sparse
// item at their linear indices; every other slot keeps what it held.
template <class T>
void scatter_by_pattern(strided<T> map, strided<T> indices, i64 sparsity, int64_t n) {
    for (int64_t k = 0; k < n; ++k) map[sparsity[k]] = indices[k];
}

// Bounded by the pattern's length.
void dense_map_over_pattern(i64 basevar_nativeidxs, i64 idxs, i64 sparsity) {
    scatter_by_pattern(idxs, basevar_nativeidxs, sparsity, sparsity.size);
}

// Bounded by the index array's length.
void dense_map_over_indices(i64 basevar_nativeidxs, i64 idxs, i64 sparsity) {
    scatter_by_pattern(idxs, basevar_nativeidxs, sparsity, basevar_nativeidxs.size);
}

// One sparse item's map inside a combined map, from slot pos.
void combined_map_of_sparse(i64 basevar_nativeidxs, i64 nindex, int pos, i64 sparsity) {
    scatter_by_pattern(nindex.from(pos), basevar_nativeidxs, sparsity, sparsity.size);
}

void clear_combined_map(int n, i64 nindex, int pos) { fill_slots(nindex.from(pos), n, 0); }

void combined_map_of_dense(i64 basevar_nativeidxs, i64 nindex, int pos) {
    copy_slots(nindex.from(pos), basevar_nativeidxs, basevar_nativeidxs.size);
}

// Appends a dense item to a combined sparse list: its indices from bvpos,
// and the identity pattern of its own length from sppos (not shifted by
// the position).
void append_with_identity_pattern(i64 basevar_nativeidxs, int bvpos, i64 sparsity, int sppos, i64 thisnidxs) {
    const i64 to = basevar_nativeidxs.from(bvpos), pattern = sparsity.from(sppos);
    for (int64_t i = 0; i < thisnidxs.size; ++i) {
        to[i] = thisnidxs[i];
        pattern[i] = i;
    }
}

// Keeps the sign: complemented indices stay complemented.
void widen_indices(i32 nativeidxs, i64 r) {
    for (int64_t k = 0; k < nativeidxs.size; ++k) r[k] = nativeidxs[k];
}

// One value per stored element (as many as the item's index array has
// entries, which is passed for its length only) to its linear index.
void spread_values(i64 basevar_nativeidxs, f64 res, i64 sparsity, f64 spread_res) {
    scatter_by_pattern(spread_res, res, sparsity, basevar_nativeidxs.size);
}

// seed times every shape entry, wrapping in 32 bits.
int item_size(int seed, i32 shape) { return size_product32(seed, shape, 0, shape.size); }

}  // namespace

FRAGMENTS_KERNEL(dense_map_over_pattern, "basevar_nativeidxs idxs sparsity", 196, 195);
FRAGMENTS_KERNEL(dense_map_over_indices, "basevar_nativeidxs idxs sparsity", 194);
FRAGMENTS_KERNEL(combined_map_of_sparse, "basevar_nativeidxs nindex sparsity", 192);
FRAGMENTS_KERNEL(clear_combined_map, "nindex", 191);
FRAGMENTS_KERNEL(combined_map_of_dense, "basevar_nativeidxs nindex", 189);
FRAGMENTS_KERNEL(append_with_identity_pattern, "basevar_nativeidxs sparsity thisnidxs", 188);
FRAGMENTS_KERNEL(widen_indices, "nativeidxs r", 203, 202, 197);
FRAGMENTS_KERNEL(spread_values, "basevar_nativeidxs res sparsity spread_res", 169, 168);
FRAGMENTS_KERNEL(item_size, "shape", 190, 63, 50, 0);

}  // namespace fragments
