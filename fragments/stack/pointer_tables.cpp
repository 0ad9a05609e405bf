// Upkeep of row-pointer and fill-pointer tables of rnelem + 1 slots:
// zeroing, prefix sums, and the shift that turns row ends into a row
// pointer.
#include "common.hpp"

namespace fragments {
namespace {

void zero_row_pointer(i32 ri32, int rnelem, int rptr) { fill_slots(ri32.from(rptr), row_pointer_slots(rnelem), 0); }

void zero_program_fill_pointers(int p, int rnelem, int xcodeptr, i32 xi32) {
    if (p > 0) fill_slots(xi32.from(xcodeptr), row_pointer_slots(rnelem), 0);
}

// Slots 0 to last.
void zero_slots_through(int pos, i32 wi32, int last) { fill_slots(wi32.from(pos), row_pointer_slots(last), 0); }

void sum_row_counts(i32 ri32, int rnelem, int rptr) { prefix_sum(ri32.from(rptr), rnelem); }

void sum_program_counts(int p, int rnelem, int xcodeptr, i32 xi32) {
    if (p > 0) prefix_sum(xi32.from(xcodeptr), rnelem);
}

// Slots 1 to rnelem take the old slots 0 to rnelem - 1, top down so no
// slot is read after it is overwritten; slot 0 is the caller's to reset.
void shift_row_ends_up(i32 ri32, int rnelem, int rptr) {
    i32 table = ri32.from(rptr);
    for (int64_t k = rnelem; k >= 1; --k) table[k] = table[k - 1];
}

}  // namespace

FRAGMENTS_KERNEL(zero_row_pointer, "ri32", 514);
FRAGMENTS_KERNEL(zero_program_fill_pointers, "xi32", 515);
FRAGMENTS_KERNEL(zero_slots_through, "wi32", 488);
FRAGMENTS_KERNEL(sum_row_counts, "ri32", 518);
FRAGMENTS_KERNEL(sum_program_counts, "xi32", 519);
FRAGMENTS_KERNEL(shift_row_ends_up, "ri32", 522);

}  // namespace fragments
