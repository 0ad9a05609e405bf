// MPS, fixed (fields by columns) and free (fields by blanks): reading and
// writing in one pass over the text, names looked up by hashing, so that
// both take time linear in the file's size.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "calls.hpp"
#include "formats.hpp"

namespace zarqo {
namespace {

// Values of this magnitude or more are infinite.
constexpr double mps_infinity = 1.0e30;

// Both limits are inclusive, so the 1e+30 that fixed_number writes for an infinity reads back as
// INFINITY. The reader applies this to right-hand sides, ranges and bounds, not to matrix or cost
// coefficients. A NaN would pass both tests unchanged; value() refuses it beforehand.
double finite_or_infinite(double v) {
    if (v >= mps_infinity) return INFINITY;
    if (v <= -mps_infinity) return -INFINITY;
    return v;
}

// ---- fields of a line -------------------------------------------------------

// The columns of the six fields of fixed MPS, counted from 1.
struct column_range {
    // Both ends are inclusive, so a field is last - first + 1 characters wide.
    std::size_t first, last;
};
constexpr column_range fixed_fields[] = {{2, 3}, {5, 12}, {15, 22}, {25, 36}, {40, 47}, {50, 61}};

// The fields of one data line, at most six. In fixed MPS each is what its
// columns hold without the blanks around it (and may be empty).
struct data_fields {
    // Views into the line, not copies: they hold only as long as the text behind them.
    std::string_view f[6];
    int count = 0;
};

// Splits by column position, so a field left empty between two others keeps its place in f. A
// blank inside a name is kept, since only the ends are trimmed.
data_fields fixed_data_fields(const line_reader& lines, std::string_view line) {
    data_fields d;
    // This check comes before the cutting, so that a misplaced or overlong field is refused rather
    // than silently shortened. A nine-character name starting in column 5 reaches column 13, which
    // belongs to no field.
    for (std::size_t col = 1; col <= line.size(); ++col) {
        bool inside = false;
        for (const column_range& r : fixed_fields) inside = inside || (col >= r.first && col <= r.last);
        if (!inside && !is_blank(line[col - 1]))
            lines.refuse("Text in column %zu, outside the fields of fixed MPS.", col);
    }
    for (const column_range& r : fixed_fields) {
        // A line may stop early. Without the break, substr could be asked to start beyond the end
        // and would throw; a field that is only partly there is cut at the line's end.
        if (line.size() < r.first) break;
        d.f[d.count++] = trim(line.substr(r.first - 1, r.last - r.first + 1));
    }
    // Trailing empty fields do not count.
    while (d.count > 0 && d.f[d.count - 1].empty()) --d.count;
    return d;
}

// Splits at blanks, so there are no empty fields here: a field left out moves the later ones
// forward. The callers therefore tell the layouts apart by count.
data_fields free_data_fields(const line_reader& lines, std::string_view line) {
    data_fields d;
    fields all(line);
    std::string_view f;
    while (all.next(f)) {
        // Tested before storing, since f has room for six.
        if (d.count == 6) lines.refuse("More than six fields.");
        d.f[d.count++] = f;
    }
    return d;
}

// ---- reading ------------------------------------------------------------------

enum class section { none, name, objsense, rows, columns, rhs, ranges, bounds, end };

struct row_info {
    char type;      // 'N', 'E', 'L' or 'G'
    int32_t index;  // constraint number; -1 the objective, -2 a dropped N row
};

// Reads one text into one task_image. Names are held as views taken from the lines until finish()
// copies them, so the text must stay in place until read() returns. read() is for one call per
// object, because finish() moves the image out.
class mps_reader {
public:
    mps_reader(std::string_view text, bool free, const warning_sink& warn)
        : lines_(text), free_(free), warn_(warn) {}

