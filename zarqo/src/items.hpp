// What belongs to each constraint and variable, across the stores: items
// are added with defaults and removed with all that is theirs.
#pragma once

#include <cstdint>
#include <vector>

#include "model.hpp"

namespace zarqo {

// New constraints are free and empty; new variables free, continuous,
// with no objective coefficient and no entries.
void add_constraints(task_data& d, int32_t n);
void add_variables(task_data& d, int32_t n);
// Drops the marked items; those after them move up.
void remove_constraints(task_data& d, const std::vector<bool>& removed);
void remove_variables(task_data& d, const std::vector<bool>& removed);
// The counts of the items a solution has values for.
item_counts counts_of(const task_data& d);

}  // namespace zarqo
