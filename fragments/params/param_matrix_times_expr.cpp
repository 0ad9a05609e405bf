// P E: a parameter matrix P (stored entries carrying parameter indices,
// `pncols` columns) times an expression E viewed as a matrix of `ncols`
// columns. Element (r, j) of R holds, for every k where P has an entry
// (r, k) and E an element (k, j), that element's entries times the
// parameter at (r, k), by increasing k.
//
// The sparse fills walk P's key list from ppos to pend by whole row groups
// and return ppos advanced; their sizing passes walk it from 0 to pnnz.
// The sparse fills leave the fixed terms of what they write to the caller.
#include "param_products.hpp"

namespace fragments {
namespace {

// ---- P sparse, E sparse ------------------------------------------------------

// Each row group of P meets each column group of E's column order on the
// inner index k; an element is closed for each pair with a match (a
// matched E element without entries counts).
template <class Visitor>
int64_t sparse_times_sparse(Visitor& v, const param_keys& p, int64_t from, int64_t end, const column_order& e,
                            int64_t nelem) {
    return for_each_row_group(p, from, end, [&](int64_t r, int64_t g0, int64_t g1) {
        if (nelem <= 0) return;
        for_each_column_group(e, 0, nelem, [&](int64_t j, int64_t u0, int64_t u1) {
            const int64_t matches = merge_join_runs(
                g0, g1, u0, u1, [&](int64_t q) { return p.column(q); }, [&](int64_t u) { return e.row(u); },
                [&](int64_t q, int64_t u) { v.pair(e.entry(u), q); });
            if (matches > 0) v.close(wrap_add64(wrap_mul64(e.ncols, r), j));
        });
    });
}

std::tuple<int, int, int, int> sparse_param_times_sparse(
    int cconst, int code, int rncodeatom, int codeptr, int cof, int ncols, int rnelem, int ncodeatom, int nelem,
    int nidxs, int rnnz, int pncols, int xparam, int pend, int ppos, int ptr, int rcconst, int rcode, int rcodeptr,
    f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rsp, int sp, f64 wf64, i32 wi32, i64 wi64, i32 xi32,
    i64 xi64, int xperm, int xsp) {
    const param_result r =
        param_result_at(rf64, ri32, ri64, rcconst, rcode, rcodeptr, rnidxs).closing_elements(ri32, rptr, ri64, rsp);
    param_writer out{param_operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, ncodeatom, nidxs, ptr),
                     xi32.from(xparam), r, rncodeatom, rnelem, rnnz};
    const int64_t next = sparse_times_sparse(out, param_keys_at(xi64, xsp, pncols), ppos, pend,
                                             column_order{xi32.from(xperm), wi64.from(sp), ncols}, nelem);
    return {param_counter_value(out.codeatoms), param_counter_value(out.elements),
            param_counter_value(out.entries), param_counter_value(next)};
}

std::tuple<int, int, int> sparse_param_times_sparse_size(int codeptr, int ncols, int ncodeatom, int nelem,
                                                         int pncols, int pnnz, int ptr, int rncodeatom, int rnelem,
                                                         int rnnz, int sp, i32 wi32, i64 wi64, i32 xi32, i64 xi64,
                                                         int xperm, int xsp) {
    param_counter count{param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), rncodeatom, rnelem, rnnz};
    sparse_times_sparse(count, param_keys_at(xi64, xsp, pncols), 0, pnnz,
                        column_order{xi32.from(xperm), wi64.from(sp), ncols}, nelem);
    return count.totals();
}

// ---- P sparse, E dense -------------------------------------------------------

// Each row group of P gives ncols elements, empty ones too; element j
// takes E's elements k * ncols + j for the group's columns k. The row
// group bound is formed in 32 bits.
template <class Visitor>
int64_t sparse_times_dense(Visitor& v, const param_keys& p, int64_t from, int64_t end, int64_t ncols) {
    return for_each_row_group(p, from, end, [&](int64_t r, int64_t g0, int64_t g1) {
        for (int64_t j = 0; j < ncols; ++j) {
            for (int64_t q = g0; q < g1; ++q) v.pair(wrap_add64(wrap_mul64(p.column(q), ncols), j), q);
            v.close(wrap_add64(wrap_mul64(ncols, r), j));
        }
    });
}

std::tuple<int, int, int, int> sparse_param_times_dense(int cconst, int code, int rncodeatom, int codeptr, int cof,
                                                        int ncols, int rnelem, int ppos, int ncodeatom, int nidxs,
                                                        int rnnz, int pncols, int xparam, int pend, int ptr,
                                                        int rcconst, int rcode, int rcodeptr, f64 rf64, i32 ri32,
                                                        i64 ri64, int rnidxs, int rptr, int rsp, f64 wf64, i32 wi32,
                                                        i64 wi64, i32 xi32, i64 xi64, int xsp) {
    const param_result r =
        param_result_at(rf64, ri32, ri64, rcconst, rcode, rcodeptr, rnidxs).closing_elements(ri32, rptr, ri64, rsp);
    param_writer out{param_operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, ncodeatom, nidxs, ptr),
                     xi32.from(xparam), r, rncodeatom, rnelem, rnnz};
    const int64_t next = sparse_times_dense(out, param_keys_at(xi64, xsp, pncols, true), ppos, pend, ncols);
    return {param_counter_value(out.codeatoms), param_counter_value(out.elements), param_counter_value(next),
            param_counter_value(out.entries)};
}

std::tuple<int, int, int> sparse_param_times_dense_size(int codeptr, int ncols, int ncodeatom, int pncols, int pnnz,
                                                        int ptr, int rncodeatom, int rnelem, int rnnz, i32 wi32,
                                                        i64 xi64, int xsp) {
    param_counter count{param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), rncodeatom, rnelem, rnnz};
    sparse_times_dense(count, param_keys_at(xi64, xsp, pncols, true), 0, pnnz, ncols);
    return count.totals();
}

// ---- one term, dense parameter table -------------------------------------------

// The entries of E's element k * ncols + j times the parameter at (i, k)
// of the dense table, fixed terms 0.0 included. No element is closed: the
// caller gathers the terms of one R element and closes it.
std::tuple<int, int> dense_param_term(int cconst, int code, int rncodeatom, int codeptr, int cof, int ncols,
                                      int pncols, int ptr, int k, int ncodeatom, int nidxs, int rnnz, int i,
                                      int xparam, int j, int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64,
                                      i32 ri32, i64 ri64, int rnidxs, f64 wf64, i32 wi32, i64 wi64, i32 xi32) {
    const param_result r =
        param_result_at(rf64, ri32, ri64, rcconst, rcode, rcodeptr, rnidxs).writing_fixed_terms(rf64, rcof);
    param_writer out{param_operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, ncodeatom, nidxs, ptr),
                     xi32.from(xparam), r, rncodeatom, 0, rnnz};
    out.pair(wrap_add64(wrap_mul64(k, ncols), j), wrap_add64(wrap_mul64(i, pncols), k));
    return {param_counter_value(out.codeatoms), param_counter_value(out.entries)};
}

}  // namespace

FRAGMENTS_KERNEL(sparse_param_times_sparse, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 378);
FRAGMENTS_KERNEL(sparse_param_times_sparse_size, "wi32 wi64 xi32 xi64", 375);
FRAGMENTS_KERNEL(sparse_param_times_dense, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 373);
FRAGMENTS_KERNEL(sparse_param_times_dense_size, "wi32 xi64", 371);
FRAGMENTS_KERNEL(dense_param_term, "rf64 ri32 ri64 wf64 wi32 wi64 xi32", 370);

}  // namespace fragments
