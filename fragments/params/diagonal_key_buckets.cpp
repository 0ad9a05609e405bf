// The key bucketing steps that the diagonal products take their column
// orders from: counting and scattering the keys of a sparse expression's
// pattern on the operand stack, scattering a parameter operand's keys on
// the scratch stack, and a running sum over a given number of slots. The
// zeroing, the count of scratch keys and the other running sum are the
// family's own steps (key_buckets.cpp).
#include "key_buckets.hpp"

namespace fragments {
namespace {

void count_pattern_buckets(int m, int xptr, int n, int sp, i64 wi64, i32 xi32) {
    count_by_bucket(xi32.from(xptr), wi64.from(sp), n, m);
}

// Sums n slots from xptr, n - 1 additions: the counts of m buckets in
// slots 1 .. m become the bucket starts with n = m + 1.
void sum_bucket_slots(int n, int xptr, i32 xi32) { running_sum(xi32.from(xptr), 0, int64_t{n} - 1); }

void scatter_pattern_buckets(int m, int xperm, int xptr, int n, int sp, i64 wi64, i32 xi32) {
    scatter_by_bucket(xi32.from(xptr), xi32.from(xperm), wi64.from(sp), n, m);
}

void scatter_param_key_buckets(int m, int n, int xperm, int xptr, int xsp, i32 xi32, i64 xi64) {
    scatter_by_bucket(xi32.from(xptr), xi32.from(xperm), xi64.from(xsp), n, m);
}

}  // namespace

FRAGMENTS_KERNEL(count_pattern_buckets, "wi64 xi32", 339);
FRAGMENTS_KERNEL(sum_bucket_slots, "xi32", 348);
FRAGMENTS_KERNEL(scatter_pattern_buckets, "wi64 xi32", 341);
FRAGMENTS_KERNEL(scatter_param_key_buckets, "xi32 xi64", 349);

}  // namespace fragments
