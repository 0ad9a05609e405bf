// Axis permutations of dense N-dimensional items: result axis k is source
// axis perm[k]. The permuted strides are the row-major strides of the
// permuted shape; an element's permuted position is its multi-index,
// axes taken in the permuted order, dotted with them.
#include "../index/common.hpp"

namespace fragments {
namespace {

// The shape seen through the axis permutation.
struct permuted_shape {
    i32 perm;
    i32 shape;

    int64_t operator[](int64_t k) const { return shape[perm[k]]; }
};

// pstrides[nd-2] down to pstrides[0] from the last one, which the caller
// set; nothing for nd < 2.
void permuted_strides(int nd, i32 perm, i64 pstrides, i32 shape) {
    row_major_strides(pstrides, permuted_shape{perm, shape}, nd);
}

// place(g, p) for the elements g = 0 .. n-1 in order, p the permuted
// position. g is unravelled over every axis, axis 0 included, by 32-bit
// divisions into a table of nd digits, and p is formed in 32 bits from the
// low 32 bits of each permuted stride; with no axes every p is 0.
template <class Place>
fallible<void> walk_permuted_positions(int nd, int n, i32 perm, i64 pstrides, i32 shape, Place place) {
    scratch<int32_t> table(nd);
    if (table.failed()) return out_of_memory;
    const i32 digit = table.view();
    fill_slots(digit, digit.size, 0);
    for (int32_t g = 0; g < n; ++g) {
        int32_t t = g;
        for (int64_t a = int64_t{nd} - 1; a >= 0; --a) {
            const int32_t extent = shape[a];
            digit[a] = t % extent;
            t /= extent;
        }
        int32_t p = 0;
        for (int64_t k = 0; k < nd; ++k)
            p = wrap_add32(p, wrap_mul32(digit[perm[k]], static_cast<int32_t>(pstrides[k])));
        place(g, int64_t{p});
    }
    return {};
}

// Each element's new linear index, in source element order.
fallible<void> permuted_positions(int nd, int n, i32 perm, i64 pstrides, i64 ressp, i32 shape) {
    return walk_permuted_positions(nd, n, perm, pstrides, shape, [&](int64_t g, int64_t p) { ressp[g] = p; });
}

// The dense index array of the permuted view.
fallible<void> permute_dense_axes(i64 nativeidxs, int nd, int n, i32 perm, i64 pstrides, i64 residxs, i32 shape) {
    return walk_permuted_positions(nd, n, perm, pstrides, shape,
                                   [&](int64_t g, int64_t p) { residxs[p] = nativeidxs[g]; });
}

}  // namespace

FRAGMENTS_KERNEL(permuted_strides, "perm pstrides shape", 207);
FRAGMENTS_KERNEL(permuted_positions, "perm pstrides ressp shape", 209);
FRAGMENTS_KERNEL(permute_dense_axes, "nativeidxs perm pstrides residxs shape", 208);

}  // namespace fragments