    // The first character of a line decides its kind: '*' is a comment, another non-blank
    // character starts a section, a blank starts data for the current section. Names must be
    // declared before they are used, because the lookups refuse unknown ones at once.
    task_image read() {
        std::string_view line;
        section at = section::none;
        while (lines_.next(line)) {
            // The empty test must come first, as line[0] is read here and just below.
            if (line.empty() || line[0] == '*') continue;
            if (!is_blank(line[0])) {
                at = header(line);
                if (at == section::end) break;
                continue;
            }
            if (trim(line).empty()) continue;
            // Taken before the splitting into fields, so that in fixed MPS the word may stand in
            // any column after the first.
            if (at == section::objsense) {
                objsense(trim(line));
                continue;
            }
            data_fields d = free_ ? free_data_fields(lines_, line) : fixed_data_fields(lines_, line);
            // Fixed MPS has a type field on every line; only ROWS and
            // BOUNDS use it.
            if (!free_ && (at == section::columns || at == section::rhs || at == section::ranges)) d = without_type(d);
            switch (at) {
                case section::rows: row(d); break;
                case section::columns: column(d); break;
                case section::rhs: rhs_or_range(d, false); break;
                case section::ranges: rhs_or_range(d, true); break;
                case section::bounds: bound(d); break;
                // Reached for data before the first section or after NAME.
                default: lines_.refuse("A data line outside the sections.");
            }
        }
        // Leaving the loop without ENDATA means the text ran out, so a file cut short is not taken
        // for a complete model.
        if (at != section::end) lines_.refuse("The file ends without ENDATA.");
        return finish();
    }

private:
    // The name is a view without a terminating zero, hence the explicit length in the format.
    [[noreturn]] void refuse_name(const char* what, std::string_view name) {
        lines_.refuse("%s '%.*s'.", what, static_cast<int>(name.size()), name.data());
    }

    // Returns the section that the following data lines belong to. NAME and OBJSENSE are handled
    // before the test for extra text, because they alone may carry some on the same line.
    section header(std::string_view line) {
        fields f(line);
        std::string_view key;
        f.next(key);
        if (key == "NAME") {
            if (free_) {
                m_.task_name = std::string(f.rest());
            } else {
                // Columns 5 to 14 must be blank, so that a name starting too early is refused
                // instead of losing its first letters.
                if (line.size() > 4 && !trim(line.substr(4, 10)).empty())
                    lines_.refuse("The name must begin in column 15.");
                m_.task_name = line.size() > 14 ? std::string(trim(line.substr(14))) : std::string();
            }
            return section::name;
        }
        std::string_view rest;
        const bool more = f.next(rest);
        if (key == "OBJSENSE") {
            // The sense may stand here or on a data line below. As the section stays objsense
            // either way, a later word replaces an earlier one.
            if (more) objsense(rest);
            return section::objsense;
        }
        if (more) lines_.refuse("Text after the section name.");
        if (key == "ROWS") return section::rows;
        if (key == "COLUMNS") return section::columns;
        if (key == "RHS") return section::rhs;
        if (key == "RANGES") return section::ranges;
        if (key == "BOUNDS") return section::bounds;
        if (key == "ENDATA") return section::end;
        refuse_name("An unknown section", key);
    }

    // Drops field 1, so that column() and rhs_or_range() see the same positions in both formats.
    // The fixed fields "", "x", "R0", "1" become "x", "R0", "1", just what free MPS yields for
    // that line.
    data_fields without_type(const data_fields& d) {
        if (d.count > 0 && !d.f[0].empty()) lines_.refuse("Text in the type field of a line that has none.");
        data_fields out;
        for (int k = 1; k < d.count; ++k) out.f[out.count++] = d.f[k];
        return out;
    }

    void objsense(std::string_view word) {
        if (word == "MAX" || word == "MAXIMIZE")
            m_.sense = ZRQ_OBJECTIVE_SENSE_MAXIMIZE;
        else if (word == "MIN" || word == "MINIMIZE")
            m_.sense = ZRQ_OBJECTIVE_SENSE_MINIMIZE;
        else
            refuse_name("An unknown objective sense", word);
    }

    // The first N row becomes the objective. Later N rows are still recorded, so that entries
    // naming them are accepted and dropped instead of refused as unknown.
    void row(const data_fields& d) {
        if (d.count != 2) lines_.refuse("A row needs a type and a name.");
        const std::string_view type = d.f[0], name = d.f[1];
        // The size is tested first, as type[0] needs a character to be there.
        if (type.size() != 1 || std::string_view("NELG").find(type[0]) == std::string_view::npos)
            refuse_name("An unknown row type", type);
        if (name.empty()) lines_.refuse("A row without a name.");
        row_info info{type[0], 0};
        if (info.type == 'N') {
            info.index = objective_seen_ ? -2 : -1;
            if (!objective_seen_) m_.objective_name = std::string(name);
            objective_seen_ = true;
        } else {
            if (m_.numcon == INT32_MAX) lines_.refuse("Too many rows.");
            // The index is also the row's position in row_types_ and row_names_, so all three must
            // advance together.
            info.index = m_.numcon++;
            row_types_.push_back(info.type);
            row_names_.push_back(name);
        }
        // N rows share this map with the constraints, so a name may be used once across both.
        if (!rows_.emplace(name, info).second) refuse_name("A second row named", name);
    }

