// The inner product of an expression E with a sparse constant vector v:
// one scalar element holding, for every stored entry i of v, the entries
// of E's element at linear index vsub[i] scaled by vcof[i], one after
// another and not merged. Beside it the index steps that lead there:
// row-major strides of a shape and linear indices from a table of
// multi-indices.
#include "../index/common.hpp"
#include "products.hpp"

namespace fragments {
namespace {

// The pairs (vector entry i, E element k) in walk order as visit(i, k): a
// merge join with a sparse E's pattern, direct indexing into a dense E.
template <class Visit>
void select_elements(bool hassp, i64 vsub, int nelem, i64 pattern, Visit visit) {
    const int64_t nv = vsub.size;
    if (!hassp) {
        for (int64_t i = 0; i < nv; ++i) visit(i, vsub[i]);
        return;
    }
    merge_join(
        0, nv, 0, nelem, [&](int64_t i) { return vsub[i]; }, [&](int64_t k) { return pattern[k]; }, visit);
}

// Resumable through the atom and entry cursors. Writes no row pointer,
// pattern or shape: closing the single element is the caller's.
std::tuple<int, int> inner_product_fill(int cconst, int code, int codeatom, int codeptr, int cof, bool hassp,
                                        int innz, int nelem, int nidxs, int ptr, int rcconst, int rcode,
                                        int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom,
                                        int rnidxs, int sp, f64 vcof, i64 vsub, f64 wf64, i32 wi32, i64 wi64) {
    product_writer out{operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, nidxs, ptr), vcof,
                       result_at(ri32, ri64, rf64, rcconst, rcode, rcodeptr, rcof, rnidxs, 0),
                       rncodeatom > 0, codeatom, 0, innz};
    select_elements(hassp, vsub, nelem, wi64.from(sp), [&](int64_t i, int64_t k) { out.pair(k, i); });
    return {as_int(out.codeatom), as_int(out.innz)};
}

// Entries only: the atoms come to each entry's own plus two, which the
// fill pass counts exactly.
int inner_product_size(bool hassp, int nelem, int ptr, int rnnz, int sp, i64 vsub, i32 wi32, i64 wi64) {
    const i32 rows = wi32.from(ptr);
    int64_t entries = rnnz;
    select_elements(hassp, vsub, nelem, wi64.from(sp),
                    [&](int64_t, int64_t k) { entries += int64_t{rows[k + 1]} - rows[k]; });
    return as_int(entries);
}

// res[i] += the multi-index in row i of the table dotted with the strides;
// the caller zeroes res for plain linear indices, or presets offsets.
void linear_indices_of_table(int nd, i64 res, i64 s, i32_table vsub) {
    if (!vsub.present || nd <= 0) return;
    for (int64_t i = 0; i < vsub.rows; ++i)
        res[i] = dot_offset(res[i], nd, [&](int64_t k) { return int64_t{vsub(i, k)}; },
                            [&](int64_t k) { return s[k]; });
}

// Strides of every axis but the last, which the caller set.
void shape_strides(int nd, i64 s, i32 shape) { row_major_strides(s, shape, nd); }

}  // namespace

FRAGMENTS_KERNEL(inner_product_fill, "rf64 ri32 ri64 vcof vsub wf64 wi32 wi64", 447);
FRAGMENTS_KERNEL(inner_product_size, "vsub wi32 wi64", 446);
FRAGMENTS_KERNEL(linear_indices_of_table, "res s vsub", 449);
FRAGMENTS_KERNEL(shape_strides, "s shape", 448);

}  // namespace fragments
