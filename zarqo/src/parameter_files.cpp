// Parameter files: one parameter per line, its name, blanks and its value.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "calls.hpp"

using namespace zarqo;

namespace {

constexpr const char* blanks = " \t";

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Applies one line to `p`; throws what the line's parameter setter throws.
void apply_line(parameters& p, std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') return;
    const std::string_view name = line.substr(0, line.find_first_of(blanks));
    const auto found = find_parameter(name);
    if (!found) fail(ZRQ_RES_ERR_PARAM_UNKNOWN, "No parameter is named '%.*s'.", static_cast<int>(name.size()), name.data());
    set_parameter_text(p, *found, trimmed(line.substr(name.size())));
}

// The whole file; a directory or a read error fails like a missing file's open.
std::string contents(const char* filename) {
    std::FILE* file = std::fopen(filename, "rb");
    if (!file) fail(ZRQ_RES_ERR_FILE_OPEN, "Cannot open '%s': %s.", filename, std::strerror(errno));
    std::string all;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) all.append(chunk, n);
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) fail(ZRQ_RES_ERR_FILE_READ, "Cannot read '%s'.", filename);
    return all;
}

void read_parameters(task& t, const char* filename) {
    require_array("filename", filename, 1);
    const std::string all = contents(filename);
    parameters read = t.params;
    std::string_view rest = all;
    for (int64_t number = 1; !rest.empty(); ++number) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        try {
            apply_line(read, line);
        } catch (const error& e) {
            fail(e.code, "%s, line %lld: %s", filename, static_cast<long long>(number), e.message.c_str());
        }
    }
    t.params = std::move(read);
    emit(t, ZRQ_STREAM_LOG, text("Read the parameters of '%s'.\n", filename));
}

void write_parameters(task& t, const char* filename) {
    require_array("filename", filename, 1);
    std::ostringstream out;
    out << "# zarqo parameters\n";
    for (param_kind kind : {param_kind::dou, param_kind::integer, param_kind::str})
        for (int32_t id = 0; id < parameter_count(kind); ++id) {
            const std::string value = parameter_text(t.params, {kind, id});
            out << parameter_name({kind, id});
            if (!value.empty()) out << ' ' << value;
            out << '\n';
        }
    std::ofstream file(filename, std::ios::binary | std::ios::trunc);
    if (!file) fail(ZRQ_RES_ERR_FILE_OPEN, "Cannot open '%s': %s.", filename, std::strerror(errno));
    file << out.str();
    file.close();
    if (!file) fail(ZRQ_RES_ERR_FILE_WRITE, "Cannot write '%s'.", filename);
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
