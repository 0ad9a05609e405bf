// M E: a constant matrix M (d0 x d1) times a two-axis expression E
// (d1 x d2), written as a new expression of d0 x d2 elements; and E M for
// dense E and dense M. Element (r, c) gets, for each M value at (r, k),
// the entries of E's element (k, c) scaled by it; entries are neither
// merged nor dropped.
#include "products.hpp"

namespace fragments {
namespace {

// Counts of a product with a dense M of d0 rows, from E's totals alone.
// They replace the counts passed in (the atoms only when E has programs).
std::tuple<int, int, int64_t> dense_product_counts(int d0, int d2, int ncodeatom, int nnz, int rncodeatom) {
    const int64_t entries = int64_t{nnz} * d0;
    const int atoms = ncodeatom > 0 ? as_int(int64_t{ncodeatom} * d0 + 2 * entries) : rncodeatom;
    return {atoms, wrap_mul32(d2, d0), entries};
}

// ---- triplet M times dense E ------------------------------------------------

// M's row runs from entry mcur to mnnz; each gives d2 elements, one per
// column, also empty ones. Element numbers and linear indices are 32-bit.
// Returns the entry after the last run.
template <class Visitor>
int64_t triplet_times_dense(Visitor& v, int64_t mcur, int64_t mnnz, int d2, i32 msubi, i32 msubj) {
    while (mcur < mnnz) {
        const int64_t run_end = row_run_end(msubi, mcur, mnnz);
        const int32_t row = msubi[mcur];
        for (int32_t c = 0; c < d2; ++c) {
            for (int64_t y = mcur; y < run_end; ++y) v.pair(wrap_add32(wrap_mul32(d2, msubj[y]), c), y);
            v.close(wrap_add32(wrap_mul32(d2, row), c));
        }
        mcur = run_end;
    }
    return mcur;
}

// Resumable: the runs from mcur up to mnnz, with mcur returned advanced.
std::tuple<int, int, int, int> triplet_times_dense_fill(int cconst, int code, int codeatom, int codeptr, int cof,
                                                        int d2, int ielem, int mnnz, int mcur, i32 msubi,
                                                        i32 msubj, f64 mval, int nidxs, int innz, int ptr,
                                                        int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64,
                                                        i32 ri32, i64 ri64, int rncodeatom, int rnidxs, int rptr,
                                                        int rsp, f64 wf64, i32 wi32, i64 wi64) {
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       rncodeatom > 0, codeatom, ielem, innz};
    const int64_t next = triplet_times_dense(out, mcur, mnnz, d2, msubi, msubj);
    return {as_int(out.codeatom), as_int(out.ielem), as_int(next), as_int(out.innz)};
}

std::tuple<int, int, int64_t> triplet_times_dense_size(int codeptr, int d2, int d0, bool walk, int mnnz,
                                                       i32 msubi, i32 msubj, int ncodeatom, int nnz, int ptr,
                                                       int rncodeatom, int rnelem, int64_t rnnz, i32 wi32) {
    if (!walk) return dense_product_counts(d0, d2, ncodeatom, nnz, rncodeatom);
    product_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, rnelem, rnnz};
    triplet_times_dense(count, 0, mnnz, d2, msubi, msubj);
    return count.totals();
}

// ---- dense M times sparse E -------------------------------------------------

// Every one of the d0 x d2 elements, row-major; E's column c is read
// through its bucket, rows rising.
std::tuple<int, int, int> dense_matrix_times_sparse(int cconst, int code, int codeatom, int codeptr, int cof, int d2,
                                                    int ielem, int perm, int colptr, int d0, int d1, f64 mval,
                                                    int nidxs, int innz, int ptr, int rcconst, int rcode,
                                                    int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64,
                                                    int rncodeatom, int rnidxs, int rptr, int sp, f64 wf64,
                                                    i32 wi32, i64 wi64, i32 xi32) {
    const i64 pattern = wi64.from(sp);
    const i32 column_start = xi32.from(colptr), bucket = xi32.from(perm);
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr),
                       rncodeatom > 0, codeatom, ielem, innz};
    for (int64_t i = 0; i < d0; ++i) {
        for (int64_t c = 0; c < d2; ++c) {
            for (int64_t t = column_start[c], end = column_start[c + 1]; t < end; ++t) {
                const int32_t s = bucket[t];
                out.pair(s, i * d1 + pattern[s] / d2);
            }
            out.close();
        }
    }
    return {as_int(out.codeatom), as_int(out.ielem), as_int(out.innz)};
}

