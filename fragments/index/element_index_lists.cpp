// Lists of element indices with coefficients: duplicates merged with their
// coefficients summed (in list order or through a sorting permutation),
// the merged length counted beforehand, and the order, range and shape
// tests of such lists and of an expression's row pointer.
//
// `out` is the slot of the last entry already written: the caller has put
// the first input entry there, so entry 0 is only compared. A run is a
// stretch whose element indices do not increase, so unsorted input merges
// into the current run rather than failing.
#include <tuple>

#include "common.hpp"

namespace fragments {
namespace {

// Entries 1 .. m-1 in the order entry(k): a rise over the previous entry
// opens the next slot, anything else adds into the current one. Every slot
// written lies at or before the entry read, so list order may merge in place.
template <class Entry>
int merge_runs(f64 cof, f64 cof_, i64 inst, i64 inst_, int out, Entry entry) {
    int64_t slot = out;
    for (int64_t k = 1; k < inst_.size; ++k) {
        const int64_t e = entry(k);
        if (inst_[entry(k - 1)] < inst_[e]) {
            ++slot;
            inst[slot] = inst_[e];
            cof[slot] = cof_[e];
        } else {
            cof[slot] += cof_[e];
        }
    }
    return wrap_to_int32(slot);
}

// The slot merge_runs would return, with nothing written.
template <class Entry>
int count_runs(i64 inst_, int out, Entry entry) {
    int64_t slot = out;
    for (int64_t k = 1; k < inst_.size; ++k)
        if (inst_[entry(k - 1)] < inst_[entry(k)]) ++slot;
    return wrap_to_int32(slot);
}

constexpr auto list_order = [](int64_t k) { return k; };
inline auto permutation_order(i64 perm) {
    return [perm](int64_t k) { return perm[k]; };
}

// ---- merges and their sizing passes -------------------------------------------------

int merge_in_list_order(f64 cof, f64 cof_, i64 inst, i64 inst_, int out) {
    return merge_runs(cof, cof_, inst, inst_, out, list_order);
}

// Two kernels of one behaviour; the input is only read, so the output is
// another array.
int merge_in_permutation_order(f64 cof, f64 cof_, i64 inst, i64 inst_, int out, i64 perm) {
    return merge_runs(cof, cof_, inst, inst_, out, permutation_order(perm));
}
int merge_in_permutation_order_twin(f64 cof, f64 cof_, i64 inst, i64 inst_, int out, i64 perm) {
    return merge_runs(cof, cof_, inst, inst_, out, permutation_order(perm));
}

int merged_slot(i64 inst_, int out) { return count_runs(inst_, out, list_order); }
int merged_slot_permuted(i64 inst_, int out, i64 perm) { return count_runs(inst_, out, permutation_order(perm)); }

// ---- tests ---------------------------------------------------------------------------

bool non_decreasing(i64 inst_, bool ok) {
    for (int64_t k = 1; k < inst_.size && ok; ++k) ok = inst_[k - 1] <= inst_[k];
    return ok;
}

// n counts, not the buffer's length.
bool any_outside_size(bool bad, i64 inst_, int n, int64_t size) {
    for (int64_t k = 0; k < n && !bad; ++k) bad = outside_extent(inst_[k], size);
    return bad;
}

// The order and range of a merged list.
bool strictly_increasing_in_size(i64 inst, bool ok, int64_t size) {
    for (int64_t k = 0; k < inst.size && ok; ++k)
        ok = !outside_extent(inst[k], size) && (k == 0 || inst[k - 1] < inst[k]);
    return ok;
}

// Three independent tests, each ANDed into its own flag. With nelem <= 0
// no element index is read: strict increase over no elements holds.
std::tuple<bool, bool, bool> validate_expression(i64 inst, bool instok, int nelem, i64 ptrb, bool ptrbok,
                                                 bool shapeok, int64_t size, i32 thisshape) {
    for (int64_t k = 0; k < thisshape.size && shapeok; ++k) shapeok = thisshape[k] >= 0;
    for (int64_t k = 0; k < nelem && ptrbok; ++k) ptrbok = ptrb[k] <= ptrb[k + 1];
    if (inst.size > 0 && nelem > 0 && instok) {
        // Strict increase makes the two end tests enough for the whole range.
        instok = inst[0] >= 0 && inst[nelem - 1] < size;
        for (int64_t k = 1; k < nelem && instok; ++k) instok = inst[k - 1] < inst[k];
    }
    return {instok, ptrbok, shapeok};
}

}  // namespace

FRAGMENTS_KERNEL(merge_in_list_order, "cof cof_ inst inst_", 623, 616);
FRAGMENTS_KERNEL(merge_in_permutation_order, "cof cof_ inst inst_ perm", 618);
FRAGMENTS_KERNEL(merge_in_permutation_order_twin, "cof cof_ inst inst_ perm", 625);
FRAGMENTS_KERNEL(merged_slot, "inst_", 622, 615);
FRAGMENTS_KERNEL(merged_slot_permuted, "inst_ perm", 624, 617);
FRAGMENTS_KERNEL(non_decreasing, "inst_", 621, 614);
FRAGMENTS_KERNEL(any_outside_size, "inst_", 620);
FRAGMENTS_KERNEL(strictly_increasing_in_size, "inst", 603);
FRAGMENTS_KERNEL(validate_expression, "inst ptrb thisshape", 572);

}  // namespace fragments
