// Stack preparation: marking unused slots so a read before a write shows.
#include "common.hpp"

namespace fragments {
namespace {

constexpr int32_t int32_sentinel = 99999;
constexpr int64_t int64_sentinel = 99998;
constexpr double float64_sentinel = 99997.0;
constexpr int32_t unset_row_pointer = -9999;

void fill_int32_sentinel(i32 target, int n, int pos) { fill_slots(target.from(pos), n, int32_sentinel); }
void fill_int64_sentinel(i64 target, int n, int pos) { fill_slots(target.from(pos), n, int64_sentinel); }
void fill_float64_sentinel(f64 target, int n, int pos) { fill_slots(target.from(pos), n, float64_sentinel); }

// A row pointer of rnelem elements has rnelem + 1 slots.
void mark_row_pointer_unset(i32 ri32, int rnelem, int rptr) {
    fill_slots(ri32.from(rptr), row_pointer_slots(rnelem), unset_row_pointer);
}

void zero_fixed_terms(int rcof, f64 rf64, int rnnz) { fill_slots(rf64.from(rcof), rnnz, 0.0); }

// Writes n - 1 into the one slot at pos.
void put_count_less_one(i64 target, int n, int pos) {
    if (n > 0) target[pos] = int64_t{n} - 1;
}

}  // namespace

FRAGMENTS_KERNEL(fill_int32_sentinel, "i32", 608);
FRAGMENTS_KERNEL(fill_int64_sentinel, "i64", 607);
FRAGMENTS_KERNEL(fill_float64_sentinel, "f64", 606);
FRAGMENTS_KERNEL(mark_row_pointer_unset, "ri32", 376);
FRAGMENTS_KERNEL(zero_fixed_terms, "rf64", 377, 372, 332);
FRAGMENTS_KERNEL(put_count_less_one, "i64", 605);

}  // namespace fragments
