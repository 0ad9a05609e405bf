// Shared by the kernels that stack n expressions along one axis: the
// operand-table columns they read, and the element copy by which every
// operand element reaches the result unchanged.
#pragma once

#include <cstdint>

#include "common.hpp"
#include "expression.hpp"

namespace fragments {

// Operand k of the table and how its programs are copied: its own atoms
// when it carries programs, else the placeholder when `placeholders` is
// on, else none.
struct stacked_operand {
    operand_expression x;
    program_copy how;
};

inline stacked_operand stacked_operand_at(const operand_columns& t, int64_t k, bool placeholders, i32 wi32,
                                          i64 wi64, f64 wf64) {
    stacked_operand o{{{wi32.from(t.ptr_base[k]), {}}, wi64.from(t.nidxs_base[k]), wf64.from(t.cof_base[k]), {}},
                      placeholders ? program_copy::placeholder : program_copy::none};
    // The program columns may be absent when no operand carries programs.
    if (t.ncodeatom[k] > 0) {
        o.x.codeptr = wi32.from(t.codeptr[k]);
        o.x.program = {wi32.from(t.code[k]), wf64.from(t.cconst[k])};
        o.how = program_copy::unchanged;
    }
    return o;
}

// A stacking result: its row pointer, and with `programs` its program
// pointer, start at 0, written here; every element copied goes after the
// last one.
struct stacking_writer : result_writer {
    stacking_writer(const result_parts& r, bool programs) : result_writer{r} {
        r.ptr[0] = 0;
        if (programs) r.codeptr[0] = 0;
    }

    void copy(const stacked_operand& o, int64_t e) { copy_element(o.x, e, o.how); }
};

}  // namespace fragments
