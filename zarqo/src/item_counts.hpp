// How many items of each kind a task holds, for the stores that number
// their items by these counts (names, information items). One function
// per kind.
#pragma once

#include <cstdint>

#include "model.hpp"
#include "names.hpp"

namespace zarqo {

int32_t cone_count(const task_data& d);
int32_t barvar_count(const task_data& d);
int64_t domain_count(const task_data& d);
int64_t djc_count(const task_data& d);
int64_t acc_count(const task_data& d);
int32_t intvar_count(const task_data& d);
// Quadratic terms of the objective and of every constraint.
int64_t qnz_count(const task_data& d);

int64_t item_count(const task_data& d, item_kind kind);
// Drops the names of items that the data no longer holds.
void fit_names(task_data& d);

}  // namespace zarqo
