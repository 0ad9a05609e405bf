// The information items of one solution slot: its objective values and
// largest violations, computed from the slot and the task.
#pragma once

#include <cstdint>

#include "model.hpp"

namespace zarqo {

// Stores the figures of solution `sol` (defined, else
// ZRQ_RES_ERR_UNDEF_SOLUTION) in the task's double items.
void refresh_solution_info(task& t, int32_t sol);

}  // namespace zarqo
