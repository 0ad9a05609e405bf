// Solving a task: the checks, the solver, and the solutions it leaves.
#pragma once

#include "model.hpp"

namespace zarqo {

// The refusals of ZRQ_optimizetrm: parts the solvers do not take, a
// quadratic objective of the wrong curvature.
void require_optimizable(const task_data& d);

// Deletes the task's solutions, solves it and keeps what the solver found
// (see ZRQ_optimizetrm); returns the termination code. Refusals throw.
int32_t optimize_task(task& t);

}  // namespace zarqo
