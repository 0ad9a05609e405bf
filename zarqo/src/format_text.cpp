// The own text format: one record per line, a keyword and its fields,
// numbers written exactly and names quoted (zarqo.h lists the records).
#include <cmath>

#include "calls.hpp"
#include "formats.hpp"

namespace zarqo {
namespace {

// Turns a task image into lines of blank-separated fields and parses such lines back into an
// image. write_text sends each record through one record_writer, which places the blanks, while
// read_text gives each line its own record_reader and branches on the first field. The two
// functions must agree on keyword, field order and where a list carries a count, so a change to
// one needs the same change in the other. Order between records matters too: numcon and numvar
// come before the first c, bc or bx record, and numafe before the first g.
constexpr std::string_view header = "ZARQO TASK 1";

// Builds one line at a time: the field methods return the writer so that calls chain, and end()
// returns nothing, which closes the chain. State carries over between calls, so a record may be
// spread over several statements and loops as long as end() comes last.
class record_writer {
public:
    explicit record_writer(text_writer& out) : out_(out) {}
    record_writer& word(std::string_view w) {
        space();
        out_ << w;
        return *this;
    }
    record_writer& integer(int64_t v) {
        space();
        out_ << v;
        return *this;
    }
    record_writer& number(double v) {
        space();
        out_.number(v);
        return *this;
    }
    record_writer& quoted(std::string_view name) {
        space();
        // The buffer is a member so that its storage can serve one name after another; clearing it
        // first keeps the previous name out of this one.
        scratch_.clear();
        append_quoted(scratch_, name);
        out_ << scratch_;
        return *this;
    }
    // Writes the elements alone, without a count. A caller whose list is followed by further
    // fields has to write the length first, or the reader cannot tell where the list stops.
    template <class T>
    record_writer& integers(const std::vector<T>& v) {
        for (const T& x : v) integer(x);
        return *this;
    }
    record_writer& numbers(const std::vector<double>& v) {
        for (double x : v) number(x);
        return *this;
    }
    void end() {
        out_.end_line();
        first_ = true;
    }
    void section_end() { out_.flush(); }

private:
    // Puts the blank before a field rather than after it, so a line has neither a leading nor a
    // trailing one. For "c", 3 and a number, the first call writes no blank and the next two write
    // one each.
    void space() {
        if (!first_) out_ << ' ';
        first_ = false;
    }
    text_writer& out_;
    std::string scratch_;
    // True while the current line has no field yet; end() sets it again for the next record.
    bool first_ = true;
};

// Each entry becomes one line: the row if with_row is set, the barvar, then (matrix, weight) pairs
// to the end of the line. No pair count is written, since read_sum reads until the fields run out.
// Both vectors of an entry must be equally long, as the length of matrices bounds the loop over
// weights.
template <class Row>
void write_sums(record_writer& r, const char* keyword, const std::vector<psd_entry<Row>>& entries, bool with_row) {
    for (const auto& e : entries) {
        r.word(keyword);
        if (with_row) r.integer(e.row);
        r.integer(e.barvar);
        for (std::size_t k = 0; k < e.matrices.size(); ++k) r.integer(e.matrices[k]).number(e.weights[k]);
        r.end();
    }
}

// Unlike write_sums, this gives every element a line of its own, with a fixed number of fields.
// The parallel arrays of b are read at the same position k.
template <class Row>
void write_blocks(record_writer& r, const char* keyword, const psd_blocks<Row>& b, bool with_row) {
    for (std::size_t k = 0; k < b.size(); ++k) {
        r.word(keyword);
        if (with_row) r.integer(b.row[k]);
        r.integer(b.barvar[k]).integer(b.k[k]).integer(b.l[k]).number(b.v[k]).end();
    }
}

// The fields of one record, read in order.
class record_reader {
public:
    // Keeps a reference to the line reader, used for refusals, so the reader must outlive this
    // object.
    record_reader(const line_reader& lines, std::string_view line) : lines_(lines), fields_(line) {}
    bool next(std::string_view& f) { return fields_.next(f); }
    // A required field: running out of fields is refused here, which covers the numeric methods as
    // well because they fetch their text through this one. The methods that go on to use a parsed
    // value rely on refuse() not returning.
    std::string_view word() {
        std::string_view f;
        if (!fields_.next(f)) lines_.refuse("The record ends early.");
        return f;
    }
    int64_t integer() {
        const std::string_view f = word();
        const auto v = parse_integer(f);
        // The length goes into the format because a string_view need not end in a null character.
        if (!v) lines_.refuse("'%.*s' is no integer.", static_cast<int>(f.size()), f.data());
        return *v;
    }
    int32_t integer32() {
        const int64_t v = integer();
        // The range is tested on the 64-bit value before narrowing, so 2147483648 is refused
        // instead of wrapping to a negative index.
        if (v < INT32_MIN || v > INT32_MAX) lines_.refuse("%lld does not fit 32 bits.", static_cast<long long>(v));
        return static_cast<int32_t>(v);
    }
    int64_t count() {
        const int64_t v = integer();
        if (v < 0) lines_.refuse("A negative count, %lld.", static_cast<long long>(v));
        return v;
    }
    double number() {
        const std::string_view f = word();
        const auto v = parse_number(f);
        if (!v) lines_.refuse("'%.*s' is no number.", static_cast<int>(f.size()), f.data());
        return *v;
    }
    std::string quoted() {
        // Works on the unsplit rest of the line, not on next(), since a quoted name may contain
        // blanks that would break it into several fields.
        auto name = take_quoted(fields_.remaining());
        if (!name) lines_.refuse("A malformed quoted name.");
        return std::move(*name);
    }
    // Fields that remain, as whole-number pairs of (integer, number).
    bool more() {
        // Probes with a separate splitter over the remaining text, so asking whether a field is
        // left does not consume it.
        std::string_view probe = fields_.remaining();
        fields probe_fields(probe);
        std::string_view f;
        return probe_fields.next(f);
    }
    void end() {
        if (more()) lines_.refuse("The record has too many fields.");
    }
    // Reads exactly n fields and leaves the rest of the line for the next call. Callers take n
    // from count(), which rules out a negative value before the cast to an unsigned size.
    template <class T>
    std::vector<T> integers(int64_t n) {
        std::vector<T> v;
        v.reserve(static_cast<std::size_t>(n));
        for (int64_t k = 0; k < n; ++k) v.push_back(static_cast<T>(integer()));
        return v;
    }
    std::vector<double> numbers(int64_t n) {
        std::vector<double> v;
        v.reserve(static_cast<std::size_t>(n));
        for (int64_t k = 0; k < n; ++k) v.push_back(number());
        return v;
    }

private:
    const line_reader& lines_;
    fields fields_;
};

// Reverses write_sums. The row stays 0 when with_row is false. A matrix index without its weight
// is refused by number(), because more() is asked only once per pair: after barvar, the fields "4
// 0.5 7" give one pair and then fail at the missing weight.
template <class Row>
psd_entry<Row> read_sum(record_reader& r, bool with_row) {
    psd_entry<Row> e{0, 0, {}, {}};
    if (with_row) e.row = static_cast<Row>(r.integer());
    e.barvar = r.integer32();
    while (r.more()) {
        e.matrices.push_back(r.integer());
        e.weights.push_back(r.number());
    }
    return e;
}

template <class Row>
void read_block(record_reader& r, psd_blocks<Row>& b, bool with_row) {
    const Row row = with_row ? static_cast<Row>(r.integer()) : 0;
    // The indices are read in separate declarators, which run left to right. As arguments of add()
    // their order of evaluation would be unspecified and the fields could be swapped.
    const int32_t j = r.integer32(), k = r.integer32(), l = r.integer32();
    b.add(row, j, k, l, r.number());
    r.end();
}

// Maps the word to its bound key; a negative result from the lookup marks an unknown word and is
// refused before it can be stored.
int32_t key_field(const line_reader& lines, record_reader& r) {
    const std::string_view w = r.word();
    const int32_t bk = bound_key_of_word(w);
    if (bk < 0) lines.refuse("'%.*s' is no bound key.", static_cast<int>(w.size()), w.data());
    return bk;
}

}  // namespace

void write_text(const task_image& m, text_writer& out) {
    record_writer r(out);
    r.word(header).end();
    // The sizes go out ahead of the item records because read_text fixes its arrays at the first
    // of those and refuses numcon or numvar afterwards.
    r.word("numcon").integer(m.numcon).end();
    r.word("numvar").integer(m.numvar).end();
    r.word("tolzero").number(m.tolzero).end();
    r.word("cfix").number(m.cfix).end();
    r.word("sense").word(m.sense == ZRQ_OBJECTIVE_SENSE_MAXIMIZE ? "maximize" : "minimize").end();
    if (!m.task_name.empty()) r.word("taskname").quoted(m.task_name).end();
    if (!m.objective_name.empty()) r.word("objname").quoted(m.objective_name).end();
    r.section_end();
    for (int32_t j = 0; j < m.numvar; ++j)
        if (m.c[j] != 0.0 || std::signbit(m.c[j])) r.word("c").integer(j).number(m.c[j]).end();
    r.section_end();
    for (std::size_t k = 0; k < m.a.size(); ++k) r.word("a").integer(m.a.i[k]).integer(m.a.j[k]).number(m.a.v[k]).end();
    r.section_end();
    for (int32_t i = 0; i < m.numcon; ++i)
        r.word("bc").integer(i).word(bound_key_word(m.bkc[i])).number(m.blc[i]).number(m.buc[i]).end();
    for (int32_t j = 0; j < m.numvar; ++j)
        r.word("bx").integer(j).word(bound_key_word(m.bkx[j])).number(m.blx[j]).number(m.bux[j]).end();
    for (int32_t j : m.integers) r.word("int").integer(j).end();
    r.section_end();
    for (std::size_t k = 0; k < m.qobj.size(); ++k)
        r.word("qo").integer(m.qobj.i[k]).integer(m.qobj.j[k]).number(m.qobj.v[k]).end();
    // qcon_k runs parallel to the triplets of qcon, so the same k gives the constraint and its
    // element.
    for (std::size_t k = 0; k < m.qcon.size(); ++k)
        r.word("qc").integer(m.qcon_k[k]).integer(m.qcon.i[k]).integer(m.qcon.j[k]).number(m.qcon.v[k]).end();
    // The members come last and carry no count; the reader takes everything up to the end of the
    // line. The same holds for the triplets of symmat and the numbers of domain.
    for (const cone& k : m.cones) r.word("cone").integer(k.type).number(k.parameter).integers(k.members).end();
    for (int32_t d : m.barvar_dims) r.word("barvar").integer(d).end();
    for (const symmat_image& s : m.symmats) {
        r.word("symmat").integer(s.dim);
        for (std::size_t k = 0; k < s.v.size(); ++k) r.integer(s.i[k]).integer(s.j[k]).number(s.v[k]);
        r.end();
    }
    for (const domain& d : m.domains) r.word("domain").integer(d.type).integer(d.n).numbers(d.alpha).end();
    r.section_end();
    // Must precede the g records, whose indices the reader checks against this number.
    if (m.numafe > 0) r.word("numafe").integer(m.numafe).end();
    for (int64_t k = 0; k < m.numafe; ++k)
        if (m.g[k] != 0.0) r.word("g").integer(k).number(m.g[k]).end();
    for (std::size_t k = 0; k < m.f.size(); ++k) r.word("f").integer(m.f.i[k]).integer(m.f.j[k]).number(m.f.v[k]).end();
    write_sums(r, "barf", m.barf, true);
    write_blocks(r, "barfblock", m.barf_blocks, true);
    r.section_end();
    // One count serves both lists, as afe and b have a value per row. Domain 0 with 2 rows reads
    // back from "acc 0 2 5 6 1.5 2.5" as afe {5, 6} and b {1.5, 2.5}.
    for (const acc& a : m.accs) r.word("acc").integer(a.domain).integer(a.rows()).integers(a.afe).numbers(a.b).end();
    for (const djc& x : m.djcs) {
        // A single record built over three statements. Each list has its own count except b, which
        // shares the count of afes.
        r.word("djc").integer(static_cast<int64_t>(x.term_sizes.size())).integers(x.term_sizes);
        r.integer(static_cast<int64_t>(x.domains.size())).integers(x.domains);
        r.integer(static_cast<int64_t>(x.afes.size())).integers(x.afes).numbers(x.b).end();
    }
    write_sums(r, "bara", m.bara, true);
    write_blocks(r, "barablock", m.bara_blocks, true);
    write_sums(r, "barc", m.barc, false);
    write_blocks(r, "barcblock", m.barc_blocks, false);
    r.section_end();
    for (int kind = 0; kind < num_item_kinds; ++kind)
        for (const auto& [index, name] : m.names[kind])
            r.word("name").word(item_kind_word(static_cast<item_kind>(kind))).integer(index).quoted(name).end();
    // Lets the reader tell a complete text from one cut short, which it refuses.
    r.word("end").end();
    r.section_end();
}

task_image read_text(line_reader& lines) {
    task_image m;
    std::string_view line;
    // The header, after blank lines.
    do {
        if (!lines.next(line)) lines.refuse("The text is empty.");
    } while (trim(line).empty());
    // The whole trimmed line must equal the header, so extra words after it are refused, and so is
    // a # line placed before it.
    if (trim(line) != header) lines.refuse("The text does not begin with \"%.*s\".", static_cast<int>(header.size()), header.data());

    bool sized = false;  // the item arrays follow numcon and numvar
    // Sizes the arrays on the first record that stores into them and only once, so later records
    // do not reset what earlier ones stored. From then on numcon and numvar are frozen.
    auto sized_image = [&]() -> task_image& {
        if (!sized) m.size_items();
        sized = true;
        return m;
    };
    // Checks an index against the half-open range [0, end) before it is used as a subscript; with
    // end 3, the indices 0 to 2 pass.
    auto require_item = [&](int64_t k, int64_t end, const char* what) {
        if (k < 0 || k >= end) lines.refuse("%s %lld does not exist.", what, static_cast<long long>(k));
    };
    while (true) {
        if (!lines.next(line)) lines.refuse("The text ends before its \"end\" line.");
        record_reader r(lines, line);
        std::string_view key;
        // Blank lines and lines whose first field starts with # are skipped. A # further along is
        // an ordinary field.
        if (!r.next(key) || key[0] == '#') continue;
        if (key == "end") {
            r.end();
            break;
        }
        if (key == "numcon" || key == "numvar") {
            if (sized) lines.refuse("%.*s after the items.", static_cast<int>(key.size()), key.data());
            const int64_t n = r.count();
            // Checked before the narrowing cast below, since count() bounds the value only from
            // below.
            if (n > INT32_MAX) lines.refuse("Too many items.");
            (key == "numcon" ? m.numcon : m.numvar) = static_cast<int32_t>(n);
        } else if (key == "tolzero") {
            m.tolzero = r.number();
        } else if (key == "cfix") {
            m.cfix = r.number();
        } else if (key == "sense") {
            const std::string_view w = r.word();
            if (w != "minimize" && w != "maximize") lines.refuse("'%.*s' is no sense.", static_cast<int>(w.size()), w.data());
            m.sense = w == "maximize" ? ZRQ_OBJECTIVE_SENSE_MAXIMIZE : ZRQ_OBJECTIVE_SENSE_MINIMIZE;
        } else if (key == "taskname") {
            m.task_name = r.quoted();
        } else if (key == "objname") {
            m.objective_name = r.quoted();
        } else if (key == "c") {
            const int64_t j = r.integer();
            require_item(j, m.numvar, "Variable");
            sized_image().c[j] = r.number();
        } else if (key == "a") {
            const int32_t i = r.integer32(), j = r.integer32();
            m.a.add(i, j, r.number());
        } else if (key == "bc" || key == "bx") {
            // Both bound records have the same fields; this flag selects the constraint or the
            // variable arrays, and the limit that the index is checked against.
            const bool con = key == "bc";
            const int64_t k = r.integer();
            require_item(k, con ? m.numcon : m.numvar, con ? "Constraint" : "Variable");
            task_image& s = sized_image();
            (con ? s.bkc : s.bkx)[k] = key_field(lines, r);
            (con ? s.blc : s.blx)[k] = r.number();
            (con ? s.buc : s.bux)[k] = r.number();
        } else if (key == "int") {
            m.integers.push_back(r.integer32());
        } else if (key == "qo") {
            const int32_t i = r.integer32(), j = r.integer32();
            m.qobj.add(i, j, r.number());
        } else if (key == "qc") {
            m.qcon_k.push_back(r.integer32());
            const int32_t i = r.integer32(), j = r.integer32();
            m.qcon.add(i, j, r.number());
        } else if (key == "cone") {
            // Braced initialisation evaluates its elements left to right, so the type is read
            // before the parameter, as written. Parentheses would not promise that order.
            cone k{r.integer32(), r.number(), {}};
            while (r.more()) k.members.push_back(r.integer32());
            m.cones.push_back(std::move(k));
        } else if (key == "barvar") {
            m.barvar_dims.push_back(r.integer32());
        } else if (key == "symmat") {
            symmat_image s{r.integer32(), {}, {}, {}};
            // Each turn takes a full triplet, keeping i, j and v equally long; a triplet that
            // breaks off is refused by the read of its missing field.
            while (r.more()) {
                s.i.push_back(r.integer32());
                s.j.push_back(r.integer32());
                s.v.push_back(r.number());
            }
            m.symmats.push_back(std::move(s));
        } else if (key == "domain") {
            domain d{r.integer32(), r.integer(), {}};
            while (r.more()) d.alpha.push_back(r.number());
            m.domains.push_back(std::move(d));
        } else if (key == "numafe") {
            // Once g holds constants, assigning it again would wipe them, so a second numafe is
            // refused. After "numafe 0" the array is still empty and another one is accepted.
            if (!m.g.empty()) lines.refuse("numafe after the AFE constants.");
            m.numafe = r.count();
            m.g.assign(static_cast<std::size_t>(m.numafe), 0.0);
        } else if (key == "g") {
            const int64_t k = r.integer();
            require_item(k, m.numafe, "AFE");
            m.g[k] = r.number();
        } else if (key == "f") {
            const int64_t i = r.integer();
            const int32_t j = r.integer32();
            m.f.add(i, j, r.number());
        } else if (key == "barf") {
            m.barf.push_back(read_sum<int64_t>(r, true));
        } else if (key == "barfblock") {
            read_block(r, m.barf_blocks, true);
        } else if (key == "acc") {
            acc a{r.integer(), {}, {}};
            const int64_t n = r.count();
            a.afe = r.integers<int64_t>(n);
            a.b = r.numbers(n);
            m.accs.push_back(std::move(a));
        } else if (key == "djc") {
            djc x;
            x.term_sizes = r.integers<int64_t>(r.count());
            x.domains = r.integers<int64_t>(r.count());
            // Kept in a variable because it sizes two lists, while each of the counts above is
            // used once.
            const int64_t n = r.count();
            x.afes = r.integers<int64_t>(n);
            x.b = r.numbers(n);
            m.djcs.push_back(std::move(x));
        } else if (key == "bara") {
            m.bara.push_back(read_sum<int32_t>(r, true));
        } else if (key == "barablock") {
            read_block(r, m.bara_blocks, true);
        } else if (key == "barc") {
            m.barc.push_back(read_sum<int32_t>(r, false));
        } else if (key == "barcblock") {
            read_block(r, m.barc_blocks, false);
        } else if (key == "name") {
            const std::string_view w = r.word();
            const int kind = item_kind_of_word(w);
            if (kind < 0) lines.refuse("'%.*s' is no item kind.", static_cast<int>(w.size()), w.data());
            // Read before the name in a statement of its own, so the fields are taken in line
            // order whatever order the arguments below are evaluated in.
            const int64_t index = r.integer();
            m.names[kind].emplace_back(index, r.quoted());
        } else {
            lines.refuse("'%.*s' is no record of the format.", static_cast<int>(key.size()), key.data());
        }
        // The kinds named here read until no field was left, so nothing can follow. The others
        // take a fixed or counted number of fields and need the check for surplus ones; for the
        // block records it repeats the check in read_block, which does no harm because end()
        // consumes nothing.
        if (key != "cone" && key != "symmat" && key != "domain" && key != "barf" && key != "bara" && key != "barc")
            r.end();
    }
    // A text without any c, bc or bx record has not sized the arrays yet, so this makes them match
    // numcon and numvar before the image is returned.
    sized_image();
    return m;
}

}  // namespace zarqo
