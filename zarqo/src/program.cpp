/*
 * Turns a task into the column-wise program the solvers work on, and checks their answers against
 * it. program_of gathers bounds, objective and matrix from the task data, and solve picks the
 * integer or the continuous solver. For an answer, multipliers_of splits the row duals and the
 * reduced costs into lower and upper parts, noting any part that has no finite bound to belong to.
 * is_optimum combines that remainder with a test of the bounds.
 */
#include "program.hpp"

#include <algorithm>
#include <cmath>

#include "model.hpp"

namespace zarqo {

bool program::any_integer() const {
    for (char v : integer)
        if (v) return true;
    return false;
}

void program::add_column(double lower, double upper, double cost_value) {
    ++numvar;
    // Column j spans starts[j] to starts[j + 1], so the new end closes the column. Entries
    // appended to rows and values before the call become its own; with none appended the column is
    // empty.
    starts.push_back(static_cast<int64_t>(rows.size()));
    col_lower.push_back(lower);
    col_upper.push_back(upper);
    cost.push_back(cost_value);
    integer.push_back(0);
}

std::vector<double> program::times(const std::vector<double>& x) const {
    std::vector<double> out(numcon, 0.0);
    for (int32_t j = 0; j < numvar; ++j)
        for (int64_t k = starts[j]; k < starts[j + 1]; ++k) out[rows[k]] += values[k] * x[j];
    return out;
}

std::vector<double> program::transposed_times(const std::vector<double>& y) const {
    std::vector<double> out(numvar, 0.0);
    for (int32_t j = 0; j < numvar; ++j)
        for (int64_t k = starts[j]; k < starts[j + 1]; ++k) out[j] += values[k] * y[rows[k]];
    return out;
}

program program_of(const task_data& d) {
    program p;
    p.numcon = d.numcon;
    p.numvar = d.numvar;
    d.a.export_columns(p.starts, p.rows, p.values);
    for (const bound& b : d.con_bounds) {
        p.row_lower.push_back(b.lower_in_force());
        p.row_upper.push_back(b.upper_in_force());
    }
    for (const bound& b : d.var_bounds) {
        p.col_lower.push_back(b.lower_in_force());
        p.col_upper.push_back(b.upper_in_force());
    }
    p.cost = d.obj.c;
    p.maximize = d.obj.maximize();
    p.q = d.quad.objective.terms();
    for (int32_t type : d.vartypes.types) p.integer.push_back(type == ZRQ_VAR_TYPE_INT);
    add_acc_rows(p, d);
    return p;
}

namespace {

// Returns what an open side would have needed.
double split(double dual, double lower, double upper, bool maximize, double& sl, double& su) {
    // With both bounds finite, sl - su equals the dual. Minimizing, a dual of -3 gives sl = 0 and
    // su = 3; maximizing, it gives sl = -3 and su = 0.
    sl = maximize ? std::min(dual, 0.0) : std::max(dual, 0.0);
    su = maximize ? std::min(-dual, 0.0) : std::max(-dual, 0.0);
    double unmet = 0.0;
    // An infinite bound can carry no multiplier, so its part is zeroed and its size reported:
    // minimizing, a dual of 3 with no lower bound returns 3.
    if (!std::isfinite(lower)) {
        unmet = std::fabs(sl);
        sl = 0.0;
    }
    if (!std::isfinite(upper)) {
        unmet = std::max(unmet, std::fabs(su));
        su = 0.0;
    }
    // No negative zeros.
    sl += 0.0;
    su += 0.0;
    return unmet;
}

// The tolerance grows with the bound, about 0.001 at 1000; an infinite bound stays infinite and
// always passes.
bool within(double v, double lower, double upper) {
    return v >= lower - 1e-6 * (1.0 + std::fabs(lower)) && v <= upper + 1e-6 * (1.0 + std::fabs(upper));
}

}  // namespace

multipliers multipliers_of(const program& p, const answer& a) {
    multipliers m{std::vector<double>(p.numcon), std::vector<double>(p.numcon), std::vector<double>(p.numvar),
                  std::vector<double>(p.numvar)};
    std::vector<double> y(p.numcon);
    for (int32_t i = 0; i < p.numcon; ++i) {
        m.unmet = std::max(m.unmet, split(a.y[i], p.row_lower[i], p.row_upper[i], p.maximize, m.slc[i], m.suc[i]));
        // Rebuilt from the split parts, so a dropped part does not enter the reduced costs of the
        // columns either.
        y[i] = m.slc[i] - m.suc[i];
    }
    std::vector<double> reduced = p.cost;
    // Each off-diagonal pair is stored once and stands for both symmetric entries, so it adds to
    // the gradient of both variables; a diagonal term must add only once.
    for (const qterm& t : p.q) {
        reduced[t.i] += t.value * a.x[t.j];
        if (t.i != t.j) reduced[t.j] += t.value * a.x[t.i];
    }
    const std::vector<double> aty = p.transposed_times(y);
    for (int32_t j = 0; j < p.numvar; ++j) {
        m.scale = std::max(m.scale, std::fabs(reduced[j]));
        m.unmet = std::max(m.unmet, split(reduced[j] - aty[j], p.col_lower[j], p.col_upper[j], p.maximize, m.slx[j],
                                          m.sux[j]));
    }
    return m;
}

bool is_optimum(const program& p, const answer& a) {
    if (a.status != outcome::optimal) return false;
    for (int32_t i = 0; i < p.numcon; ++i)
        if (!within(a.activity[i], p.row_lower[i], p.row_upper[i])) return false;
    for (int32_t j = 0; j < p.numvar; ++j)
        if (!within(a.x[j], p.col_lower[j], p.col_upper[j])) return false;
    const multipliers m = multipliers_of(p, a);
    // Measured against the largest objective gradient entry, so scaling up the objective does not
    // by itself fail an answer.
    return m.unmet <= 1e-6 * m.scale;
}

answer solve(const program& p, solve_events& events) {
    // A single integer column sends the whole program to the integer solver.
    return p.any_integer() ? solve_integer(p, events) : solve_continuous(p, events);
}

}  // namespace zarqo
