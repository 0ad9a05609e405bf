// What a caller needs before a stacking fill: the result shape, the sizes
// of the stacking geometry, the operands' offsets along the stacking axis,
// whether the operands fit together and are all dense, and the totals of
// the result. All arithmetic is 32-bit, wrapping.
#include "common.hpp"

namespace fragments {
namespace {

// resshape[axis] grows by the extent `axis` of every shape after the first;
// a shape that is None or has no such axis counts 1.
void add_stacked_extents(int axis, i32 resshape, i32_buffers shapes) {
    for (int64_t k = 1; k < shapes.size; ++k) {
        const i32& shape = shapes[k];
        const int32_t extent = shape.present && shape.size > axis ? shape[axis] : 1;
        resshape[axis] = wrap_add32(resshape[axis], extent);
    }
}

void copy_to_result_shape(int nd, i32 resshape, i32 shape) { copy_slots(resshape, shape, nd); }
void copy_shape_buffer(int nd, i32 shape, i32 shape_) { copy_slots(shape, shape_, nd); }

int largest_result_extent(int maxdim, i32 ri32, int rnd, int rshape) {
    return largest_entry(maxdim, ri32.from(rshape), rnd);
}

// d2 for first = axis, last = nd; d0 for naxes = axis.
int extents_between(int first, int last, int acc, int shape, i32 wi32) {
    return range_product(acc, wi32.from(shape), first, last);
}
int leading_extents(int naxes, int acc, int shape, i32 wi32) { return range_product(acc, wi32.from(shape), -1, naxes); }

int sum_of_extents(int rd1, i32 d1s, int n) {
    for (int64_t k = 0; k < n; ++k) rd1 = wrap_add32(rd1, d1s[k]);
    return rd1;
}

// Slot 0 is the caller's.
void stacking_offsets(i32 d1s, int n, i32 offset) {
    for (int64_t k = 0; k + 1 < n; ++k) offset[k + 1] = wrap_add32(offset[k], d1s[k]);
}

// Each entry of the result is a copied element entry; with programs an
// operand without them gives one placeholder atom per entry.
std::tuple<bool, int, int, int> stacking_totals(int n, i32 ncodeatom, i32 nelem, i32 nnz, bool p, int rncodeatom,
                                                int rnelem, int rnnz) {
    for (int64_t k = 0; k < n && !p; ++k) p = ncodeatom[k] > 0;
    for (int64_t k = 0; k < n; ++k) {
        rnnz = wrap_add32(rnnz, nnz[k]);
        rnelem = wrap_add32(rnelem, nelem[k]);
    }
    if (p)
        for (int64_t k = 0; k < n; ++k) rncodeatom = wrap_add32(rncodeatom, ncodeatom[k] > 0 ? ncodeatom[k] : nnz[k]);
    return {p, rncodeatom, rnelem, rnnz};
}

// A new axis after the last one has extent n, whatever rd1 was.
int stacked_extent_of_operands(int axis, int n, int nd, int rd1, i32 shape_base, i32 wi32) {
    if (axis >= nd) return n;
    for (int64_t k = 0; k < n; ++k) rd1 = wrap_add32(rd1, wi32[int64_t{shape_base[k]} + axis]);
    return rd1;
}

bool shapes_differ_off_axis(const i32& reference, const i32& other, int64_t axis, int64_t nd) {
    for (int64_t j = 0; j < nd; ++j)
        if (j != axis && reference[j] != other[j]) return true;
    return false;
}

// Operands 1 to n - 1 against the reference shape (normally operand 0's,
// whose flags the caller has already taken): once one is incompatible no
// further shape is compared, but every operand still counts for alldense.
std::tuple<bool, bool> check_stacking_operands(bool alldense, int axis, i32 hassp, bool incompat, int n, int nd,
                                               i32 nds, int shape, i32 shape_base, i32 wi32) {
    const i32 reference = wi32.from(shape);
    for (int64_t i = 1; i < n; ++i) {
        if (!incompat) {
            incompat = nds[i] != nd || shapes_differ_off_axis(reference, wi32.from(shape_base[i]), axis, nd);
        }
        alldense = alldense && hassp[i] == 0;
    }
    return {alldense, incompat};
}

}  // namespace

FRAGMENTS_KERNEL(add_stacked_extents, "resshape shapes", 444);
FRAGMENTS_KERNEL(copy_to_result_shape, "resshape shape", 443);
FRAGMENTS_KERNEL(copy_shape_buffer, "shape shape_", 426);
FRAGMENTS_KERNEL(largest_result_extent, "ri32", 439);
FRAGMENTS_KERNEL(extents_between, "wi32", 437);
FRAGMENTS_KERNEL(leading_extents, "wi32", 436);
FRAGMENTS_KERNEL(sum_of_extents, "d1s", 432);
FRAGMENTS_KERNEL(stacking_offsets, "d1s offset", 431);
FRAGMENTS_KERNEL(stacking_totals, "ncodeatom nelem nnz", 429);
FRAGMENTS_KERNEL(stacked_extent_of_operands, "shape_base wi32", 428);
FRAGMENTS_KERNEL(check_stacking_operands, "hassp nds shape_base wi32", 427);

}  // namespace fragments
