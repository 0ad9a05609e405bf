// Stack preparation: marking unused slots so a read before a write shows.
#include "../frame/fragments.hpp"

namespace fragments {
namespace {

constexpr int32_t int32_sentinel = 99999;
constexpr int64_t int64_sentinel = 99998;
constexpr double float64_sentinel = 99997.0;
constexpr int32_t unset_row_pointer = -9999;

template <class T>
void fill(strided<T> target, int64_t first, int64_t count, T value) {
    for (int64_t k = 0; k < count; ++k) target[first + k] = value;
}

void fill_int32_sentinel(i32 target, int n, int pos) { fill(target, pos, n, int32_sentinel); }
void fill_int64_sentinel(i64 target, int n, int pos) { fill(target, pos, n, int64_sentinel); }
void fill_float64_sentinel(f64 target, int n, int pos) { fill(target, pos, n, float64_sentinel); }

// A row pointer of rnelem elements has rnelem + 1 slots.
void mark_row_pointer_unset(i32 ri32, int rnelem, int rptr) {
    if (rnelem >= 0) fill(ri32, rptr, int64_t{rnelem} + 1, unset_row_pointer);
}

void zero_fixed_terms(int rcof, f64 rf64, int rnnz) { fill(rf64, rcof, rnnz, 0.0); }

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
