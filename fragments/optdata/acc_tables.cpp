// The model's ACC tables beside the task: per ACC element (one row of one
// ACC) its ACC, offset, AFE and scale; per scalar variable the ACC it forms
// a row of, if any; the ACC row list that the append of ACCs takes; and the
// small filters and maxima around them. All tables are the caller's, sized
// by the caller; entries are written at the positions given.
#include "../index/shapes.hpp"
#include "common.hpp"

namespace fragments {
namespace {

// n ACCs of size d: element aconidxs[i*d + j] is row j of ACC accidxs[i],
// formed by AFE afeidxs[i*d + j], with scale 1.0 (which undoes an earlier
// off-diagonal scale). The position i*d + j is a running 32-bit sum.
void record_acc_elements(i32 accidxs, i32 acon_elm_accid, i32 acon_elm_afe, i32 acon_elm_ofs, f64 acon_elm_scale,
                         i32 aconidxs, i32 afeidxs, int d, int n) {
    if (n <= 0 || d <= 0) return;
    int32_t row0 = 0;
    for (int64_t i = 0; i < n; ++i, row0 = wrap_add32(row0, d)) {
        for (int32_t j = 0; j < d; ++j) {
            const int32_t at = wrap_add32(row0, j);
            const int32_t e = aconidxs[at];
            acon_elm_accid[e] = accidxs[i];
            acon_elm_ofs[e] = j;
            acon_elm_afe[e] = afeidxs[at];
            acon_elm_scale[e] = 1.0;
        }
    }
}

// Marks the n variables as in no ACC.
void clear_acc_membership(int n, i32 nativeidxs, i32 var_elm_acc_idx) {
    for (int64_t k = 0; k < n; ++k) var_elm_acc_idx[nativeidxs[k]] = -1;
}

// Variable i of the n forms row i mod d of ACC accidxs[i div d]. Without a
// positive size there is no ACC to place a variable in: nothing is written
// and nothing is divided.
void place_acc_members(i32 accidxs, int d, int n, i32 nativeidxs, i32 var_elm_acc_idx, i32 var_elm_acc_ofs) {
    if (d <= 0) return;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t h = nativeidxs[i];
        var_elm_acc_idx[h] = accidxs[i / d];
        var_elm_acc_ofs[h] = i % d;
    }
}

// n rows of the ACC row list from the views' first positions.
void write_acc_rows(i32 to_afe, f64 to_b, i32 afe, f64 b, int64_t n) {
    copy_slots(to_afe, afe, n);
    copy_slots(to_b, b, n);
}

// Rows accpos .. accpos + n - 1 of the ACC row list: the AFEs from afepos,
// the b values from position 0.
void acc_rows(i32 accafeidxs, f64 accb, i32 afeidxs, int afepos, int accpos, f64 b, int n) {
    write_acc_rows(accafeidxs.from(accpos), accb.from(accpos), afeidxs.from(afepos), b, n);
}

// A lower block of n rows, then an upper block of n rows on the same AFEs.
void acc_rows_lower_upper(i32 accafeidxs, f64 accb, i32 afeidxs, int afepos, int accpos, f64 lb, int n, f64 ub) {
    const i32 afe = afeidxs.from(afepos);
    write_acc_rows(accafeidxs.from(accpos), accb.from(accpos), afe, lb, n);
    write_acc_rows(accafeidxs.from(int64_t{accpos} + n), accb.from(int64_t{accpos} + n), afe, ub, n);
}

// The positive entries of idxs (the variables) narrowed to int32; the
// constant term and PSD elements are dropped.
int size_variable_indices(int nkept, i64 idxs) {
    return count_entries(nkept, idxs, 0, idxs.size, [](int64_t h) { return h > 0; });
}

int keep_variable_indices(i64 idxs, int nkept, i32 nativeidxs) {
    int64_t p = nkept;
    for (int64_t i = 0; i < idxs.size; ++i)
        if (idxs[i] > 0) nativeidxs[p++] = task_column(idxs[i]);
    return as_int(p);
}

int largest_acc_index(i32 accidxs, int maxidx) { return largest_entry(maxidx, accidxs, 0, accidxs.size); }

// Entry 0 is not read.
int largest_index_after_first(int maxidx, i32 nativeidxs) {
    return largest_entry(maxidx, nativeidxs, 1, nativeidxs.size);
}

}  // namespace

FRAGMENTS_KERNEL(record_acc_elements, "accidxs acon_elm_accid acon_elm_afe acon_elm_ofs acon_elm_scale aconidxs afeidxs",
                 4);
FRAGMENTS_KERNEL(clear_acc_membership, "nativeidxs var_elm_acc_idx", 10);
FRAGMENTS_KERNEL(place_acc_members, "accidxs nativeidxs var_elm_acc_idx var_elm_acc_ofs", 9);
FRAGMENTS_KERNEL(acc_rows, "accafeidxs accb afeidxs b", 2);
FRAGMENTS_KERNEL(acc_rows_lower_upper, "accafeidxs accb afeidxs lb ub", 1);
FRAGMENTS_KERNEL(keep_variable_indices, "idxs nativeidxs", 14, 12);
FRAGMENTS_KERNEL(size_variable_indices, "idxs", 13, 11);
FRAGMENTS_KERNEL(largest_acc_index, "accidxs", 3);
FRAGMENTS_KERNEL(largest_index_after_first, "nativeidxs", 6, 5);

}  // namespace fragments
