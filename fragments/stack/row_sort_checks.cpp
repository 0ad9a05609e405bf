// Flags over the rows of an expression: whether they are in normal order,
// and the fixed-term test. Both only ever clear the flag passed in.
#include "../frame/fragments.hpp"
#include "../params/atoms.hpp"

namespace fragments {
namespace {

// Strictly ascending native indices inside every row, in storage order.
bool rows_ascending(bool flag, int nelem, int nidxs, int ptr, i32 wi32, i64 wi64) {
    if (!flag) return false;
    const i64 nidx = wi64.from(nidxs);
    const i32 rows = wi32.from(ptr);
    for (int64_t i = 0; i < nelem; ++i) {
        const int64_t last = rows[i + 1] - 1;
        for (int64_t k = rows[i]; k < last; ++k)
            if (!(nidx[k] < nidx[k + 1])) return false;
    }
    return true;
}

// An entry passes with a fixed term other than 0.0 (NaN included). With
// programs, an entry whose fixed term is zero fails only when its program
// is the single constant atom (2 c) with c not equal to 0.0: any other
// program passes it.
bool fixed_terms_pass(int cconst, int code, int codeptr, int cof, bool flag, int ncodeatom, int nnz, f64 wf64,
                      i32 wi32) {
    if (!flag) return false;
    const f64 fixed = wf64.from(cof), operand = wf64.from(cconst);
    const i32 program_pointer = wi32.from(codeptr), opcode_of = wi32.from(code);
    const bool programs = ncodeatom > 0;
    for (int64_t k = 0; k < nnz; ++k) {
        if (fixed[k] != 0.0) continue;
        if (!programs) return false;
        const int64_t first_atom = program_pointer[k];
        const bool single_constant = program_pointer[k + 1] - first_atom == 1 && opcode_of[first_atom] == opcode::constant;
        if (single_constant && !(operand[first_atom] == 0.0)) return false;
    }
    return true;
}

}  // namespace

FRAGMENTS_KERNEL(rows_ascending, "wi32 wi64", 393);
FRAGMENTS_KERNEL(fixed_terms_pass, "wf64 wi32", 394);

}  // namespace fragments
