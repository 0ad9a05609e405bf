// The stored-row evaluators: every stored program run over the parameter
// values, one (row, variable, value) triplet per stored term.
#include "../frame/fragments.hpp"
#include "value_stack.hpp"

namespace fragments {
namespace {

struct stored_rows {
    i32 ptrb, ptre, code_ptr;  // per row: term range, first atom
    i32 sizes;                 // per term: program length
    i64 varidx;                // per term: native index
    atoms program;
};

struct triplets {
    i32 subi;  // not written when absent from the kernel
    i32 subj;
    f64 val;
};

// Rows 0 to nrow - 1. Each term's program runs from the stack height left
// by the previous term's reset (the caller's for the first); its value is
// the bottom slot, or 0.0 for a term without atoms. Returns (count, height).
std::tuple<int, int> evaluate_rows(const stored_rows& store, int64_t nrow, const f64& param_value,
                                   const triplets& out, bool write_rows, int64_t count, value_stack stack) {
    for (int64_t r = 0; r < nrow; ++r) {
        const int64_t first = store.ptrb[r], end = store.ptre[r];
        if (first >= end) continue;
        int64_t cursor = store.code_ptr[r];
        for (int64_t t = first; t < end; ++t) {
            const int64_t size = store.sizes[t];
            double value = 0.0;
            if (size > 0) {
                stack.run(store.program, cursor, cursor + size, param_value);
                cursor += size;
                value = stack.slot[0];
            }
            if (write_rows) out.subi[count] = wrap_to_int32(r);
            out.subj[count] = wrap_to_int32(store.varidx[t]);  // the low 32 bits
            out.val[count] = value;
            ++count;
            stack.height = 0;
        }
    }
    return {wrap_to_int32(count), wrap_to_int32(stack.height)};
}

// Walks as many rows as row_param_ptrb has elements.
std::tuple<int, int> evaluate_stored_rows(f64 cconst, i32 code, int count, i32 param_code_sizes, f64 param_value,
                                          i64 param_varidx, i32 row_code_ptr, i32 row_param_ptrb,
                                          i32 row_param_ptre, int stackbase, int stacktop, i32 subi, i32 subj,
                                          f64 val, f64 xf64) {
    const stored_rows store{row_param_ptrb, row_param_ptre, row_code_ptr, param_code_sizes, param_varidx,
                            {code, cconst}};
    return evaluate_rows(store, row_param_ptrb.size, param_value, {subi, subj, val}, true, count,
                         {xf64.from(stackbase), stacktop});
}

// The same over rows 0 to nrow - 1, without row numbers.
std::tuple<int, int> evaluate_stored_row_values(f64 cconst, i32 code, i64 codenidx, i32 codeptr, i32 codesizes,
                                                int count, int nrow, f64 param_value, i32 rowptrb, i32 rowptre,
                                                int stackbase, int stacktop, i32 subj, f64 val, f64 xf64) {
    const stored_rows store{rowptrb, rowptre, codeptr, codesizes, codenidx, {code, cconst}};
    return evaluate_rows(store, nrow, param_value, {{}, subj, val}, false, count, {xf64.from(stackbase), stacktop});
}

}  // namespace

FRAGMENTS_KERNEL(evaluate_stored_rows,
                 "cconst code param_code_sizes param_value param_varidx row_code_ptr row_param_ptrb "
                 "row_param_ptre subi subj val xf64",
                 134);
FRAGMENTS_KERNEL(evaluate_stored_row_values,
                 "cconst code codenidx codeptr codesizes param_value rowptrb rowptre subj val xf64", 25);

}  // namespace fragments
