// Symmetric part of a dense expression over the matrix axes of its block
// view: a dense result of the same shape, one element per operand element.
#include "symmetrise.hpp"

namespace fragments {
namespace {

// Elements are visited in row-major order of the block view, `elem`
// counting them; the mirror is found by index arithmetic (the suffix
// coordinate added unscaled: stride[4] is 1 for element numbers).
std::tuple<int, int, int, int> symmetrise_dense(int cconst, int code, int codeatom, int codeptr, int cof, i32 dim,
                                                int elem, int nidxs, int innz, int ptr, int rcconst, int rcode,
                                                int rcodeptr, int rcof, int ielem, f64 rf64, i32 ri32, i64 ri64,
                                                int rncodeatom, int rnidxs, int rptr, i64 stride, f64 wf64,
                                                i32 wi32, i64 wi64) {
    const block_view view = block_view::of(dim, stride);
    symmetric_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr),
                         codeatom,
                         ielem,
                         innz,
                         operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
                         rncodeatom != 0};
    int64_t e = elem;
    view.walk([&](int64_t c0, int64_t c1, int64_t c2, int64_t c3, int64_t c4) {
        if (c1 == c3) {
            out.element(e, false);
        } else {
            out.element(e, true);
            out.element(view.index(c0, c3, c2, c1, 0) + c4, true);
        }
        out.close();
        ++e;
    });
    return {as_int(out.codeatom), as_int(e), as_int(out.innz), as_int(out.ielem)};
}

// The caller presets the counters as if every element were off the
// diagonal (2 nnz entries, 2 A + 4 nnz atoms); this takes back what each
// diagonal element does not cost: one copy of its entries, and their
// atoms plus the four scaling atoms per entry.
std::tuple<int, int> symmetrise_dense_size(int codeptr, i32 dim, int ncodeatom, int ptr, int rncodeatom, int rnnz,
                                           i64 stride, i32 wi32) {
    const block_view view = block_view::of(dim, stride);
    const operand_extent x = operand_extent_at(wi32, codeptr, ptr);
    const int64_t diagonal_step = view.stride[1] + view.stride[3];
    int64_t atoms = rncodeatom, entries = rnnz;
    for (int64_t c0 = 0; c0 < view.dim[0]; ++c0) {
        for (int64_t c2 = 0; c2 < view.dim[2]; ++c2) {
            for (int64_t c4 = 0; c4 < view.dim[4]; ++c4) {
                for (int64_t k = 0; k < view.dim[1]; ++k) {
                    const int64_t e = c0 * view.stride[0] + c2 * view.stride[2] + c4 * view.stride[4] + k * diagonal_step;
                    const int64_t n = x.entries(e);
                    entries -= n;
                    if (ncodeatom > 0) atoms -= x.atoms_of(e) + 4 * n;
                }
            }
        }
    }
    return {as_int(atoms), as_int(entries)};
}

}  // namespace

FRAGMENTS_KERNEL(symmetrise_dense, "dim rf64 ri32 ri64 stride wf64 wi32 wi64", 569);
FRAGMENTS_KERNEL(symmetrise_dense_size, "dim stride wi32", 567);

}  // namespace fragments
