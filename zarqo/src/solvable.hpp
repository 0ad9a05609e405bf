// Whether the stand-in's solvers take every part of a task.
#pragma once

#include "model.hpp"

namespace zarqo {

// Fails with ZRQ_RES_ERR_UNSUPPORTED, naming the first part of the task
// that the solvers do not take: cones, ACCs over domains other than the
// linear ones, disjunctive constraints, PSD variables, quadratic
// constraints, integer variables with a quadratic objective.
void require_solvable(const task_data& d);

}  // namespace zarqo
