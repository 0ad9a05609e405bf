// The basis of the basic solution, factored: what the basis solves and
// the sensitivity analysis work with.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dense.hpp"
#include "model.hpp"

namespace zarqo {

struct basis_factor {
    int32_t numcon = 0;
    std::vector<int32_t> items;  // B's column k: constraint i as i, variable j as numcon + j
    std::vector<double> dense;   // B, column-major
    lu_factor lu;
};

// B from the keys of the basic solution: the columns of [A, -I] of the
// basic items, constraints first, in ascending order. Fails with
// ZRQ_RES_ERR_UNDEF_SOLUTION without a basic solution and with
// ZRQ_RES_ERR_BASIS when its keys name no nonsingular basis.
std::shared_ptr<basis_factor> factor_basis(const task_data& d);

}  // namespace zarqo