    const row_info& row_named(std::string_view name) {
        const auto it = rows_.find(name);
        if (it == rows_.end()) refuse_name("No row is named", name);
        return it->second;
    }

    // NaN is refused along with text that is no number, because the comparisons made on bounds and
    // sides later would all be false for it.
    double value(std::string_view text) {
        const auto v = parse_number(text);
        if (!v || std::isnan(*v)) refuse_name("No number", text);
        return *v;
    }

    // Handles a marker line or one or two row and value pairs for a column. A column comes into
    // being at its first entry, and that order gives its index.
    void column(const data_fields& d) {
        // lower_given_ is filled by the first bound, when the bound arrays get one element per
        // column. A column added after that would have no place in them.
        if (!lower_given_.empty()) lines_.refuse("A column entry after the bounds.");
        if (d.count >= 3 && d.f[1] == "'MARKER'") {
            // After without_type, a fixed marker line has an empty number field at f[2] and its
            // word at f[3]. In free MPS the empty field cannot appear, so the word is at f[2].
            if (free_ ? d.count != 3 : (d.count != 4 || !d.f[2].empty())) lines_.refuse("A malformed marker line.");
            const std::string_view kind = d.f[d.count - 1];
            if (kind == "'INTORG'")
                integer_block_ = true;
            else if (kind == "'INTEND'")
                integer_block_ = false;
            else
                refuse_name("An unknown marker", kind);
            return;
        }
        if (d.count != 3 && d.count != 5) lines_.refuse("A column entry needs a column, a row and a value.");
        const std::string_view name = d.f[0];
        if (name.empty()) lines_.refuse("A column without a name.");
        int32_t j;
        // The entries of a column usually follow one another, so remembering the last name saves a
        // hash lookup. A column resumed later is still found in columns_.
        if (!last_column_.empty() && name == last_column_) {
            j = last_index_;
        } else {
            // The current count is offered as the index and is used only if the name is new.
            // column_names_, c_ and integer_ then grow by one element, so that j fits all of them.
            const auto [it, added] = columns_.emplace(name, m_.numvar);
            if (added) {
                if (m_.numvar == INT32_MAX) lines_.refuse("Too many columns.");
                ++m_.numvar;
                column_names_.push_back(name);
                c_.push_back(0.0);
                integer_.push_back(false);
            }
            j = it->second;
            last_column_ = name;
            last_index_ = j;
        }
        // The mark is set but not removed here: one entry inside an integer block is enough to
        // make the column integer.
        if (integer_block_) integer_[j] = true;
        for (int k = 1; k + 1 < d.count; k += 2) {
            const row_info& r = row_named(d.f[k]);
            const double v = value(d.f[k + 1]);
            // Index -2, a dropped N row, matches neither branch, so its value is checked and then
            // forgotten. A second cost for the same column replaces the first.
            if (r.index >= 0)
                m_.a.add(r.index, j, v);
            else if (r.index == -1)
                c_[j] = v;
        }
    }

    // Whether a line of RHS, RANGES or BOUNDS belongs to the first set the
    // section names (only that one counts).
    bool in_first_set(std::string_view set, std::string_view& first, bool& seen, const char* section_name) {
        // A line without a set name belongs to the set in use.
        if (set.empty()) return true;
        // The first line that names a set fixes it for its section. Lines without a name leave the
        // choice open.
        if (!seen) {
            seen = true;
            first = set;
            return true;
        }
        if (set == first) return true;
        // One flag serves RHS, RANGES and BOUNDS, so the file gets at most one such warning,
        // however many lines are skipped.
        if (!other_set_warned_) {
            warn_(text("MPS line %lld: only the first %s set counts; '%.*s' is ignored.\n",
                       static_cast<long long>(lines_.number()), section_name, static_cast<int>(set.size()), set.data()));
            other_set_warned_ = true;
        }
        return false;
    }

