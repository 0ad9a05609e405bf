// Weighted sum of n sparse expressions by a k-way merge of their sparsity
// patterns: the result is sparse, its pattern the union of theirs.
#include "common.hpp"

namespace fragments {
namespace {

// Smallest linear index among the operands' current elements, or -1 when
// every operand is used up. Patterns are never negative, so -1 means "no
// key yet" while scanning.
int64_t smallest_current_key(const scratch<int32_t>& cur, int n, i32 nelem, i64 wi64, i32 sp_base) {
    int64_t key = -1;
    for (int64_t k = 0; k < n; ++k) {
        if (cur[k] < nelem[k]) {
            const int64_t s = wi64[int64_t{sp_base[k]} + cur[k]];
            if (key < 0 || s < key) key = s;
        }
    }
    return key;
}

bool at_key(const scratch<int32_t>& cur, int64_t k, int64_t key, i32 nelem, i64 wi64, i32 sp_base) {
    return cur[k] < nelem[k] && wi64[int64_t{sp_base[k]} + cur[k]] == key;
}

// Cursor table of n operands, all at their first element.
void rewind(const scratch<int32_t>& cur, int n) {
    for (int64_t k = 0; k < n; ++k) cur[k] = 0;
}

// One operand as the merge walks it: its terms as the sum rule copies them,
// its pattern, its element count and the elements merged so far. The table
// row of each operand is read once per call, not once per element.
struct merge_cursor {
    weighted_operand terms;
    i64 pattern;
    int64_t count;
    int64_t next;

    bool at(int64_t key) const { return next < count && pattern[next] == key; }
};

// Smallest key among the cursors' current elements, or -1 when all are used
// up (patterns are never negative).
int64_t smallest_key(const merge_cursor* cursors, int64_t n) {
    int64_t key = -1;
    for (int64_t k = 0; k < n; ++k) {
        const merge_cursor& c = cursors[k];
        if (c.next < c.count) {
            const int64_t s = c.pattern[c.next];
            if (key < 0 || s < key) key = s;
        }
    }
    return key;
}

fallible<void> merge_sparse_sum(bool p, i32 cconst, i32 code, i32 codeptr, i32 cof_base, int n,
                                i32 ncodeatom, i32 nelem, i32 nidxs_base, i32 ptr_base, int rcconst,
                                int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64,
                                int rnidxs, int rptr, int rsp, i32 sp_base, f64 w, f64 wf64, i32 wi32,
                                i64 wi64) {
    if (n <= 0) return {};
    scratch<merge_cursor> cursors(n);
    if (cursors.failed()) return out_of_memory;
    const operand_table table{cconst, code, codeptr, cof_base, ncodeatom, nidxs_base, ptr_base, w};
    for (int64_t k = 0; k < n; ++k)
        ::new (&cursors[k])
            merge_cursor{table_operand(table, k, p, wi32, wi64, wf64), wi64.from(sp_base[k]), nelem[k], 0};

    const term_target target = result_terms(rnidxs, rcof, rcodeptr, rcode, rcconst, rf64, ri32, ri64);
    const i32 row_pointer = ri32.from(rptr);
    const i64 pattern = ri64.from(rsp);
    merge_cursor* const c = cursors.data();
    int64_t e = 0, q = 0, a = 0;
    for (int64_t key; (key = smallest_key(c, n)) >= 0; ++e) {
        // Operand 0 first: within a shared key the operands keep table order.
        for (int64_t k = 0; k < n; ++k) {
            if (!c[k].at(key)) continue;
            append_element(target, c[k].terms, c[k].next, q, a);
            ++c[k].next;
        }
        row_pointer[e + 1] = static_cast<int32_t>(q);
        pattern[e] = key;
    }
    return {};
}

// Sizing pass of merge_sparse_sum: entries and atoms from the table's
// counts, elements by walking the same merge without writing.
fallible<std::tuple<int, int, int>> merge_sparse_sum_totals(bool p, int n, i32 ncodeatom, i32 nelem,
                                                           i32 nnz, int rncodeatom, int rnelem,
                                                           int rnnz, i32 sp_base, i64 wi64) {
    if (n <= 0) return std::tuple{rncodeatom, rnelem, rnnz};
    scratch<int32_t> cur(n);
    if (cur.failed()) return out_of_memory;
    rewind(cur, n);

    int64_t atoms_total = rncodeatom, entries_total = rnnz, elements_total = rnelem;
    add_sum_totals(p, n, ncodeatom, nnz, atoms_total, entries_total);
    for (int64_t key; (key = smallest_current_key(cur, n, nelem, wi64, sp_base)) >= 0; ++elements_total)
        for (int64_t k = 0; k < n; ++k)
            if (at_key(cur, k, key, nelem, wi64, sp_base)) ++cur[k];
    return std::tuple{static_cast<int>(atoms_total), static_cast<int>(elements_total),
                      static_cast<int>(entries_total)};
}

}  // namespace

FRAGMENTS_KERNEL(merge_sparse_sum,
                 "cconst code codeptr cof_base ncodeatom nelem nidxs_base ptr_base rf64 ri32 ri64 "
                 "sp_base w wf64 wi32 wi64",
                 523);
FRAGMENTS_KERNEL(merge_sparse_sum_totals, "ncodeatom nelem nnz sp_base wi64", 512);

}  // namespace fragments
