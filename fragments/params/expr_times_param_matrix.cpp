// E P: an expression E viewed as a matrix of `ncols` columns times a
// parameter matrix P (stored entries carrying parameter indices, `pncols`
// columns), and the diagonal of E P for a dense E. Element (r, c) of R
// holds, for every k where E has an element (r, k) and P an entry (k, c),
// that element's entries times the parameter at (k, c), by increasing k;
// element c of the diagonal the same for r = c.
//
// Both walk P column by column through its column order at xperm, made by
// key bucketing with m = pncols. The fills write fixed terms 0.0 too. The
// product's passes cover all of E and positions 0 .. pnnz of P's column
// order; the diagonal's walk from ppos to pend by whole column groups and
// return ppos advanced.
#include "param_products.hpp"

namespace fragments {
namespace {

// ---- E P ---------------------------------------------------------------------

// E sparse: each row group of E meets each column group of P on the inner
// index k; an element is closed for each pair with a match (a matched E
// element without entries counts).
template <class Visitor>
void sparse_times_param(Visitor& v, const pattern_matrix& e, int64_t nelem, const column_order& p, int64_t pnnz) {
    for_each_row_group(e, 0, nelem, [&](int64_t r, int64_t s0, int64_t s1) {
        for_each_column_group(p, 0, pnnz, [&](int64_t c, int64_t u0, int64_t u1) {
            const int64_t matches = merge_join_runs(
                s0, s1, u0, u1, [&](int64_t s) { return e.column(s); }, [&](int64_t u) { return p.row(u); },
                [&](int64_t s, int64_t u) { v.pair(s, p.entry(u)); });
            if (matches > 0) v.close(wrap_add64(wrap_mul64(p.ncols, r), c));
        });
    });
}

// E dense, nrows x ncols: every row of E gives one element per column of
// P that has entries, empty ones too.
template <class Visitor>
void dense_times_param(Visitor& v, int64_t nrows, int64_t ncols, const column_order& p, int64_t pnnz) {
    for (int64_t r = 0; r < nrows; ++r) {
        for_each_column_group(p, 0, pnnz, [&](int64_t c, int64_t u0, int64_t u1) {
            for (int64_t u = u0; u < u1; ++u) v.pair(wrap_add64(wrap_mul64(r, ncols), p.row(u)), p.entry(u));
            v.close(wrap_add64(wrap_mul64(p.ncols, r), c));
        });
    }
}

// `nelem` and `sp` are read only for a sparse E, `nrows` only for a dense one.
std::tuple<int, int, int> expr_times_param(int cconst, int code, int rncodeatom, int codeptr, int cof, int nrows,
                                           int ncols, int rnelem, bool hassp, int ncodeatom, int nelem, int nidxs,
                                           int rnnz, int pncols, int xparam, int pnnz, int xperm, int xsp, int ptr,
                                           int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32,
                                           i64 ri64, int rnidxs, int rptr, int rsp, int sp, f64 wf64, i32 wi32,
                                           i64 wi64, i32 xi32, i64 xi64) {
    param_writer out = closing_writer(cconst, code, rncodeatom, codeptr, cof, rnelem, ncodeatom, nidxs, rnnz, xparam,
                                      ptr, rcconst, rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, rptr, rsp, wf64,
                                      wi32, wi64, xi32);
    const column_order p = param_columns_at(xi32, xperm, xi64, xsp, pncols);
    if (hassp) {
        sparse_times_param(out, pattern_matrix{wi64.from(sp), ncols}, nelem, p, pnnz);
    } else {
        dense_times_param(out, nrows, ncols, p, pnnz);
    }
    return out.totals();
}

std::tuple<int, int, int> sparse_expr_times_param_size(int codeptr, int ncols, int ncodeatom, int nelem, int pncols,
                                                       int pnnz, int xperm, int xsp, int ptr, int rncodeatom,
                                                       int rnelem, int rnnz, int sp, i32 wi32, i64 wi64, i32 xi32,
                                                       i64 xi64) {
    param_counter count{param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), rncodeatom, rnelem, rnnz};
    sparse_times_param(count, pattern_matrix{wi64.from(sp), ncols}, nelem,
                       param_columns_at(xi32, xperm, xi64, xsp, pncols), pnnz);
    return count.totals();
}

std::tuple<int, int, int> dense_expr_times_param_size(int codeptr, int nrows, int ncols, int ncodeatom, int pncols,
                                                      int pnnz, int xperm, int xsp, int ptr, int rncodeatom,
                                                      int rnelem, int rnnz, i32 wi32, i32 xi32, i64 xi64) {
    param_counter count{param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), rncodeatom, rnelem, rnnz};
    dense_times_param(count, nrows, ncols, param_columns_at(xi32, xperm, xi64, xsp, pncols), pnnz);
    return count.totals();
}

// ---- diag(E P), E dense ------------------------------------------------------

// Each column group c of P's column order from `from` to `end` gives
// element c, empty ones too: E's elements c * ncols + k for the group's
// rows k. Returns the position after the last group.
template <class Visitor>
int64_t dense_diagonal_times_param(Visitor& v, int64_t ncols, const column_order& p, int64_t from, int64_t end) {
    return for_each_column_group(p, from, end, [&](int64_t c, int64_t u0, int64_t u1) {
        for (int64_t u = u0; u < u1; ++u) v.pair(wrap_add64(wrap_mul64(c, ncols), p.row(u)), p.entry(u));
        v.close(c);
    });
}

std::tuple<int, int, int, int> dense_diagonal_times_param_fill(
    int cconst, int code, int rncodeatom, int codeptr, int cof, int ncols, int rnelem, int ppos, int ncodeatom,
    int nidxs, int rnnz, int pncols, int xparam, int pend, int xperm, int xsp, int ptr, int rcconst, int rcode,
    int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rsp, f64 wf64, i32 wi32,
    i64 wi64, i32 xi32, i64 xi64) {
    param_writer out = closing_writer(cconst, code, rncodeatom, codeptr, cof, rnelem, ncodeatom, nidxs, rnnz, xparam,
                                      ptr, rcconst, rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, rptr, rsp, wf64,
                                      wi32, wi64, xi32);
    const int64_t next =
        dense_diagonal_times_param(out, ncols, param_columns_at(xi32, xperm, xi64, xsp, pncols), ppos, pend);
    const auto [atoms, elements, entries] = out.totals();
    return {atoms, elements, param_counter_value(next), entries};
}

std::tuple<int, int, int, int> dense_diagonal_times_param_size(int codeptr, int ncols, int ppos, int ncodeatom,
                                                               int pncols, int pend, int xperm, int xsp, int ptr,
                                                               int rncodeatom, int rnelem, int rnnz, i32 wi32,
                                                               i32 xi32, i64 xi64) {
    param_counter count{param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), rncodeatom, rnelem, rnnz};
    const int64_t next =
        dense_diagonal_times_param(count, ncols, param_columns_at(xi32, xperm, xi64, xsp, pncols), ppos, pend);
    const auto [atoms, elements, entries] = count.totals();
    return {param_counter_value(next), atoms, elements, entries};
}

}  // namespace

FRAGMENTS_KERNEL(expr_times_param, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 369);
FRAGMENTS_KERNEL(sparse_expr_times_param_size, "wi32 wi64 xi32 xi64", 368);
FRAGMENTS_KERNEL(dense_expr_times_param_size, "wi32 xi32 xi64", 367);
FRAGMENTS_KERNEL(dense_diagonal_times_param_fill, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 353);
FRAGMENTS_KERNEL(dense_diagonal_times_param_size, "wi32 xi32 xi64", 352);

}  // namespace fragments
