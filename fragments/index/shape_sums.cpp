// Sums of extents, extrema and counts of non-singleton axes over int32
// shapes, in signed 32-bit arithmetic.
#include <tuple>

#include "shapes.hpp"

namespace fragments {
namespace {

// ---- sums

int sum_of_jdims(int seed, i32 jdims, int n) { return entry_sum32(seed, jdims, 0, n); }
int sum_of_idims(int seed, i32 idims, int n) { return entry_sum32(seed, idims, 0, n); }
int sum_of_nnzs(i32 nnzs, int seed) { return entry_sum32(seed, nnzs, 0, nnzs.size); }

// The extent along `axis` of a stacking: resshape[axis] plus column `axis`
// of rows 1 .. n-1 of the operands' shapes; row 0 is not read.
void add_stacked_extents(int axis, int n, i32 resshape, i32_table shape) {
    for (int64_t k = 1; k < n; ++k) resshape[axis] = wrap_add32(resshape[axis], shape(k, axis));
}

// ---- extrema and counts

// Folds nds[1 .. n) into the running extrema; nds[0] is not read.
std::tuple<int, int> fold_extrema(int vmax, int vmin, int n, i32 nds) {
    for (int64_t k = 1; k < n; ++k) {
        const int32_t x = nds[k];
        if (x < vmin) vmin = x;
        if (x > vmax) vmax = x;
    }
    return {vmax, vmin};
}

// rshape[0] is not read.
int largest_after_first(int seed, int nd, i32 rshape) { return largest_entry(seed, rshape, 1, nd); }
int largest_extent(int seed, int nd, i32 shape) { return largest_entry(seed, shape, 0, nd); }

int count_non_singleton(i32 eshape, int seed) {
    return count_entries(seed, eshape, 0, eshape.size, [](int32_t x) { return x > 1; });
}

}  // namespace

FRAGMENTS_KERNEL(sum_of_jdims, "jdims", 628);
FRAGMENTS_KERNEL(sum_of_idims, "idims", 627);
FRAGMENTS_KERNEL(sum_of_nnzs, "nnzs", 294);
FRAGMENTS_KERNEL(add_stacked_extents, "resshape shape", 253);
FRAGMENTS_KERNEL(fold_extrema, "nds", 587);
FRAGMENTS_KERNEL(largest_after_first, "rshape", 298);
FRAGMENTS_KERNEL(largest_extent, "shape", 65, 52);
FRAGMENTS_KERNEL(count_non_singleton, "eshape", 581);

}  // namespace fragments
