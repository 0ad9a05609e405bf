// Weighted sum of n expressions of any sparsity into a dense result, through
// per-row fill pointers: each operand first counts what it adds to every
// result row, and after the prefix sums each operand's fill pass writes its
// terms at its rows' fill pointers.
//
// Entry fill pointers live in the result's row-pointer slots, atom fill
// pointers on the scratch stack; the zeroing, prefix sums and closing shift
// are separate kernels.
#include "common.hpp"

namespace fragments {
namespace {

// Result row of operand element e: the element itself for a dense operand,
// its linear index for a sparse one.
struct dense_rows {
    int64_t operator()(int64_t e) const { return e; }
};
struct pattern_rows {
    i64 sp;
    int64_t operator()(int64_t e) const { return sp[e]; }
};

template <class Rows>
void count_rows(bool p, i32 codeptr, int k, i32 ncodeatom, i32 nelem, i32 ptr_base, i32 ri32, int rptr,
                i32 wi32, int xcodeptr, i32 xi32, Rows row_of) {
    const i32 ptr = wi32.from(ptr_base[k]);
    const i32 entry_need = ri32.from(int64_t{rptr} + 1);
    const i32 atom_need = xi32.from(int64_t{xcodeptr} + 1);
    const bool has_programs = ncodeatom[k] > 0;
    // The program-pointer column may be absent when no operand has programs.
    const i32 program_pointer = p && has_programs ? wi32.from(codeptr[k]) : i32{};
    const int64_t count = nelem[k];
    for (int64_t e = 0; e < count; ++e) {
        const int32_t first = ptr[e], last = ptr[e + 1];
        const int32_t length = wrap_sub32(last, first);
        const int64_t r = row_of(e);
        entry_need[r] = wrap_add32(entry_need[r], length);
        // Atom counts belong to the result's programs: without them the
        // atom fill pointers were never reserved.
        if (!p) continue;
        int32_t atoms_needed = length;
        if (has_programs)
            atoms_needed = wrap_add32(wrap_sub32(program_pointer[last], program_pointer[first]),
                                      wrap_mul32(2, length));
        atom_need[r] = wrap_add32(atom_need[r], atoms_needed);
    }
}

template <class Rows>
void fill_rows(bool p, const operand_table& table, int k, i32 nelem, int rcconst, int rcode,
               int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, f64 wf64,
               i32 wi32, i64 wi64, int xcodeptr, i32 xi32, Rows row_of) {
    const weighted_operand x = table_operand(table, k, p, wi32, wi64, wf64);
    const term_target target = result_terms(rnidxs, rcof, rcodeptr, rcode, rcconst, rf64, ri32, ri64);
    const i32 entry_fill = ri32.from(rptr);
    const i32 atom_fill = xi32.from(xcodeptr);
    const int64_t count = nelem[k];
    // Without programs there are no atom fill pointers to carry along.
    if (!p) {
        for (int64_t e = 0, a = 0; e < count; ++e) {
            const int64_t r = row_of(e);
            int64_t q = entry_fill[r];
            append_element(target, x, e, q, a);
            entry_fill[r] = static_cast<int32_t>(q);
        }
        return;
    }
    for (int64_t e = 0; e < count; ++e) {
        const int64_t r = row_of(e);
        int64_t a = atom_fill[r];
        int64_t q = entry_fill[r];
        append_element(target, x, e, q, a);
        atom_fill[r] = static_cast<int32_t>(a);
        entry_fill[r] = static_cast<int32_t>(q);
    }
}

std::tuple<int, int> dense_sum_totals(bool p, int n, i32 ncodeatom, i32 nnz, int rncodeatom, int rnnz) {
    int64_t atoms_total = rncodeatom, entries_total = rnnz;
    add_sum_totals(p, n, ncodeatom, nnz, atoms_total, entries_total);
    return {static_cast<int>(atoms_total), static_cast<int>(entries_total)};
}

void count_dense_operand(bool p, i32 codeptr, int k, i32 ncodeatom, i32 nelem, i32 ptr_base, i32 ri32,
                         int rptr, i32 wi32, int xcodeptr, i32 xi32) {
    count_rows(p, codeptr, k, ncodeatom, nelem, ptr_base, ri32, rptr, wi32, xcodeptr, xi32, dense_rows{});
}

void count_sparse_operand(bool p, i32 codeptr, int k, i32 ncodeatom, i32 nelem, i32 ptr_base, i32 ri32,
                          int rptr, i32 sp_base, i32 wi32, i64 wi64, int xcodeptr, i32 xi32) {
    count_rows(p, codeptr, k, ncodeatom, nelem, ptr_base, ri32, rptr, wi32, xcodeptr, xi32,
               pattern_rows{wi64.from(sp_base[k])});
}

void fill_dense_operand(bool p, i32 cconst, i32 code, i32 codeptr, i32 cof_base, int k, i32 ncodeatom,
                        i32 nelem, i32 nidxs_base, i32 ptr_base, int rcconst, int rcode, int rcodeptr,
                        int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, f64 w, f64 wf64,
                        i32 wi32, i64 wi64, int xcodeptr, i32 xi32) {
    const operand_table table{cconst, code, codeptr, cof_base, ncodeatom, nidxs_base, ptr_base, w};
    fill_rows(p, table, k, nelem, rcconst, rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, rptr, wf64,
              wi32, wi64, xcodeptr, xi32, dense_rows{});
}

void fill_sparse_operand(bool p, i32 cconst, i32 code, i32 codeptr, i32 cof_base, int k, i32 ncodeatom,
                         i32 nelem, i32 nidxs_base, i32 ptr_base, int rcconst, int rcode, int rcodeptr,
                         int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, i32 sp_base,
                         f64 w, f64 wf64, i32 wi32, i64 wi64, int xcodeptr, i32 xi32) {
    const operand_table table{cconst, code, codeptr, cof_base, ncodeatom, nidxs_base, ptr_base, w};
    fill_rows(p, table, k, nelem, rcconst, rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, rptr, wf64,
              wi32, wi64, xcodeptr, xi32, pattern_rows{wi64.from(sp_base[k])});
}

}  // namespace

FRAGMENTS_KERNEL(dense_sum_totals, "ncodeatom nnz", 511);
FRAGMENTS_KERNEL(count_dense_operand, "codeptr ncodeatom nelem ptr_base ri32 wi32 xi32", 517);
FRAGMENTS_KERNEL(count_sparse_operand, "codeptr ncodeatom nelem ptr_base ri32 sp_base wi32 wi64 xi32", 516);
FRAGMENTS_KERNEL(fill_dense_operand,
                 "cconst code codeptr cof_base ncodeatom nelem nidxs_base ptr_base rf64 ri32 ri64 w "
                 "wf64 wi32 wi64 xi32",
                 521);
FRAGMENTS_KERNEL(fill_sparse_operand,
                 "cconst code codeptr cof_base ncodeatom nelem nidxs_base ptr_base rf64 ri32 ri64 "
                 "sp_base w wf64 wi32 wi64 xi32",
                 520);

}  // namespace fragments
