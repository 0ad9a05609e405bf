// Parameter files: one parameter per line, its name, blanks and its value.
#include "parameter_files.hpp"

#include "calls.hpp"
#include "text_io.hpp"

namespace zarqo {

void apply_parameter_line(parameters& p, std::string_view line) {
    // Trimming comes first, so an indented "#" still marks a comment and a line of blanks counts
    // as empty; the empty test also has to precede the reading of line[0].
    line = trim(line);
    if (line.empty() || line[0] == '#') return;
    // Without a blank, find_first_of gives npos and the whole line is the name. The value is then
    // empty, which clears a string parameter but is refused for a number.
    const std::string_view name = line.substr(0, line.find_first_of(blank_chars));
    const auto found = find_parameter(name);
    if (!found) fail(ZRQ_RES_ERR_PARAM_UNKNOWN, "No parameter is named '%.*s'.", static_cast<int>(name.size()), name.data());
    set_parameter_text(p, *found, trim(line.substr(name.size())));
}

void write_parameter_lines(const parameters& p, text_writer& out) {
    for (param_kind kind : {param_kind::dou, param_kind::integer, param_kind::str})
        for (int32_t id = 0; id < parameter_count(kind); ++id) {
            const std::string value = parameter_text(p, {kind, id});
            out << parameter_name({kind, id});
            // An empty string is written as the bare name, which apply_parameter_line reads back
            // as an empty value.
            if (!value.empty()) out << ' ' << value;
            out.end_line();
        }
}

}  // namespace zarqo

using namespace zarqo;

namespace {

void read_parameters(task& t, const char* filename) {
    const std::string all = read_file(filename, compression::none);
    // The lines change a copy that replaces the task's parameters only after the last one
    // succeeds, so a bad line leaves the task as it was. Parameters the file does not mention keep
    // their current values.
    parameters read = t.params;
    line_reader lines(all);
    std::string_view line;
    while (lines.next(line)) {
        try {
            apply_parameter_line(read, line);
        } catch (const error& e) {
            // Keeps the original code and puts the file name and line number before the message.
            fail(e.code, "%s, line %lld: %s", filename, static_cast<long long>(lines.number()), e.message.c_str());
        }
    }
    t.params = std::move(read);
    emit(t, ZRQ_STREAM_LOG, text("Read the parameters of '%s'.\n", filename));
}

void write_parameters(task& t, const char* filename) {
    const auto sink = file_sink(filename, compression::none);
    text_writer out(*sink);
    // The leading "#" makes apply_parameter_line skip this line when the file is read.
    out << "# zarqo parameters";
    out.end_line();
    write_parameter_lines(t.params, out);
    out.finish();
}

}  // namespace

extern "C" {

int ZRQ_readparamfile(ZRQtask_t task, const char* filename) {
    return task_call(task, "ZRQ_readparamfile", {{"filename", filename}},
                     [&](zarqo::task& t) { read_parameters(t, filename); });
}

int ZRQ_writeparamfile(ZRQtask_t task, const char* filename) {
    return task_call(task, "ZRQ_writeparamfile", {{"filename", filename}},
                     [&](zarqo::task& t) { write_parameters(t, filename); });
}

}  // extern "C"
