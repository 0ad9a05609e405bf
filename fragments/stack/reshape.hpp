// Shared by the kernels that reshape one expression -- repeat, transposes,
// axis permutations, slices, picks and sums over an axis. A result element
// is made of whole operand elements, copied entry by entry in the
// operand's order: native indices, fixed terms and programs unchanged.
#pragma once

#include <cstdint>

#include "common.hpp"
#include "expression.hpp"

namespace fragments {

// Programs travel with their entries when the atom count that a kernel
// tests (the operand's or the result's, as its Part says) is positive.
constexpr program_copy programs_if(int64_t atom_count) {
    return atom_count > 0 ? program_copy::unchanged : program_copy::none;
}

// A result built from copies of one operand's elements.
struct reshape_writer : result_writer {
    operand_expression x;
    program_copy how;

    reshape_writer(const result_parts& r, const operand_expression& x, program_copy how, int64_t codeatom = 0,
                   int64_t ielem = 0, int64_t innz = 0)
        : result_writer{r, codeatom, ielem, innz}, x(x), how(how) {}

    // Slot 0 of the row pointer, and with `program_slot` of the program
    // pointer, for the kernels that build a whole result in one call.
    void start(bool program_slot) const {
        r.ptr[0] = 0;
        if (program_slot) r.codeptr[0] = 0;
    }

    void copy(int64_t e) { copy_element(x, e, how); }
};

// What a reshape_writer's copies of operand elements write, added to the
// counts passed in; atoms are counted when `programs` is on.
struct copy_counter {
    operand_extent x;
    bool programs;
    int64_t atoms;
    int64_t entries;

    void add(int64_t e) {
        entries += x.entries(e);
        if (programs) atoms += x.atoms_of(e);
    }
};

}  // namespace fragments
