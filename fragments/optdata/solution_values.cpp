// Solution vectors of the task mapped back to the elements of a model item:
// by native index (variables, the constant term, PSD elements) or by signed
// constraint index (linear rows, ACC elements), into res[pos + k] for the
// item's k-th element. Also the range resets and the dual differences that
// prepare the vectors.
#include "common.hpp"

namespace fragments {
namespace {

// ---- preparing the vectors --------------------------------------------------

// Entries start .. end - 1 of every vector set to 0.0.
template <class... Vectors>
void zero_range(int start, int end, Vectors... vectors) {
    for (int64_t k = start; k < end; ++k) ((vectors[k] = 0.0), ...);
}

void reset_constraint_range(int end, f64 slc, int start, f64 suc, f64 xc, f64 y) {
    zero_range(start, end, slc, suc, xc, y);
}

void reset_variable_range(int end, f64 slx, int start, f64 sux, f64 xx) { zero_range(start, end, slx, sux, xx); }

// Four vectors reset, and the position after the range returned, also when
// the range is empty.
int reset_range_to_end(int end, f64 a, int start, f64 b, f64 c, f64 d) {
    zero_range(start, end, a, b, c, d);
    return end;
}

constexpr auto& reset_constraint_range_to_end = reset_range_to_end;  // slc suc xc y
constexpr auto& reset_variable_range_to_end = reset_range_to_end;    // slx sux xx yx

// difference[k] = lower[k] - upper[k] for k < n: y from slc and suc, yx
// from slx and sux.
void dual_difference(int n, f64 lower, f64 upper, f64 difference) {
    for (int64_t k = 0; k < n; ++k) difference[k] = lower[k] - upper[k];
}

constexpr auto& constraint_dual_difference = dual_difference;
constexpr auto& variable_dual_difference = dual_difference;

// ---- values by native index -------------------------------------------------

// res[pos + k] = value(nativeidxs[k]) for k < n.
template <class Index, class Value>
void values_by_index(int n, strided<Index> indices, int pos, f64 res, Value value) {
    const f64 out = res.from(pos);
    for (int64_t k = 0; k < n; ++k) out[k] = value(indices[k]);
}

// The value of ACC row `ofs` of ACC a in a vector over all ACCs.
inline double acc_entry(i32 accptr, f64 values, int32_t a, int32_t ofs) {
    return values[int64_t{accptr[a]} + ofs];
}

void primal_values(f64 barx, int n, i64 nativeidxs, int pos, f64 res, f64 xx) {
    values_by_index(n, nativeidxs, pos, res, [&](int64_t h) { return h > 0 ? xx[h] : h == 0 ? 0.0 : barx[~h]; });
}

void variable_values(int n, i64 nativeidxs, int pos, f64 res, f64 xx) {
    values_by_index(n, nativeidxs, pos, res, [&](int64_t h) { return h > 0 ? xx[h] : 0.0; });
}

// The sign is flipped, not subtracted from zero: a value of 0.0 gives -0.0;
// the constant term and PSD elements give +0.0.
void negated_variable_values(int n, i64 nativeidxs, int pos, f64 res, f64 xx) {
    values_by_index(n, nativeidxs, pos, res, [&](int64_t h) { return h > 0 ? -xx[h] : 0.0; });
}

// A variable that forms a row of an ACC takes that row's dual, unscaled
// (the membership carries no scale); any other variable its own dual.
void dual_values(i32 accptr, f64 accy, f64 bars, int n, i64 nativeidxs, int pos, f64 res, i32 var_elm_acc_idx,
                 i32 var_elm_acc_ofs, f64 yx) {
    values_by_index(n, nativeidxs, pos, res, [&](int64_t h) {
        if (h == 0) return 0.0;
        if (h < 0) return bars[~h];
        const int32_t a = var_elm_acc_idx[h];
        return a < 0 ? yx[h] : acc_entry(accptr, accy, a, var_elm_acc_ofs[h]);
    });
}

// ---- values by signed constraint index --------------------------------------

// A linear row's entry of `linear`, or an ACC element's entry of `acc`
// times the element's scale.
void constraint_values(i32 accptr, f64 acc, i32 acon_elm_accid, i32 acon_elm_ofs, f64 acon_elm_scale, int n,
                       i32 conidxs, int pos, f64 res, f64 linear) {
    values_by_index(n, conidxs, pos, res, [&](int32_t c) {
        if (c >= 0) return linear[c];
        const int32_t e = ~c;
        return acc_entry(accptr, acc, acon_elm_accid[e], acon_elm_ofs[e]) * acon_elm_scale[e];
    });
}

constexpr auto& constraint_duals = constraint_values;       // accy and y
constexpr auto& constraint_activities = constraint_values;  // accx and xc

}  // namespace

FRAGMENTS_KERNEL(reset_constraint_range, "slc suc xc y", 133);
FRAGMENTS_KERNEL(reset_constraint_range_to_end, "slc suc xc y", 132);
FRAGMENTS_KERNEL(reset_variable_range, "slx sux xx", 131);
FRAGMENTS_KERNEL(reset_variable_range_to_end, "slx sux xx yx", 130);
FRAGMENTS_KERNEL(constraint_dual_difference, "slc suc y", 24);
FRAGMENTS_KERNEL(variable_dual_difference, "slx sux yx", 23);
FRAGMENTS_KERNEL(primal_values, "barx nativeidxs res xx", 19);
FRAGMENTS_KERNEL(variable_values, "nativeidxs res xx", 17);
FRAGMENTS_KERNEL(negated_variable_values, "nativeidxs res xx", 18);
FRAGMENTS_KERNEL(dual_values, "accptr accy bars nativeidxs res var_elm_acc_idx var_elm_acc_ofs yx", 20);
FRAGMENTS_KERNEL(constraint_duals, "accptr accy acon_elm_accid acon_elm_ofs acon_elm_scale nativeidxs res y", 16);
FRAGMENTS_KERNEL(constraint_activities, "accptr accx acon_elm_accid acon_elm_ofs acon_elm_scale nativeidxs res xc",
                 15);

}  // namespace fragments
