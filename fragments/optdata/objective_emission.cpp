// The objective: one row of `rnnz` entries on the result stack, given by
// the positions of its first entry, turned into objective PSD triplets and
// the objective row. No row pointer, no groups, no cursors: outputs start
// at position 0 and every PSD entry is one triplet.
#include "common.hpp"

namespace fragments {
namespace {

// (nkept, ntriplet) plus the entries of native index 0 and above, and below 0.
std::tuple<int, int> size_objective(int nkept, int rnidxs, int rnnz, int ntriplet, i64 ri64) {
    const i64 nidxs = ri64.from(rnidxs);
    int64_t kept = nkept, triplets = ntriplet;
    for (int64_t k = 0; k < rnnz; ++k) ++(nidxs[k] < 0 ? triplets : kept);
    return {as_int(kept), as_int(triplets)};
}

// Triplet k from entry k. The caller passes only the PSD entries (the first
// `ntriplet` of a sorted row), so the sign is not tested.
void objective_psd_triplets(i32 barj, i32 bari, i32 barjj, int rcof, int rnidxs, int rnnz, f64 rf64, i64 ri64,
                            i32 subj, i32 subk, i32 subl, f64 val) {
    const i64 nidxs = ri64.from(rnidxs);
    const f64 cof = rf64.from(rcof);
    const psd_elements elements{barj, bari, barjj};
    for (int64_t k = 0; k < rnnz; ++k) {
        const int64_t e = ~nidxs[k];
        subj[k] = barj[e];
        elements.write_triplet(e, cof[k], subk, subl, val, k);
    }
}

// The entries of native index 0 and above, the constant term as column 0.
void objective_row(f64 cof, int rcof, int rnidxs, int rnnz, f64 rf64, i64 ri64, i32 subj) {
    const i64 nidxs = ri64.from(rnidxs);
    const f64 coefficients = rf64.from(rcof);
    int64_t p = 0;
    for (int64_t k = 0; k < rnnz; ++k)
        if (nidxs[k] >= 0) keep_entry(subj, cof, p, nidxs[k], coefficients[k]);
}

}  // namespace

FRAGMENTS_KERNEL(size_objective, "ri64", 46);
FRAGMENTS_KERNEL(objective_psd_triplets,
                 "barvar_block_elm_barj barvar_block_elm_i barvar_block_elm_j rf64 ri64 subj subk subl val", 48);
FRAGMENTS_KERNEL(objective_row, "cof rf64 ri64 subj", 47);

}  // namespace fragments
