// The program store: per native row r the range of its stored terms,
// row_param_ptrb[r] up to row_param_ptre[r] - 1, and the code position of
// their first atom, row_code_ptr[r]; per stored term its program length
// (param_code_sizes) and native index (param_varidx); the atoms of a row's
// terms back to back in `code` and `cconst`.
//
// Rows are filled from a compacted expression on the result stack, whose
// parts the kernels take by position.
#pragma once

#include <cstdint>

#include "../frame/fragments.hpp"
#include "atoms.hpp"

namespace fragments {

// The source expression's row pointer, program pointer and opcodes.
struct stored_source {
    i32 ptr;
    i32 codeptr;
    i32 code;

    int64_t first_entry(int64_t v) const { return ptr[v]; }
    int64_t end_entry(int64_t v) const { return ptr[v + 1]; }
    int64_t program_start(int64_t e) const { return codeptr[e]; }
    int64_t program_length(int64_t e) const { return int64_t{codeptr[e + 1]} - codeptr[e]; }
    // Entries with a trivial program carry no parametric part and are not stored.
    bool stored(int64_t e) const { return !trivial_program(program_length(e), code, codeptr[e]); }

    // Stored terms of element v and the sum of their program lengths.
    struct totals {
        int64_t terms = 0;
        int64_t atoms = 0;
    };
    totals stored_in(int64_t v) const {
        totals t;
        for (int64_t e = first_entry(v); e < end_entry(v); ++e) {
            if (!stored(e)) continue;
            ++t.terms;
            t.atoms += program_length(e);
        }
        return t;
    }
};

inline stored_source stored_source_at(i32 ri32, int code, int codeptr, int ptr) {
    return {ri32.from(ptr), ri32.from(codeptr), ri32.from(code)};
}

}  // namespace fragments
