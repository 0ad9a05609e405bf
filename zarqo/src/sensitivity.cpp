#include "sensitivity.hpp"

#include <algorithm>
#include <cmath>

#include "calls.hpp"

namespace zarqo {
namespace {

// A room this close to zero is a degenerate one: the item sits at its
// bound (or its reduced cost at zero) up to the solver's accuracy.
double snapped(double room, double scale) { return room <= 1e-9 * (1.0 + std::fabs(scale)) ? 0.0 : room; }

// Entries this small against the largest are zero.
double tolerance_of(const std::vector<double>& v) {
    double largest = 1.0;
    for (double x : v) largest = std::max(largest, std::fabs(x));
    return 1e-11 * largest;
}

}  // namespace

sensitivity_basis::sensitivity_basis(const task_data& d) : m_(d.numcon) {
    const solution& s = d.sols.defined(ZRQ_SOL_BAS);
    if (s.solsta != ZRQ_SOL_STA_OPTIMAL)
        fail(ZRQ_RES_ERR_UNDEF_SOLUTION, "The basic solution is not optimal (solution status %s).",
             solsta_name(s.solsta));
    basis_ = factor_basis(d);
    d.a.export_columns(starts_, rows_, values_);
    const int32_t items = m_ + d.numvar;
    position_.assign(items, -1);
    for (int32_t r = 0; r < m_; ++r) position_[basis_->items[r]] = r;
    for (int32_t i = 0; i < m_; ++i) {
        key_.push_back(s.skc[i]);
        value_.push_back(s.xc[i]);
        lower_.push_back(d.con_bounds[i].lower_in_force());
        upper_.push_back(d.con_bounds[i].upper_in_force());
    }
    for (int32_t j = 0; j < d.numvar; ++j) {
        key_.push_back(s.skx[j]);
        value_.push_back(s.xx[j]);
        lower_.push_back(d.var_bounds[j].lower_in_force());
        upper_.push_back(d.var_bounds[j].upper_in_force());
    }
    // pi solves B' pi = c_B; constraints cost nothing.
    std::vector<double> pi(m_);
    for (int32_t r = 0; r < m_; ++r) {
        const int32_t item = basis_->items[r];
        pi[r] = item < m_ ? 0.0 : d.obj.c[item - m_];
    }
    basis_->lu.solve_transposed(pi.data());
    reduced_.assign(items, 0.0);
    for (int32_t k = 0; k < items; ++k)
        if (position_[k] < 0) reduced_[k] = (k < m_ ? 0.0 : d.obj.c[k - m_]) - column_dot(k, pi.data());
    sense_ = d.obj.maximize() ? -1.0 : 1.0;
}

double sensitivity_basis::column_dot(int32_t item, const double* v) const {
    if (item < m_) return -v[item];
    const int32_t j = item - m_;
    double sum = 0.0;
    for (int64_t k = starts_[j]; k < starts_[j + 1]; ++k) sum += values_[k] * v[rows_[k]];
    return sum;
}

double sensitivity_basis::primal_ratio(int32_t item, double sign) const {
    // Moving the item by t moves the basic items by -t B^-1 a_item.
    std::vector<double> w(m_, 0.0);
    if (item < m_) {
        w[item] = -1.0;
    } else {
        const int32_t j = item - m_;
        for (int64_t k = starts_[j]; k < starts_[j + 1]; ++k) w[rows_[k]] = values_[k];
    }
    basis_->lu.solve(w.data());
    const double tol = tolerance_of(w);
    double farthest = INFINITY;
    for (int32_t r = 0; r < m_; ++r) {
        const double fall = sign * w[r];  // the basic item's decrease per unit
        const int32_t b = basis_->items[r];
        if (fall > tol)
            farthest = std::min(farthest, snapped(value_[b] - lower_[b], lower_[b]) / fall);
        else if (fall < -tol)
            farthest = std::min(farthest, snapped(upper_[b] - value_[b], upper_[b]) / -fall);
    }
    return farthest;
}

double sensitivity_basis::dual_ratio(const std::vector<double>& alpha, double sign) const {
    const double tol = tolerance_of(alpha);
    double farthest = INFINITY;
    for (int32_t k = 0; k < static_cast<int32_t>(alpha.size()); ++k) {
        if (position_[k] >= 0 || std::fabs(alpha[k]) <= tol || fixed(k) || key_[k] == ZRQ_SK_FIX) continue;
        // The reduced cost that must keep its sign (sense-adjusted) and
        // the rate at which it shrinks.
        const double cost = sense_ * reduced_[k], rate = sign * sense_ * alpha[k];
        if (key_[k] == ZRQ_SK_LOW) {
            if (rate > 0) farthest = std::min(farthest, snapped(cost, 0.0) / rate);
        } else if (key_[k] == ZRQ_SK_UPR) {
            if (rate < 0) farthest = std::min(farthest, snapped(-cost, 0.0) / -rate);
        } else {
            // Nonbasic between its bounds: its reduced cost must stay 0.
            return 0.0;
        }
    }
    return farthest;
}

sensitivity sensitivity_basis::bound(int32_t item, int32_t mark) const {
    const double lower = lower_[item], upper = upper_[item], value = value_[item];
    const bool lower_mark = mark == ZRQ_MARK_LO;
    const bool nonbasic = position_[item] < 0;
    // Equal bounds, or a fixed key, move together whichever is marked.
    const bool together = fixed(item) || key_[item] == ZRQ_SK_FIX;
    const bool rests = nonbasic && std::isfinite(lower_mark ? lower : upper) &&
                       (together || key_[item] == (lower_mark ? ZRQ_SK_LOW : ZRQ_SK_UPR));
    sensitivity s;
    if (rests) {
        s.left_price = s.right_price = reduced_[item];
        s.left_range = primal_ratio(item, -1.0);
        s.right_range = primal_ratio(item, 1.0);
        // A bound may not pass the item's other bound.
        if (!together && lower_mark) s.right_range = std::min(s.right_range, upper - lower);
        if (!together && !lower_mark) s.left_range = std::min(s.left_range, upper - lower);
        return s;
    }
    // Bounds the optimum does not rest on move freely up to the value.
    const double below = std::max(0.0, value - lower), above = std::max(0.0, upper - value);
    s.left_range = lower_mark && !together ? INFINITY : above;
    s.right_range = !lower_mark && !together ? INFINITY : below;
    return s;
}

sensitivity sensitivity_basis::objective(int32_t j) const {
    const int32_t item = m_ + j;
    // How each reduced cost changes per unit of c_j: by -alpha[k].
    std::vector<double> alpha(position_.size(), 0.0);
    if (const int32_t r = position_[item]; r >= 0) {
        std::vector<double> rho(m_, 0.0);
        rho[r] = 1.0;
        basis_->lu.solve_transposed(rho.data());
        for (int32_t k = 0; k < static_cast<int32_t>(alpha.size()); ++k)
            if (position_[k] < 0) alpha[k] = column_dot(k, rho.data());
    } else {
        alpha[item] = -1.0;
    }
    sensitivity s;
    s.left_price = s.right_price = value_[item];
    s.left_range = dual_ratio(alpha, -1.0);
    s.right_range = dual_ratio(alpha, 1.0);
    return s;
}

}  // namespace zarqo
