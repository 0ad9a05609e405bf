// E M: a two-axis expression E (d0 x d1) times a constant matrix M
// (d1 x d2), written as a new expression of d0 x d2 elements. Element
// (i, j) gets the entries of every E element (i, k) that meets an M value
// at (k, j), scaled by it; entries are neither merged nor dropped.
#include "products.hpp"

namespace fragments {
namespace {

// ---- sparse E times dense M -------------------------------------------------

void zero_scratch_range(int n, i32 xi32, int pos) { fill_slots(xi32.from(pos), row_pointer_slots(n), 0); }

// The stored elements of each row of E are consecutive (the pattern is
// sorted), so one counting pass over the pattern gives their ranges in the
// row start table, which the caller has zeroed.
std::tuple<int, int, int> sparse_times_dense_matrix(int cconst, int code, int codeatom, int codeptr, int cof, int d0,
                                                    int d1, int ielem, int d2, f64 mval, int p, int nelem,
                                                    int nidxs, int innz, int ptr, int rcconst, int rcode,
                                                    int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64,
                                                    int rnidxs, int rptr, int sp, f64 wf64, i32 wi32, i64 wi64,
                                                    i32 xi32, int rowptr) {
    const i64 pattern = wi64.from(sp);
    const i32 row_start = xi32.from(rowptr);
    for (int64_t e = 0; e < nelem; ++e) row_start[pattern[e] / d1 + 1] += 1;
    for (int64_t i = 0; i < d0; ++i) row_start[i + 1] += row_start[i];

    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr),
                       p > 0, codeatom, ielem, innz};
    for (int64_t i = 0; i < d0; ++i) {
        for (int64_t j = 0; j < d2; ++j) {
            for (int64_t e = row_start[i], end = row_start[i + 1]; e < end; ++e)
                out.pair(e, pattern[e] % d1 * d2 + j);
            out.close();
        }
    }
    return {as_int(out.codeatom), as_int(out.ielem), as_int(out.innz)};
}

// ---- dense E times triplet M ------------------------------------------------

// Every one of the d0 x d2 elements, row-major; M is read column by column
// through its bucket. Element numbers and linear indices are 32-bit.
template <class Visitor>
void dense_times_triplet(Visitor& v, int d0, int d1, int d2, i32 colptr, i32 perm, i32 msubi) {
    for (int32_t i = 0; i < d0; ++i) {
        for (int32_t j = 0; j < d2; ++j) {
            for (int64_t t = colptr[j], end = colptr[j + 1]; t < end; ++t) {
                const int32_t e = perm[t];
                v.pair(wrap_add32(wrap_mul32(d1, i), msubi[e]), e);
            }
            v.close(wrap_add32(wrap_mul32(d2, i), j));
        }
    }
}

std::tuple<int, int, int> dense_times_triplet_fill(int cconst, int code, int codeatom, int codeptr, int cof, int d0,
                                                   int d1, int colptr, int d2, int perm, i32 msubi, f64 mval,
                                                   int nidxs, int innz, int ptr, int rcconst, int rcode,
                                                   int rcodeptr, int rcof, int ielem, f64 rf64, i32 ri32,
                                                   i64 ri64, int p, int rnidxs, int rptr, int rsp, f64 wf64,
                                                   i32 wi32, i64 wi64, i32 xi32) {
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       p != 0, codeatom, ielem, innz};
    dense_times_triplet(out, d0, d1, d2, xi32.from(colptr), xi32.from(perm), msubi);
    return {as_int(out.codeatom), as_int(out.innz), as_int(out.ielem)};
}

// Elements are not counted: the result always has d0 x d2 of them.
std::tuple<int, int> dense_times_triplet_size(int codeptr, int d0, int d1, int colptr, int d2, int perm,
                                              i32 msubi, int ncodeatom, int ptr, int rncodeatom, int rnnz,
                                              i32 wi32, i32 xi32) {
    product_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, 0, rnnz};
    dense_times_triplet(count, d0, d1, d2, xi32.from(colptr), xi32.from(perm), msubi);
    return {as_int(count.atoms), as_int(count.entries)};
}

