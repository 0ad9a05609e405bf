// Shared by the arithmetic kernels: the sum rule, by which every term of a
// weighted operand reaches a result once, with its coefficient program.
#pragma once

#include <cstdint>

#include "../frame/fragments.hpp"
#include "../params/atoms.hpp"
#include "../stack/expression.hpp"

namespace fragments {

// What a term's program becomes in the result.
enum class program_rule : uint8_t {
    none,         // the result carries no programs: no atoms, no program pointer
    placeholder,  // the operand carries none: (2 0.0), the weight stays out of it
    scaled,       // the operand's own atoms, then (2 w)(5)
};

// The parts of a result that terms are appended to, each view positioned
// at the start of its part.
struct term_target {
    i64 nidxs;
    f64 cof;
    i32 codeptr;
    atoms program;
};

inline term_target result_terms(int rnidxs, int rcof, int rcodeptr, int rcode, int rcconst, f64 rf64, i32 ri32,
                                i64 ri64) {
    return {ri64.from(rnidxs), rf64.from(rcof), ri32.from(rcodeptr), {ri32.from(rcode), rf64.from(rcconst)}};
}

// One weighted operand on the operand stack, each view positioned at the
// start of its part.
struct weighted_operand {
    i32 ptr;
    i64 nidxs;
    f64 cof;
    i32 codeptr;
    atoms program;
    double weight;
    program_rule rule;
};

// Appends the terms of element e of x at entry cursor q and atom cursor a,
// advancing both. Program-pointer slot q + 1 is written after each term
// that gets a program; slot 0 is the caller's.
//
// The views and cursors are copied into locals first: stores through the
// result views could otherwise alias them, and each would be reloaded for
// every term. The program rule is settled once per element, not per term.
[[gnu::always_inline]] inline void append_element(const term_target& r, const weighted_operand& x, int64_t e,
                                                  int64_t& q_io, int64_t& a_io) {
    const i64 nidxs = x.nidxs, to_nidxs = r.nidxs;
    const f64 cof = x.cof, to_cof = r.cof;
    const i32 to_codeptr = r.codeptr;
    const double weight = x.weight;
    const int64_t first = x.ptr[e], last = x.ptr[e + 1];
    int64_t q = q_io, a = a_io;
    switch (x.rule) {
        case program_rule::none:
            for (int64_t j = first; j < last; ++j, ++q) {
                to_nidxs[q] = nidxs[j];
                to_cof[q] = weight * cof[j];
            }
            break;
        case program_rule::placeholder: {
            const atoms program = r.program;
            for (int64_t j = first; j < last; ++j, ++q) {
                to_nidxs[q] = nidxs[j];
                to_cof[q] = weight * cof[j];
                a = program.append_placeholder(a);
                to_codeptr[q + 1] = static_cast<int32_t>(a);
            }
            break;
        }
        case program_rule::scaled: {
            const atoms program = r.program, from = x.program;
            const i32 codeptr = x.codeptr;
            for (int64_t j = first; j < last; ++j, ++q) {
                to_nidxs[q] = nidxs[j];
                to_cof[q] = weight * cof[j];
                a = program.append_scaled_copy(a, from, codeptr[j], codeptr[j + 1], weight);
                to_codeptr[q + 1] = static_cast<int32_t>(a);
            }
            break;
        }
    }
    q_io = q;
    a_io = a;
}

// The operand-table columns that the fill kernels of a sum read: part
// positions and atom counts, and the weights.
struct operand_table : operand_columns {
    f64 w;
};

// Operand k of the table as the sum rule sees it; `p` says whether the
// result carries programs.
inline weighted_operand table_operand(const operand_table& t, int64_t k, bool p, i32 wi32, i64 wi64,
                                      f64 wf64) {
    const program_rule rule = !p ? program_rule::none
                              : t.ncodeatom[k] > 0 ? program_rule::scaled
                                                   : program_rule::placeholder;
    weighted_operand x{wi32.from(t.ptr_base[k]), wi64.from(t.nidxs_base[k]), wf64.from(t.cof_base[k]),
                       {}, {}, t.w[k], rule};
    // The program columns may be absent when no operand's programs are copied.
    if (rule == program_rule::scaled) {
        x.codeptr = wi32.from(t.codeptr[k]);
        x.program = {wi32.from(t.code[k]), wf64.from(t.cconst[k])};
    }
    return x;
}

// Atoms that the sum rule gives the terms of one operand: its own plus two
// per term when it carries programs, one placeholder per term otherwise.
inline int64_t summed_atoms(int32_t ncodeatom, int32_t nnz) {
    return ncodeatom > 0 ? int64_t{ncodeatom} + 2 * int64_t{nnz} : int64_t{nnz};
}

// Entries, and with programs atoms, that a sum of the first n operands of
// the table writes, added to the counters.
inline void add_sum_totals(bool p, int n, i32 ncodeatom, i32 nnz, int64_t& rncodeatom, int64_t& rnnz) {
    for (int64_t k = 0; k < n; ++k) {
        rnnz += nnz[k];
        if (p) rncodeatom += summed_atoms(ncodeatom[k], nnz[k]);
    }
}

}  // namespace fragments
