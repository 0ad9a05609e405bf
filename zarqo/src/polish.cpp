#include "polish.hpp"

#include <cmath>

#include "dense.hpp"

namespace zarqo {
namespace {

// Dense systems of this order at most.
constexpr int64_t largest_system = 3000;
constexpr int max_steps = 50;

// One bound held as an equation: a row of A or a variable, at one side.
struct equation {
    bool row;
    int32_t item;
    bool lower;  // which value it holds: lower or upper (equal for an equality)
};

bool near(double v, double b, double tol) { return std::isfinite(b) && std::fabs(v - b) <= tol * (1.0 + std::fabs(b)); }

class active_set {
public:
    active_set(const program& p, const answer& interior) : p_(p), row_entries_(p.numcon) {
        for (int32_t j = 0; j < p.numvar; ++j)
            for (int64_t k = p.starts[j]; k < p.starts[j + 1]; ++k)
                row_entries_[p.rows[k]].push_back({j, p.values[k]});
        // Interior points stop short of the bounds they will hold.
        constexpr double nearly = 1e-3;
        for (int32_t i = 0; i < p.numcon; ++i) add_near(true, i, interior.activity[i], nearly);
        for (int32_t j = 0; j < p.numvar; ++j) add_near(false, j, interior.x[j], nearly);
    }

    // The optimum over the set's equations; false when the system is singular.
    bool solve(std::vector<double>& x, std::vector<double>& multiplier) const {
        const int64_t n = p_.numvar, k = static_cast<int64_t>(held_.size()), order = n + k;
        if (order > largest_system) return false;
        // [Q  -G'] [x]   [-c]
        // [G   0 ] [m] = [ h]   with the rows G of the equations.
        std::vector<double> kkt(order * order, 0.0), rhs(order, 0.0);
        auto at = [&](int64_t i, int64_t j) -> double& { return kkt[j * order + i]; };
        for (const qterm& t : p_.q) {
            at(t.i, t.j) += t.value;
            if (t.i != t.j) at(t.j, t.i) += t.value;
        }
        for (int64_t j = 0; j < n; ++j) rhs[j] = -p_.cost[j];
        for (int64_t e = 0; e < k; ++e) {
            const equation& q = held_[e];
            for (const auto& [j, value] : entries(q)) {
                at(n + e, j) = value;
                at(j, n + e) = -value;
            }
            rhs[n + e] = value_of(q);
        }
        lu_factor lu;
        if (!lu.factor(std::move(kkt), order)) return false;
        lu.solve(rhs.data());
        x.assign(rhs.begin(), rhs.begin() + n);
        multiplier.assign(rhs.begin() + n, rhs.end());
        return true;
    }

    // One correction of the set: the most violated bound joins, else the
    // equation whose multiplier has the wrong sign leaves. False when the
    // point is optimal for the program.
    bool correct(const std::vector<double>& x, const std::vector<double>& multiplier) {
        const std::vector<double> activity = p_.times(x);
        double worst = 1e-9;
        std::optional<equation> join;
        auto check = [&](bool row, int32_t item, double v, double lower, double upper) {
            const double below = (lower - v) / (1.0 + std::fabs(lower)), above = (v - upper) / (1.0 + std::fabs(upper));
            if (below > worst) worst = below, join = equation{row, item, true};
            if (above > worst) worst = above, join = equation{row, item, false};
        };
        for (int32_t i = 0; i < p_.numcon; ++i) check(true, i, activity[i], p_.row_lower[i], p_.row_upper[i]);
        for (int32_t j = 0; j < p_.numvar; ++j) check(false, j, x[j], p_.col_lower[j], p_.col_upper[j]);
        if (join) {
            held_.push_back(*join);
            return true;
        }
        // Minimizing, a multiplier of a lower bound is nonnegative, of an
        // upper one nonpositive; maximizing, the other way round.
        double wrong = 1e-9;
        int64_t leave = -1;
        for (std::size_t e = 0; e < held_.size(); ++e) {
            if (is_equality(held_[e])) continue;
            const double sign = (held_[e].lower ? 1.0 : -1.0) * (p_.maximize ? -1.0 : 1.0);
            if (-sign * multiplier[e] > wrong) wrong = -sign * multiplier[e], leave = static_cast<int64_t>(e);
        }
        if (leave < 0) return false;
        held_.erase(held_.begin() + leave);
        return true;
    }

    // The duals of the rows: each row's multiplier, zero off the set.
    std::vector<double> row_duals(const std::vector<double>& multiplier) const {
        std::vector<double> y(p_.numcon, 0.0);
        for (std::size_t e = 0; e < held_.size(); ++e)
            if (held_[e].row) y[held_[e].item] = multiplier[e];
        return y;
    }

private:
    void add_near(bool row, int32_t item, double v, double tol) {
        const double lower = row ? p_.row_lower[item] : p_.col_lower[item];
        const double upper = row ? p_.row_upper[item] : p_.col_upper[item];
        if (near(v, lower, tol))
            held_.push_back({row, item, true});
        else if (near(v, upper, tol))
            held_.push_back({row, item, false});
    }
    std::vector<std::pair<int32_t, double>> entries(const equation& e) const {
        if (e.row) return row_entries_[e.item];
        return {{e.item, 1.0}};
    }
    double value_of(const equation& e) const {
        if (e.row) return e.lower ? p_.row_lower[e.item] : p_.row_upper[e.item];
        return e.lower ? p_.col_lower[e.item] : p_.col_upper[e.item];
    }
    bool is_equality(const equation& e) const {
        return e.row ? p_.row_lower[e.item] == p_.row_upper[e.item] : p_.col_lower[e.item] == p_.col_upper[e.item];
    }

    const program& p_;
    std::vector<std::vector<std::pair<int32_t, double>>> row_entries_;
    std::vector<equation> held_;
};

}  // namespace

std::optional<answer> polished(const program& p, const answer& interior) {
    active_set set(p, interior);
    std::vector<double> x, multiplier;
    for (int step = 0; step < max_steps; ++step) {
        if (!set.solve(x, multiplier)) return std::nullopt;
        if (set.correct(x, multiplier)) continue;
        answer a = interior;
        a.status = outcome::optimal;
        a.x = x;
        a.activity = p.times(x);
        a.y = set.row_duals(multiplier);
        return a;
    }
    return std::nullopt;
}

}  // namespace zarqo
