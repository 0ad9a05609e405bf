// Lower-triangle views of square blocks: the elements with c1 >= c3 of
// every block of the block view (prefix, rows, middle, columns, suffix),
// the triangle renumbered by packed position and the middle axis moved
// behind it: the view has the axes (prefix, packed position, middle,
// suffix).
//
// The sparse view writes its entries in pattern order, which its new
// linear indices do not follow once the middle axis has more than one
// position; it writes an identity permutation beside them for the caller's
// sort and the gathers that apply it.
#include <array>

#include "../index/common.hpp"
#include "../index/radix_pass.hpp"
#include "triangles.hpp"

namespace fragments {
namespace {

// keep(k, f, c1, c3) for the stored elements k of `sparsity`, linear index
// f, that lie on or below the diagonal of their block, in pattern order.
template <class Keep>
void walk_lower_triangle(i64 sparsity, int64_t d1, int64_t d3, int64_t s1, int64_t s3, Keep keep) {
    for (int64_t k = 0; k < sparsity.size; ++k) {
        const int64_t f = sparsity[k];
        const int64_t c1 = axis_coordinate(f, s1, d1), c3 = axis_coordinate(f, s3, d3);
        if (c1 >= c3) keep(k, f, c1, c3);
    }
}

int sparse_lower_triangle_size(int d1, int d3, int count, int s1, int s3, i64 sparsity) {
    int64_t kept = count;
    walk_lower_triangle(sparsity, d1, d3, s1, s3, [&](int64_t, int64_t, int64_t, int64_t) { ++kept; });
    return wrap_to_int32(kept);
}

// The kept element's new linear index: prefix (not reduced), packed
// position, middle and suffix, by the result strides rs0 .. rs3.
int sparse_lower_triangle(i64 basevar_nativeidxs, int d1, int d2, int d3, int d4, int count, int n, i64 perm,
                          i64 rnidxs, int rs0, int rs1, int rs2, int rs3, i64 rsp, int s0, int s1, int s2, int s3,
                          int s4, i64 sparsity) {
    const std::array<int64_t, 4> result_stride{rs0, rs1, rs2, rs3};
    int64_t next = count;
    walk_lower_triangle(sparsity, d1, d3, s1, s3, [&](int64_t k, int64_t f, int64_t c1, int64_t c3) {
        const std::array<int64_t, 4> coord{f / s0, packed_position(c1, c3), axis_coordinate(f, s2, d2),
                                           axis_coordinate(f, s4, d4)};
        rnidxs[next] = basevar_nativeidxs[k];
        rsp[next] = dot_offset(
            0, 4, [&](int64_t a) { return coord[a]; }, [&](int64_t a) { return result_stride[a]; });
        ++next;
    });
    write_identity(perm, n);
    return wrap_to_int32(next);
}

// The dense (d0, d1, d2, d3, d4) block from position 0 into the row-major
// (d0, T(d1), d2, d4) view from `count`. The column runs up to the row, so
// the caller passes d3 = d1.
int dense_lower_triangle(i64 basevar_nativeidxs, int d0, int d1, int d2, int d3, int d4, int count, i64 nidxs) {
    const std::array<int64_t, 5> dims{d0, d1, d2, d3, d4};
    int64_t next = count;
    for (int64_t g = 0; g < d0; ++g)
        for (int64_t j = 0; j < d1; ++j)
            for (int64_t k = 0; k <= j; ++k)
                for (int64_t l = 0; l < d2; ++l) {
                    const std::array<int64_t, 4> outer{g, j, l, k};
                    const int64_t run = wrap_mul64(horner(0, dims, 0, 4, [&](int64_t a) { return outer[a]; }), d4);
                    for (int64_t m = 0; m < d4; ++m) nidxs[next++] = basevar_nativeidxs[wrap_add64(run, m)];
                }
    return wrap_to_int32(next);
}

}  // namespace

FRAGMENTS_KERNEL(sparse_lower_triangle_size, "sparsity", 163);
FRAGMENTS_KERNEL(sparse_lower_triangle, "basevar_nativeidxs perm rnidxs rsp sparsity", 164);
FRAGMENTS_KERNEL(dense_lower_triangle, "basevar_nativeidxs nidxs", 159);

}  // namespace fragments
