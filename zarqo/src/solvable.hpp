// Whether the stand-in's solvers take every part of a task.
#pragma once

#include "model.hpp"

namespace zarqo {

// Fails with ZRQ_RES_ERR_UNSUPPORTED, naming the first part of the task
// that the solvers do not take.
void require_solvable(const task_data& d);

}  // namespace zarqo
