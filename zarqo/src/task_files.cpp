// Task data to files, texts and the caller's writer, and back: the format
// chosen by code or by the file name's suffix, gzip by code or by a
// further ".gz". A read builds a new task's data first and replaces the
// task's only when all of it is good.
#include <chrono>
#include <functional>

#include "calls.hpp"
#include "formats.hpp"
#include "item_counts.hpp"
#include "parameter_files.hpp"
#include "solution_files.hpp"

namespace zarqo {
namespace {

// One row per format, used to check codes, to match file names and to word messages. A new format
// also needs its case in write_data and in parse.
struct format_entry {
    int32_t code;
    const char* suffix;
    const char* name;
};
// The suffixes include the dot, which keeps them apart: "a.fmps" ends in "fmps", not in ".mps", so
// it matches free MPS alone. The order of the rows therefore does not matter.
constexpr format_entry format_table[] = {
    {ZRQ_DATA_FORMAT_TEXT, ".ptf", "the text format"}, {ZRQ_DATA_FORMAT_TASK, ".opf", "the task format"},
    {ZRQ_DATA_FORMAT_MPS, ".mps", "fixed MPS"},         {ZRQ_DATA_FORMAT_FREE_MPS, ".fmps", "free MPS"},
    {ZRQ_DATA_FORMAT_LP, ".lp", "LP"},                  {ZRQ_DATA_FORMAT_JSON, ".json", "JSON"},
};
// Written by write_task_extras and compared in full by read_parameter_section, so changing the
// text makes task files written before unreadable.
constexpr std::string_view parameters_header = "ZARQO PARAMETERS 1";

// Also serves as the check of a code from the caller: an unknown one ends in fail and does not
// return. The reference points into the constant table and stays valid.
const format_entry& format_of(int32_t code) {
    for (const format_entry& f : format_table)
        if (f.code == code) return f;
    fail(ZRQ_RES_ERR_FORMAT, "Unknown data format %d.", code);
}

// The format and compression that a file name's suffixes say.
struct file_kind {
    int32_t format;
    compression c;
};
// The ".gz" is taken off first, so that the format suffix becomes the end of the name.
// "model.mps.gz" gives gzip and then fixed MPS; "model.gz" leaves "model", which matches no format
// and is refused.
file_kind kind_of_name(const char* filename) {
    require_array("filename", filename, 1);
    std::string_view name = filename;
    // -1 stands for no format found yet; it is tested after the table has been searched and does
    // not leave this function.
    file_kind k{-1, compression::none};
    if (has_suffix(name, gzip_suffix)) {
        k.c = compression::gzip;
        name.remove_suffix(gzip_suffix.size());
    }
    for (const format_entry& f : format_table)
        if (has_suffix(name, f.suffix)) k.format = f.code;
    if (k.format < 0) fail(ZRQ_RES_ERR_FORMAT, "The suffix of '%s' names no data format.", filename);
    return k;
}

// Appends to the text of the data what the task format has beyond the text format: the header, the
// parameters up to "end", then the solutions. parse reads the sections in this same order, so the
// two must change together.
void write_task_extras(const task& t, text_writer& out) {
    out << parameters_header;
    out.end_line();
    write_parameter_lines(t.params, out);
    // The reader does not know how many parameter lines there are; this line tells it where they
    // stop and the solutions begin.
    out << "end";
    out.end_line();
    write_solution_text(t.data, defined_selectors(t.data), out);
}

// The sink is opened only once the task is known to fit the format, so
// that a refused task leaves no file behind.
void write_data(const task& t, int32_t code, const std::function<std::unique_ptr<data_sink>()>& open) {
    // An unknown code is refused here, before the task is copied to an image or a sink is opened.
    // This is also why the switch below has no default.
    const format_entry& format = format_of(code);
    const task_image m = image_of(t.data);
    // These formats are refused when the task holds anything that require_linear finds, quadratic
    // terms included, so that no part is dropped silently.
    if (code == ZRQ_DATA_FORMAT_MPS || code == ZRQ_DATA_FORMAT_FREE_MPS || code == ZRQ_DATA_FORMAT_LP)
        require_linear(m, format.name);
    const std::unique_ptr<data_sink> sink = open();
    // Declared after the sink it refers to, so it is destroyed before the sink.
    text_writer out(*sink);
    switch (code) {
        case ZRQ_DATA_FORMAT_TEXT: write_text(m, out); break;
        case ZRQ_DATA_FORMAT_TASK:
            write_text(m, out);
            write_task_extras(t, out);
            break;
        case ZRQ_DATA_FORMAT_MPS: write_mps(m, out, false); break;
        case ZRQ_DATA_FORMAT_FREE_MPS: write_mps(m, out, true); break;
        case ZRQ_DATA_FORMAT_LP: write_lp(m, out); break;
        case ZRQ_DATA_FORMAT_JSON: write_json(m, out); break;
    }
    out.finish();
}

void write_data_file(task& t, const char* filename, int32_t code, compression c) {
    // The sink is passed as a function, so the file is not created until write_data calls it. The
    // log message follows only if writing did not throw.
    write_data(t, code, [&] { return file_sink(filename, c); });
    emit(t, ZRQ_STREAM_LOG, text("Wrote the task to '%s' in %s.\n", filename, format_of(code).name));
}

// Blank lines at the end are accepted; the first line with other content refuses the input.
void refuse_trailing(line_reader& lines) {
    std::string_view line;
    while (lines.next(line))
        if (!trim(line).empty()) lines.refuse("Text after the end of the data.");
}

// The task's new data, and for the task format its parameters and solutions.
struct read_result {
    task_data data;
    // Stays false for formats that carry no parameters, which tells read_data to leave the task's
    // own parameters alone.
    bool with_settings = false;
    parameters params;
};

// Expects the reader to stand just behind the data. Blank lines before the header are skipped, and
// running out of lines is an error both here and before "end", so a file cut short is not taken
// for a complete one.
void read_parameter_section(line_reader& lines, parameters& p) {
    std::string_view line;
    do {
        if (!lines.next(line)) lines.refuse("No parameters follow the data.");
    } while (trim(line).empty());
    if (trim(line) != parameters_header)
        lines.refuse("\"%.*s\" expected.", static_cast<int>(parameters_header.size()), parameters_header.data());
    while (true) {
        if (!lines.next(line)) lines.refuse("The parameters end before their \"end\" line.");
        if (trim(line) == "end") return;
        try {
            apply_parameter_line(p, line);
        } catch (const error& e) {
            // apply_parameter_line sees only the text of one line, so its error is reported again
            // through the reader, like other malformed input. The "%s" keeps percent signs in the
            // message from being taken as format directives.
            lines.refuse("%s", e.message.c_str());
        }
    }
}

// Works on a constant task and returns the new data apart from it, so an exception leaves the task
// as it was. Warnings go out while parsing, so they may appear even for a read that fails later.
read_result parse(const task& t, std::string_view input, int32_t code) {
    read_result r;
    const warning_sink warn = [&](const std::string& message) { emit(t, ZRQ_STREAM_WRN, message); };
    switch (code) {
        case ZRQ_DATA_FORMAT_TEXT:
        case ZRQ_DATA_FORMAT_TASK: {
            line_reader lines(input);
            r.data = data_of(read_text(lines));
            if (code == ZRQ_DATA_FORMAT_TASK) {
                r.with_settings = true;
                // Starts from the task's current parameters, so those the file does not mention
                // keep their values.
                r.params = t.params;
                read_parameter_section(lines, r.params);
                // The solutions come after the data because they are read against them. Each is
                // moved to the slot it names; the other slots stay as data_of left them.
                for (auto& [which, s] : read_solution_text(lines, r.data)) r.data.sols.slots[which] = std::move(s);
            }
            refuse_trailing(lines);
            break;
        }
        case ZRQ_DATA_FORMAT_MPS: r.data = data_of(read_mps(input, false, warn)); break;
        case ZRQ_DATA_FORMAT_FREE_MPS: r.data = data_of(read_mps(input, true, warn)); break;
        case ZRQ_DATA_FORMAT_LP: r.data = data_of(read_lp(input, warn)); break;
        case ZRQ_DATA_FORMAT_JSON: r.data = data_of(read_json(input)); break;
        // Called for its exception: each code in the table has a case above, so one that arrives
        // here is unknown.
        default: format_of(code);
    }
    return r;
}

std::string summary_of(const std::string& source, const char* format, const task_data& d, std::size_t bytes,
                       double seconds) {
    // The casts to long long make the 64-bit counts match %lld on platforms where int64_t is
    // another type.
    return text("Read %s in %s: %zu bytes in %.3f s.\n"
                "  %d constraints, %d variables (%d integer), %lld nonzeros in A, %lld quadratic terms,\n"
                "  %d cones, %d semidefinite variables, %lld domains, %lld affine expressions, %lld ACCs, %lld DJCs.\n",
                source.c_str(), format, bytes, seconds, d.numcon, d.numvar, intvar_count(d),
                static_cast<long long>(d.a.nonzeros()), static_cast<long long>(qnz_count(d)), cone_count(d),
                barvar_count(d), static_cast<long long>(domain_count(d)), static_cast<long long>(d.afes.count()),
                static_cast<long long>(acc_count(d)), static_cast<long long>(djc_count(d)));
}

void read_data(task& t, std::string_view input, int32_t code, const std::string& source) {
    const char* format = format_of(code).name;
    const auto start = std::chrono::steady_clock::now();
    // Bad input throws here, before any member of the task is assigned.
    read_result r = parse(t, input, code);
    t.data = std::move(r.data);
    // The basis belonged to the data just replaced.
    t.basis.reset();
    if (r.with_settings) t.params = std::move(r.params);
    // The clock starts after read_data_file has loaded the file, so the time covers parsing and
    // the exchange of data but not reading from disk.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Kept in the task so that ZRQ_readsummary can repeat it later, on a stream the caller
    // chooses.
    t.read_summary = summary_of(source, format, t.data, input.size(), seconds);
    emit(t, ZRQ_STREAM_LOG, t.read_summary);
}

void read_data_file(task& t, const char* filename, int32_t code, compression c) {
    // Refuses an unknown code before the file is read; the result is not needed.
    format_of(code);
    // The string must live through the call below, since read_data receives only a view of it.
    const std::string all = read_file(filename, c);
    read_data(t, all, code, text("'%s'", filename));
}

void read_data_string(task& t, const char* input, int32_t code) {
    // The null test must come before the conversion to a string_view, which reads up to the
    // terminating zero.
    require_array("text", input, 1);
    read_data(t, input, code, "a string");
}


}  // namespace

void require_linear(const task_image& m, const char* format) {
    // beyond_linear names the first part it finds; null means the task fits the format.
    if (const char* part = m.beyond_linear()) fail(ZRQ_RES_ERR_FORMAT, "%s cannot carry the task's %s.", format, part);
}

}  // namespace zarqo

