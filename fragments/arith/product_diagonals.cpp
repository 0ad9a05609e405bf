// The diagonal of M E or of E M for a two-axis expression E and a triplet
// matrix M, without forming the product: element i of the one-axis sparse
// result collects the entries of the E elements that meet M values on
// diagonal i, each scaled by its M value as in the products. The pattern
// value of element i is i.
//
// Fill passes visit with a product_writer, sizing passes with a
// product_counter over the same walk.
#include "products.hpp"

namespace fragments {
namespace {

using counts3 = std::tuple<int, int, int>;

counts3 totals_of(const product_counter& count) {
    return {as_int(count.atoms), as_int(count.elements), as_int(count.entries)};
}

// ---- diagonal of M E, sparse E ----------------------------------------------

// M's row runs meet E's column runs (E read through its column bucket) on
// equal diagonal index i, from cursors mcur (M entry) and ecur (bucket
// position) until either side ends; there the two runs are joined on the
// inner index, M's column against E's row. With `close_on_match` (the
// sizing pass) index i gets an element when a pair matched; otherwise only
// when the matched E elements gave at least one entry.
template <class Visitor>
void diagonal_of_matrix_times_sparse(Visitor& v, bool close_on_match, int ncols, i32 msubi, i32 msubj,
                                     int64_t mnnz, i64 pattern, i32 perm, int64_t nelem, int64_t& mcur,
                                     int64_t& ecur) {
    const auto column_at = [&](int64_t b) { return pattern[perm[b]] % ncols; };
    while (mcur < mnnz && ecur < nelem) {
        const int64_t i = msubi[mcur], c = column_at(ecur);
        if (i < c) {
            ++mcur;
        } else if (c < i) {
            ++ecur;
        } else {
            const int64_t m_end = row_run_end(msubi, mcur, mnnz);
            int64_t e_end = ecur + 1;
            while (e_end < nelem && column_at(e_end) == i) ++e_end;
            bool gave_entries = false;
            const bool matched = merge_join(
                mcur, m_end, ecur, e_end, [&](int64_t a) { return msubj[a]; },
                [&](int64_t b) { return pattern[perm[b]] / ncols; },
                [&](int64_t a, int64_t b) {
                    gave_entries = gave_entries || v.e.entries(perm[b]) > 0;
                    v.pair(perm[b], a);
                });
            if (close_on_match ? matched : gave_entries) v.close(i);
            mcur = m_end;
            ecur = e_end;
        }
    }
}

// Resumable: the returned cursors continue the walk in a further call.
std::tuple<int, int, int, int, int> diagonal_of_matrix_times_sparse_fill(
    int cconst, int code, int codeatom, int codeptr, int cof, int ncols, int ielem, int ecur, int mcur, i32 msubi,
    i32 msubj, f64 mval, int p, int nelem, int nidxs, int innz, int ptr, int rcconst, int rcode, int rcodeptr,
    int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rsp, int sp, f64 wf64, i32 wi32, i64 wi64,
    int perm, i32 xi32) {
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       p > 0, codeatom, ielem, innz};
    int64_t m = mcur, b = ecur;
    diagonal_of_matrix_times_sparse(out, false, ncols, msubi, msubj, msubi.size, wi64.from(sp), xi32.from(perm),
                                    nelem, m, b);
    return {as_int(out.codeatom), as_int(out.ielem), as_int(b), as_int(m), as_int(out.innz)};
}

// Builds E's column bucket, then counts the whole walk. The element count
// includes diagonal indices whose matched E elements are all empty, which
// the fill pass leaves out: an upper bound, the fill's `ielem` being exact.
counts3 diagonal_of_matrix_times_sparse_size(int codeptr, int ncols, i32 msubi, i32 msubj, int ncodeatom,
                                             int nelem, int ptr, int rncodeatom, int rnelem, int rnnz, int sp,
                                             i32 wi32, i64 wi64, int colptr, int perm, i32 xi32) {
    const i64 pattern = wi64.from(sp);
    build_column_bucket(xi32.from(colptr), xi32.from(perm), ncols, nelem,
                        [&](int64_t e) { return pattern[e] % ncols; });
    product_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, rnelem, rnnz};
    int64_t m = 0, b = 0;
    diagonal_of_matrix_times_sparse(count, true, ncols, msubi, msubj, msubi.size, pattern, xi32.from(perm), nelem,
                                    m, b);
    return totals_of(count);
}

// ---- diagonal of M E, dense E -----------------------------------------------

// M's row runs from entry `first`: row i meets E's elements (msubj, i),
// numbered in 32 bits, and gets an element also when they are empty.
// Returns the entry after the last run.
template <class Visitor>
int64_t diagonal_of_matrix_times_dense(Visitor& v, int ncols, i32 msubi, i32 msubj, int64_t first, int64_t mnnz) {
    while (first < mnnz) {
        const int64_t end = row_run_end(msubi, first, mnnz);
        const int32_t i = msubi[first];
        for (int64_t j = first; j < end; ++j) v.pair(wrap_add32(wrap_mul32(ncols, msubj[j]), i), j);
        v.close(i);
        first = end;
    }
    return first;
}