    void rhs_or_range(const data_fields& d, bool range) {
        // Free MPS may leave the set name out: then the fields pair up.
        if (d.count < 2 || d.count > 5 || (!free_ && d.count % 2 == 0)) lines_.refuse("A malformed entry.");
        // An odd count means that a set name leads. In free MPS "rhs R0 5" has three fields and
        // its pair starts at 1, while "R0 5 R1 7" has four and starts at 0. Fixed MPS has refused
        // even counts above.
        const int first = d.count % 2;
        const std::string_view set = first ? d.f[0] : std::string_view{};
        if (!in_first_set(set, range ? range_set_ : rhs_set_, range ? range_seen_ : rhs_seen_, range ? "RANGES" : "RHS"))
            return;
        for (int k = first; k < d.count; k += 2) {
            const row_info& r = row_named(d.f[k]);
            const double v = value(d.f[k + 1]);
            if (range) {
                if (r.index >= 0) {
                    // Sized on demand, since the row count is known only as far as the file has
                    // been read. Repeating this costs nothing once the size fits, and growing
                    // keeps the earlier values.
                    ranges_.resize(m_.numcon, 0.0);
                    has_range_.resize(m_.numcon, false);
                    ranges_[r.index] = v;
                    has_range_[r.index] = true;
                }
            } else if (r.index >= 0) {
                rhs_.resize(m_.numcon, 0.0);
                rhs_[r.index] = v;
            } else if (r.index == -1) {
                // The right-hand side of the objective is the negated constant: -5 here gives cfix
                // 5. write_mps negates it again. A range on the objective has no effect.
                m_.cfix = -v;
            }
        }
    }

    // Bounds apply in file order, each changing what earlier lines left. Lines of another set are
    // skipped before their column name is looked up.
    void bound(const data_fields& d) {
        if (d.count < 2) lines_.refuse("A bound needs a type and a column.");
        const std::string_view type = d.f[0];
        const bool valued = type == "UP" || type == "LO" || type == "FX" || type == "LI" || type == "UI";
        const bool unvalued = type == "FR" || type == "MI" || type == "PL" || type == "BV";
        if (!valued && !unvalued) refuse_name("An unknown bound type", type);
        std::string_view set, name, number;
        if (free_) {
            // The field count shows whether a set is named: "UP x 4" has three fields and no set,
            // "UP bnd x 4" has four. BV may also have four, with a number that is read into place
            // but not used.
            const int without_set = valued ? 3 : 2;
            if (d.count == without_set + 1 || (type == "BV" && d.count == 4)) {
                set = d.f[1];
                name = d.f[2];
                if (valued || d.count == 4) number = d.f[3];
            } else if (d.count == without_set) {
                name = d.f[1];
                if (valued) number = d.f[2];
            } else {
                lines_.refuse("A malformed bound.");
            }
        } else {
            if (d.count > 4 || (valued && d.count != 4)) lines_.refuse("A malformed bound.");
            set = d.f[1];
            // With only two fields the name is empty, and the column lookup below refuses it.
            name = d.count > 2 ? d.f[2] : std::string_view{};
            if (d.count == 4) number = d.f[3];
        }
        if (!in_first_set(set, bound_set_, bound_seen_, "BOUNDS")) return;
        const auto it = columns_.find(name);
        if (it == columns_.end()) refuse_name("No column is named", name);
        const int32_t j = it->second;
        // Created at the first bound that counts, with the default range from 0 to infinity. From
        // here on column() accepts no more entries.
        if (lower_given_.empty()) {
            lower_given_.assign(m_.numvar, false);
            lower_.assign(m_.numvar, 0.0);
            upper_.assign(m_.numvar, INFINITY);
        }
        const double v = valued ? finite_or_infinite(value(number)) : 0.0;
        // A negative upper bound alone would leave nothing above the default lower bound of 0, so
        // the lower one drops to -inf. "UP -5" gives -inf to -5, but after "LO 0" the lower bound
        // stays 0, since lower_given_ marks it as chosen. A later LO still replaces the -inf.
        auto set_upper = [&] {
            upper_[j] = v;
            if (v < 0.0 && !lower_given_[j] && lower_[j] == 0.0) {
                lower_[j] = -INFINITY;
                warn_(text("MPS line %lld: the negative upper bound of column '%.*s' makes its lower bound -inf.\n",
                           static_cast<long long>(lines_.number()), static_cast<int>(name.size()), name.data()));
            }
        };
        auto set_lower = [&] {
            lower_[j] = v;
            lower_given_[j] = true;
        };
        if (type == "UP") {
            set_upper();
        } else if (type == "LO") {
            set_lower();
        } else if (type == "FX") {
            set_lower();
            upper_[j] = v;
        } else if (type == "FR") {
            lower_[j] = -INFINITY;
            upper_[j] = INFINITY;
            lower_given_[j] = true;
        } else if (type == "MI") {
            // The upper bound is left alone, so MI followed by UP gives a column bounded only from
            // above. Marking the lower bound as given also keeps set_upper from warning.
            lower_[j] = -INFINITY;
            lower_given_[j] = true;
        } else if (type == "PL") {
            upper_[j] = INFINITY;
        } else if (type == "BV") {
            integer_[j] = true;
            lower_[j] = 0.0;
            upper_[j] = 1.0;
            lower_given_[j] = true;
        } else if (type == "LI") {
            integer_[j] = true;
            set_lower();
        } else {  // UI
            integer_[j] = true;
            set_upper();
        }
    }

