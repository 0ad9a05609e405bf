// The task data formats (zarqo.h documents each): writers from a task
// image to text, readers from text to an image. Readers refuse what does
// not follow the format with ZRQ_RES_ERR_MALFORMED; warnings go to `warn`.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data_io.hpp"
#include "task_image.hpp"
#include "text_io.hpp"

namespace zarqo {

using warning_sink = std::function<void(const std::string&)>;

// The own text format; the reader stops after its "end" line.
void write_text(const task_image& m, text_writer& out);
task_image read_text(line_reader& lines);

// Fixed (by columns) or free (by blanks) MPS. ZRQ_RES_ERR_FORMAT for a
// task with more than MPS carries.
void write_mps(const task_image& m, text_writer& out, bool free);
task_image read_mps(std::string_view text, bool free, const warning_sink& warn);

void write_lp(const task_image& m, text_writer& out);
task_image read_lp(std::string_view text, const warning_sink& warn);

void write_json(const task_image& m, text_writer& out);
task_image read_json(std::string_view text);

// For a task that the format cannot carry: ZRQ_RES_ERR_FORMAT.
void require_linear(const task_image& m, const char* format);

}  // namespace zarqo
