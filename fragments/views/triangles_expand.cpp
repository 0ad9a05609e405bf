// Symmetric expansion: stored triangles spread over full square blocks,
// every stored index written at its element and at the mirrored one
// (row and column coordinates exchanged), the diagonal twice.
#include <array>

#include "triangles.hpp"

namespace fragments {
namespace {

// Row-wise packed triangles of order d1 into the row-major (d0, d1, d1, d4)
// array from `count`: d4 native indices per triangle element, block b's
// triangle `tstep` packed elements after block b-1's. 32-bit arithmetic.
int expand_packed_triangles(i64 basevar_nativeidxs, int d1, int d0, int tstep, int d4, i64 nidxs, int count) {
    int32_t next = count;
    for (int32_t b = 0; b < d0; ++b)
        for (int32_t i = 0; i < d1; ++i)
            for (int32_t j = 0; j < d1; ++j) {
                const int32_t run = wrap_mul32(wrap_add32(wrap_mul32(b, tstep), packed_position(i, j)), d4);
                for (int32_t t = 0; t < d4; ++t) {
                    nidxs[next] = basevar_nativeidxs[wrap_add32(run, t)];
                    next = wrap_add32(next, 1);
                }
            }
    return next;
}

// Over an int32 block view of square blocks (axis 3 takes the size of
// axis 1; dim[3] is never read): the source from `pos` lists each
// triangle in the row-major order of the block, restricted to c3 >= c1
// (`upper`) or c3 <= c1. Positions are 32-bit.
int expand_symmetric_int32(i32 dim, int pos, i32 nativeidxs, i32 nidxs, i32 stride, bool upper) {
    const int32_t d0 = dim[0], d1 = dim[1], d2 = dim[2], d4 = dim[4];
    if (d0 <= 0 || d1 <= 0 || d2 <= 0 || d4 <= 0) return pos;
    const std::array<int32_t, 5> st{stride[0], stride[1], stride[2], stride[3], stride[4]};
    const auto at = [&](int32_t c0, int32_t c1, int32_t c2, int32_t c3, int32_t c4) {
        const std::array<int32_t, 5> c{c0, c1, c2, c3, c4};
        int32_t p = 0;
        for (int a = 0; a < 5; ++a) p = wrap_add32(p, wrap_mul32(c[a], st[a]));
        return p;
    };
    int32_t next = pos;
    for (int32_t c0 = 0; c0 < d0; ++c0)
        for (int32_t c1 = 0; c1 < d1; ++c1)
            for (int32_t c2 = 0; c2 < d2; ++c2)
                for (int32_t c3 = upper ? c1 : 0, end = upper ? d1 : c1 + 1; c3 < end; ++c3)
                    for (int32_t c4 = 0; c4 < d4; ++c4) {
                        const int32_t v = nativeidxs[next];
                        next = wrap_add32(next, 1);
                        nidxs[at(c0, c1, c2, c3, c4)] = v;
                        nidxs[at(c0, c3, c2, c1, c4)] = v;
                    }
    return next;
}

// The full symmetric view of PSD variables: element numbers read from
// position 0 block by block, column i by column, rows i .. d1-1 (with
// d2 = d4 = 1 the order in which PSD elements are numbered), each written
// complemented at (t, r, j, i, l) and at its mirror (t, i, j, r, l). The
// suffix steps by 1 in `residxs`; the read position is 32-bit.
void psd_symmetric_view(int d0, int d1, int d2, int d3, int d4, i64 nativeidxs, i64 residxs, int rs0, int rs1,
                        int rs2, int rs3) {
    int32_t read = 0;
    for (int64_t t = 0; t < d0; ++t)
        for (int64_t i = 0; i < d3; ++i)
            for (int64_t j = 0; j < d2; ++j)
                for (int64_t r = i; r < d1; ++r)
                    for (int64_t l = 0; l < d4; ++l) {
                        const int64_t v = psd_native_index(nativeidxs[read]);
                        read = wrap_add32(read, 1);
                        const int64_t outer = t * rs0 + j * rs2 + l;
                        residxs[outer + r * rs1 + i * rs3] = v;
                        residxs[outer + i * rs1 + r * rs3] = v;
                    }
}

}  // namespace

FRAGMENTS_KERNEL(expand_packed_triangles, "basevar_nativeidxs nidxs", 151);
FRAGMENTS_KERNEL(expand_symmetric_int32, "dim nativeidxs nidxs stride", 267);
FRAGMENTS_KERNEL(psd_symmetric_view, "nativeidxs residxs", 201);

}  // namespace fragments
