// Sensitivity analysis on the optimal basis of the basic solution: how
// the optimal objective changes with a bound or an objective coefficient,
// and how far either can move before the basis stops being optimal.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "basis.hpp"
#include "model.hpp"

namespace zarqo {

struct sensitivity {
    double left_price = 0.0, right_price = 0.0;
    double left_range = 0.0, right_range = 0.0;
};

// The basic solution's basis, factored, with what every figure needs:
// the items' values, bounds and keys, and the reduced costs. Items are
// numbered as in the basis: constraint i as i, variable j as numcon + j.
class sensitivity_basis {
public:
    // Fails with ZRQ_RES_ERR_UNDEF_SOLUTION unless the basic solution is
    // optimal, with ZRQ_RES_ERR_BASIS when its keys name no basis.
    explicit sensitivity_basis(const task_data& d);

    // The bound of an item that mark (ZRQ_MARK_LO or ZRQ_MARK_UP) names.
    sensitivity bound(int32_t item, int32_t mark) const;
    // The objective coefficient of variable j.
    sensitivity objective(int32_t j) const;

private:
    // The farthest the nonbasic item can move in direction `sign` (+1 up,
    // -1 down) with every basic item within its bounds.
    double primal_ratio(int32_t item, double sign) const;
    // The farthest the objective coefficient can move in direction `sign`
    // with every nonbasic item's reduced cost of the sign it needs, where
    // the reduced cost of item k changes by -alpha[k] per unit.
    double dual_ratio(const std::vector<double>& alpha, double sign) const;
    // Column k of [A, -I] times v: the product of item k's column with v.
    double column_dot(int32_t item, const double* v) const;
    bool fixed(int32_t item) const { return lower_[item] == upper_[item]; }

    int32_t m_ = 0;
    std::shared_ptr<basis_factor> basis_;
    std::vector<int64_t> starts_{0};  // A by columns
    std::vector<int32_t> rows_;
    std::vector<double> values_;
    std::vector<int32_t> position_;  // in the basis, -1 when nonbasic
    std::vector<int32_t> key_;
    std::vector<double> value_, lower_, upper_;  // upper_ and lower_: the bounds in force
    std::vector<double> reduced_;  // c_k - pi' a_k, 0 for basic items
    double sense_ = 1.0;           // -1 when maximizing
};

}  // namespace zarqo
