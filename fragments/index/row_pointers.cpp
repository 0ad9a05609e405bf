// Compressed row pointers from sorted row indices, and their test.
#include "common.hpp"

namespace fragments {
namespace {

// ptrb[r] = the first position at or after pos whose row is not below r,
// for rows whose indices stand in order from pos. Only equality with the
// current row advances the cursor, so the first row index out of order or
// out of range stops the walk for good and the returned cursor stays below
// nnz: that is how the caller detects it. ptrb[nrows] is left to the
// caller.
int64_t row_pointers_from_sorted(int nrows, int64_t nnz, int64_t pos, i64 ptrb, i32 subi) {
    for (int64_t r = 0; r < nrows; ++r) {
        ptrb[r] = pos;
        while (pos < nnz && subi[pos] == r) ++pos;
    }
    return pos;
}

// Clears the flag unless ptrb[0 .. nrows] never decreases.
bool pointers_are_monotone(int nrows, i64 ptrb, bool valid) {
    for (int64_t k = 0; valid && k < nrows; ++k) valid = ptrb[k] <= ptrb[k + 1];
    return valid;
}

}  // namespace

FRAGMENTS_KERNEL(row_pointers_from_sorted, "ptrb subi", 637);
FRAGMENTS_KERNEL(pointers_are_monotone, "ptrb", 604);

}  // namespace fragments
