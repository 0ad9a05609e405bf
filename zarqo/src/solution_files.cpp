// Solution files in text, JSON and compressed text, and the functions that
// move one solution or every defined one.
#include "solution_files.hpp"

#include "calls.hpp"
#include "items.hpp"
#include "json_values.hpp"

namespace zarqo {
namespace {

// Turns solutions into text or JSON and back, and carries the exported calls that do so. A writer
// takes a list of slot numbers, copies each solution fitted to the current item counts, and puts
// out the task's shape followed by the arrays that the three tables below name. A reader builds a
// separate list of solutions and refuses a shape unlike the task's. Only define moves that list
// into the slots, so a file that fails halfway changes no solution. Both forms walk the same
// tables, so an array added there is written and read by both.
constexpr std::string_view header = "ZARQO SOLUTIONS 1";
// The position is the slot number: "itr" is slot 0, "bas" 1 and "itg" 2. selector_of walks
// num_solutions entries, so there must be a word for each slot.
constexpr const char* selector_words[] = {"itr", "bas", "itg"};

// Names the item count that fixes an array's length; shape::of turns it into the number.
enum class extent { constraints, variables, cones, acc_rows };

// Every array of a solution, in the order the files hold them.
struct key_array {
    const char* name;
    // A member pointer, so that one loop over the table reaches the same array in whichever
    // solution it is applied to.
    std::vector<int32_t> solution::*member;
    extent size;
};
struct value_array {
    const char* name;
    std::vector<double> solution::*member;
    extent size;
};
// The text reader expects the lines in exactly this order, so moving an entry makes existing text
// files unreadable. JSON finds its arrays by name and does not depend on it.
constexpr key_array key_arrays[] = {
    {"skc", &solution::skc, extent::constraints},
    {"skx", &solution::skx, extent::variables},
    {"skn", &solution::skn, extent::cones},
};
constexpr value_array value_arrays[] = {
    {"xc", &solution::xc, extent::constraints},   {"xx", &solution::xx, extent::variables},
    {"y", &solution::y, extent::constraints},     {"slc", &solution::slc, extent::constraints},
    {"suc", &solution::suc, extent::constraints}, {"slx", &solution::slx, extent::variables},
    {"sux", &solution::sux, extent::variables},   {"snx", &solution::snx, extent::variables},
    {"doty", &solution::doty, extent::acc_rows},
};
// Per PSD variable, its packed lower triangle: one list (or line) each.
struct psd_array {
    const char* name;
    std::vector<std::vector<double>> solution::*member;
};
constexpr psd_array psd_arrays[] = {{"barx", &solution::barx}, {"bars", &solution::bars}};

// What a solution file must agree with.
struct shape {
    item_counts counts;
    // Entry j is the packed length of PSD variable j, not its dimension: dimension 3 gives 3 * 4 /
    // 2 = 6.
    std::vector<int64_t> psd_lengths;

