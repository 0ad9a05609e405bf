#include "program.hpp"

#include "model.hpp"

namespace zarqo {

bool program::any_integer() const {
    for (char v : integer)
        if (v) return true;
    return false;
}

void program::add_column(double lower, double upper, double cost_value) {
    ++numvar;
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
    return p;
}

answer solve(const program& p, solve_events& events) {
    return p.any_integer() ? solve_integer(p, events) : solve_continuous(p, events);
}

}  // namespace zarqo
