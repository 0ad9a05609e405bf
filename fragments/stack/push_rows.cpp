// Expressions given row by row: compressed rows with a constant term per
// row, and constant vectors (one constant entry per nonzero element).
#include <algorithm>

#include "common.hpp"

namespace fragments {
namespace {

// Every row gets its terms and then exactly one constant entry, also when
// that constant is 0.0, so the result has (terms + nelem) entries.
void push_compressed_rows(f64 bfix, int cof, f64 cof_v, f64 doubles, i32 ints, i64 longs, int nd, int nelem,
                          int nidxs, int ptr, i64 ptrb, i32 shape, int shapepos, i64 subj) {
    copy_slots(ints.from(shapepos), shape, nd);
    i32 rows = ints.from(ptr);
    i64 natives = longs.from(nidxs);
    f64 fixed = doubles.from(cof);
    rows[0] = 0;
    int64_t entries = 0;
    for (int64_t r = 0; r < nelem; ++r) {
        const int64_t terms = std::max<int64_t>(wrap_sub64(ptrb[r + 1], ptrb[r]), 0);
        copy_slots(natives.from(entries), subj.from(ptrb[r]), terms);
        copy_slots(fixed.from(entries), cof_v.from(ptrb[r]), terms);
        entries += terms;
        natives[entries] = 0;
        fixed[entries] = bfix[r];
        ++entries;
        rows[r + 1] = static_cast<int32_t>(entries);
    }
}

// NaN is pushed: only values equal to zero (either sign) are left out.
bool is_pushed_constant(double x) { return x != 0.0; }

// Continues a result that already holds nnz entries; slot 0 of the row
// pointer is the caller's.
int push_constant_vector(f64 bfix, int nelem, int nnz, int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs,
                         int rptr) {
    i32 rows = ri32.from(rptr);
    i64 natives = ri64.from(rnidxs);
    f64 fixed = rf64.from(rcof);
    int64_t entries = nnz;
    for (int64_t e = 0; e < nelem; ++e) {
        const double x = bfix[e];
        if (is_pushed_constant(x)) {
            natives[entries] = 0;
            fixed[entries] = x;
            ++entries;
        }
        rows[e + 1] = static_cast<int32_t>(entries);
    }
    return static_cast<int>(entries);
}

// Sizing pass of push_constant_vector over the whole of `bfix`.
int count_constant_entries(f64 bfix, int nnz) {
    int64_t entries = nnz;
    for (int64_t e = 0; e < bfix.size; ++e) entries += is_pushed_constant(bfix[e]);
    return static_cast<int>(entries);
}

}  // namespace

FRAGMENTS_KERNEL(push_compressed_rows, "bfix cof_v f64 i32 i64 ptrb shape subj", 601);
FRAGMENTS_KERNEL(push_constant_vector, "bfix rf64 ri32 ri64", 403);
FRAGMENTS_KERNEL(count_constant_entries, "bfix", 400);

}  // namespace fragments
