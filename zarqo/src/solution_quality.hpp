// How good a solution is: its violations item by item, the largest of
// each kind together with its objective values (the solution information
// figures), and the information items that keep those figures.
#pragma once

#include <array>
#include <cstdint>

#include "model.hpp"

namespace zarqo {

constexpr int solution_figure_count = ZRQ_SOLINF_MAX_DVIOL_ACC + 1;
// Indexed by the ZRQ_SOLINF_* codes.
using solution_figures = std::array<double, solution_figure_count>;

solution_figures figures_of(const task_data& d, const solution& s, int32_t whichsol);

// Stores the figures of solution whichsol, computed now, in the task's
// information items; ZRQ_RES_ERR_UNDEF_SOLUTION when it is not defined.
void refresh_solution_info(task& t, int32_t whichsol);

}  // namespace zarqo
