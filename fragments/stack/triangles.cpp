// Triangles of the square blocks of an expression, diagonal included, cut
// out as a new sparse expression: the triangle's linear indices become the
// result's pattern, a sizing pass counts what those elements carry, and the
// gather copies the elements of any increasing index list from a dense or
// a sparse operand.
//
// Upper means c3 >= c1, lower c3 <= c1, in the coordinates of the block
// view (int32 `dim` and `stride` here).
#include "block_view.hpp"
#include "expression.hpp"

namespace fragments {
namespace {

// The linear indices of the triangle in row-major order (c4 fastest), in
// 32-bit wrapping arithmetic as visit(v). The lower triangle does not read
// dim[3]: its c3 runs from 0 to c1.
template <class Visit>
void walk_triangle(i32 dim, i32 stride, bool lower, Visit visit) {
    const int32_t d0 = dim[0], d1 = dim[1], d2 = dim[2], d4 = dim[4];
    const int32_t d3 = lower ? 0 : dim[3];
    const int32_t s0 = stride[0], s1 = stride[1], s2 = stride[2], s3 = stride[3], s4 = stride[4];
    for (int32_t c0 = 0; c0 < d0; ++c0) {
        for (int32_t c1 = 0; c1 < d1; ++c1) {
            const int32_t outer = wrap_add32(wrap_mul32(c0, s0), wrap_mul32(c1, s1));
            const int32_t first = lower ? 0 : c1, end = lower ? c1 + 1 : d3;
            for (int32_t c2 = 0; c2 < d2; ++c2) {
                const int32_t middle = wrap_add32(outer, wrap_mul32(c2, s2));
                for (int32_t c3 = first; c3 < end; ++c3) {
                    const int32_t inner = wrap_add32(middle, wrap_mul32(c3, s3));
                    for (int32_t c4 = 0; c4 < d4; ++c4) visit(wrap_add32(inner, wrap_mul32(c4, s4)));
                }
            }
        }
    }
}

int triangle_indices(i32 dim, int ielem, i64 ri64, int rsp, i32 stride, bool lower) {
    const i64 pattern = ri64.from(rsp);
    int64_t n = ielem;
    walk_triangle(dim, stride, lower, [&](int32_t v) { pattern[n++] = v; });
    return as_int(n);
}

int upper_triangle_indices(i32 dim, int ielem, i64 ri64, int rsp, i32 stride) {
    return triangle_indices(dim, ielem, ri64, rsp, stride, false);
}

int lower_triangle_indices(i32 dim, int ielem, i64 ri64, int rsp, i32 stride) {
    return triangle_indices(dim, ielem, ri64, rsp, stride, true);
}

// The entries and atoms of the triangle's elements, added to the counters;
// the gather adds no atoms of its own.
std::tuple<int, int> triangle_size(int codeptr, i32 dim, bool hassp, int ncodeatom, int nelem, int ptr,
                                   int rncodeatom, int rnnz, int sp, i32 stride, bool tril, i32 wi32, i64 wi64) {
    const operand_extent x = operand_extent_at(wi32, codeptr, ptr);
    int64_t atoms = rncodeatom, entries = rnnz;
    const auto count = [&](int64_t e) {
        entries += x.entries(e);
        if (ncodeatom > 0) atoms += x.atoms_of(e);
    };
    if (hassp) {
        const i64 pattern = wi64.from(sp);
        const int64_t s1 = stride[1], s3 = stride[3], d1 = dim[1];
        for (int64_t k = 0; k < nelem; ++k) {
            const int64_t v = pattern[k], c1 = axis_coordinate(v, s1, d1);
            const bool inside = tril ? c1 >= axis_coordinate(v, s3, d1) : axis_coordinate(v, s3, dim[3]) >= c1;
            if (inside) count(k);
        }
    } else {
        walk_triangle(dim, stride, tril, count);
    }
    return {as_int(atoms), as_int(entries)};
}

// Result element i is the operand's element at linear index list[i], or
// an empty element where a sparse operand does not store it.
std::tuple<int, int> gather_elements(int cconst, int code, int codeatom, int codeptr, int cof, int rnelem,
                                     bool hassp, int nelem, int nidxs, int innz, int ptr, int rcconst, int rcode,
                                     int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom,
                                     int rnidxs, int rptr, int rsp, int sp, f64 wf64, i32 wi32, i64 wi64) {
    const operand_expression x = operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr);
    result_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr), codeatom, 0,
                      innz};
    const program_copy how = rncodeatom > 0 ? program_copy::unchanged : program_copy::none;
    const i64 list = ri64.from(rsp);
    if (!hassp) {
        for (int64_t i = 0; i < rnelem; ++i) {
            out.copy_element(x, list[i], how);
            out.close();
        }
        return {as_int(out.codeatom), as_int(out.innz)};
    }
    const i64 pattern = wi64.from(sp);
    int64_t h = 0;
    while (h < nelem && out.ielem < rnelem) {
        const int64_t key = pattern[h], wanted = list[out.ielem];
        if (key < wanted) {
            ++h;
            continue;
        }
        if (key == wanted) out.copy_element(x, h++, how);
        out.close();
    }
    while (out.ielem < rnelem) out.close();
    return {as_int(out.codeatom), as_int(out.innz)};
}

}  // namespace

FRAGMENTS_KERNEL(upper_triangle_indices, "dim ri64 stride", 552);
FRAGMENTS_KERNEL(lower_triangle_indices, "dim ri64 stride", 551);
FRAGMENTS_KERNEL(triangle_size, "dim stride wi32 wi64", 549);
FRAGMENTS_KERNEL(gather_elements, "rf64 ri32 ri64 wf64 wi32 wi64", 553);

}  // namespace fragments
