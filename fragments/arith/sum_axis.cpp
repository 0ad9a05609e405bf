// Sums over one axis, structural: the operand seen as [d0, d1, d2] around
// the summed axis gives [d0, d2], and result element (i, j) holds the
// entries of operand elements (i, 0, j) to (i, d1 - 1, j), concatenated
// in that order, nothing merged or scaled.
//
// A sparse operand's road: the identity permutation, a radix sort of it
// by every axis but the summed one, a count of the distinct result
// elements, then the fill over runs of equal result index.
#include "../stack/radix_sort.hpp"
#include "../stack/reshape.hpp"

namespace fragments {
namespace {

// Where a linear index s of the operand lands: its leading part
// (s / s0) mod d0 and trailing part s mod d2 (s0 = d1 d2).
struct summed_index {
    int64_t s0, d0, d2;

    int64_t lead(int64_t s) const { return s / s0 % d0; }
    int64_t trail(int64_t s) const { return s % d2; }
    int64_t result(int64_t s) const { return wrap_add64(wrap_mul64(lead(s), d2), trail(s)); }
};

std::tuple<int, int, int> sum_axis_dense(int cconst, int code, int codeatom, int codeptr, int cof, int d0, int d1,
                                         int d2, int ielem, int innz, int nidxs, int ptr, int rcconst, int rcode,
                                         int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom,
                                         int rnidxs, int rptr, int s0, int s1, f64 wf64, i32 wi32, i64 wi64) {
    reshape_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr),
                       operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
                       programs_if(rncodeatom),
                       codeatom,
                       ielem,
                       innz};
    for (int32_t i = 0; i < d0; ++i)
        for (int32_t j = 0; j < d2; ++j) {
            // Element numbers are 32-bit.
            for (int32_t t = 0; t < d1; ++t) out.copy(wrap_add32(wrap_add32(wrap_mul32(s0, i), wrap_mul32(s1, t)), j));
            out.close();
        }
    return {as_int(out.codeatom), as_int(out.ielem), as_int(out.innz)};
}

// Least significant axis first, each axis but the summed one a pass (an
// axis of extent 1 too). With the summed axis last the pattern's own order
// is already sorted and nothing is touched. The row-major stride of each
// axis is carried along the walk, from 1 for the last.
std::tuple<int, int> sort_for_axis_sum(int curperm, int dsum, int nd, int nelem, int ptr, int shape, int sp,
                                       int tgtperm, i32 wi32, i64 wi64, i32 xi32) {
    if (dsum >= int64_t{nd} - 1) return {curperm, tgtperm};
    const i32 extents = wi32.from(shape), counters = xi32.from(ptr);
    permutation_pair perms{xi32, curperm, tgtperm};
    int64_t stride = 1;
    for (int64_t a = int64_t{nd} - 1; a >= 0; --a) {
        const int64_t extent = extents[a];
        if (a != dsum) perms.pass(counters, nelem, extent, axis_digit{wi64.from(sp), stride, extent});
        stride = wrap_mul64(stride, extent);
    }
    return {perms.current, perms.target};
}

// Counts the changes of (lead, trail) along the sorted permutation, from
// the pair passed in, so a scan can be continued.
std::tuple<int64_t, int64_t, int> count_axis_sums(int curperm, int d0, int d2, int nelem, int64_t prev0,
                                                  int64_t prev2, int rnelem, int s0, int sp, i64 wi64, i32 xi32) {
    const summed_index at{s0, d0, d2};
    const i64 pattern = wi64.from(sp);
    const i32 order = xi32.from(curperm);
    int64_t elements = rnelem;
    for (int64_t t = 0; t < nelem; ++t) {
        const int64_t s = pattern[order[t]];
        const int64_t lead = at.lead(s), trail = at.trail(s);
        if (lead != prev0 || trail != prev2) {
            prev0 = lead;
            prev2 = trail;
            ++elements;
        }
    }
    return {prev0, prev2, as_int(elements)};
}

// One result element per run of permutation positions with one result
// index, from `first` up to `last`.
std::tuple<int, int, int, int> sum_axis_sparse(int cconst, int code, int codeatom, int codeptr, int cof,
                                               int curperm, int d0, int d2, int first, int ielem, int innz,
                                               int last, int nidxs, int ptr, int rcconst, int rcode, int rcodeptr,
                                               int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom, int rnidxs,
                                               int rptr, int rsp, int s0, int sp, f64 wf64, i32 wi32, i64 wi64,
                                               i32 xi32) {
    const summed_index at{s0, d0, d2};
    const i64 pattern = wi64.from(sp);
    const i32 order = xi32.from(curperm);
    reshape_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                       operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr),
                       programs_if(rncodeatom),
                       codeatom,
                       ielem,
                       innz};
    int64_t position = first;
    while (position < last) {
        const int64_t s = pattern[order[position]];
        const int64_t lead = at.lead(s), trail = at.trail(s);
        do {
            out.copy(order[position]);
            ++position;
        } while (position < last && at.lead(pattern[order[position]]) == lead &&
                 at.trail(pattern[order[position]]) == trail);
        out.close(at.result(s));
    }
    return {as_int(out.codeatom), as_int(position), as_int(out.ielem), as_int(out.innz)};
}

}  // namespace

FRAGMENTS_KERNEL(sum_axis_dense, "rf64 ri32 ri64 wf64 wi32 wi64", 537);
FRAGMENTS_KERNEL(sort_for_axis_sum, "wi32 wi64 xi32", 526);
FRAGMENTS_KERNEL(count_axis_sums, "wi64 xi32", 529);
FRAGMENTS_KERNEL(sum_axis_sparse, "rf64 ri32 ri64 wf64 wi32 wi64 xi32", 532);

}  // namespace fragments
