// Picks: a dense result whose element k copies the operand element at the
// k-th picked linear index. Picks held as a multi-index table are tested
// against a shape and linearised first; the range tests return a flag.
// A sparse operand's picks are found in its pattern by the sizing pass,
// which leaves the stored-element numbers in a scratch map for the fill.
#include "reshape.hpp"

namespace fragments {
namespace {

constexpr int32_t not_stored = -1;

// Whether a value lies outside [0, size).
bool any_outside(i64 values, int64_t size) {
    for (int64_t k = 0; k < values.size; ++k)
        if (outside_extent(values[k], size)) return true;
    return false;
}

// The first of the n increasing values that is not below key (n when
// none is): the bisection of the sparse picks.
int64_t first_not_below(i64 values, int64_t n, int64_t key) {
    int64_t lo = 0, hi = n;
    while (lo < hi) {
        const int64_t mid = (lo + hi) / 2;
        if (values[mid] < key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

bool multi_indices_outside(i32_table idxs, int nd, i32 shape, bool outofrange) {
    for (int64_t i = 0; i < idxs.rows && !outofrange; ++i)
        for (int64_t k = 0; k < nd; ++k)
            if (outside_extent(idxs(i, k), shape[k])) outofrange = true;
    return outofrange;
}

// Row-major linear index of each row, in Horner form: the same value as
// the sum of coordinates times strides, without a strides table, and 0 for
// rows of no axes.
void linear_indices(i32_table idxs, int nd, i32 shape, i64 this_idxs) {
    for (int64_t i = 0; i < idxs.rows; ++i) {
        const int64_t outer = nd >= 1 ? idxs(i, 0) : 0;
        this_idxs[i] = horner(outer, shape, 1, nd, [&](int64_t k) { return int64_t{idxs(i, k)}; });
    }
}

bool indices_outside(i64 idxs, int64_t size, bool outofrange) { return outofrange || any_outside(idxs, size); }

bool pattern_outside(bool outofrange, i64 sparsity, int64_t size) {
    return outofrange || any_outside(sparsity, size);
}

std::tuple<int, int> pick_dense_size(int codeptr, i64 idxs, int ncodeatom, int ptr, int rncodeatom, int rnnz,
                                     i32 wi32) {
    copy_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, rnnz};
    for (int64_t k = 0; k < idxs.size; ++k) count.add(idxs[k]);
    return {as_int(count.atoms), as_int(count.entries)};
}

std::tuple<int, int> pick_sparse_size(int codeptr, i64 idxs, int ncodeatom, int nelem, int ptr, int rncodeatom,
                                      int rnnz, int sp, int spmap, i32 wi32, i64 wi64, i32 xi32) {
    copy_counter count{operand_extent_at(wi32, codeptr, ptr), ncodeatom > 0, rncodeatom, rnnz};
    const i64 pattern = wi64.from(sp);
    const i32 map = xi32.from(spmap);
    const int64_t n = nelem > 0 ? nelem : 0;
    for (int64_t k = 0; k < idxs.size; ++k) {
        const int64_t e = first_not_below(pattern, n, idxs[k]);
        if (e < n && pattern[e] == idxs[k]) {
            map[k] = static_cast<int32_t>(e);
            count.add(e);
        } else {
            map[k] = not_stored;
        }
    }
    return {as_int(count.atoms), as_int(count.entries)};
}

// The fill of both passes: element k of the result is operand element
// source(k), none when negative. The row pointer is indexed by the pick.
template <class Source>
std::tuple<int, int> fill_picks(reshape_writer out, int64_t m, Source source) {
    for (int64_t k = 0; k < m; ++k) {
        const int64_t e = source(k);
        if (e >= 0) out.copy(e);
        out.close();
    }
    return {as_int(out.codeatom), as_int(out.innz)};
}

// Inlined into each fill, so that the writer is built in place rather than
// returned and copied (a copy of a struct just written field by field stalls).
[[gnu::always_inline]] inline reshape_writer pick_writer(int cconst, int code, int codeatom, int codeptr, int cof,
                                                         int innz, int nidxs, int ptr, int rcconst, int rcode,
                                                         int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64,
                                                         int rncodeatom, int rnidxs, int rptr, f64 wf64, i32 wi32,
                                                         i64 wi64) {
    return {result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr),
            operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
            programs_if(rncodeatom),
            codeatom,
            0,
            innz};
}

std::tuple<int, int> pick_dense(int cconst, int code, int codeatom, int codeptr, int cof, i64 idxs, int innz,
                                int nidxs, int ptr, int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64,
                                i32 ri32, i64 ri64, int rncodeatom, int rnidxs, int rptr, f64 wf64, i32 wi32,
                                i64 wi64) {
    return fill_picks(pick_writer(cconst, code, codeatom, codeptr, cof, innz, nidxs, ptr, rcconst, rcode, rcodeptr,
                                  rcof, rf64, ri32, ri64, rncodeatom, rnidxs, rptr, wf64, wi32, wi64),
                      idxs.size, [&](int64_t k) { return idxs[k]; });
}

// `idxs` gives only the number of picks; the map says where each one is.
std::tuple<int, int> pick_sparse(int cconst, int code, int codeatom, int codeptr, int cof, i64 idxs, int innz,
                                 int nidxs, int ptr, int rcconst, int rcode, int rcodeptr, int rcof, f64 rf64,
                                 i32 ri32, i64 ri64, int rncodeatom, int rnidxs, int rptr, int spmap, f64 wf64,
                                 i32 wi32, i64 wi64, i32 xi32) {
    const i32 map = xi32.from(spmap);
    return fill_picks(pick_writer(cconst, code, codeatom, codeptr, cof, innz, nidxs, ptr, rcconst, rcode, rcodeptr,
                                  rcof, rf64, ri32, ri64, rncodeatom, rnidxs, rptr, wf64, wi32, wi64),
                      idxs.size, [&](int64_t k) { return int64_t{map[k]}; });
}

}  // namespace

FRAGMENTS_KERNEL(multi_indices_outside, "idxs shape", 405);
FRAGMENTS_KERNEL(linear_indices, "idxs shape this_idxs", 406);
FRAGMENTS_KERNEL(indices_outside, "idxs", 407);
FRAGMENTS_KERNEL(pattern_outside, "sparsity", 404);
FRAGMENTS_KERNEL(pick_dense_size, "idxs wi32", 408);
FRAGMENTS_KERNEL(pick_dense, "idxs rf64 ri32 ri64 wf64 wi32 wi64", 409);
FRAGMENTS_KERNEL(pick_sparse_size, "idxs wi32 wi64 xi32", 410);
FRAGMENTS_KERNEL(pick_sparse, "idxs rf64 ri32 ri64 wf64 wi32 wi64 xi32", 411);

}  // namespace fragments