// Takes no cursors: writes the result from the start of its parts, slot 0
// of its pointers and its shape included.
void diagonal_of_matrix_times_dense_fill(int cconst, int code, int codeptr, int cof, int ncols, int ndiag,
                                         i32 msubi, i32 msubj, f64 mval, int ncodeatom, int nidxs, int ptr,
                                         int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32,
                                         i64 ri64, int p, int rnidxs, int rptr, int rshape, int rsp, f64 wf64,
                                         i32 wi32, i64 wi64) {
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       p > 0, 0, 0, 0};
    out.r.ptr[0] = 0;
    if (ncodeatom > 0) out.r.codeptr[0] = 0;
    ri32[rshape] = ndiag;
    diagonal_of_matrix_times_dense(out, ncols, msubi, msubj, 0, msubi.size);
}

std::tuple<int, int, int, int> diagonal_of_matrix_times_dense_size(int codeptr, int ncols, int mcur, i32 msubi,
                                                                   i32 msubj, int ncodeatom, int ptr,
                                                                   int rncodeatom, int rnelem, int rnnz, i32 wi32) {
    product_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, rnelem, rnnz};
    const int64_t end = diagonal_of_matrix_times_dense(count, ncols, msubi, msubj, mcur, msubi.size);
    return std::tuple_cat(std::tuple<int>{as_int(end)}, totals_of(count));
}

// ---- diagonal of E M --------------------------------------------------------

// M is read through its column bucket (`perm`, columns rising). Sparse E:
// for each diagonal index j below ndiag, E's row j meets M's column j,
// joined on the inner index, E's column against M's row; j gets an element
// when a pair matched. Dense E: every column j of M that holds entries
// meets E's elements (j, msubi), numbered in 64 bits, and gets an element.
template <class Visitor>
void diagonal_of_expression_times_matrix(Visitor& v, bool hassp, int ncols, int ndiag, int64_t nelem, i64 pattern,
                                         int64_t mnnz, i32 msubi, i32 msubj, i32 perm) {
    const auto column_at = [&](int64_t t) { return msubj[perm[t]]; };
    if (!hassp) {
        for (int64_t t = 0; t < mnnz;) {
            const int32_t j = column_at(t);
            for (; t < mnnz && column_at(t) == j; ++t) {
                const int32_t e = perm[t];
                v.pair(int64_t{ncols} * j + msubi[e], e);
            }
            v.close(j);
        }
        return;
    }
    int64_t a0 = 0, t0 = 0;
    for (int64_t j = 0; j < ndiag; ++j) {
        int64_t a1 = a0, t1 = t0;
        while (a1 < nelem && pattern[a1] / ncols == j) ++a1;
        while (t1 < mnnz && column_at(t1) == j) ++t1;
        const bool matched = merge_join(
            a0, a1, t0, t1, [&](int64_t a) { return pattern[a] % ncols; },
            [&](int64_t b) { return msubi[perm[b]]; }, [&](int64_t a, int64_t b) { v.pair(a, perm[b]); });
        if (matched) v.close(j);
        a0 = a1;
        t0 = t1;
    }
}

std::tuple<int, int, int> diagonal_of_expression_times_matrix_fill(
    int cconst, int code, int codeatom, int codeptr, int cof, int ncols, int ielem, bool hassp, int ndiag, int mnnz,
    i32 msubi, i32 msubj, f64 mval, int p, int nelem, int nidxs, int innz, int ptr, int rcconst, int rcode,
    int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr, int rsp, int sp, f64 wf64,
    i32 wi32, i64 wi64, i32 xi32, int perm) {
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       p > 0, codeatom, ielem, innz};
    diagonal_of_expression_times_matrix(out, hassp, ncols, ndiag, nelem, wi64.from(sp), mnnz, msubi, msubj,
                                        xi32.from(perm));
    return {as_int(out.codeatom), as_int(out.ielem), as_int(out.innz)};
}

counts3 diagonal_of_expression_times_matrix_size(int codeptr, int ncols, bool hassp, int ndiag, int mnnz,
                                                 i32 msubi, i32 msubj, int ncodeatom, int nelem, int ptr,
                                                 int rncodeatom, int rnelem, int rnnz, int sp, i32 wi32, i64 wi64,
                                                 i32 xi32, int perm) {
    product_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, rnelem, rnnz};
    diagonal_of_expression_times_matrix(count, hassp, ncols, ndiag, nelem, wi64.from(sp), mnnz, msubi, msubj,
                                        xi32.from(perm));
    return totals_of(count);
}

}  // namespace

FRAGMENTS_KERNEL(diagonal_of_matrix_times_sparse_fill, "msubi msubj mval rf64 ri32 ri64 wf64 wi32 wi64 xi32", 457);
FRAGMENTS_KERNEL(diagonal_of_matrix_times_sparse_size, "msubi msubj wi32 wi64 xi32", 456);
FRAGMENTS_KERNEL(diagonal_of_matrix_times_dense_fill, "msubi msubj mval rf64 ri32 ri64 wf64 wi32 wi64", 455);
FRAGMENTS_KERNEL(diagonal_of_matrix_times_dense_size, "msubi msubj wi32", 454);
FRAGMENTS_KERNEL(diagonal_of_expression_times_matrix_fill, "msubi msubj mval rf64 ri32 ri64 wf64 wi32 wi64 xi32",
                 452);
FRAGMENTS_KERNEL(diagonal_of_expression_times_matrix_size, "msubi msubj wi32 wi64 xi32", 451);

}  // namespace fragments
