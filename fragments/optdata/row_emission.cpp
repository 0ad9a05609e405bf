// Constraint rows on the result stack split by the sign of their native
// indices: the PSD terms into a PSD term list (per row a range of groups,
// one PSD variable and one symmetric matrix per group), the scalar terms
// into a row list of (column, coefficient) entries.
//
// Two families: the kept-constant one (int64 pointers) writes the constant
// term as column 0, the folded-constant one (int32 pointers) adds it into
// the row's `bfix`. Each has a sizing pass that walks the rows as its fills
// do, so that the caller allocates once per block.
#include "../index/shapes.hpp"
#include "common.hpp"

namespace fragments {
namespace {

enum class constant_term : bool { kept, folded };

// The PSD part of row r -- its leading run of negative native indices --
// cut into groups of one PSD variable each: group(j, first, end) per group,
// in entry order. Returns the position where the run stops; the rest of the
// row is not read.
template <class Group>
int64_t walk_psd_groups(const entry_rows& rows, int64_t r, i32 barj, Group group) {
    int64_t k = rows.begin(r);
    const int64_t end = rows.end(r);
    while (k < end && rows.nidxs[k] < 0) {
        const int32_t j = barj[~rows.nidxs[k]];
        const int64_t first = k;
        do ++k;
        while (k < end && rows.nidxs[k] < 0 && barj[~rows.nidxs[k]] == j);
        group(j, first, k);
    }
    return k;
}

// Groups, kept entries and triplets the fills of the family will write,
// added to the counters. The kept count relies on sorted rows: after the
// PSD run, everything (kept constant) or what follows the run of constant
// terms (folded constant).
template <constant_term Constant>
std::tuple<int, int, int> size_rows(int ngroup, i32 barj, int nkept, int rnelem, int rnidxs, int rptr, i32 ri32,
                                    i64 ri64, int ntriplet) {
    const entry_rows rows = rows_at(ri32, ri64, {}, 0, rnidxs, rptr);
    int64_t groups = ngroup, kept = nkept, triplets = ntriplet;
    for (int64_t r = 0; r < rnelem; ++r) {
        int64_t k = walk_psd_groups(rows, r, barj, [&](int32_t, int64_t, int64_t) { ++groups; });
        triplets += k - rows.begin(r);
        if constexpr (Constant == constant_term::folded)
            while (k < rows.end(r) && rows.nidxs[k] == 0) ++k;
        kept += rows.end(r) - k;
    }
    return {as_int(groups), as_int(kept), as_int(triplets)};
}

// The kernels of the two families, by the treatment of the constant term.
constexpr auto& size_kept_constant_rows = size_rows<constant_term::kept>;
constexpr auto& size_folded_constant_rows = size_rows<constant_term::folded>;

// The PSD term list: groups from `ngroup`, their triplets from `ntriplet`;
// ptr[r + 1] = the group cursor after row r (ptr[0] is the caller's).
template <class P>
std::tuple<int, int> psd_term_list(int ntriplet, int ngroup, i32 barsubj, i32 barj, i32 bari, i32 barjj,
                                   i32 barvar_dim, int rcof, f64 matcof, i32 matdim, i64 matnnz, i32 matsubi,
                                   i32 matsubj, int rnidxs, int rnelem, strided<P> ptr, int rptr, f64 rf64,
                                   i32 ri32, i64 ri64) {
    const entry_rows rows = rows_at(ri32, ri64, rf64, rcof, rnidxs, rptr);
    const psd_elements elements{barj, bari, barjj};
    int64_t g = ngroup, t = ntriplet;
    for (int64_t r = 0; r < rnelem; ++r) {
        walk_psd_groups(rows, r, barj, [&](int32_t j, int64_t first, int64_t end) {
            for (int64_t k = first; k < end; ++k, ++t)
                elements.write_triplet(~rows.nidxs[k], rows.cof[k], matsubi, matsubj, matcof, t);
            barsubj[g] = j;
            matdim[g] = barvar_dim[j];
            matnnz[g] = end - first;
            ++g;
        });
        ptr[r + 1] = static_cast<P>(g);  // an int32 pointer keeps the low 32 bits
    }
    return {as_int(t), as_int(g)};
}

// By the width of the group pointer.
constexpr auto& psd_term_list64 = psd_term_list<int64_t>;
constexpr auto& psd_term_list32 = psd_term_list<int32_t>;

// The row list: every entry of every row filtered by its sign, kept entries
// written from position 0 of subj and cof whatever ptrb[0] holds, so row
// r's entries begin at ptrb[r] - ptrb[0]. Only ptrb[0] is read; bfix is
// indexed by the row number of this call and accumulated into.
template <constant_term Constant, class P>
void row_list(f64 bfix, f64 cof, int rcof, int rnelem, int rnidxs, int rptr, strided<P> ptrb, f64 rf64, i32 ri32,
              i64 ri64, i32 subj) {
    const entry_rows rows = rows_at(ri32, ri64, rf64, rcof, rnidxs, rptr);
    if (rnelem <= 0) return;
    P start = ptrb[0];
    int64_t p = 0;
    for (int64_t r = 0; r < rnelem; ++r) {
        const int64_t first = p;
        for (int64_t k = rows.begin(r), end = rows.end(r); k < end; ++k) {
            const int64_t h = rows.nidxs[k];
            if (h < 0) continue;
            if (Constant == constant_term::folded && h == 0) {
                bfix[r] += rows.cof[k];
            } else {
                keep_entry(subj, cof, p, h, rows.cof[k]);
            }
        }
        start = wrapping_add(start, static_cast<P>(p - first));
        ptrb[r + 1] = start;
    }
}

void kept_constant_row_list(f64 cof, int rcof, int rnelem, int rnidxs, int rptr, i64 ptrb, f64 rf64, i32 ri32,
                            i64 ri64, i32 subj) {
    row_list<constant_term::kept>({}, cof, rcof, rnelem, rnidxs, rptr, ptrb, rf64, ri32, ri64, subj);
}

void folded_constant_row_list(f64 bfix, f64 cof, int rcof, int rnelem, int rnidxs, int rptr, i32 ptrb, f64 rf64,
                              i32 ri32, i64 ri64, i32 subj) {
    row_list<constant_term::folded>(bfix, cof, rcof, rnelem, rnidxs, rptr, ptrb, rf64, ri32, ri64, subj);
}

// The entries of a plain vector of native indices that are 0 or above,
// with their parallel values, as a row list keeps a row's scalar terms.
int size_nonnegative_entries(i64 nativeidxs, int nkept) {
    return count_entries(nkept, nativeidxs, 0, nativeidxs.size, [](int64_t h) { return h >= 0; });
}

int keep_nonnegative_entries(int nkept, i64 nativeidxs, i32 subj, f64 val, f64 values) {
    int64_t p = nkept;
    for (int64_t i = 0; i < nativeidxs.size; ++i)
        if (nativeidxs[i] >= 0) keep_entry(subj, val, p, nativeidxs[i], values[i]);
    return as_int(p);
}

}  // namespace

FRAGMENTS_KERNEL(size_kept_constant_rows, "barvar_block_elm_barj ri32 ri64", 78);
FRAGMENTS_KERNEL(size_folded_constant_rows, "barvar_block_elm_barj ri32 ri64", 75);
FRAGMENTS_KERNEL(psd_term_list64,
                 "barsubj barvar_block_elm_barj barvar_block_elm_i barvar_block_elm_j barvar_dim matcof matdim "
                 "matnnz matsubi matsubj ptr rf64 ri32 ri64",
                 80);
FRAGMENTS_KERNEL(psd_term_list32,
                 "barsubj barvar_block_elm_barj barvar_block_elm_i barvar_block_elm_j barvar_dim matcof matdim "
                 "matnnz matsubi matsubj ptr rf64 ri32 ri64",
                 77);
FRAGMENTS_KERNEL(kept_constant_row_list, "cof ptrb rf64 ri32 ri64 subj", 79);
FRAGMENTS_KERNEL(folded_constant_row_list, "bfix cof ptrb rf64 ri32 ri64 subj", 76);
FRAGMENTS_KERNEL(size_nonnegative_entries, "nativeidxs", 21);
FRAGMENTS_KERNEL(keep_nonnegative_entries, "nativeidxs subj val values", 22);

}  // namespace fragments
