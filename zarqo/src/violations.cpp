/*
 * Measures how far one solution is from meeting the conditions of its task, one item per call.
 * Primal methods compare values with bounds and domains; dual ones test balance equations, signs
 * and dual cones, with sense_ flipping the duals of a maximization so that one test serves both
 * senses. Activities and dual targets are computed for the whole task at first need and then kept.
 * The task and solution are held by reference, so they must outlive the object and stay unchanged
 * while it is used.
 */
#include "violations.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cone_distance.hpp"
#include "dense.hpp"
#include "solution_values.hpp"

namespace zarqo {
namespace {

// With bounds 1 and 3 in force, 3.5 gives max(0, -2.5, 0.5) = 0.5, and 2 gives 0.
double outside(const bound& b, double v) { return std::max({0.0, b.lower_in_force() - v, v - b.upper_in_force()}); }

// max(0, -lambda_min) of a packed symmetric matrix times sign.
double below_psd(const std::vector<double>& packed, int32_t d, double sign) {
    // With sign 1, eigenvalues 2 and -0.3 give 0.3. Sign -1 tests for negative semidefinite
    // instead.
    std::vector<double> m = unpacked(packed, d);
    for (double& v : m) v *= sign;
    return std::max(0.0, -smallest_eigenvalue(std::move(m), d));
}

std::vector<double> members_of(const cone& c, const std::vector<double>& values, double sign) {
    std::vector<double> v(c.members.size());
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = sign * values[c.members[k]];
    return v;
}

}  // namespace

violations::violations(const task_data& d, const solution& s, int32_t whichsol)
    : d_(d), s_(s), has_duals_(whichsol != ZRQ_SOL_ITG), sense_(d.obj.maximize() ? -1.0 : 1.0) {}

double violations::primal_constraint(int64_t i) { return outside(d_.con_bounds[i], s_.xc[i]); }

double violations::primal_variable(int64_t j) { return outside(d_.var_bounds[j], s_.xx[j]); }

double violations::integrality(int64_t j) {
    if (d_.vartypes.types[j] != ZRQ_VAR_TYPE_INT) return 0.0;
    // The distance to the nearest integer, so at most 0.5: 2.9 gives 0.1.
    return std::fabs(s_.xx[j] - std::round(s_.xx[j]));
}

double violations::primal_barvar(int64_t j) { return below_psd(s_.barx[j], d_.barvars.dims[j], 1.0); }

double violations::primal_cone(int64_t k) {
    const cone& c = d_.cones.at(static_cast<int32_t>(k));
    // The vector from members_of lives until the end of the statement, so its data stays valid
    // during the call.
    return distance(c, members_of(c, s_.xx, 1.0).data(), cone_side::primal);
}

const std::vector<double>& violations::activities() {
    if (!activities_) {
        activities_ = acc_activities(d_, s_);
        acc_starts_ = acc_row_starts(d_.accs);
    }
    return *activities_;
}

double violations::primal_acc(int64_t k) {
    // Must come before acc_starts_ is read, since activities() fills both on its first run. The
    // rows of ACC k run from acc_starts_[k] up to, not including, acc_starts_[k + 1].
    const std::vector<double>& all = activities();
    const std::vector<double> rows(all.begin() + acc_starts_[k], all.begin() + acc_starts_[k + 1]);
    return distance(d_.domains.domains[d_.accs[k].domain], rows.data(), cone_side::primal);
}

// The smallest over the terms of the largest violation among a term's
// domains; a DJC of no terms constrains nothing.
double violations::primal_djc(int64_t k) {
    const djc& item = d_.djcs.at(k);
    // Infinity gives way to the first term's value. Terms with worst violations 0.4 and 0.1 give
    // 0.1, as meeting one term is enough.
    double best = item.term_sizes.empty() ? 0.0 : std::numeric_limits<double>::infinity();
    // The domains and rows of all terms lie end to end, so these counters run on from term to term
    // and must not be reset.
    std::size_t next_domain = 0, next_afe = 0;
    std::vector<double> values;
    for (int64_t size : item.term_sizes) {
        double worst = 0.0;
        for (int64_t t = 0; t < size; ++t) {
            const domain& dom = d_.domains.domains[item.domains[next_domain++]];
            values.resize(dom.n);
            for (int64_t r = 0; r < dom.n; ++r, ++next_afe)
                values[r] = afe_value(d_, s_, item.afes[next_afe]) - item.b[next_afe];
            worst = std::max(worst, distance(dom, values.data(), cone_side::primal));
        }
        best = std::min(best, worst);
    }
    return best;
}

double violations::bound_duals(const bound& b, double sl, double su) const {
    // When minimizing, both duals must be nonnegative: sl = -0.2 and su = 0.5 give 0.2. When
    // maximizing, the positive one would count. A dual on a side that does not bind must be 0, so
    // below its whole size counts.
    double worst = std::max({0.0, -sense_ * sl, -sense_ * su});
    if (!b.binds_lower()) worst = std::max(worst, std::fabs(sl));
    if (!b.binds_upper()) worst = std::max(worst, std::fabs(su));
    return worst;
}

double violations::dual_constraint(int64_t i) {
    if (!has_duals_) return 0.0;
    const double balance = std::fabs(s_.y[i] - (s_.slc[i] - s_.suc[i]));
    return std::max(balance, bound_duals(d_.con_bounds[i], s_.slc[i], s_.suc[i]));
}

double violations::dual_variable(int64_t j) {
    if (!has_duals_) return 0.0;
    if (!reduced_cost_targets_) reduced_cost_targets_ = reduced_cost_targets(d_, s_);
    // The bound duals and the cone dual together must make up the target of the variable.
    const double balance = std::fabs((*reduced_cost_targets_)[j] - (s_.slx[j] - s_.sux[j] + s_.snx[j]));
    return std::max(balance, bound_duals(d_.var_bounds[j], s_.slx[j], s_.sux[j]));
}

double violations::dual_barvar(int64_t j) {
    if (!has_duals_) return 0.0;
    if (!bars_targets_) bars_targets_ = bars_targets(d_, s_);
    const int32_t dim = d_.barvars.dims[j];
    const std::vector<double>& target = (*bars_targets_)[j];
    const std::vector<double>& bars = s_.bars[j];
    // The solution packs the lower triangle, while the target is a full square stored by columns:
    // for dim 3, row 2 and column 1 it is read at 2 + 1 * 3 = 5. The 64-bit product keeps large
    // dimensions from overflowing.
    double worst = below_psd(bars, dim, sense_);
    for (int32_t c = 0; c < dim; ++c)
        for (int32_t r = c; r < dim; ++r)
            worst = std::max(worst, std::fabs(bars[packed_index(dim, r, c)] - target[r + int64_t{c} * dim]));
    return worst;
}

double violations::dual_cone(int64_t k) {
    if (!has_duals_) return 0.0;
    const cone& c = d_.cones.at(static_cast<int32_t>(k));
    return distance(c, members_of(c, s_.snx, sense_).data(), cone_side::dual);
}

double violations::dual_acc(int64_t k) {
    if (!has_duals_) return 0.0;
    // Only the row offsets are needed here, so they are made without computing the activities,
    // unless a primal call has already done so.
    if (acc_starts_.empty()) acc_starts_ = acc_row_starts(d_.accs);
    const acc& a = d_.accs[k];
    std::vector<double> rows(a.rows());
    for (int64_t r = 0; r < a.rows(); ++r) rows[r] = sense_ * s_.doty[acc_starts_[k] + r];
    return distance(d_.domains.domains[a.domain], rows.data(), cone_side::dual);
}

}  // namespace zarqo