    // Turns right-hand sides, ranges and bounds into the keys and limits of the image. This waits
    // until ENDATA because a row's limits depend on its type, right-hand side and range, which
    // come from different sections.
    task_image finish() {
        m_.size_items();
        m_.c = std::move(c_);
        // Rows without an entry get a right-hand side of 0 and no range. The resizing also covers
        // rows that were added after the last entry.
        rhs_.resize(m_.numcon, 0.0);
        ranges_.resize(m_.numcon, 0.0);
        has_range_.resize(m_.numcon, false);
        for (int32_t i = 0; i < m_.numcon; ++i) {
            const double b = finite_or_infinite(rhs_[i]);
            const double r = finite_or_infinite(ranges_[i]);
            double lo = -INFINITY, hi = INFINITY;
            // With right-hand side 10 and range -4, an L row becomes 6 to 10 and a G row 10 to 14,
            // as the sign is ignored. For an E row the sign picks the side: -4 gives 6 to 10 and 4
            // gives 10 to 14. has_range_ matters for a range of 0, which makes an L or G row an
            // equality.
            switch (row_types_[i]) {
                case 'L':
                    hi = b;
                    if (has_range_[i]) lo = b - std::fabs(r);
                    break;
                case 'G':
                    lo = b;
                    if (has_range_[i]) hi = b + std::fabs(r);
                    break;
                default:  // 'E'
                    lo = hi = b;
                    if (has_range_[i] && r > 0) hi = b + r;
                    if (has_range_[i] && r < 0) lo = b + r;
            }
            // Only the wrong infinity is refused, such as G with 1e30 or L with -1e30. G with
            // -1e30 passes and gives a free row, which is how write_mps stores one.
            if (lo == INFINITY || hi == -INFINITY) lines_.refuse("Row %d has an infinite right-hand side.", i);
            m_.bkc[i] = key_of_sides(lo > -INFINITY, hi < INFINITY, lo, hi);
            m_.blc[i] = lo;
            m_.buc[i] = hi;
        }
        // No bound was accepted, so bound() never made the arrays and the defaults are set here.
        if (lower_given_.empty()) {
            lower_.assign(m_.numvar, 0.0);
            upper_.assign(m_.numvar, INFINITY);
        }
        for (int32_t j = 0; j < m_.numvar; ++j) {
            const double lo = lower_[j], hi = upper_[j];
            if (lo == INFINITY || hi == -INFINITY) lines_.refuse("Column %d has an infinite bound towards the inside.", j);
            m_.bkx[j] = key_of_sides(lo > -INFINITY, hi < INFINITY, lo, hi);
            m_.blx[j] = lo;
            m_.bux[j] = hi;
            // Walking j upwards leaves the list of integers in ascending order.
            if (integer_[j]) m_.integers.push_back(j);
        }
        add_names(item_kind::constraint, row_names_);
        add_names(item_kind::variable, column_names_);
        return std::move(m_);
    }

    void add_names(item_kind kind, const std::vector<std::string_view>& names) {
        auto& out = m_.names[static_cast<int>(kind)];
        out.reserve(names.size());
        // Here the views become owned strings, so the finished image no longer depends on the
        // text.
        for (std::size_t k = 0; k < names.size(); ++k) out.emplace_back(static_cast<int64_t>(k), std::string(names[k]));
    }