    // How many values an array of this extent must hold. With numcon 2 and numvar 3, skc takes 2
    // keys and skx takes 3.
    std::size_t of(extent e) const {
        switch (e) {
            case extent::constraints: return static_cast<std::size_t>(counts.numcon);
            case extent::variables: return static_cast<std::size_t>(counts.numvar);
            case extent::cones: return static_cast<std::size_t>(counts.numcone);
            case extent::acc_rows: return static_cast<std::size_t>(counts.accntot);
        }
        // Reached only by a value outside the enum, as each enumerator returns above.
        return 0;
    }
    // Covers what the files store of the shape: four counts and the PSD lengths. The vector
    // comparison takes in both the number of PSD variables and their order, so {6, 3} differs from
    // {3, 6}. A count added to the files has to be added here too.
    bool operator==(const shape& o) const {
        return counts.numcon == o.counts.numcon && counts.numvar == o.counts.numvar &&
               counts.numcone == o.counts.numcone && counts.accntot == o.counts.accntot && psd_lengths == o.psd_lengths;
    }
};

// Built afresh from the task at each call. Writers store this shape and readers compare against
// it, so both sides have to derive it here.
shape shape_of(const task_data& d) {
    shape s{counts_of(d), {}};
    for (int32_t dim : d.barvars.dims) s.psd_lengths.push_back(barvar_store::packed_length(dim));
    return s;
}

[[noreturn]] void refuse_shape() {
    fail(ZRQ_RES_ERR_INCONSISTENT, "The solutions are of a task of another shape.");
}

// A solution as the file holds it: fitted to the items held now.
solution fitted_copy(const task_data& d, int32_t which) {
    // A copy, because d is const and fit changes the arrays. Unfitted arrays could differ in
    // length from the shape written ahead of them, and the readers would then refuse the file.
    solution s = d.sols.defined(which);
    s.fit(counts_of(d));
    return s;
}

// Range tests between the first and last code of each kind, so a code added beyond an end is
// refused until the bound here moves. Both readers call it once the key arrays are filled, as they
// take statuses and keys in as plain integers.
bool valid_statuses(const solution& s) {
    if (s.prosta < ZRQ_PRO_STA_UNKNOWN || s.prosta > ZRQ_PRO_STA_PRIM_INFEAS_OR_UNBOUNDED) return false;
    if (s.solsta < ZRQ_SOL_STA_UNKNOWN || s.solsta > ZRQ_SOL_STA_INTEGER_OPTIMAL) return false;
    for (const key_array& k : key_arrays)
        for (int32_t key : s.*k.member)
            if (key < ZRQ_SK_UNK || key > ZRQ_SK_INF) return false;
    return true;
}

// Gives the slot number, or -1 for an unknown word. The comparison is exact, so "ITR" is unknown.
int selector_of(std::string_view word) {
    for (int k = 0; k < num_solutions; ++k)
        if (word == selector_words[k]) return k;
    return -1;
}

// ---- JSON ---------------------------------------------------------------

json json_of(const task_data& d, const std::vector<int32_t>& which) {
    const shape sh = shape_of(d);
    json out = {{"zarqo", "solutions"},
                {"version", 1},
                {"shape",
                 {{"numcon", sh.counts.numcon},
                  {"numvar", sh.counts.numvar},
                  {"numcone", sh.counts.numcone},
                  {"accrows", sh.counts.accntot},
                  {"psd", sh.psd_lengths}}}};
    // Made an array explicitly: a default json value is null, and with no solutions listed the
    // file would hold null, which solutions_of refuses as no list.
    json list = json::array();
    for (int32_t k : which) {
        const solution s = fitted_copy(d, k);
        // Doubles go through json_number, and number_of takes them back on reading, because JSON
        // has no numeral for an infinity.
        json one = {{"sol", selector_words[k]}, {"prosta", s.prosta}, {"solsta", s.solsta}, {"bound", json_number(s.bound)}};
        for (const key_array& a : key_arrays) one[a.name] = s.*a.member;
        for (const value_array& a : value_arrays) {
            json values = json::array();
            for (double v : s.*a.member) values.push_back(json_number(v));
            one[a.name] = std::move(values);
        }
        for (const psd_array& a : psd_arrays) {
            // Stays an empty list when there are no PSD variables, which agrees with an empty psd
            // list in the shape.
            json per_variable = json::array();
            for (const std::vector<double>& triangle : s.*a.member) {
                json values = json::array();
                for (double v : triangle) values.push_back(json_number(v));
                per_variable.push_back(std::move(values));
            }
            one[a.name] = std::move(per_variable);
        }
        list.push_back(std::move(one));
    }
    out["solutions"] = std::move(list);
    return out;
}

[[noreturn]] void refuse_json(const char* what) { fail(ZRQ_RES_ERR_MALFORMED, "The JSON solutions: %s.", what); }

// The const operator[] must not be given an absent key, so presence is tested first. The result
// refers into the object passed in, which has to outlive it.
const json& member(const json& object, const char* name) {
    if (!object.is_object() || !object.contains(name)) refuse_json(text("no member \"%s\"", name).c_str());
    return object[name];
}

// Takes integer literals only: 3 passes, while 3.0 is held as floating point and is refused.
int64_t json_integer(const json& j) {
    if (!j.is_number_integer()) refuse_json("an integer expected");
    return j.get<int64_t>();
}

// Checks from the outside in: the marker, the shape, then each solution's members. It only reads
// d, so a refusal at the last value still leaves the task as it was. A selector that occurs twice
// yields two entries in file order.
numbered_solutions solutions_of(const json& in, const task_data& d) {
    if (member(in, "zarqo") != "solutions") refuse_json("not a solution object");
    const json& sh = member(in, "shape");
    shape given;
    given.counts.numcon = static_cast<int32_t>(json_integer(member(sh, "numcon")));
    given.counts.numvar = static_cast<int32_t>(json_integer(member(sh, "numvar")));
    given.counts.numcone = static_cast<int32_t>(json_integer(member(sh, "numcone")));
    given.counts.accntot = json_integer(member(sh, "accrows"));
    const json& psd = member(sh, "psd");
    if (!psd.is_array()) refuse_json("psd is no list");
    for (const json& n : psd) given.psd_lengths.push_back(json_integer(n));
    const shape expected = shape_of(d);
    // Has to precede the arrays, whose lengths are checked against the expected shape from here
    // on.
    if (!(given == expected)) refuse_shape();
    numbered_solutions out;
    const json& list = member(in, "solutions");
    if (!list.is_array()) refuse_json("solutions is no list");
    for (const json& one : list) {
        const json& word = member(one, "sol");
        // get_ref demands a string, hence the type test first; a value of another type ends up
        // refused like an unknown word.
        const int which = word.is_string() ? selector_of(word.get_ref<const std::string&>()) : -1;
        if (which < 0) refuse_json("an unknown selector");
        solution s;
        // The files carry no such flag: the writers put out defined solutions only, so one that is
        // read counts as defined.
        s.defined = true;
        s.prosta = static_cast<int32_t>(json_integer(member(one, "prosta")));
        s.solsta = static_cast<int32_t>(json_integer(member(one, "solsta")));
        const auto bound = number_of(member(one, "bound"));
        if (!bound) refuse_json("the bound is no number");
        s.bound = *bound;
        for (const key_array& a : key_arrays) {
            const json& v = member(one, a.name);
            if (!v.is_array() || v.size() != expected.of(a.size)) refuse_json(text("%s has another length", a.name).c_str());
            for (const json& x : v) (s.*a.member).push_back(static_cast<int32_t>(json_integer(x)));
        }
        for (const value_array& a : value_arrays) {
            const json& v = member(one, a.name);
            if (!v.is_array() || v.size() != expected.of(a.size)) refuse_json(text("%s has another length", a.name).c_str());
            for (const json& x : v) {
                const auto value = number_of(x);
                if (!value) refuse_json(text("%s holds no number", a.name).c_str());
                (s.*a.member).push_back(*value);
            }
        }
        for (const psd_array& a : psd_arrays) {
            const json& per_variable = member(one, a.name);
            if (!per_variable.is_array() || per_variable.size() != expected.psd_lengths.size())
                refuse_json(text("%s has another length", a.name).c_str());
            for (std::size_t j = 0; j < expected.psd_lengths.size(); ++j) {
                // Index j exists because the outer length was compared with the same psd_lengths
                // just above.
                const json& v = per_variable[j];
                if (!v.is_array() || v.size() != static_cast<std::size_t>(expected.psd_lengths[j]))
                    refuse_json(text("%s has another length", a.name).c_str());
                // The reference holds only until the next emplace_back on the outer vector, so it
                // is taken anew for each PSD variable.
                std::vector<double>& triangle = (s.*a.member).emplace_back();
                for (const json& x : v) {
                    const auto value = number_of(x);
                    if (!value) refuse_json(text("%s holds no number", a.name).c_str());
                    triangle.push_back(*value);
                }
            }
        }
        if (!valid_statuses(s)) refuse_json("an unknown status");
        out.emplace_back(which, std::move(s));
    }
    return out;
}

// ---- the functions --------------------------------------------------------

void write_file(task& t, const char* filename, compression c, const std::vector<int32_t>& which) {
    // Declared before the writer that uses it, so it is destroyed after it.
    const auto sink = file_sink(filename, c);
    text_writer out(*sink);
    write_solution_text(t.data, which, out);
    // Finished before the log line, so success is not reported while output is still pending.
    out.finish();
    emit(t, ZRQ_STREAM_LOG, text("Wrote %zu solutions to '%s'.\n", which.size(), filename));
}

void define(task& t, numbered_solutions read, const char* filename) {
    // Later entries win: if the file holds "itr" twice, slot 0 ends with the second. Slots the
    // file does not name keep what they held.
    for (auto& [which, s] : read) t.data.sols.slots[which] = std::move(s);
    // Moving the solutions out does not shorten the list, so its size is still the number read.
    emit(t, ZRQ_STREAM_LOG, text("Read %zu solutions from '%s'.\n", read.size(), filename));
}

numbered_solutions read_file_solutions(task& t, const char* filename, compression c) {
    const std::string all = read_file(filename, c);
    line_reader lines(all);
    numbered_solutions read = read_solution_text(lines, t.data);
    std::string_view rest;
    // read_solution_text stops at the "end" line and leaves the rest unread. A file of its own may
    // go on with blank lines only.
    while (lines.next(rest))
        if (!trim(rest).empty()) lines.refuse("Text after the solutions.");
    return read;
}

}  // namespace

std::vector<int32_t> defined_selectors(const task_data& d) {
    std::vector<int32_t> which;
    for (int32_t k = 0; k < num_solutions; ++k)
        if (d.sols.slots[k].defined) which.push_back(k);
    return which;
}

void write_solution_text(const task_data& d, const std::vector<int32_t>& which, text_writer& out) {
    const shape sh = shape_of(d);
    out << header;
    out.end_line();
    // The number of PSD lengths stands before the lengths, so the reader knows how many to take.
    // With 2 constraints, 3 variables, no cones, no ACC rows and one PSD variable of dimension 3
    // the line is "shape 2 3 0 0 1 6".
    out << "shape " << sh.counts.numcon << ' ' << sh.counts.numvar << ' ' << sh.counts.numcone << ' '
        << sh.counts.accntot << ' ' << static_cast<int64_t>(sh.psd_lengths.size());
    for (int64_t n : sh.psd_lengths) out << ' ' << n;
    out.end_line();
    for (int32_t k : which) {
        const solution s = fitted_copy(d, k);
        out << "solution " << selector_words[k] << ' ' << s.prosta << ' ' << s.solsta << ' ';
        out.number(s.bound);
        out.end_line();
        for (const key_array& a : key_arrays) {
            // The name is written even when no values follow, such as a bare "skn" without cones,
            // because the reader expects a line for each table entry.
            out << a.name;
            for (int32_t key : s.*a.member) out << ' ' << key;
            out.end_line();
        }
        for (const value_array& a : value_arrays) {
            out << a.name;
            for (double v : s.*a.member) {
                out << ' ';
                out.number(v);
            }
            out.end_line();
        }
        // All "barx" lines come before the first "bars" line, each group in PSD variable order.
        // The reader nests its loops the same way, so the lines need no index.
        for (const psd_array& a : psd_arrays)
            for (const std::vector<double>& triangle : s.*a.member) {
                out << a.name;
                for (double v : triangle) {
                    out << ' ';
                    out.number(v);
                }
                out.end_line();
            }
        out.flush();
    }
    out << "end";
    out.end_line();
}

numbered_solutions read_solution_text(line_reader& lines, const task_data& d) {
    std::string_view line;
    // Blank lines ahead of the header are passed over.
    do {
        if (!lines.next(line)) lines.refuse("No solutions.");
    } while (trim(line).empty());
    if (trim(line) != header) lines.refuse("The solutions do not begin with \"%.*s\".", static_cast<int>(header.size()), header.data());

    // This and number below rely on lines.refuse not returning, as *v is read straight after the
    // test.
    auto integer = [&](fields& f) {
        std::string_view w;
        if (!f.next(w)) lines.refuse("The line ends early.");
        const auto v = parse_integer(w);
        if (!v) lines.refuse("'%.*s' is no integer.", static_cast<int>(w.size()), w.data());
        return *v;
    };
    auto number = [&](fields& f) {
        std::string_view w;
        if (!f.next(w)) lines.refuse("The line ends early.");
        const auto v = parse_number(w);
        if (!v) lines.refuse("'%.*s' is no number.", static_cast<int>(w.size()), w.data());
        return *v;
    };
    // Takes exactly the next line and hands back its fields with the keyword already consumed. A
    // blank line inside a solution is therefore refused, unlike one between solutions.
    auto keyword_line = [&](const char* keyword) {
        if (!lines.next(line)) lines.refuse("The solutions end early.");
        fields f(line);
        std::string_view w;
        if (!f.next(w) || w != keyword) lines.refuse("\"%s\" expected.", keyword);
        return f;
    };
    // Catches a line with more values than the shape allows; one with fewer already fails in
    // integer or number.
    auto finished = [&](fields& f) {
        std::string_view w;
        if (f.next(w)) lines.refuse("The line has too many fields.");
    };

    fields f = keyword_line("shape");
    shape given;
    given.counts.numcon = static_cast<int32_t>(integer(f));
    given.counts.numvar = static_cast<int32_t>(integer(f));
    given.counts.numcone = static_cast<int32_t>(integer(f));
    given.counts.accntot = integer(f);
    // n is read once, before the first length. For the fields "1 6" it becomes 1 and a single
    // length, 6, is taken.
    for (int64_t k = 0, n = integer(f); k < n; ++k) given.psd_lengths.push_back(integer(f));
    finished(f);
    const shape expected = shape_of(d);
    // Compared before the solutions, since the loops below take their value counts from the
    // expected shape.
    if (!(given == expected)) refuse_shape();

    numbered_solutions out;
    while (true) {
        if (!lines.next(line)) lines.refuse("The solutions end before their \"end\" line.");
        fields head(line);
        std::string_view w;
        if (!head.next(w)) continue;
        // Reading stops here, so a caller can go on with the lines that follow.
        if (w == "end") {
            finished(head);
            break;
        }
        if (w != "solution") lines.refuse("\"solution\" or \"end\" expected.");
        // The word is tested before it becomes an index, as define uses the number to address a
        // slot.
        if (!head.next(w) || selector_of(w) < 0) lines.refuse("An unknown solution selector.");
        const int which = selector_of(w);
        solution s;
        s.defined = true;
        s.prosta = static_cast<int32_t>(integer(head));
        s.solsta = static_cast<int32_t>(integer(head));
        s.bound = number(head);
        finished(head);
        for (const key_array& a : key_arrays) {
            fields values = keyword_line(a.name);
            for (std::size_t k = 0, n = expected.of(a.size); k < n; ++k)
                (s.*a.member).push_back(static_cast<int32_t>(integer(values)));
            finished(values);
        }
        for (const value_array& a : value_arrays) {
            fields values = keyword_line(a.name);
            for (std::size_t k = 0, n = expected.of(a.size); k < n; ++k) (s.*a.member).push_back(number(values));
            finished(values);
        }
        for (const psd_array& a : psd_arrays)
            for (int64_t length : expected.psd_lengths) {
                fields values = keyword_line(a.name);
                std::vector<double>& triangle = (s.*a.member).emplace_back();
                for (int64_t k = 0; k < length; ++k) triangle.push_back(number(values));
                finished(values);
            }
        if (!valid_statuses(s)) lines.refuse("An unknown status.");
        out.emplace_back(which, std::move(s));
    }
    return out;
}

}  // namespace zarqo

