// Sparse stacking along an inner axis: every stored element of every
// operand is listed with its linear index in the result, the list is
// radix-sorted by that index, one counting pass per result axis, and the
// elements are gathered in sorted order.
#include "radix_sort.hpp"
#include "stacking.hpp"

namespace fragments {
namespace {

// Operand k's element at linear index e, read as (i, l, m) of the shape
// (d0, d1s[k], d2), goes to (i, offset[k] + l, m) of (d0, rd1, d2).
void list_stacked_elements(i32 d1s, int d2, i32 hassp, int n, i32 nelem, i32 offset, int rd1, i32 sp_base,
                           int srcop, int srcpos, int tgtsp, i64 wi64, i32 xi32, i64 xi64) {
    int64_t o = 0;
    for (int64_t k = 0; k < n; ++k) {
        const int64_t f = d1s[k], inner = d2, block = inner * f;
        const bool sparse = hassp[k] != 0;
        const i64 pattern = sparse ? wi64.from(sp_base[k]) : i64{};
        const i64 target = xi64.from(tgtsp + o);
        const i32 op = xi32.from(srcop + o), pos = xi32.from(srcpos + o);
        for (int64_t j = 0, count = nelem[k]; j < count; ++j) {
            const int64_t e = sparse ? pattern[j] : j;
            target[j] = ((e / block) * rd1 + offset[k] + (e / inner) % f) * inner + e % inner;
            op[j] = static_cast<int32_t>(k);
            pos[j] = static_cast<int32_t>(j);
        }
        o += nelem[k];
    }
}

// Least significant axis first, every axis a pass (an axis of extent 1
// too); the row-major strides of the result shape are a scratch table.
fallible<std::tuple<int, int>> sort_stacked_elements(int curperm, i32 ri32, int rnd, int rnelem, int rshape,
                                                     int tgtperm, int tgtsp, i32 xi32, i64 xi64, int xptr) {
    scratch<int64_t> stride(rnd);
    if (stride.failed()) return out_of_memory;
    const i32 shape = ri32.from(rshape);
    if (rnd > 0) stride[rnd - 1] = 1;
    for (int64_t t = int64_t{rnd} - 2; t >= 0; --t) stride[t] = wrap_mul64(stride[t + 1], shape[t + 1]);

    write_ramp(xi32.from(curperm), rnelem);
    permutation_pair perms{xi32, curperm, tgtperm};
    const i32 counters = xi32.from(xptr);
    for (int64_t t = int64_t{rnd} - 1; t >= 0; --t) {
        const int64_t extent = shape[t];
        perms.pass(counters, rnelem, extent, axis_digit{xi64.from(tgtsp), stride[t], extent});
    }
    return std::tuple{int{perms.current}, int{perms.target}};
}

void gather_stacked_elements(i32 cconst, i32 code, i32 codeptr, i32 cof_base, int curperm, i32 ncodeatom,
                             i32 nidxs_base, bool p, i32 ptr_base, int rcconst, int rcode, int rcodeptr, int rcof,
                             f64 rf64, i32 ri32, i64 ri64, int rncodeatom, int rnelem, int rnidxs, int rptr, int rsp,
                             int srcop, int srcpos, int tgtsp, f64 wf64, i32 wi32, i64 wi64, i32 xi32, i64 xi64) {
    const operand_columns table{cconst, code, codeptr, cof_base, ncodeatom, nidxs_base, ptr_base};
    stacking_writer out{result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp),
                        rncodeatom > 0};
    const i32 order = xi32.from(curperm), op = xi32.from(srcop), pos = xi32.from(srcpos);
    const i64 target = xi64.from(tgtsp);
    for (int64_t e = 0; e < rnelem; ++e) {
        const int32_t w = order[e];
        out.copy(stacked_operand_at(table, op[w], p, wi32, wi64, wf64), pos[w]);
        out.close(target[w]);
    }
}

}  // namespace

FRAGMENTS_KERNEL(list_stacked_elements, "d1s hassp nelem offset sp_base wi64 xi32 xi64", 440);
FRAGMENTS_KERNEL(sort_stacked_elements, "ri32 xi32 xi64", 441);
FRAGMENTS_KERNEL(gather_stacked_elements,
                 "cconst code codeptr cof_base ncodeatom nidxs_base ptr_base rf64 ri32 ri64 wf64 wi32 wi64 xi32 "
                 "xi64",
                 442);

}  // namespace fragments