// ---- triplet M times sparse E -----------------------------------------------

// Each row run of M meets each column bucket of E on the inner index; an
// element is written where at least one pair matched.
template <class Visitor>
void triplet_times_sparse(Visitor& v, int mnnz, int d2, i32 msubi, i32 msubj, i64 pattern, i32 colptr, i32 perm) {
    for (int64_t run = 0; run < mnnz;) {
        const int64_t run_end = row_run_end(msubi, run, mnnz);
        const int32_t row = msubi[run];
        for (int32_t c = 0; c < d2; ++c) {
            const bool matched = merge_join(
                run, run_end, colptr[c], colptr[c + 1], [&](int64_t k) { return msubj[k]; },
                [&](int64_t b) { return pattern[perm[b]] / d2; }, [&](int64_t k, int64_t b) { v.pair(perm[b], k); });
            if (matched) v.close(wrap_add32(wrap_mul32(d2, row), c));
        }
        run = run_end;
    }
}

// Takes no cursors: the result's parts start at their positions.
void triplet_times_sparse_fill(int cconst, int code, int codeptr, int cof, int d2, int perm, int colptr, int mnnz,
                               i32 msubi, i32 msubj, f64 mval, int nidxs, int ptr, int rcconst, int rcode,
                               int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom, int rnidxs,
                               int rptr, int rsp, int sp, f64 wf64, i32 wi32, i64 wi64, i32 xi32) {
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       rncodeatom > 0, 0, 0, 0};
    triplet_times_sparse(out, mnnz, d2, msubi, msubj, wi64.from(sp), xi32.from(colptr), xi32.from(perm));
}

// walk: the counts of triplet_times_sparse_fill, added to those passed in;
// otherwise those of dense_matrix_times_sparse, replacing them.
std::tuple<int, int, int64_t> triplet_times_sparse_size(int codeptr, int d2, int perm, int colptr, int d0, bool walk,
                                                        int mnnz, i32 msubi, i32 msubj, int ncodeatom, int nnz,
                                                        int ptr, int rncodeatom, int rnelem, int64_t rnnz, int sp,
                                                        i32 wi32, i64 wi64, i32 xi32) {
    if (!walk) return dense_product_counts(d0, d2, ncodeatom, nnz, rncodeatom);
    product_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, rnelem, rnnz};
    triplet_times_sparse(count, mnnz, d2, msubi, msubj, wi64.from(sp), xi32.from(colptr), xi32.from(perm));
    return count.totals();
}

// ---- dense E times dense M --------------------------------------------------

// Here E is d0 x d1 and M d1 x d2; element and value indices are 32-bit.
std::tuple<int, int, int> dense_times_dense_matrix(int cconst, int code, int codeatom, int codeptr, int cof, int d0,
                                                   int d1, int ielem, int d2, f64 mval, int ncodeatom, int nidxs,
                                                   int innz, int ptr, int rcconst, int rcode, int rcodeptr,
                                                   int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr,
                                                   f64 wf64, i32 wi32, i64 wi64) {
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr),
                       ncodeatom > 0, codeatom, ielem, innz};
    for (int32_t i = 0; i < d0; ++i) {
        for (int32_t j = 0; j < d2; ++j) {
            for (int32_t k = 0; k < d1; ++k)
                out.pair(wrap_add32(wrap_mul32(d1, i), k), wrap_add32(wrap_mul32(d2, k), j));
            out.close();
        }
    }
    return {as_int(out.codeatom), as_int(out.ielem), as_int(out.innz)};
}

}  // namespace

FRAGMENTS_KERNEL(triplet_times_dense_fill, "msubi msubj mval rf64 ri32 ri64 wf64 wi32 wi64", 481);
FRAGMENTS_KERNEL(triplet_times_dense_size, "msubi msubj wi32", 478);
FRAGMENTS_KERNEL(dense_matrix_times_sparse, "mval rf64 ri32 ri64 wf64 wi32 wi64 xi32", 480);
FRAGMENTS_KERNEL(triplet_times_sparse_fill, "msubi msubj mval rf64 ri32 ri64 wf64 wi32 wi64 xi32", 479);
FRAGMENTS_KERNEL(triplet_times_sparse_size, "msubi msubj wi32 wi64 xi32", 477);
FRAGMENTS_KERNEL(dense_times_dense_matrix, "mval rf64 ri32 ri64 wf64 wi32 wi64", 473);

}  // namespace fragments
