// Merged variable lists: the increasing distinct values of an int64 list of
// variable indices, narrowed to int32 (their low 32 bits), for a list that
// the caller ordered through a permutation; with a sortedness test and a
// plain narrowing copy.
#include "../index/common.hpp"

namespace fragments {
namespace {

// The flag, kept only when each of the first n entries is below the next.
bool strictly_increasing(bool flag, int n, i64 varidxs) {
    for (int64_t k = 0; k + 1 < n && flag; ++k) flag = varidxs[k] < varidxs[k + 1];
    return flag;
}

// varidxs32[1 + i] = varidxs[i] narrowed for i < n; slot 0 is the caller's.
void narrow_from_slot_one(int n, i64 varidxs, i32 varidxs32) {
    const i32 to = varidxs32.from(1);
    for (int64_t i = 0; i < n; ++i) to[i] = static_cast<int32_t>(varidxs[i]);
}

// visit(value) for the value after each increase of the sequence
// varidxs[perm[0]], ..., varidxs[perm[n-1]]; its first value is not visited.
template <class Visit>
void for_each_increase(int n, i64 perm, i64 varidxs, Visit visit) {
    if (n <= 1) return;
    int64_t previous = varidxs[perm[0]];
    for (int64_t k = 1; k < n; ++k) {
        const int64_t value = varidxs[perm[k]];
        if (previous < value) visit(value);
        previous = value;
    }
}

// count plus the number of increases: with a seed of 1, the distinct values.
int count_increases(int n, int count, i64 perm, i64 varidxs) {
    int64_t total = count;
    for_each_increase(n, perm, varidxs, [&](int64_t) { ++total; });
    return wrap_to_int32(total);
}

// Writes the value after each increase from slot pos; the first value is
// the caller's to place.
int fill_increases(int pos, int n, i64 perm, i64 varidxs, i32 varidxs32) {
    int64_t next = pos;
    for_each_increase(n, perm, varidxs, [&](int64_t value) { varidxs32[next++] = static_cast<int32_t>(value); });
    return wrap_to_int32(next);
}

}  // namespace

FRAGMENTS_KERNEL(strictly_increasing, "varidxs", 245);
FRAGMENTS_KERNEL(narrow_from_slot_one, "varidxs varidxs32", 246);
FRAGMENTS_KERNEL(count_increases, "perm varidxs", 247);
FRAGMENTS_KERNEL(fill_increases, "perm varidxs varidxs32", 248);

}  // namespace fragments
