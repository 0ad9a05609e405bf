// Result-stack fills for the layout of an outer product with a parameter
// vector: entry j*nnz + k for parameter j and operand entry k.
#include "../frame/fragments.hpp"

namespace fragments {
namespace {

// The operand's nnz native indices, once per parameter.
void repeat_native_indices(int nidxs, int nnz, i64 ri64, int n, int rnidxs, i64 wi64) {
    if (nnz <= 0) return;
    const i64 block = wi64.from(nidxs);
    for (int64_t j = 0; j < n; ++j) copy_slots(ri64.from(rnidxs + j * int64_t{nnz}), block, nnz);
}

void fill_unset_native_indices(i64 ri64, int rnidxs, int n) {
    fill_slots(ri64.from(rnidxs), n, int64_t{-999});
}

// Row pointer of n elements of nnz entries each: slots 0 to n, k*nnz in
// 32-bit wrap-around arithmetic.
void write_uniform_row_pointer(int nnz, i32 ri32, int n, int rptr) {
    const i32 ptr = ri32.from(rptr);
    for (int64_t k = 0; k <= n; ++k) ptr[k] = wrap_mul32(static_cast<int32_t>(k), nnz);
}

}  // namespace

FRAGMENTS_KERNEL(repeat_native_indices, "ri64 wi64", 335);
FRAGMENTS_KERNEL(fill_unset_native_indices, "ri64", 334);
FRAGMENTS_KERNEL(write_uniform_row_pointer, "ri32", 333);

}  // namespace fragments