using namespace zarqo;

extern "C" {

int ZRQ_writesolution(ZRQtask_t task, int32_t whichsol, const char* filename) {
    return task_call(task, "ZRQ_writesolution", {{"whichsol", whichsol}, {"filename", filename}},
                         [&](zarqo::task& t) {
                             // Called for its check alone: an undefined solution is refused before
                             // the output file is opened.
                             t.data.sols.defined(whichsol);
                             write_file(t, filename, compression_of_name(filename), {whichsol});
                         });
}

int ZRQ_readsolution(ZRQtask_t task, int32_t whichsol, const char* filename) {
    return task_call(task, "ZRQ_readsolution", {{"whichsol", whichsol}, {"filename", filename}},
                         [&](zarqo::task& t) {
                             // The slot itself is not used here. The call puts whichsol to the
                             // test before the file is read, since define later indexes the slots
                             // with it.
                             t.data.sols.at(whichsol);
                             numbered_solutions read = read_file_solutions(t, filename, compression_of_name(filename));
                             // Has to come before the resize, which would turn an empty list into
                             // one default solution.
                             if (read.empty()) fail(ZRQ_RES_ERR_MALFORMED, "'%s' holds no solution.", filename);
                             // The first solution in the file goes to whichsol whatever its own
                             // selector: a file starting with "bas" read with whichsol 0 fills
                             // slot 0. The others are dropped, but they were parsed too, so an
                             // error in one of them fails the call.
                             read.resize(1);
                             read[0].first = whichsol;
                             define(t, std::move(read), filename);
                         });
}

int ZRQ_writesolutionfile(ZRQtask_t task, const char* filename) {
    return task_call(task, "ZRQ_writesolutionfile", {{"filename", filename}}, [&](zarqo::task& t) {
        // With no solution defined the file still gets its header, shape and "end" line, and it
        // reads back as zero solutions.
        write_file(t, filename, compression_of_name(filename), defined_selectors(t.data));
    });
}

int ZRQ_readsolutionfile(ZRQtask_t task, const char* filename) {
    return task_call(task, "ZRQ_readsolutionfile", {{"filename", filename}}, [&](zarqo::task& t) {
        define(t, read_file_solutions(t, filename, compression_of_name(filename)), filename);
    });
}

int ZRQ_writebsolution(ZRQtask_t task, const char* filename, int32_t compress) {
    // The caller's code chooses the compression here, not the file name, so the reading call must
    // be given a matching code.
    return task_call(task, "ZRQ_writebsolution", {{"filename", filename}, {"compress", compress}},
                         [&](zarqo::task& t) { write_file(t, filename, compression_of(compress), defined_selectors(t.data)); });
}

int ZRQ_readbsolution(ZRQtask_t task, const char* filename, int32_t compress) {
    return task_call(task, "ZRQ_readbsolution", {{"filename", filename}, {"compress", compress}},
                         [&](zarqo::task& t) {
                             const compression c = compression_of(compress);
                             define(t, read_file_solutions(t, filename, c), filename);
                         });
}

int ZRQ_writejsonsol(ZRQtask_t task, const char* filename) {
    return task_call(task, "ZRQ_writejsonsol", {{"filename", filename}}, [&](zarqo::task& t) {
        const std::vector<int32_t> which = defined_selectors(t.data);
        // The whole text is built before the sink is made, so a failure in building it does not
        // touch the file.
        const std::string all = json_of(t.data, which).dump();
        const auto sink = file_sink(filename, compression_of_name(filename));
        sink->put(all.data(), all.size());
        sink->put("\n", 1);
        sink->finish();
        emit(t, ZRQ_STREAM_LOG, text("Wrote %zu solutions to '%s'.\n", which.size(), filename));
    });
}

int ZRQ_readjsonsol(ZRQtask_t task, const char* filename) {
    return task_call(task, "ZRQ_readjsonsol", {{"filename", filename}}, [&](zarqo::task& t) {
        const std::string all = read_file(filename, compression_of_name(filename));
        // The last argument turns parse exceptions off; bad text then comes back as a discarded
        // value, which the next line turns into the task's own error.
        const json in = json::parse(all, nullptr, false);
        if (in.is_discarded()) fail(ZRQ_RES_ERR_MALFORMED, "'%s' is no JSON text.", filename);
        define(t, solutions_of(in, t.data), filename);
    });
}

}  // extern "C"