    line_reader lines_;
    bool free_;
    const warning_sink& warn_;
    task_image m_;
    bool objective_seen_ = false;
    // The keys are views; see the class comment for how long the text must last.
    std::unordered_map<std::string_view, row_info> rows_;
    std::vector<char> row_types_;
    std::vector<std::string_view> row_names_;
    std::unordered_map<std::string_view, int32_t> columns_;
    std::vector<std::string_view> column_names_;
    std::string_view last_column_;
    int32_t last_index_ = -1;
    std::vector<double> c_;
    std::vector<bool> integer_;
    bool integer_block_ = false;
    std::vector<double> rhs_, ranges_;
    std::vector<bool> has_range_;
    std::vector<double> lower_, upper_;
    // Tells a lower bound set by a line from the default 0. Being empty also means that no bound
    // has been accepted yet.
    std::vector<bool> lower_given_;
    std::string_view rhs_set_, range_set_, bound_set_;
    bool rhs_seen_ = false, range_seen_ = false, bound_seen_ = false, other_set_warned_ = false;
};

// ---- writing ------------------------------------------------------------------

constexpr std::size_t fixed_name_length = 8;
// The width of the number fields, columns 25 to 36 and 50 to 61.
constexpr std::size_t fixed_number_length = 12;

// Accepts a name only if the reader would get it back unchanged. Fixed MPS trims blanks at the
// ends but keeps inner ones, while in free MPS any blank would split the name. The cast keeps
// bytes from 0x80 up from counting as negative and so as control characters. A row called 'MARKER'
// would turn its entry into a marker line.
bool usable_name(std::string_view name, bool free) {
    if (name.empty()) return false;
    if (!free && (name.size() > fixed_name_length || is_blank(name.front()) || is_blank(name.back()))) return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || (free && c == ' ')) return false;
    return name != "'MARKER'";
}

// The names the file gives the items of one kind: their own where usable
// and not taken, else a letter and the item's number, made unique.
std::vector<std::string> file_names(const std::vector<std::pair<int64_t, std::string>>& named, int32_t count,
                                    char letter, bool free, std::unordered_set<std::string>& taken) {
    // Given names are placed in a first pass, so that a made-up name cannot take one that a later
    // item owns. If item 1 is called C0 and item 0 has no name, item 0 becomes C0_0. Of two items
    // with the same name, the first listed keeps it.
    std::vector<std::string> out(static_cast<std::size_t>(count));
    for (const auto& [k, name] : named)
        if (k < count && usable_name(name, free) && taken.insert(name).second) out[k] = name;
    for (int32_t k = 0; k < count; ++k) {
        if (!out[k].empty()) continue;
        std::string made = letter + std::to_string(k);
        for (int extra = 0; taken.count(made); ++extra) made = letter + std::to_string(k) + "_" + std::to_string(extra);
        // A letter and seven digits just fit, so plain made-up names end at item 9999999.
        if (!free && made.size() > fixed_name_length)
            fail(ZRQ_RES_ERR_FORMAT, "Fixed MPS cannot name item %d: names have at most 8 characters.", k);
        taken.insert(made);
        out[k] = std::move(made);
    }
    return out;
}

// A number for fixed MPS: exact when 12 characters hold it, else the
// closest that fits.
std::string fixed_number(double v) {
    // Digits are dropped one at a time until the text fits. One third is longer than 12 characters
    // at full precision and ends as 0.3333333333, with 10 digits. Infinities become the limit that
    // finite_or_infinite recognises.
    std::string s = exact_text(v);
    if (std::isinf(v)) return v > 0 ? "1e+30" : "-1e+30";
    for (int digits = 17; s.size() > fixed_number_length && digits > 0; --digits) s = text("%.*g", digits, v);
    return s;
}

// Lays out single lines in either format. The order of sections and the choice of names are left
// to write_mps.
class mps_writer {
public:
    mps_writer(text_writer& out, bool free) : out_(out), free_(free) {}