// ---- sparse E times triplet M -----------------------------------------------

// Joins each row group of E's stored elements [first, last) with each
// column group of M's bucket on the inner index; an element is written
// where at least one pair matched. Returns the first element not done.
template <class Visitor>
int64_t sparse_times_triplet(Visitor& v, i64 pattern, int64_t first, int64_t last, int d1, int d2, int mnnz,
                             i32 perm, i32 msubi, i32 msubj) {
    const auto row_of = [&](int64_t e) { return pattern[e] / d1; };
    const auto column_of = [&](int64_t t) { return msubj[perm[t]]; };
    while (first < last) {
        const int64_t row = row_of(first);
        int64_t group_end = first + 1;
        while (group_end < last && row_of(group_end) == row) ++group_end;

        for (int64_t t = 0; t < mnnz;) {
            const int32_t col = column_of(t);
            int64_t column_end = t + 1;
            while (column_end < mnnz && column_of(column_end) == col) ++column_end;

            const bool matched = merge_join(
                first, group_end, t, column_end, [&](int64_t a) { return pattern[a] % d1; },
                [&](int64_t b) { return msubi[perm[b]]; }, [&](int64_t a, int64_t b) { v.pair(a, perm[b]); });
            if (matched) v.close(wrap_add64(wrap_mul64(d2, row), col));
            t = column_end;
        }
        first = group_end;
    }
    return first;
}

std::tuple<int, int, int, int> sparse_times_triplet_fill(int cconst, int code, int codeatom, int codeptr, int cof,
                                                         int d1, int ielem, int first, int d2, int mnnz, int perm,
                                                         i32 msubi, i32 msubj, f64 mval, int p, int last,
                                                         int nidxs, int innz, int ptr, int rcconst, int rcode,
                                                         int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64,
                                                         int rnidxs, int rptr, int rsp, int sp, f64 wf64,
                                                         i32 wi32, i64 wi64, i32 xi32) {
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), mval,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       p > 0, codeatom, ielem, innz};
    const int64_t next = sparse_times_triplet(out, wi64.from(sp), first, last, d1, d2, mnnz, xi32.from(perm),
                                              msubi, msubj);
    return {as_int(out.codeatom), as_int(out.ielem), as_int(next), as_int(out.innz)};
}

// `mval` is taken like every matrix argument; its values do not enter the counts.
std::tuple<int, int, int64_t> sparse_times_triplet_size(int codeptr, int d1, int mnnz, int perm, i32 msubi,
                                                        i32 msubj, f64 /*mval*/, int ncodeatom, int nelem,
                                                        int ptr, int rncodeatom, int rnelem, int64_t rnnz, int sp,
                                                        i32 wi32, i64 wi64, i32 xi32) {
    product_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, rnelem, rnnz};
    // Counting needs no linear indices, hence no d2.
    sparse_times_triplet(count, wi64.from(sp), 0, nelem, d1, 0, mnnz, xi32.from(perm), msubi, msubj);
    return count.totals();
}

}  // namespace

FRAGMENTS_KERNEL(zero_scratch_range, "xi32", 471);
FRAGMENTS_KERNEL(sparse_times_dense_matrix, "mval rf64 ri32 ri64 wf64 wi32 wi64 xi32", 472);
FRAGMENTS_KERNEL(dense_times_triplet_fill, "msubi mval rf64 ri32 ri64 wf64 wi32 wi64 xi32", 470);
FRAGMENTS_KERNEL(dense_times_triplet_size, "msubi wi32 xi32", 469);
FRAGMENTS_KERNEL(sparse_times_triplet_fill, "msubi msubj mval rf64 ri32 ri64 wf64 wi32 wi64 xi32", 468);
FRAGMENTS_KERNEL(sparse_times_triplet_size, "msubi msubj mval wi32 wi64 xi32", 467);

}  // namespace fragments
