// Column buckets on the scratch stack: the entries of a triplet matrix, or
// the stored elements of a sparse expression, grouped by column so that
// the products can walk a constant matrix or an expression column by
// column without sorting it.
#include "products.hpp"

namespace fragments {
namespace {

void bucket_matrix_columns(int ncols, int mnnz, i32 msubj, i32 xi32, int colptr, int perm) {
    build_column_bucket(xi32.from(colptr), xi32.from(perm), ncols, mnnz, [&](int64_t e) { return msubj[e]; });
}

// The bucket, then n + 1 zeroed slots at pos for the next kernel's table.
void bucket_matrix_columns_then_zero(int n, int pos, int colptr, int ncols, int mnnz, int perm, i32 msubj,
                                     i32 xi32) {
    bucket_matrix_columns(ncols, mnnz, msubj, xi32, colptr, perm);
    fill_slots(xi32.from(pos), row_pointer_slots(n), 0);
}

// Stored element s of E lies in column sp[s] mod ncol.
void bucket_expression_columns(int ncol, int perm, int colptr, int nelem, int sp, i64 wi64, i32 xi32) {
    const i64 pattern = wi64.from(sp);
    build_column_bucket(xi32.from(colptr), xi32.from(perm), ncol, nelem,
                        [&](int64_t s) { return pattern[s] % ncol; });
}

}  // namespace

FRAGMENTS_KERNEL(bucket_matrix_columns, "msubj xi32", 450);
FRAGMENTS_KERNEL(bucket_matrix_columns_then_zero, "msubj xi32", 466);
FRAGMENTS_KERNEL(bucket_expression_columns, "wi64 xi32", 476);

}  // namespace fragments
