// Bounds of a two-dimensional item on their way to the bound setters: the
// lower and upper matrices as dense row-major vectors (flattened from 2-D
// arrays or scattered from triplets), or as one sparse pattern with a lower
// and an upper value per (row, column) pair, the union of two triplet lists.
#include "../frame/fragments.hpp"

namespace fragments {
namespace {

// inst[k] = (msubi[k], msubj[k]) for every entry of msubi.
void pair_table(i32_table inst, i32 msubi, i32 msubj) {
    for (int64_t k = 0; k < msubi.size; ++k) {
        inst(k, 0) = msubi[k];
        inst(k, 1) = msubj[k];
    }
}

// Element (i, j) of lb and ub to slot pos + i * ncols + j of lval and uval.
int flatten_bounds(int nrows, int ncols, int pos, f64_table lb, f64 lval, f64_table ub, f64 uval) {
    if (nrows <= 0 || ncols <= 0) return pos;
    const f64 lower = lval.from(pos), upper = uval.from(pos);
    for (int64_t i = 0; i < nrows; ++i) {
        for (int64_t j = 0; j < ncols; ++j) {
            lower[i * ncols + j] = lb(i, j);
            upper[i * ncols + j] = ub(i, j);
        }
    }
    return wrap_to_int32(pos + int64_t{nrows} * ncols);
}

// target[ncols * subi[k] + subj[k]] = v[k] for every entry of subi; of
// repeated pairs the last one stays, elements without a triplet keep theirs.
void scatter_bound_triplets(f64 target, int ncols, i32 subi, i32 subj, f64 v) {
    for (int64_t k = 0; k < subi.size; ++k) target[int64_t{ncols} * subi[k] + subj[k]] = v[k];
}

void scatter_upper_triplets(int ncols, i32 subi, i32 subj, f64 uval, f64 v) {
    scatter_bound_triplets(uval, ncols, subi, subj, v);
}

void scatter_lower_triplets(int ncols, f64 lval, i32 subi, i32 subj, f64 v) {
    scatter_bound_triplets(lval, ncols, subi, subj, v);
}

// The merge walk of a lower and an upper triplet list, both sorted by
// (row, column) without repeats (trusted, not tested): visit(l, u) once per
// pair of the union in increasing order, with -1 for the side that lacks it.
template <class Visit>
void walk_union(i32 lsubi, i32 lsubj, i32 usubi, i32 usubj, Visit visit) {
    const int64_t nlower = lsubi.size, nupper = usubi.size;
    int64_t l = 0, u = 0;
    while (l < nlower && u < nupper) {
        const int32_t lrow = lsubi[l], urow = usubi[u], lcol = lsubj[l], ucol = usubj[u];
        if (lrow < urow || (lrow == urow && lcol < ucol)) {
            visit(l++, -1);
        } else if (urow < lrow || ucol < lcol) {
            visit(-1, u++);
        } else {
            visit(l++, u++);
        }
    }
    for (; l < nlower; ++l) visit(l, -1);
    for (; u < nupper; ++u) visit(-1, u);
}

// nunion plus the number of pairs in the union: the rows the fill writes.
int64_t union_size(i32 lsubi, i32 lsubj, int64_t nunion, i32 usubi, i32 usubj) {
    walk_union(lsubi, lsubj, usubi, usubj, [&](int64_t, int64_t) { nunion = wrap_add64(nunion, 1); });
    return nunion;
}

// The union from row 0: its pairs in inst, the lower and upper values in
// lbv and ubv, 0.0 (the value a sparse matrix leaves unstored) for a side
// without the pair.
void union_fill(i32_table inst, f64 lbv, i32 lsubi, i32 lsubj, f64 lval, f64 ubv, i32 usubi, i32 usubj,
                f64 uval) {
    int64_t o = 0;
    walk_union(lsubi, lsubj, usubi, usubj, [&](int64_t l, int64_t u) {
        inst(o, 0) = l >= 0 ? lsubi[l] : usubi[u];
        inst(o, 1) = l >= 0 ? lsubj[l] : usubj[u];
        lbv[o] = l >= 0 ? lval[l] : 0.0;
        ubv[o] = u >= 0 ? uval[u] : 0.0;
        ++o;
    });
}

}  // namespace

FRAGMENTS_KERNEL(pair_table, "inst msubi msubj", 287);
FRAGMENTS_KERNEL(flatten_bounds, "lb lval ub uval", 286);
FRAGMENTS_KERNEL(scatter_upper_triplets, "subi subj uval v", 285);
FRAGMENTS_KERNEL(scatter_lower_triplets, "lval subi subj v", 284);
FRAGMENTS_KERNEL(union_size, "lsubi lsubj usubi usubj", 282);
FRAGMENTS_KERNEL(union_fill, "inst lbv lsubi lsubj lval ubv usubi usubj uval", 283);

}  // namespace fragments
