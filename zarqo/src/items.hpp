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
// Adds items at the end or drops the last ones, to numcon and numvar.
void resize_items(task_data& d, int32_t numcon, int32_t numvar);

// Drops the marked entries; those after them move up.
template <class T>
void erase_marked(std::vector<T>& items, const std::vector<bool>& marks) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < items.size(); ++k)
        if (!marks[k]) items[kept++] = std::move(items[k]);
    items.resize(kept);
}

// The counts of the items a solution has values for. Cones and ACCs have
// no store yet, so a task holds none (absent_stores.cpp).
int32_t cone_count(const task_data& d);
int64_t acc_row_count(const task_data& d);
item_counts counts_of(const task_data& d);

}  // namespace zarqo
