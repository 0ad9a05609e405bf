// Certificates of infeasibility, each found by an auxiliary linear
// program solved with the continuous solver.
#pragma once

#include <optional>
#include <vector>

#include "program.hpp"

namespace zarqo {

// Nonnegative multipliers of the binding bounds (zero elsewhere) with
// A'(slc - suc) + slx - sux = 0 and blc'slc - buc'suc + blx'slx - bux'sux > 0.
struct farkas {
    std::vector<double> slc, suc, slx, sux;
};
std::optional<farkas> primal_infeasibility_certificate(const program& p);

// A direction d along which every binding bound stays met, with Qd = 0
// and an objective that improves without end.
std::optional<std::vector<double>> dual_infeasibility_certificate(const program& p);

}  // namespace zarqo