    // One data line: field 1 (may be empty), then names and numbers.
    void line(std::string_view f1, std::string_view f2, std::string_view f3 = {}, const double* v4 = nullptr,
              std::string_view f3_word = {}) {
        std::string s;
        if (free_) {
            // The leading blank is what marks a data line for the reader. Parts that are empty are
            // left out altogether, since free MPS cannot show an empty field.
            s = " ";
            if (!f1.empty()) s.append(f1).push_back(' ');
            s.append(f2);
            if (!f3.empty()) s.append(" ").append(f3);
            // Free MPS has no width limit, so finite numbers are written exactly; only infinities
            // need the special form.
            if (v4) s.append(" ").append(std::isinf(*v4) ? fixed_number(*v4) : exact_text(*v4));
            if (!f3_word.empty()) s.append(" ").append(f3_word);
        } else {
            // The widths 4, 14, 24 and 39 are one less than the columns where fields 2, 3, 4 and 5
            // begin. Padding is done only when something follows, so lines do not end in blanks.
            s = pad(" " + std::string(f1), 4) + std::string(f2);
            if (!f3.empty() || v4 || !f3_word.empty()) s = pad(s, 14) + std::string(f3);
            if (v4) s = pad(s, 24) + fixed_number(*v4);
            if (!f3_word.empty()) s = pad(s, 39) + std::string(f3_word);
        }
        out_ << s;
        out_.end_line();
    }
    void header(std::string_view name) {
        out_ << name;
        out_.end_line();
    }

private:
    // Only lengthens. An overlong part would push the later fields out of their columns, which
    // usable_name and fixed_number prevent by keeping to the field widths.
    static std::string pad(std::string s, std::size_t width) {
        if (s.size() < width) s.resize(width, ' ');
        return s;
    }
    text_writer& out_;
    bool free_;
};

// The bound lines of one column from its values in force.
void write_column_bounds(mps_writer& w, const std::string& name, int32_t bk, double bl, double bu) {
    // Starts from the limits in force rather than the raw ones. A column from 0 to 5 needs only
    // UP, one from 2 upwards only LO, and one from 0 upwards no line at all.
    bound b{bk, bl, bu};
    const double lo = b.lower_in_force(), hi = b.upper_in_force();
    const bool has_lo = lo > -INFINITY, has_hi = hi < INFINITY;
    if (!has_lo && !has_hi) return w.line("FR", "bnd", name);
    if (has_lo && has_hi && lo == hi) return w.line("FX", "bnd", name, &lo);
    // Must come before UP: it marks the lower bound as given, so a negative upper bound raises no
    // warning on reading.
    if (!has_lo) w.line("MI", "bnd", name);
    // A lower bound of 0 goes without saying, but before a negative upper
    // bound, which would otherwise make it -inf.
    if (has_lo && (lo != 0.0 || std::signbit(lo) || (has_hi && hi < 0.0))) w.line("LO", "bnd", name, &lo);
    if (has_hi) w.line("UP", "bnd", name, &hi);
}

// A range R with lo + R == hi exactly, where one exists close to hi - lo.
double exact_range(double lo, double hi) {
    // hi - lo is rounded, so adding it to lo again may miss hi by a little. Up to four steps to
    // the neighbouring double look for a value that hits it; if none does, the last one tried is
    // returned.
    double r = hi - lo;
    for (int step = 0; step < 4 && lo + r != hi; ++step) r = std::nextafter(r, lo + r < hi ? INFINITY : -INFINITY);
    return r;
}

}  // namespace

// The image returned owns its names, so the text may go once this returns.
task_image read_mps(std::string_view text, bool free, const warning_sink& warn) {
    return mps_reader(text, free, warn).read();
}