using namespace zarqo;

extern "C" {

int ZRQ_writedatahandle(ZRQtask_t task, ZRQwritefunc func, void* handle, int32_t format, int32_t compress) {
    return task_call(task, "ZRQ_writedatahandle", {{"func", func}, {"format", format}, {"compress", compress}},
                     [&](zarqo::task& t) {
                         if (!func) fail(ZRQ_RES_ERR_NULL_ARGUMENT, "Argument func is null.");
                         const compression c = compression_of(compress);
                         write_data(t, format, [&] { return function_sink(func, handle, c); });
                     });
}

int ZRQ_writedata(ZRQtask_t task, const char* filename) {
    return task_call(task, "ZRQ_writedata", {{"filename", filename}}, [&](zarqo::task& t) {
        const file_kind k = kind_of_name(filename);
        write_data_file(t, filename, k.format, k.c);
    });
}

// Writes the task format whatever the name says; the name decides only the compression. A task
// written to "model.lp" is still in the task format, and ZRQ_readdataautoformat would then try to
// read it as LP.
int ZRQ_writetask(ZRQtask_t task, const char* filename) {
    return task_call(task, "ZRQ_writetask", {{"filename", filename}}, [&](zarqo::task& t) {
        write_data_file(t, filename, ZRQ_DATA_FORMAT_TASK, compression_of_name(filename));
    });
}

int ZRQ_readdataautoformat(ZRQtask_t task, const char* filename) {
    return task_call(task, "ZRQ_readdataautoformat", {{"filename", filename}}, [&](zarqo::task& t) {
        const file_kind k = kind_of_name(filename);
        read_data_file(t, filename, k.format, k.c);
    });
}

// Format and compression come from the arguments alone, so this also reads files whose names have
// another suffix or none.
int ZRQ_readdataformat(ZRQtask_t task, const char* filename, int32_t format, int32_t compress) {
    return task_call(task, "ZRQ_readdataformat", {{"filename", filename}, {"format", format}, {"compress", compress}},
                     [&](zarqo::task& t) { read_data_file(t, filename, format, compression_of(compress)); });
}

int ZRQ_readtask(ZRQtask_t task, const char* filename) {
    return task_call(task, "ZRQ_readtask", {{"filename", filename}}, [&](zarqo::task& t) {
        read_data_file(t, filename, ZRQ_DATA_FORMAT_TASK, compression_of_name(filename));
    });
}

int ZRQ_readptfstring(ZRQtask_t task, const char* data) {
    return task_call(task, "ZRQ_readptfstring", {{"data", data}},
                     [&](zarqo::task& t) { read_data_string(t, data, ZRQ_DATA_FORMAT_TEXT); });
}

int ZRQ_readopfstring(ZRQtask_t task, const char* data) {
    return task_call(task, "ZRQ_readopfstring", {{"data", data}},
                     [&](zarqo::task& t) { read_data_string(t, data, ZRQ_DATA_FORMAT_TASK); });
}

int ZRQ_readlpstring(ZRQtask_t task, const char* data) {
    return task_call(task, "ZRQ_readlpstring", {{"data", data}},
                     [&](zarqo::task& t) { read_data_string(t, data, ZRQ_DATA_FORMAT_LP); });
}

int ZRQ_readjsonstring(ZRQtask_t task, const char* data) {
    return task_call(task, "ZRQ_readjsonstring", {{"data", data}},
                     [&](zarqo::task& t) { read_data_string(t, data, ZRQ_DATA_FORMAT_JSON); });
}

int ZRQ_readsummary(ZRQtask_t task, int32_t whichstream) {
    return task_call(task, "ZRQ_readsummary", {{"whichstream", whichstream}}, [&](zarqo::task& t) {
        // The emit for tasks uses the number to index the array of linked files, so it must be in
        // range first.
        if (whichstream < 0 || whichstream >= num_streams) fail(ZRQ_RES_ERR_VALUE, "%d is no stream.", whichstream);
        emit(t, whichstream, t.read_summary.empty() ? std::string("No task data has been read.\n") : t.read_summary);
    });
}

}  // extern "C"
