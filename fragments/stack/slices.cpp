// Slices: the elements of an expression whose coordinates lie in a
// half-open box, in the operand's order. The road: operand strides, result
// strides, the sizing pass, the result's shape, the fill pass.
#include "reshape.hpp"

namespace fragments {
namespace {

// Coordinate c on axis k is inside when first[k] <= c < last[k]; the
// coordinate of linear index v is (v / st[k]) mod shape[k].
struct box {
    i32 first;
    i32 last;
    i32 shape;
    i64 st;
    int64_t nd;

    int64_t coordinate(int64_t v, int64_t k) const { return axis_coordinate(v, st[k], shape[k]); }
    bool holds(int64_t c, int64_t k) const { return first[k] <= c && c < last[k]; }

    bool contains(int64_t v) const {
        for (int64_t k = 0; k < nd; ++k)
            if (!holds(coordinate(v, k), k)) return false;
        return true;
    }

    // Whether v lies inside; if so `at` is its linear index within the box,
    // the coordinates re-based by `first` and weighted by the box strides
    // rst (0 with no axes). Tested and re-based in one walk over the axes.
    bool locate(int64_t v, i64 rst, int64_t& at) const {
        int64_t offset = 0;
        for (int64_t k = 0; k < nd; ++k) {
            const int64_t c = coordinate(v, k);
            if (!holds(c, k)) return false;
            offset = wrap_add64(offset, wrap_mul64(c - first[k], rst[k]));
        }
        at = offset;
        return true;
    }

    // The product of the extents, in 32 bits from 1.
    int32_t volume() const {
        int32_t v = 1;
        for (int64_t k = 0; k < nd; ++k) v = wrap_mul32(v, wrap_sub32(last[k], first[k]));
        return v;
    }
};

void slice_operand_strides(int nd, int shape, i64 st, i32 wi32) { row_major_strides(st, wi32.from(shape), nd); }

void slice_result_strides(int nd, i32 rshape, i64 rst) { row_major_strides(rst, rshape, nd); }

void slice_result_shape(int nd, i32 ri32, i32 rshape, int shapepos) { copy_slots(ri32.from(shapepos), rshape, nd); }

// A dense result has the box's volume of elements (the counter passed in
// is replaced); a sparse one the stored elements inside (added).
std::tuple<int, int, int> slice_size(int codeptr, i32 first, bool hassp, i32 last, int ncodeatom, int nd,
                                     int nelem, int ptr, int rncodeatom, int rnelem, int rnnz, int shape, int sp,
                                     i64 st, i32 wi32, i64 wi64) {
    const box b{first, last, wi32.from(shape), st, nd};
    copy_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, rnnz};
    int64_t elements = hassp ? rnelem : b.volume();
    const i64 pattern = wi64.from(sp);
    for (int64_t i = 0; i < nelem; ++i) {
        if (!b.contains(hassp ? pattern[i] : i)) continue;
        count.add(i);
        if (hassp) ++elements;
    }
    return {as_int(count.atoms), as_int(elements), as_int(count.entries)};
}

std::tuple<int, int, int> slice(int cconst, int code, int codeatom, int codeptr, int cof, i32 first, bool hassp,
                                int ielem, int innz, i32 last, int nd, int nelem, int nidxs, int ptr, int rcconst,
                                int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom,
                                int rnidxs, int rptr, int rsp, i64 rst, int shape, int sp, i64 st, f64 wf64,
                                i32 wi32, i64 wi64) {
    const box b{first, last, wi32.from(shape), st, nd};
    reshape_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
                       programs_if(rncodeatom),
                       codeatom,
                       ielem,
                       innz};
    const i64 pattern = wi64.from(sp);
    for (int64_t i = 0; i < nelem; ++i) {
        if (hassp) {
            int64_t at;
            if (!b.locate(pattern[i], rst, at)) continue;
            out.copy(i);
            out.close(at);
        } else if (b.contains(i)) {
            out.copy(i);
            out.close();
        }
    }
    return {as_int(out.codeatom), as_int(out.ielem), as_int(out.innz)};
}

}  // namespace

FRAGMENTS_KERNEL(slice_operand_strides, "st wi32", 412);
FRAGMENTS_KERNEL(slice_result_strides, "rshape rst", 415);
FRAGMENTS_KERNEL(slice_result_shape, "ri32 rshape", 414);
FRAGMENTS_KERNEL(slice_size, "first last st wi32 wi64", 413);
FRAGMENTS_KERNEL(slice, "first last rf64 ri32 ri64 rst st wf64 wi32 wi64", 416);

}  // namespace fragments
