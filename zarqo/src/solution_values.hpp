// What the values of a solution make of the task's affine parts: the
// rows of the ACCs, the inner products of PSD coefficients with barX, and
// the sums through which the duals enter the optimality conditions.
//
// PSD values are packed: the lower triangle of an order-d variable column
// by column, entry (i, j), i >= j, at packed_index(d, i, j). A symmetric
// coefficient is held by its lower triangle, so <M, X> counts each entry
// below the diagonal twice.
#pragma once

#include <cstdint>
#include <vector>

#include "model.hpp"

namespace zarqo {

inline int64_t packed_index(int64_t d, int64_t i, int64_t j) { return j * (2 * d - j - 1) / 2 + i; }

// The dense symmetric matrix (column-major, both triangles) of a packed one.
std::vector<double> unpacked(const std::vector<double>& packed, int32_t d);

// Where the rows of each ACC start in the row numbering of all ACCs;
// numacc + 1 entries, the last one accntot.
std::vector<int64_t> acc_row_starts(const acc_store& accs);

// Row values of ACC rows: (F xx + g)[a_r] + <barF[a_r], barX> - b_r.
std::vector<double> acc_activity(const task_data& d, const solution& s, int64_t accidx);
std::vector<double> acc_activities(const task_data& d, const solution& s);

// The value of AFE afe: (F xx + g)[afe] + <barF[afe], barX>.
double afe_value(const task_data& d, const solution& s, int64_t afe);

// <barC, barX> over all PSD variables.
double barc_dot(const task_data& d, const solution& s);
// doty'(b - g) over all ACC rows: what the ACCs add to the dual objective.
double acc_dual_objective(const task_data& d, const solution& s);

// Per variable, what slx - sux + snx must equal at an optimum:
// c + Q xx - A'y - sum_i y_i Q^i xx - F'doty.
std::vector<double> reduced_cost_targets(const task_data& d, const solution& s);

// Per PSD variable, what barS must equal at an optimum, dense as unpacked():
// barC_j - sum_i y_i barA_ij - sum_r doty_r barF[a_r]_j.
std::vector<std::vector<double>> bars_targets(const task_data& d, const solution& s);

}  // namespace zarqo
