#include "calls.hpp"
#include "formats.hpp"
namespace zarqo {
void write_lp(const task_image&, text_writer&) { fail(ZRQ_RES_ERR_FORMAT, "LP is not yet written."); }
task_image read_lp(std::string_view, const warning_sink&) { fail(ZRQ_RES_ERR_FORMAT, "LP is not yet read."); }
}
