// One stacked expression as the kernels that read and rebuild it see it:
// views of its parts, each positioned at the part's stack position, and
// the entry copies by which an operand's entries reach a result.
#pragma once

#include <cstdint>

#include "../frame/fragments.hpp"
#include "../params/atoms.hpp"

namespace fragments {

// Cursors and counters are int32 in the kernels' arguments and results;
// they are kept in 64 bits while a kernel runs and wrap on the way out.
inline int as_int(int64_t v) { return wrap_to_int32(v); }

// What a kernel takes of an operand's elements: their entries and atoms.
struct operand_extent {
    i32 ptr;      // row pointer
    i32 codeptr;  // program pointer

    int64_t entries(int64_t e) const { return int64_t{ptr[e + 1]} - ptr[e]; }
    int64_t atoms_of(int64_t e) const { return int64_t{codeptr[ptr[e + 1]]} - codeptr[ptr[e]]; }
};

inline operand_extent operand_extent_at(i32 wi32, int codeptr, int ptr) {
    return {wi32.from(ptr), wi32.from(codeptr)};
}

// An operand on the operand stack.
struct operand_expression : operand_extent {
    i64 nidxs;
    f64 cof;
    atoms program;
};

inline operand_expression operand_at(i32 wi32, i64 wi64, f64 wf64, int cconst, int code, int codeptr, int cof,
                                     int nidxs, int ptr) {
    return {operand_extent_at(wi32, codeptr, ptr), wi64.from(nidxs), wf64.from(cof),
            atoms{wi32.from(code), wf64.from(cconst)}};
}

// A result's parts on the result stack. `sp` is used by sparse results only.
struct result_parts {
    i32 ptr;
    i64 sp;
    i64 nidxs;
    f64 cof;
    i32 codeptr;
    atoms program;
};

inline result_parts result_at(i32 ri32, i64 ri64, f64 rf64, int rcconst, int rcode, int rcodeptr, int rcof,
                              int rnidxs, int rptr, int rsp = 0) {
    return {ri32.from(rptr), ri64.from(rsp),      ri64.from(rnidxs),
            rf64.from(rcof), ri32.from(rcodeptr), atoms{ri32.from(rcode), rf64.from(rcconst)}};
}

// The columns of an operand table that locate each operand's parts on the
// operand stack, with its atom count: entry k describes operand k.
struct operand_columns {
    i32 cconst, code, codeptr, cof_base, ncodeatom, nidxs_base, ptr_base;
};

// How an entry copied unchanged carries its program into the result.
enum class program_copy : uint8_t {
    none,         // the result carries no programs: no atom, no program pointer
    unchanged,    // the entry's own atoms (none for an empty program)
    placeholder,  // (2 0.0): the operand carries no programs, the result does
};

// Entry q of x appended at entry cursor `innz` and atom cursor `codeatom`,
// both advanced; program-pointer slot innz + 1 is written after an entry
// that carries a program.
inline void append_entry(const result_parts& r, const operand_expression& x, int64_t q, program_copy how,
                         int64_t& codeatom, int64_t& innz) {
    r.nidxs[innz] = x.nidxs[q];
    r.cof[innz] = x.cof[q];
    if (how != program_copy::none) {
        codeatom = how == program_copy::unchanged
                       ? r.program.append_copy(codeatom, x.program, x.codeptr[q], x.codeptr[q + 1] - x.codeptr[q])
                       : r.program.append_placeholder(codeatom);
        r.codeptr[innz + 1] = as_int(codeatom);
    }
    ++innz;
}

// Entry q of x scaled by c: fixed term c times the operand's and, with
// programs, its atoms followed by (2 c)(5).
inline void append_scaled_entry(const result_parts& r, const operand_expression& x, int64_t q, double c,
                                bool programs, int64_t& codeatom, int64_t& innz) {
    r.nidxs[innz] = x.nidxs[q];
    r.cof[innz] = x.cof[q] * c;
    if (programs) {
        codeatom = r.program.append_scaled_copy(codeatom, x.program, x.codeptr[q], x.codeptr[q + 1], c);
        r.codeptr[innz + 1] = as_int(codeatom);
    }
    ++innz;
}

// A result built element by element from copies of operand elements, with
// its three running counts.
struct result_writer {
    result_parts r;
    int64_t codeatom = 0;
    int64_t ielem = 0;
    int64_t innz = 0;

    void copy_element(const operand_expression& x, int64_t e, program_copy how) {
        for (int64_t q = x.ptr[e], end = x.ptr[e + 1]; q < end; ++q) append_entry(r, x, q, how, codeatom, innz);
    }

    void scale_element(const operand_expression& x, int64_t e, double c, bool programs) {
        for (int64_t q = x.ptr[e], end = x.ptr[e + 1]; q < end; ++q)
            append_scaled_entry(r, x, q, c, programs, codeatom, innz);
    }

    // Closes an element of a dense result.
    void close() {
        r.ptr[ielem + 1] = as_int(innz);
        ++ielem;
    }

    // Closes an element of a sparse result at its linear index.
    void close(int64_t linear) {
        r.sp[ielem] = linear;
        close();
    }
};

}  // namespace fragments
