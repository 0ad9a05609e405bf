// The violations of one solution, item by item, in absolute units (the
// task is not scaled); 0 where the item's condition holds. zarqo.h states
// the conditions and the dual sign convention they follow.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model.hpp"

namespace zarqo {

class violations {
public:
    // The integer solution has no dual part: its dual violations are 0.
    violations(const task_data& d, const solution& s, int32_t whichsol);

    // Primal: values against bounds, cones, domains and integrality.
    double primal_constraint(int64_t i);
    double primal_variable(int64_t j);
    double primal_barvar(int64_t j);
    double primal_cone(int64_t k);
    double primal_acc(int64_t k);
    double primal_djc(int64_t k);
    double integrality(int64_t j);
    // Dual: the optimality conditions the duals must meet.
    double dual_constraint(int64_t i);
    double dual_variable(int64_t j);
    double dual_barvar(int64_t j);
    double dual_cone(int64_t k);
    double dual_acc(int64_t k);

private:
    // The sides of a bound against their duals sl and su.
    double bound_duals(const bound& b, double sl, double su) const;
    const std::vector<double>& activities();

    const task_data& d_;
    const solution& s_;
    bool has_duals_;
    double sense_;  // 1 when minimizing, -1 when maximizing: the sign the bound duals take
    std::optional<std::vector<double>> activities_;
    std::vector<int64_t> acc_starts_;
    std::optional<std::vector<double>> reduced_cost_targets_;
    std::optional<std::vector<std::vector<double>>> bars_targets_;
};

}  // namespace zarqo
