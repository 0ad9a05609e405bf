// The own format's content as one JSON object (zarqo.h has the schema).
#include "calls.hpp"
#include "formats.hpp"
#include "json_values.hpp"

namespace zarqo {
namespace {

// Each value passes through json_number rather than straight into the array, because the library
// would dump an infinity or NaN as null.
json numbers(const std::vector<double>& v) {
    // A default json is null; json::array() makes an empty vector come out as [], which list()
    // accepts on reading.
    json out = json::array();
    for (double x : v) out.push_back(json_number(x));
    return out;
}

// Writes parallel lists: position k of the row list, of j and of v together describe one entry.
// read_triplets is the counterpart and insists on equal lengths.
template <class Row>
json triplet_object(const triplets<Row>& t, const char* row_name = "i") {
    return {{row_name, t.i}, {"j", t.j}, {"v", numbers(t.v)}};
}

// A null row_name is for the objective's terms, which belong to no row; the member is then left
// out, and read_sums must be given null as well.
template <class Row>
json sums(const std::vector<psd_entry<Row>>& entries, const char* row_name) {
    json out = json::array();
    for (const auto& e : entries) {
        json one = {{"barvar", e.barvar}, {"mat", e.matrices}, {"w", numbers(e.weights)}};
        if (row_name) one[row_name] = e.row;
        out.push_back(std::move(one));
    }
    return out;
}

// Parallel lists again, one position per block entry; as in sums, a null row_name leaves the row
// list out.
template <class Row>
json blocks(const psd_blocks<Row>& b, const char* row_name) {
    json out = {{"barvar", b.barvar}, {"k", b.k}, {"l", b.l}, {"v", numbers(b.v)}};
    if (row_name) out[row_name] = b.row;
    return out;
}

// ---- reading ------------------------------------------------------------------

[[noreturn]] void refuse(const std::string& what) { fail(ZRQ_RES_ERR_MALFORMED, "The JSON task: %s.", what.c_str()); }

// Returns null for a missing member but refuses a value that is no object. The pointer leads into
// o and holds only as long as o does.
const json* optional_member(const json& o, const char* name) {
    if (!o.is_object()) refuse("an object expected");
    const auto it = o.find(name);
    return it == o.end() ? nullptr : &*it;
}

// For members that a present section cannot do without; the message names the missing one.
const json& member(const json& o, const char* name) {
    const json* j = optional_member(o, name);
    if (!j) refuse(text("no member \"%s\"", name));
    return *j;
}

int64_t integer(const json& j) {
    // A number written with a fraction or exponent, such as 3.0, is stored as floating point by
    // the parser and is refused here.
    if (!j.is_number_integer()) refuse("an integer expected");
    return j.get<int64_t>();
}

int32_t integer32(const json& j) {
    // Read in 64 bits first, so that a value too large for 32 is seen and refused instead of being
    // cut off by the cast.
    const int64_t v = integer(j);
    if (v < INT32_MIN || v > INT32_MAX) refuse("an integer beyond 32 bits");
    return static_cast<int32_t>(v);
}

double number(const json& j) {
    // number_of is the reading side of json_number and gives an empty result for what is no
    // number.
    const auto v = number_of(j);
    if (!v) refuse("a number expected");
    return *v;
}

// Hands its argument back by reference, so that the test can stand inside a range-for without
// copying the list.
const json& list(const json& j) {
    if (!j.is_array()) refuse("a list expected");
    return j;
}

template <class T>
std::vector<T> integers(const json& j) {
    std::vector<T> out;
    // The size of T picks the reader: 32-bit targets go through integer32 with its range test, so
    // the outer cast loses nothing.
    for (const json& x : list(j)) out.push_back(static_cast<T>(sizeof(T) == 4 ? integer32(x) : integer(x)));
    return out;
}

std::vector<double> numbers_of(const json& j) {
    std::vector<double> out;
    for (const json& x : list(j)) out.push_back(number(x));
    return out;
}

template <class Row>
void read_triplets(const json& o, triplets<Row>& t, const char* row_name = "i") {
    t.i = integers<Row>(member(o, row_name));
    t.j = integers<int32_t>(member(o, "j"));
    t.v = numbers_of(member(o, "v"));
    // The lists are read independently, so only this test makes it valid to walk them with one
    // common index.
    if (t.i.size() != t.v.size() || t.j.size() != t.v.size()) refuse("entry lists of different lengths");
}

template <class Row>
std::vector<psd_entry<Row>> read_sums(const json& j, const char* row_name) {
    std::vector<psd_entry<Row>> out;
    for (const json& e : list(j)) {
        // Without a row name the row is 0. Braces evaluate from left to right, so the first
        // missing member in this order is the one reported.
        psd_entry<Row> x{row_name ? static_cast<Row>(integer(member(e, row_name))) : Row{0}, integer32(member(e, "barvar")),
                         integers<int64_t>(member(e, "mat")), numbers_of(member(e, "w"))};
        // Matrix k goes with weight k, hence the equal lengths.
        if (x.matrices.size() != x.weights.size()) refuse("matrices and weights of different lengths");
        out.push_back(std::move(x));
    }
    return out;
}

template <class Row>
void read_blocks(const json& o, psd_blocks<Row>& b, const char* row_name) {
    b.barvar = integers<int32_t>(member(o, "barvar"));
    b.k = integers<int32_t>(member(o, "k"));
    b.l = integers<int32_t>(member(o, "l"));
    b.v = numbers_of(member(o, "v"));
    // Without a row name every entry gets row 0. The list is sized from v, which therefore has to
    // be read first, and the length test below then holds for it.
    b.row = row_name ? integers<Row>(member(o, row_name)) : std::vector<Row>(b.v.size(), 0);
    const std::size_t n = b.v.size();
    if (b.barvar.size() != n || b.k.size() != n || b.l.size() != n || b.row.size() != n)
        refuse("block lists of different lengths");
}

int32_t key_of(const json& j) {
    if (!j.is_string()) refuse("a bound key expected");
    // get_ref looks at the stored string without copying it and needs the type test above; a
    // negative result means that the word is unknown.
    const int32_t bk = bound_key_of_word(j.get_ref<const std::string&>());
    if (bk < 0) refuse("an unknown bound key");
    return bk;
}

// Replaces all three lists, whose sizes must equal n, the number of constraints or variables
// announced by the task.
void read_bounds(const json& o, std::vector<int32_t>& bk, std::vector<double>& bl, std::vector<double>& bu,
                 std::size_t n) {
    const json& keys = list(member(o, "bk"));
    // The keys are appended one by one, so whatever the image held before has to go; the two value
    // lists are assigned whole.
    bk.clear();
    for (const json& k : keys) bk.push_back(key_of(k));
    bl = numbers_of(member(o, "bl"));
    bu = numbers_of(member(o, "bu"));
    if (bk.size() != n || bl.size() != n || bu.size() != n) refuse("bounds of another number of items");
}

std::string string_of(const json& j) {
    if (!j.is_string()) refuse("a string expected");
    return j.get<std::string>();
}

}  // namespace

// Builds the whole object in memory and dumps it at the end. Counts, sense, objective, bounds and
// the matrix are written unconditionally; the other sections only when they hold something, and
// read_json then leaves the image's own values in place.
void write_json(const task_image& m, text_writer& out) {
    json o = {{"zarqo", "task"},
              {"version", 1},
              {"numcon", m.numcon},
              {"numvar", m.numvar},
              {"tolzero", json_number(m.tolzero)},
              {"sense", m.sense == ZRQ_OBJECTIVE_SENSE_MAXIMIZE ? "maximize" : "minimize"},
              {"cfix", json_number(m.cfix)},
              {"c", numbers(m.c)}};
    if (!m.task_name.empty()) o["name"] = m.task_name;
    if (!m.objective_name.empty()) o["objname"] = m.objective_name;
    json keys = json::array();
    for (int32_t k : m.bkc) keys.push_back(bound_key_word(k));
    // The object takes a copy of keys, so the variable can be filled afresh for the variables'
    // bounds.
    o["con"] = {{"bk", keys}, {"bl", numbers(m.blc)}, {"bu", numbers(m.buc)}};
    keys = json::array();
    for (int32_t k : m.bkx) keys.push_back(bound_key_word(k));
    o["var"] = {{"bk", keys}, {"bl", numbers(m.blx)}, {"bu", numbers(m.bux)}, {"integer", m.integers}};
    o["a"] = triplet_object(m.a);
    if (m.qobj.size()) o["qobj"] = triplet_object(m.qobj);
    if (m.qcon.size()) {
        o["qcon"] = triplet_object(m.qcon);
        // One more list beside the triplets, added to the finished object because triplet_object
        // knows nothing of it.
        o["qcon"]["k"] = m.qcon_k;
    }
    if (!m.cones.empty()) {
        json cones = json::array();
        for (const cone& k : m.cones) cones.push_back({{"type", k.type}, {"par", json_number(k.parameter)}, {"members", k.members}});
        o["cones"] = std::move(cones);
    }
    if (!m.barvar_dims.empty()) o["barvars"] = m.barvar_dims;
    if (!m.symmats.empty()) {
        json mats = json::array();
        for (const symmat_image& s : m.symmats) mats.push_back({{"dim", s.dim}, {"i", s.i}, {"j", s.j}, {"v", numbers(s.v)}});
        o["symmats"] = std::move(mats);
    }
    if (!m.domains.empty()) {
        json doms = json::array();
        for (const domain& d : m.domains) doms.push_back({{"type", d.type}, {"n", d.n}, {"alpha", numbers(d.alpha)}});
        o["domains"] = std::move(doms);
    }
    // One non-empty part is enough to write the section, and then all its members are written,
    // empty ones too, because read_json requires each of them once afe is present.
    if (m.numafe > 0 || m.f.size() || !m.barf.empty() || m.barf_blocks.size())
        o["afe"] = {{"num", m.numafe},
                    {"g", numbers(m.g)},
                    {"f", triplet_object(m.f)},
                    {"barf", sums(m.barf, "afe")},
                    {"barfblocks", blocks(m.barf_blocks, "afe")}};
    if (!m.accs.empty()) {
        json accs = json::array();
        for (const acc& a : m.accs) accs.push_back({{"domain", a.domain}, {"afe", a.afe}, {"b", numbers(a.b)}});
        o["accs"] = std::move(accs);
    }
    if (!m.djcs.empty()) {
        json djcs = json::array();
        for (const djc& x : m.djcs)
            djcs.push_back({{"domains", x.domains}, {"afes", x.afes}, {"b", numbers(x.b)}, {"terms", x.term_sizes}});
        o["djcs"] = std::move(djcs);
    }
    if (!m.bara.empty()) o["bara"] = sums(m.bara, "con");
    if (m.bara_blocks.size()) o["barablocks"] = blocks(m.bara_blocks, "con");
    // The objective has no row, so sums gets null here and read_sums does too.
    if (!m.barc.empty()) o["barc"] = sums(m.barc, nullptr);
    if (m.barc_blocks.size()) o["barcblocks"] = blocks(m.barc_blocks, nullptr);
    json names = json::object();
    for (int kind = 0; kind < num_item_kinds; ++kind) {
        if (m.names[kind].empty()) continue;
        json pairs = json::array();
        // Each name becomes a two-element list, for example [3, "load"]; read_json refuses any
        // other length. Only items that have a name are listed.
        for (const auto& [index, name] : m.names[kind]) pairs.push_back(json::array({index, name}));
        // The kind is stored as a word rather than a number; item_kind_of_word turns it back on
        // reading.
        names[item_kind_word(static_cast<item_kind>(kind))] = std::move(pairs);
    }
    if (!names.empty()) o["names"] = std::move(names);
    // Names need not be UTF-8: bytes that are not pass as they are.
    out << o.dump(-1, ' ', false, json::error_handler_t::ignore);
    // An indent of -1 makes the dump a single line without layout, which is ended here.
    out.end_line();
}

// Checks the marker, reads the two counts, sizes the item arrays and only then reads the sections,
// whose lengths are compared with those counts. A problem found by the helpers ends in refuse, so
// no half-read image is returned.
task_image read_json(std::string_view text) {
    // The last argument turns the parser's exceptions off; bad text yields a discarded value,
    // tested next.
    const json o = json::parse(text.begin(), text.end(), nullptr, false);
    if (o.is_discarded()) refuse("not a JSON text");
    // The order matters: indexing a const object with a missing key is not allowed, so contains
    // has to come first.
    if (!o.is_object() || !o.contains("zarqo") || o["zarqo"] != "task") refuse("not a task object");
    task_image m;
    const int64_t numcon = integer(member(o, "numcon")), numvar = integer(member(o, "numvar"));
    // The counts are taken in 64 bits, so that an oversized one is refused with this message
    // before it is narrowed.
    if (numcon < 0 || numvar < 0 || numcon > INT32_MAX || numvar > INT32_MAX) refuse("an impossible number of items");
    m.numcon = static_cast<int32_t>(numcon);
    m.numvar = static_cast<int32_t>(numvar);
    // Has to follow the counts and precede the sections: it gives the per-item arrays their
    // lengths, which stay valid when c, con or var is missing.
    m.size_items();
    if (const json* j = optional_member(o, "name")) m.task_name = string_of(*j);
    if (const json* j = optional_member(o, "objname")) m.objective_name = string_of(*j);
    if (const json* j = optional_member(o, "tolzero")) m.tolzero = number(*j);
    if (const json* j = optional_member(o, "sense")) {
        const std::string s = string_of(*j);
        // Only the two exact lower-case words pass, unlike the keywords of LP, which come in many
        // spellings.
        if (s != "minimize" && s != "maximize") refuse("an unknown sense");
        m.sense = s == "maximize" ? ZRQ_OBJECTIVE_SENSE_MAXIMIZE : ZRQ_OBJECTIVE_SENSE_MINIMIZE;
    }
    if (const json* j = optional_member(o, "cfix")) m.cfix = number(*j);
    if (const json* j = optional_member(o, "c")) {
        m.c = numbers_of(*j);
        // The vector was replaced whole, so its length must be tested again against the number of
        // variables.
        if (static_cast<int64_t>(m.c.size()) != numvar) refuse("objective coefficients of another number of variables");
    }
    if (const json* j = optional_member(o, "con")) read_bounds(*j, m.bkc, m.blc, m.buc, m.numcon);
    if (const json* j = optional_member(o, "var")) {
        read_bounds(*j, m.bkx, m.blx, m.bux, m.numvar);
        if (const json* ints = optional_member(*j, "integer")) m.integers = integers<int32_t>(*ints);
    }
    if (const json* j = optional_member(o, "a")) read_triplets(*j, m.a);
    if (const json* j = optional_member(o, "qobj")) read_triplets(*j, m.qobj);
    if (const json* j = optional_member(o, "qcon")) {
        read_triplets(*j, m.qcon);
        m.qcon_k = integers<int32_t>(member(*j, "k"));
    }
    if (const json* j = optional_member(o, "cones"))
        for (const json& k : list(*j))
            m.cones.push_back({integer32(member(k, "type")), number(member(k, "par")), integers<int32_t>(member(k, "members"))});
    if (const json* j = optional_member(o, "barvars")) m.barvar_dims = integers<int32_t>(*j);
    if (const json* j = optional_member(o, "symmats"))
        for (const json& s : list(*j)) {
            symmat_image x{integer32(member(s, "dim")), integers<int32_t>(member(s, "i")), integers<int32_t>(member(s, "j")),
                           numbers_of(member(s, "v"))};
            // Each matrix is given as three parallel lists, so i and j must match v in length.
            if (x.i.size() != x.v.size() || x.j.size() != x.v.size()) refuse("matrix lists of different lengths");
            m.symmats.push_back(std::move(x));
        }
    if (const json* j = optional_member(o, "domains"))
        for (const json& d : list(*j))
            m.domains.push_back({integer32(member(d, "type")), integer(member(d, "n")), numbers_of(member(d, "alpha"))});
    // The section itself is optional, but once it is there all its members are required, as
    // write_json produces them together.
    if (const json* j = optional_member(o, "afe")) {
        m.numafe = integer(member(*j, "num"));
        if (m.numafe < 0) refuse("a negative number of affine expressions");
        m.g = numbers_of(member(*j, "g"));
        read_triplets(member(*j, "f"), m.f);
        m.barf = read_sums<int64_t>(member(*j, "barf"), "afe");
        read_blocks(member(*j, "barfblocks"), m.barf_blocks, "afe");
    }
    if (const json* j = optional_member(o, "accs"))
        for (const json& a : list(*j))
            m.accs.push_back({integer(member(a, "domain")), integers<int64_t>(member(a, "afe")), numbers_of(member(a, "b"))});
    if (const json* j = optional_member(o, "djcs"))
        for (const json& x : list(*j))
            m.djcs.push_back({integers<int64_t>(member(x, "domains")), integers<int64_t>(member(x, "afes")),
                              numbers_of(member(x, "b")), integers<int64_t>(member(x, "terms"))});
    if (const json* j = optional_member(o, "bara")) m.bara = read_sums<int32_t>(*j, "con");
    if (const json* j = optional_member(o, "barablocks")) read_blocks(*j, m.bara_blocks, "con");
    // Null tells read_sums that objective terms carry no row member.
    if (const json* j = optional_member(o, "barc")) m.barc = read_sums<int32_t>(*j, nullptr);
    if (const json* j = optional_member(o, "barcblocks")) read_blocks(*j, m.barc_blocks, nullptr);
    if (const json* j = optional_member(o, "names")) {
        if (!j->is_object()) refuse("names is no object");
        for (const auto& [word, pairs] : j->items()) {
            const int kind = item_kind_of_word(word);
            // Tested before use, because kind is the index into the names array.
            if (kind < 0) refuse("names of an unknown item kind");
            for (const json& p : list(pairs)) {
                if (!p.is_array() || p.size() != 2) refuse("a name is no pair");
                m.names[kind].emplace_back(integer(p[0]), string_of(p[1]));
            }
        }
    }
    return m;
}

}  // namespace zarqo
