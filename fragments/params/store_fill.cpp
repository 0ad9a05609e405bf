// Sizing, allocation and fill of the program store from a compacted
// expression: one stored term per entry whose program is not trivial.
#include "store.hpp"

namespace fragments {
namespace {

// Terms and atoms that the expression's rows add to the totals.
std::tuple<int, int> size_stored_programs(int code, int codeptr, int nelem, int nterm, int ntermcode, int ptr,
                                          i32 ri32) {
    const stored_source src = stored_source_at(ri32, code, codeptr, ptr);
    int64_t terms = nterm, atoms_total = ntermcode;
    for (int64_t v = 0; v < nelem; ++v) {
        const auto element = src.stored_in(v);
        terms += element.terms;
        atoms_total += element.atoms;
    }
    return {wrap_to_int32(terms), wrap_to_int32(atoms_total)};
}

// Gives each row with stored terms its term range and code position from
// the cursors; a row without any keeps its previous range.
std::tuple<int, int> allocate_stored_rows(int code, int codeptr, int ntermcode, int nterm, i32 nativeidxs, int nelem,
                                          int ptr, i32 ri32, i32 row_code_ptr, i32 row_param_ptrb,
                                          i32 row_param_ptre) {
    const stored_source src = stored_source_at(ri32, code, codeptr, ptr);
    int64_t term_cursor = nterm, atom_cursor = ntermcode;
    for (int64_t v = 0; v < nelem; ++v) {
        const auto element = src.stored_in(v);
        if (element.terms == 0) continue;
        const int64_t r = nativeidxs[v];
        row_param_ptrb[r] = wrap_to_int32(term_cursor);
        row_param_ptre[r] = wrap_to_int32(term_cursor + element.terms);
        row_code_ptr[r] = wrap_to_int32(atom_cursor);
        term_cursor += element.terms;
        atom_cursor += element.atoms;
    }
    return {wrap_to_int32(atom_cursor), wrap_to_int32(term_cursor)};
}

// Copies the stored programs into the rows' allocated ranges. Returns
// `nonneg`, still set only when no stored term refers to a PSD element.
bool fill_stored_rows(f64 cconst, int cconstpos, i32 code, int codepos, int codeptr, i32 nativeidxs, int nelem,
                      int nidxs, bool nonneg, i32 param_code_sizes, i64 param_varidx, int ptr, f64 rf64, i32 ri32,
                      i64 ri64, i32 row_code_ptr, i32 row_param_ptrb) {
    const stored_source src = stored_source_at(ri32, codepos, codeptr, ptr);
    const atoms source{ri32.from(codepos), rf64.from(cconstpos)};
    const atoms store{code, cconst};
    const i64 nidx = ri64.from(nidxs);
    for (int64_t v = 0; v < nelem; ++v) {
        if (src.first_entry(v) >= src.end_entry(v)) continue;
        const int64_t r = nativeidxs[v];
        int64_t c = row_code_ptr[r], t = row_param_ptrb[r];
        for (int64_t e = src.first_entry(v); e < src.end_entry(v); ++e) {
            if (!src.stored(e)) continue;
            const int64_t length = src.program_length(e);
            c = store.append_copy(c, source, src.program_start(e), length);
            param_code_sizes[t] = wrap_to_int32(length);
            param_varidx[t] = nidx[e];
            nonneg = nonneg && nidx[e] >= 0;
            ++t;
        }
    }
    return nonneg;
}

}  // namespace

FRAGMENTS_KERNEL(size_stored_programs, "ri32", 135);
FRAGMENTS_KERNEL(allocate_stored_rows, "nativeidxs ri32 row_code_ptr row_param_ptrb row_param_ptre", 136);
FRAGMENTS_KERNEL(fill_stored_rows,
                 "cconst code nativeidxs param_code_sizes param_varidx rf64 ri32 ri64 row_code_ptr row_param_ptrb",
                 137);

}  // namespace fragments
