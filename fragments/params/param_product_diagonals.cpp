// Diagonals of the products of a parameter matrix P (`pncols` columns)
// with an expression E viewed as a matrix of `ncols` columns, in both
// orders: element i of diag(E P) holds E (i, k) times P (k, i), element i
// of diag(P E) holds P (i, k) times E (k, i), over every k, by increasing
// k. Either way the partner of P's entry (a, b) is E's element (b, a), at
// linear index b * ncols + a when E is dense.
//
// diag(P E) walks P's key list in row groups: with a dense E every group
// gives an element, with a sparse E the group of row a meets the column
// group a of E's column order and gives an element only on a match. Its
// fills start a new R from scratch and return nothing. diag(E P) for a
// sparse E walks E's row groups against P's column groups; it is
// resumable and returns its cursors. (diag(E P) for a dense E lives with
// E P.) Every fill writes fixed terms 0.0.
#include "param_products.hpp"

namespace fragments {
namespace {

// Merge-join of two runs of groups by their labels: the side with the
// smaller label moves past its group; on equal labels
// meet(label, a0, a1, b0, b1) gets both groups and both move past them.
// Stops when either run is exhausted, the cursors left where the walk got.
template <class EndA, class LabelA, class EndB, class LabelB, class Meet>
void merge_join_groups(int64_t& a, int64_t a_end, EndA group_end_a, LabelA label_a, int64_t& b, int64_t b_end,
                       EndB group_end_b, LabelB label_b, Meet meet) {
    while (a < a_end && b < b_end) {
        const int64_t la = label_a(a), lb = label_b(b);
        if (la < lb) {
            a = group_end_a(a);
        } else if (lb < la) {
            b = group_end_b(b);
        } else {
            const int64_t a1 = group_end_a(a), b1 = group_end_b(b);
            meet(la, a, a1, b, b1);
            a = a1;
            b = b1;
        }
    }
}

// The from-scratch fills' start of R: slot 0 of its row pointer, slot 0
// of its program pointer when R gets atoms, and its one shape entry.
void start_diagonal(i32 ri32, int rptr, int rcodeptr, int rshape, int rncodeatom, int ndiag) {
    ri32[rptr] = 0;
    if (rncodeatom > 0) ri32[rcodeptr] = 0;
    ri32[rshape] = ndiag;
}

// ---- diag(P E), E dense ------------------------------------------------------

// Each row group a of P gives element a, empty ones too.
template <class Visitor>
void param_times_dense_diagonal(Visitor& v, const param_keys& p, int64_t pnnz, int64_t ncols) {
    for_each_row_group(p, 0, pnnz, [&](int64_t a, int64_t g0, int64_t g1) {
        for (int64_t q = g0; q < g1; ++q) v.pair(wrap_add64(wrap_mul64(p.column(q), ncols), a), q);
        v.close(a);
    });
}

void param_times_dense_diagonal_fill(int cconst, int code, int codeptr, int cof, int ncols, int ncodeatom, int nidxs,
                                     int ndiag, int pncols, int xparam, int pnnz, int xsp, int ptr, int rcconst,
                                     int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom,
                                     int rnidxs, int rptr, int rshape, int rsp, f64 wf64, i32 wi32, i64 wi64,
                                     i32 xi32, i64 xi64) {
    start_diagonal(ri32, rptr, rcodeptr, rshape, rncodeatom, ndiag);
    param_writer out = closing_writer(cconst, code, 0, codeptr, cof, 0, ncodeatom, nidxs, 0, xparam, ptr, rcconst,
                                      rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, rptr, rsp, wf64, wi32, wi64,
                                      xi32);
    param_times_dense_diagonal(out, param_keys_at(xi64, xsp, pncols), pnnz, ncols);
}

std::tuple<int, int, int> param_times_dense_diagonal_size(int codeptr, int ncols, int ncodeatom, int pncols, int pnnz,
                                                          int xsp, int ptr, int rncodeatom, int rnelem, int rnnz,
                                                          i32 wi32, i64 xi64) {
    param_counter count{param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), rncodeatom, rnelem, rnnz};
    param_times_dense_diagonal(count, param_keys_at(xi64, xsp, pncols), pnnz, ncols);
    return count.totals();
}

// ---- diag(P E), E sparse -----------------------------------------------------

// P's row group a meets the column group a of E's column order; inside,
// P's columns are merge-joined with E's rows. An element only for a match.
template <class Visitor>
void param_times_sparse_diagonal(Visitor& v, const param_keys& p, int64_t pnnz, const column_order& e,
                                 int64_t nelem) {
    int64_t q = 0, u = 0;
    merge_join_groups(
        q, pnnz, [&](int64_t g) { return p.row_group_end(g, pnnz); }, [&](int64_t g) { return p.row(g); }, u, nelem,
        [&](int64_t w) { return e.column_group_end(w, nelem); }, [&](int64_t w) { return e.column(w); },
        [&](int64_t a, int64_t g0, int64_t g1, int64_t u0, int64_t u1) {
            const int64_t matches = merge_join_runs(
                g0, g1, u0, u1, [&](int64_t g) { return p.column(g); }, [&](int64_t w) { return e.row(w); },
                [&](int64_t g, int64_t w) { v.pair(e.entry(w), g); });
            if (matches > 0) v.close(a);
        });
}

column_order pattern_columns_at(i32 xi32, int xperm, i64 wi64, int sp, int ncols) {
    return {xi32.from(xperm), wi64.from(sp), ncols};
}

// Does nothing unless the sizing pass counted an element (`rnelem`).
void param_times_sparse_diagonal_fill(int cconst, int code, int codeptr, int cof, int ncols, int xperm,
                                      int ncodeatom, int nelem, int nidxs, int ndiag, int pncols, int xparam,
                                      int pnnz, int xsp, int ptr, int rcconst, int rcode, int rcodeptr, int rcof,
                                      f64 rf64, i32 ri32, i64 ri64, int rnelem, int rnidxs, int rncodeatom, int rptr,
                                      int rshape, int rsp, int sp, f64 wf64, i32 wi32, i64 wi64, i32 xi32,
                                      i64 xi64) {
    if (rnelem <= 0) return;
    start_diagonal(ri32, rptr, rcodeptr, rshape, rncodeatom, ndiag);
    if (pnnz <= 0 || nelem <= 0) return;
    param_writer out = closing_writer(cconst, code, 0, codeptr, cof, 0, ncodeatom, nidxs, 0, xparam, ptr, rcconst,
                                      rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, rptr, rsp, wf64, wi32, wi64,
                                      xi32);
    param_times_sparse_diagonal(out, param_keys_at(xi64, xsp, pncols), pnnz,
                                pattern_columns_at(xi32, xperm, wi64, sp, ncols), nelem);
}

std::tuple<int, int, int> param_times_sparse_diagonal_size(int codeptr, int ncols, int xperm, int ncodeatom,
                                                           int nelem, int pncols, int pnnz, int xsp, int ptr,
                                                           int rncodeatom, int rnelem, int rnnz, int sp, i32 wi32,
                                                           i64 wi64, i32 xi32, i64 xi64) {
    param_counter count{param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), rncodeatom, rnelem, rnnz};
    param_times_sparse_diagonal(count, param_keys_at(xi64, xsp, pncols), pnnz,
                                pattern_columns_at(xi32, xperm, wi64, sp, ncols), nelem);
    return count.totals();
}

