// Solution files: the task's shape and, per solution, its selector,
// statuses and every array, written exactly (zarqo.h has the layout).
#pragma once

#include <utility>
#include <vector>

#include "data_io.hpp"
#include "model.hpp"
#include "text_io.hpp"

namespace zarqo {

using numbered_solutions = std::vector<std::pair<int32_t, solution>>;

// The selectors of the task's defined solutions, ascending.
std::vector<int32_t> defined_selectors(const task_data& d);
// The text form of the solutions `which` (defined ones) of the task.
void write_solution_text(const task_data& d, const std::vector<int32_t>& which, text_writer& out);
// Reads up to the form's "end" line. A shape other than the task's throws
// ZRQ_RES_ERR_INCONSISTENT.
numbered_solutions read_solution_text(line_reader& lines, const task_data& d);

}  // namespace zarqo
