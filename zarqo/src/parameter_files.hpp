// Parameter lines: a parameter's name, blanks and its value as
// ZRQ_putparam takes it. Parameter files and the whole-task format hold them.
#pragma once

#include <string_view>

#include "data_io.hpp"
#include "parameters.hpp"

namespace zarqo {

// Every parameter, one line each.
void write_parameter_lines(const parameters& p, text_writer& out);
// Applies one line; blank lines and "#" comments change nothing. Throws
// what the parameter's setter throws, or ZRQ_RES_ERR_PARAM_UNKNOWN.
void apply_parameter_line(parameters& p, std::string_view line);

}  // namespace zarqo