// ---- diag(E P), E sparse -----------------------------------------------------

// E's row group r from epos meets the column group r of P's column order
// from ppos; inside, E's columns are merge-joined with P's rows. An
// element only for a match. The cursors come back where the walk got.
template <class Visitor>
void sparse_diagonal_times_param(Visitor& v, const pattern_matrix& e, int64_t& epos, int64_t eend,
                                 const column_order& p, int64_t& ppos, int64_t pend) {
    merge_join_groups(
        epos, eend, [&](int64_t s) { return e.row_group_end(s, eend); }, [&](int64_t s) { return e.row(s); }, ppos,
        pend, [&](int64_t u) { return p.column_group_end(u, pend); }, [&](int64_t u) { return p.column(u); },
        [&](int64_t r, int64_t s0, int64_t s1, int64_t u0, int64_t u1) {
            const int64_t matches = merge_join_runs(
                s0, s1, u0, u1, [&](int64_t s) { return e.column(s); }, [&](int64_t u) { return p.row(u); },
                [&](int64_t s, int64_t u) { v.pair(s, p.entry(u)); });
            if (matches > 0) v.close(r);
        });
}

std::tuple<int, int, int, int, int> sparse_diagonal_times_param_fill(
    int cconst, int code, int rncodeatom, int codeptr, int cof, int ncols, int rnelem, int epos, int ppos,
    int ncodeatom, int eend, int nidxs, int rnnz, int pncols, int xparam, int pend, int xperm, int xsp, int ptr,
    int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rsp,
    int sp, f64 wf64, i32 wi32, i64 wi64, i32 xi32, i64 xi64) {
    param_writer out = closing_writer(cconst, code, rncodeatom, codeptr, cof, rnelem, ncodeatom, nidxs, rnnz, xparam,
                                      ptr, rcconst, rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, rptr, rsp, wf64,
                                      wi32, wi64, xi32);
    int64_t e = epos, p = ppos;
    sparse_diagonal_times_param(out, pattern_matrix{wi64.from(sp), ncols}, e, eend,
                                param_columns_at(xi32, xperm, xi64, xsp, pncols), p, pend);
    const auto [atoms, elements, entries] = out.totals();
    return {atoms, elements, param_counter_value(e), param_counter_value(p), entries};
}

std::tuple<int, int, int, int, int> sparse_diagonal_times_param_size(int codeptr, int ncols, int epos, int ppos,
                                                                     int ncodeatom, int eend, int pncols, int pend,
                                                                     int xperm, int xsp, int ptr, int rncodeatom,
                                                                     int rnelem, int rnnz, int sp, i32 wi32,
                                                                     i64 wi64, i32 xi32, i64 xi64) {
    param_counter count{param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), rncodeatom, rnelem, rnnz};
    int64_t e = epos, p = ppos;
    sparse_diagonal_times_param(count, pattern_matrix{wi64.from(sp), ncols}, e, eend,
                                param_columns_at(xi32, xperm, xi64, xsp, pncols), p, pend);
    const auto [atoms, elements, entries] = count.totals();
    return {param_counter_value(e), param_counter_value(p), atoms, elements, entries};
}

}  // namespace

FRAGMENTS_KERNEL(param_times_dense_diagonal_fill, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 345);
FRAGMENTS_KERNEL(param_times_dense_diagonal_size, "wi32 xi64", 344);
FRAGMENTS_KERNEL(param_times_sparse_diagonal_fill, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 343);
FRAGMENTS_KERNEL(param_times_sparse_diagonal_size, "wi32 wi64 xi32 xi64", 342);
FRAGMENTS_KERNEL(sparse_diagonal_times_param_fill, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 351);
FRAGMENTS_KERNEL(sparse_diagonal_times_param_size, "wi32 wi64 xi32 xi64", 350);

}  // namespace fragments
