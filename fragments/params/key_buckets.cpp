// Key bucketing on the scratch stack: the column order of a parameter
// operand's keys (or of a sparse expression's pattern), by a counting sort
// pass with int32 pointers in which the bucket of a key is key % m. The
// four steps are called in order with the same m, xptr and xsp; the
// pointers end in the bucket-ends state.
#include "key_buckets.hpp"

namespace fragments {
namespace {

// The n + 1 pointer slots from xptr, zeroed (nothing for n < 0).
void zero_key_buckets(int n, int xptr, i32 xi32) { fill_slots(xi32.from(xptr), row_pointer_slots(n), 0); }

void count_key_buckets(int m, int n, int xptr, int xsp, i32 xi32, i64 xi64) {
    count_by_bucket(xi32.from(xptr), xi64.from(xsp), n, m);
}

void sum_key_buckets(int n, int xptr, i32 xi32) { running_sum(xi32.from(xptr), 0, n); }

void scatter_key_buckets(int m, int n, int xperm, int xptr, int xsp, i32 xi32, i64 xi64) {
    scatter_by_bucket(xi32.from(xptr), xi32.from(xperm), xi64.from(xsp), n, m);
}

// All four steps for the stored elements of a sparse expression, bucketed
// by its column count, the second entry of its shape.
void bucket_pattern_columns(int n, int shape, int sp, i32 wi32, i64 wi64, i32 xi32, int xperm, int xptr) {
    const int m = wi32[int64_t{shape} + 1];
    const i32 ptr = xi32.from(xptr);
    const i64 keys = wi64.from(sp);
    fill_slots(ptr, row_pointer_slots(m), 0);
    count_by_bucket(ptr, keys, n, m);
    running_sum(ptr, 0, m);
    scatter_by_bucket(ptr, xi32.from(xperm), keys, n, m);
}

}  // namespace

FRAGMENTS_KERNEL(zero_key_buckets, "xi32", 363, 346, 338);
FRAGMENTS_KERNEL(count_key_buckets, "xi32 xi64", 364, 347);
FRAGMENTS_KERNEL(sum_key_buckets, "xi32", 365, 340);
FRAGMENTS_KERNEL(scatter_key_buckets, "xi32 xi64", 366);
FRAGMENTS_KERNEL(bucket_pattern_columns, "wi32 wi64 xi32", 374);

}  // namespace fragments
