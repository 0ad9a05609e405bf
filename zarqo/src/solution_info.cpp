// Solution figures: the objectives and the primal violations that the
// linear data show at once (constraint and variable bounds, integrality).
#include "solution_info.hpp"

#include <algorithm>
#include <cmath>

#include "calls.hpp"

namespace zarqo {
namespace {

// How far v lies outside the bound in force.
double outside(const bound& b, double v) {
    return std::max({0.0, b.lower_in_force() - v, v - b.upper_in_force()});
}

}  // namespace

void refresh_solution_info(task& t, int32_t sol) {
    const task_data& d = t.data;
    const solution& s = d.sols.defined(sol);
    double con = 0.0, var = 0.0, itg = 0.0;
    for (int32_t i = 0; i < d.numcon && i < static_cast<int32_t>(s.xc.size()); ++i)
        con = std::max(con, outside(d.con_bounds[i], s.xc[i]));
    for (int32_t j = 0; j < d.numvar && j < static_cast<int32_t>(s.xx.size()); ++j) {
        var = std::max(var, outside(d.var_bounds[j], s.xx[j]));
        if (d.vartypes.types[j] == ZRQ_VAR_TYPE_INT) itg = std::max(itg, std::fabs(s.xx[j] - std::round(s.xx[j])));
    }
    const std::pair<int32_t, double> figures[] = {
        {ZRQ_SOLINF_PRIMAL_OBJ, primal_objective(d, s)}, {ZRQ_SOLINF_DUAL_OBJ, dual_objective(d, s, sol)},
        {ZRQ_SOLINF_MAX_PVIOL_CON, con},                 {ZRQ_SOLINF_MAX_PVIOL_VAR, var},
        {ZRQ_SOLINF_MAX_PVIOL_ITG, itg},
    };
    for (const auto& [figure, value] : figures) set_double_info(t, solution_info_item(sol, figure), value);
}

}  // namespace zarqo

using namespace zarqo;

extern "C" {

int ZRQ_updatesolutioninfo(ZRQtask_t task, int32_t whichsol) {
    return task_call(task, "ZRQ_updatesolutioninfo", {{"whichsol", whichsol}},
                     [&](zarqo::task& t) { refresh_solution_info(t, whichsol); });
}

}  // extern "C"