void write_mps(const task_image& m, text_writer& out, bool free) {
    require_linear(m, free ? "free MPS" : "fixed MPS");
    std::unordered_set<std::string> taken;
    // Constraints choose their names first; the objective then has to avoid them, because the
    // reader keeps all rows in one map.
    const std::vector<std::string> rows =
        file_names(m.names[static_cast<int>(item_kind::constraint)], m.numcon, 'R', free, taken);
    std::string objective = usable_name(m.objective_name, free) && !taken.count(m.objective_name) ? m.objective_name : "obj";
    for (int extra = 0; taken.count(objective); ++extra) objective = "obj_" + std::to_string(extra);
    // Columns get a set of their own, as the reader looks them up separately: a row and a column
    // may share a name.
    std::unordered_set<std::string> taken_columns;
    const std::vector<std::string> columns =
        file_names(m.names[static_cast<int>(item_kind::variable)], m.numvar, 'C', free, taken_columns);

    mps_writer w(out, free);
    std::string name_line = "NAME";
    bool plain_name = true;
    // A control character such as a line break would split the header, so a task name holding one
    // is left out.
    for (const char c : m.task_name) plain_name = plain_name && static_cast<unsigned char>(c) >= 0x20;
    // Ten blanks after NAME put the name in column 15, where fixed MPS expects it.
    if (!m.task_name.empty() && plain_name) name_line += (free ? " " : "          ") + m.task_name;
    w.header(name_line);
    if (m.sense == ZRQ_OBJECTIVE_SENSE_MAXIMIZE) {
        w.header("OBJSENSE");
        w.line("", "MAX");
    }
    w.header("ROWS");
    // Comes before the constraints, and is the only N row, so the reader takes it as the
    // objective.
    w.line("N", objective);
    std::vector<double> ranges(m.numcon, 0.0), rhs(m.numcon, 0.0);
    std::vector<bool> ranged(m.numcon, false);
    for (int32_t i = 0; i < m.numcon; ++i) {
        bound b{m.bkc[i], m.blc[i], m.buc[i]};
        const double lo = b.lower_in_force(), hi = b.upper_in_force();
        const char* type;
        // A row with two different finite limits is written as G with a range. For 2 to 5 the
        // right-hand side is 2 and the range 3, and the reader adds them to get 5 back.
        if (lo > -INFINITY && hi < INFINITY) {
            type = lo == hi ? "E" : "G";
            rhs[i] = lo;
            if (lo != hi) {
                ranges[i] = exact_range(lo, hi);
                ranged[i] = true;
            }
        } else if (lo > -INFINITY) {
            type = "G";
            rhs[i] = lo;
        } else if (hi < INFINITY) {
            type = "L";
            rhs[i] = hi;
        } else {
            // A free row stays a row: G with an infinite right-hand side.
            type = "G";
            // Written as -1e+30, which the reader turns into a row without limits.
            rhs[i] = -INFINITY;
        }
        w.line(type, rows[i]);
    }
    out.flush();
    w.header("COLUMNS");
    bool in_integers = false;
    // A single cursor passes over the matrix once for all columns, which needs the entries to be
    // ordered by column.
    std::size_t next = 0;
    std::vector<bool> is_integer(m.numvar, false);
    for (int32_t j : m.integers) is_integer[j] = true;
    for (int32_t j = 0; j < m.numvar; ++j) {
        // A marker is written only where the kind changes. If columns 1 and 2 of 0 to 3 are
        // integer, INTORG comes before column 1 and INTEND before column 3.
        if (is_integer[j] != in_integers) {
            in_integers = is_integer[j];
            w.line("", "MARKER", "'MARKER'", nullptr, in_integers ? "'INTORG'" : "'INTEND'");
        }
        bool written = false;
        if (m.c[j] != 0.0) {
            w.line("", columns[j], objective, &m.c[j]);
            written = true;
        }
        for (; next < m.a.size() && m.a.j[next] == j; ++next) {
            w.line("", columns[j], rows[m.a.i[next]], &m.a.v[next]);
            written = true;
        }
        // A column without entries still appears, with a zero cost.
        if (!written) {
            const double zero = 0.0;
            w.line("", columns[j], objective, &zero);
        }
    }
    // Closes a block that reaches the last column, where no later change would end it.
    if (in_integers) w.line("", "MARKER", "'MARKER'", nullptr, "'INTEND'");
    out.flush();
    w.header("RHS");
    if (m.cfix != 0.0) {
        const double v = -m.cfix;
        w.line("", "rhs", objective, &v);
    }
    // Zeros are left out because the reader assumes them. The sign test still writes -0.0, which
    // compares equal to 0.
    for (int32_t i = 0; i < m.numcon; ++i)
        if (rhs[i] != 0.0 || std::signbit(rhs[i])) w.line("", "rhs", rows[i], &rhs[i]);
    bool any_range = false;
    for (int32_t i = 0; i < m.numcon; ++i) {
        if (!ranged[i]) continue;
        // The header waits for the first ranged row, so a model without ranges has no RANGES
        // section.
        if (!any_range) w.header("RANGES");
        any_range = true;
        w.line("", "rng", rows[i], &ranges[i]);
    }
    w.header("BOUNDS");
    for (int32_t j = 0; j < m.numvar; ++j) write_column_bounds(w, columns[j], m.bkx[j], m.blx[j], m.bux[j]);
    w.header("ENDATA");
}

}  // namespace zarqo
