// Order tests, forward scans and bisections over sorted int64 index lists
// (sparsity patterns and the like). The tests AND into the flag passed in;
// the searches trust the order.
#include <tuple>

#include "common.hpp"

namespace fragments {
namespace {

// list[k] < list[k+1] for every k < n-1; true for n <= 1 without reading.
bool strictly_increasing(i64 list, int64_t n) {
    for (int64_t k = 1; k < n; ++k)
        if (!(list[k - 1] < list[k])) return false;
    return true;
}

bool pattern_is_increasing(bool ok, i64 sp) { return ok && strictly_increasing(sp, sp.size); }
bool prefix_is_increasing(int n, i64 varidxs_, bool ok) { return ok && strictly_increasing(varidxs_, n); }

// The first position k >= pos with k = len(sp) or sp[k] >= lookup: called
// with increasing lookups, each from the previous result, it walks the list
// once.
int scan_lower_bound(int64_t lookup, int64_t pos, i64 sp) {
    while (pos < sp.size && sp[pos] < lookup) ++pos;
    return static_cast<int>(pos);
}

int scan_int_lookup(int lookup, int pos, i64 sp) { return scan_lower_bound(lookup, pos, sp); }
int scan_int64_lookup(int64_t lookup, int pos, i64 sp) { return scan_lower_bound(lookup, pos, sp); }

// Narrows (lo, hi) to neighbours, reading only positions strictly between
// them: lo moves to mid where right_of(mid), hi otherwise. The midpoint's
// sum is taken in 64 bits, so that it stays between the ends for every
// pair of int positions.
template <class RightOf>
std::tuple<int, int> bisect(int lo, int hi, RightOf right_of) {
    while (int64_t{lo} < int64_t{hi} - 1) {
        const int mid = static_cast<int>((int64_t{lo} + hi) / 2);
        if (right_of(mid))
            lo = mid;
        else
            hi = mid;
    }
    return {lo, hi};
}

// Ends with hi at the first position whose value is >= lookup.
std::tuple<int, int> bisect_lower(int lo, int hi, int64_t lookup, i64 values) {
    return bisect(lo, hi, [&](int mid) { return values[mid] < lookup; });
}

// Ends with hi at the first position whose value is > lookup.
std::tuple<int, int> bisect_upper(int lo, int hi, int64_t lookup, i64 values) {
    return bisect(lo, hi, [&](int mid) { return !(lookup < values[mid]); });
}

}  // namespace

FRAGMENTS_KERNEL(pattern_is_increasing, "sp", 42);
FRAGMENTS_KERNEL(prefix_is_increasing, "varidxs_", 40);
FRAGMENTS_KERNEL(scan_int_lookup, "sp", 314);
FRAGMENTS_KERNEL(scan_int64_lookup, "sp", 313);
FRAGMENTS_KERNEL(bisect_lower, "values", 111);
FRAGMENTS_KERNEL(bisect_upper, "values", 110);

}  // namespace fragments
