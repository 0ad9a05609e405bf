// LP, the algebraic text form of linear and mixed-integer tasks (zarqo.h
// describes the dialect): a tokenizer, statements per section, and a
// writer that lists every variable in the objective so that their order
// survives a round trip.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "calls.hpp"
#include "formats.hpp"

namespace zarqo {
namespace {

// Bytes from 0x80 up are accepted, so UTF-8 names pass whole. Digits and the dot are not, since
// they begin a number; name_char allows them further on.
bool name_start(unsigned char c) {
    if (c >= 0x80 || std::isalpha(c)) return true;
    return std::string_view("!\"#$%&()/,;?@_`'{}|~").find(static_cast<char>(c)) != std::string_view::npos;
}
bool name_char(unsigned char c) { return name_start(c) || std::isdigit(c) || c == '.'; }

// Lower-cases the text and makes any run of blanks one space, with none at either end: "  Subject
// To " becomes "subject to".
std::string lowered(std::string_view s) {
    std::string out;
    bool blank = false;
    for (const char c : s) {
        if (is_blank(c)) {
            // A blank is only remembered here and written before the next other character, so
            // trailing blanks vanish; leading ones are not even remembered, as out is still empty.
            blank = !out.empty();
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

enum class section { none, objective, constraints, bounds, general, binary, end };

// The whole line must be the keyword: "max" opens the objective, while "max: x + y" is ordinary
// text. Any other line gives section::none.
section keyword_section(std::string_view line) {
    static const std::unordered_map<std::string, section> words = {
        {"maximize", section::objective}, {"maximise", section::objective}, {"maximum", section::objective},
        {"max", section::objective},      {"minimize", section::objective}, {"minimise", section::objective},
        {"minimum", section::objective},  {"min", section::objective},      {"subject to", section::constraints},
        {"such that", section::constraints}, {"st", section::constraints}, {"s.t.", section::constraints},
        {"st.", section::constraints},    {"bounds", section::bounds},      {"bound", section::bounds},
        {"general", section::general},    {"generals", section::general},   {"gen", section::general},
        {"integer", section::general},    {"integers", section::general},   {"binary", section::binary},
        {"binaries", section::binary},    {"bin", section::binary},         {"end", section::end}};
    const auto it = words.find(lowered(line));
    return it == words.end() ? section::none : it->second;
}

// Words that the reader would not take as a variable's name everywhere: the infinity words,
// "free", and whatever could open a section when it stands alone on a line.
bool is_keyword_name(std::string_view name) {
    const std::string l = lowered(name);
    return l == "inf" || l == "infinity" || l == "free" || keyword_section(name) != section::none;
}

bool is_infinity_word(std::string_view name) {
    const std::string l = lowered(name);
    return l == "inf" || l == "infinity";
}

// ---- tokens -------------------------------------------------------------------

enum class token_kind { name, number, sign, op, colon };

// The text is a view into the LP input, which has to outlive the token.
struct token {
    token_kind kind;
    std::string_view text;
    double value = 0.0;  // numbers; signs: +1 or -1
    char op = 0;         // 'l' (<=), 'g' (>=), 'e' (=)
    int64_t line = 0;
};

// Reads LP in one pass. Lines become tokens, which pile up until the next section keyword; then
// statements parses them all at once, so a statement may run over several lines. Variables get
// their numbers when first named, so the sizes are known only at the end: bounds, rows and
// objective terms wait in growing vectors until finish moves them into the image. An object serves
// for one read.
class lp_reader {
public:
    lp_reader(std::string_view text, const warning_sink& warn) : lines_(text), warn_(warn) {}

    task_image read() {
        std::string_view line;
        section at = section::none;
        std::vector<token> tokens;
        bool first = true;
        while (lines_.next(line)) {
            const std::size_t comment = line.find('\\');
            if (first && comment != std::string_view::npos) {
                std::string_view c = trim(line.substr(comment + 1));
                if (c.substr(0, 5) == "task:") m_.task_name = std::string(trim(c.substr(5)));
            }
            first = false;
            // The rest of the line goes before the keyword test, so a keyword may be followed by a
            // comment.
            if (comment != std::string_view::npos) line = line.substr(0, comment);
            const section s = keyword_section(trim(line));
            if (s != section::none) {
                // The tokens belong to the section that ends here, so they are parsed under the
                // old value of at, before it changes.
                statements(at, tokens);
                tokens.clear();
                if (s == section::objective) {
                    if (objective_seen_) lines_.refuse("A second objective.");
                    objective_seen_ = true;
                    // All spellings of maximizing share their first three letters: "Maximise"
                    // gives "max", whereas "minimum" gives "min".
                    m_.sense = lowered(trim(line)).substr(0, 3) == "max" ? ZRQ_OBJECTIVE_SENSE_MAXIMIZE
                                                                          : ZRQ_OBJECTIVE_SENSE_MINIMIZE;
                }
                at = s;
                // The keyword "end" has already had the last section parsed above; text after it
                // is not read.
                if (at == section::end) break;
                continue;
            }
            tokenize(line, tokens);
        }
        // Without "end" the last section's tokens would still be waiting unparsed, so the text is
        // refused rather than cut short.
        if (at != section::end) lines_.refuse("The text ends without \"end\".");
        return finish();
    }

private:
    // A null token means that the tokens ran out; the message then names the line reached by the
    // reader.
    [[noreturn]] void refuse_at(const token* t, const char* what) {
        fail(ZRQ_RES_ERR_MALFORMED, "Line %lld: %s", static_cast<long long>(t ? t->line : lines_.number()), what);
    }

    void tokenize(std::string_view line, std::vector<token>& out) {
        std::size_t k = 0;
        // Each token keeps its line, because parsing happens later, when the reader has already
        // moved on.
        const int64_t number = lines_.number();
        while (k < line.size()) {
            const unsigned char c = static_cast<unsigned char>(line[k]);
            if (is_blank(static_cast<char>(c))) {
                ++k;
                continue;
            }
            token t{token_kind::name, {}, 0.0, 0, number};
            const std::size_t start = k;
            // Takes digits and dots greedily and leaves the judgement to parse_number, so "1.2.3"
            // is one token and not two numbers.
            if (std::isdigit(c) || c == '.') {
                while (k < line.size() && (std::isdigit(static_cast<unsigned char>(line[k])) || line[k] == '.')) ++k;
                // The exponent is taken only if a digit follows the e and its optional sign. So
                // "2e3" is 2000, while "2e" is the number 2 followed by a variable e.
                if (k < line.size() && (line[k] == 'e' || line[k] == 'E')) {
                    std::size_t e = k + 1;
                    if (e < line.size() && (line[e] == '+' || line[e] == '-')) ++e;
                    if (e < line.size() && std::isdigit(static_cast<unsigned char>(line[e]))) {
                        k = e;
                        while (k < line.size() && std::isdigit(static_cast<unsigned char>(line[k]))) ++k;
                    }
                }
                t.kind = token_kind::number;
                t.text = line.substr(start, k - start);
                const auto v = parse_number(t.text);
                if (!v) lines_.refuse("'%.*s' is no number.", static_cast<int>(t.text.size()), t.text.data());
                t.value = *v;
            } else if (name_start(c)) {
                while (k < line.size() && name_char(static_cast<unsigned char>(line[k]))) ++k;
                t.text = line.substr(start, k - start);
                // The infinity words become numbers, so they can serve as bounds but not as
                // variable names.
                if (is_infinity_word(t.text)) {
                    t.kind = token_kind::number;
                    t.value = INFINITY;
                }
            } else if (c == '+' || c == '-') {
                t.kind = token_kind::sign;
                t.value = c == '+' ? 1.0 : -1.0;
                ++k;
            } else if (c == ':') {
                t.kind = token_kind::colon;
                ++k;
            } else if (c == '<' || c == '>' || c == '=') {
                t.kind = token_kind::op;
                ++k;
                char next = k < line.size() ? line[k] : 0;
                if (c == '=') {
                    // The reversed forms "=<" and "=>" mean the same as "<=" and ">=".
                    t.op = next == '<' ? 'l' : next == '>' ? 'g' : 'e';
                    if (next == '<' || next == '>') ++k;
                } else {
                    // A strict sign is read as the sign with equality: "<" and "<=" both give 'l'.
                    t.op = c == '<' ? 'l' : 'g';
                    if (next == '=') ++k;
                }
            } else {
                lines_.refuse("The character '%c' has no place in LP.", static_cast<char>(c));
            }
            out.push_back(t);
        }
    }

    // ---- statements --------------------------------------------------------

    struct expression {
        // One variable may appear more than once; the users of an expression add such terms up.
        std::vector<std::pair<int32_t, double>> terms;
        double constant = 0.0;
    };

    // A read position over a token list that it does not own. Past the end peek and take give null
    // and is gives false, so lookahead needs no length test.
    class cursor {
    public:
        explicit cursor(const std::vector<token>& t) : t_(t) {}
        const token* peek(std::size_t ahead = 0) const { return k_ + ahead < t_.size() ? &t_[k_ + ahead] : nullptr; }
        const token* take() { return k_ < t_.size() ? &t_[k_++] : nullptr; }
        bool is(token_kind kind, std::size_t ahead = 0) const {
            const token* t = peek(ahead);
            return t && t->kind == kind;
        }
        bool done() const { return k_ >= t_.size(); }

    private:
        const std::vector<token>& t_;
        std::size_t k_ = 0;
    };

    // Returns the number of a name and makes a new variable on its first appearance, so the order
    // of first mention fixes the columns.
    int32_t variable(std::string_view name) {
        // emplace changes nothing if the name is known; otherwise it enters the name with the
        // current count as its number, which is why the count grows only afterwards.
        const auto [it, added] = variables_.emplace(name, m_.numvar);
        if (added) {
            if (m_.numvar == INT32_MAX) lines_.refuse("Too many variables.");
            ++m_.numvar;
            variable_names_.push_back(name);
        }
        return it->second;
    }

    // A name followed by ":" begins a statement.
    bool at_label(const cursor& c) const { return c.is(token_kind::name) && c.is(token_kind::colon, 1); }

    std::string_view label(cursor& c) {
        // With no label, nothing is taken and the empty view stands for "unnamed".
        if (!at_label(c)) return {};
        const std::string_view name = c.take()->text;
        c.take();
        return name;
    }

    // Terms after the first need a sign; a name followed by ":" is the
    // next statement's label.
    expression parse_expression(cursor& c) {
        // For "3 x + 2 y - 4" the result is the terms x 3 and y 2 and the constant -4.
        expression e;
        bool first = true;
        while (!c.done()) {
            double sign = 1.0;
            bool signed_term = false;
            // Signs in a row multiply, so "- - 3" counts as 3.
            while (c.is(token_kind::sign)) {
                sign *= c.take()->value;
                signed_term = true;
            }
            // A later term without a sign belongs to whatever comes next, and the caller decides
            // whether that is allowed.
            if (!first && !signed_term) break;
            // Nothing here begins a term, so the expression ends without taking the token,
            // possibly empty.
            if (!signed_term && !c.is(token_kind::number) && !(c.is(token_kind::name) && !at_label(c))) break;
            double coefficient = sign;
            bool has_number = false;
            if (c.is(token_kind::number)) {
                coefficient *= c.take()->value;
                has_number = true;
            }
            // A name before ":" is left alone as the next statement's label, so a number in front
            // of it counts as a constant.
            if (c.is(token_kind::name) && !at_label(c)) {
                const token* n = c.take();
                if (lowered(n->text) == "free") refuse_at(n, "\"free\" in an expression.");
                if (std::isinf(coefficient)) refuse_at(n, "An infinite coefficient.");
                e.terms.emplace_back(variable(n->text), coefficient);
            } else if (has_number) {
                // A number without a name; constraint and the objective deal with the constant in
                // their own ways.
                e.constant += coefficient;
            } else {
                refuse_at(c.peek(), "A sign without a term.");
            }
            first = false;
        }
        return e;
    }

    // Reads one side or bound, including forms such as "-inf", where the sign and the infinity are
    // separate tokens.
    double parse_constant(cursor& c) {
        double sign = 1.0;
        while (c.is(token_kind::sign)) sign *= c.take()->value;
        if (!c.is(token_kind::number)) refuse_at(c.peek(), "A number expected.");
        return sign * c.take()->value;
    }

    char parse_op(cursor& c) {
        if (!c.is(token_kind::op)) refuse_at(c.peek(), "<=, >= or = expected.");
        return c.take()->op;
    }

    // Parses all tokens of one section. read also calls it at the first keyword, with
    // section::none, when there must be no tokens yet.
    void statements(section at, const std::vector<token>& tokens) {
        cursor c(tokens);
        if (at == section::none) {
            if (!tokens.empty()) refuse_at(&tokens.front(), "Text before the objective.");
            return;
        }
        if (at == section::objective) {
            m_.objective_name = std::string(label(c));
            const expression e = parse_expression(c);
            // Tokens left over mean that a term without a sign followed the expression.
            if (!c.done()) refuse_at(c.peek(), "The objective holds more than one expression.");
            // The terms are only collected, because the coefficient vector has no size before
            // finish.
            for (const auto& [j, v] : e.terms) objective_.emplace_back(j, v);
            m_.cfix += e.constant;
            return;
        }
        // Each case takes at least one token or refuses, so the loop comes to an end.
        while (!c.done()) {
            switch (at) {
                case section::constraints: constraint(c); break;
                case section::bounds: bound(c); break;
                case section::general:
                case section::binary: {
                    const token* t = c.take();
                    if (t->kind != token_kind::name) refuse_at(t, "A variable name expected.");
                    const int32_t j = variable(t->text);
                    // variable may just have added a column, so the flags are extended before j is
                    // used.
                    integer_.resize(m_.numvar, false);
                    integer_[j] = true;
                    // Binary means integer within [0, 1]; both sides are set and replace bounds
                    // given earlier.
                    if (at == section::binary) set_bounds(j, 0.0, true, 1.0, true, t);
                    break;
                }
                default: refuse_at(c.peek(), "Text in no section.");
            }
        }
    }

    // Accepts "expression op constant", "constant op expression" and the ranged "constant op
    // expression op constant", and turns each into a row with a lower and an upper side.
    void constraint(cursor& c) {
        const std::string_view name = label(c);
        const token* start = c.peek();
        expression left = parse_expression(c);
        const char op1 = parse_op(c);
        double lo = -INFINITY, hi = INFINITY;
        expression row;
        // The left side has variables, so a constant must follow the operator. A constant among
        // the terms moves over: "2 x + 3 <= 8" gives the upper side 8 - 3 = 5.
        if (!left.terms.empty()) {
            const double rhs = parse_constant(c) - left.constant;
            row = std::move(left);
            // The two tests each exclude one direction, so "=" passes both and sets both sides.
            if (op1 != 'g') hi = rhs;
            if (op1 != 'l') lo = rhs;
        } else {
            row = parse_expression(c);
            // The row's own constant is taken off each side: in "1 <= x + 2 <= 5", first is -1 and
            // second becomes 3.
            const double first = left.constant - row.constant;
            if (c.is(token_kind::op)) {
                const char op2 = parse_op(c);
                const double second = parse_constant(c) - row.constant;
                // With mixed directions the two constants would not bound the row from both sides,
                // and "=" leaves no range.
                if (op1 != op2 || op1 == 'e') refuse_at(start, "A ranged constraint needs two <= or two >=.");
                // For "5 >= x >= 1" the first constant is the upper side, so lo is 1 and hi is 5.
                lo = op1 == 'l' ? first : second;
                hi = op1 == 'l' ? second : first;
            } else {
                // first op1 row: the row's side is the other one.
                if (op1 != 'l') hi = first;
                if (op1 != 'g') lo = first;
            }
        }
        // A lower side of +inf or an upper side of -inf could not be met; infinities pointing
        // outwards just mean that there is no side.
        if (lo == INFINITY || hi == -INFINITY) refuse_at(start, "An infinite side towards the inside.");
        const int32_t i = m_.numcon;
        if (i == INT32_MAX) refuse_at(start, "Too many constraints.");
        ++m_.numcon;
        row_lo_.push_back(lo);
        row_hi_.push_back(hi);
        if (!name.empty()) m_.names[static_cast<int>(item_kind::constraint)].emplace_back(i, std::string(name));
        // One entry per variable: the terms of one variable add up.
        std::size_t first_entry = row_entries_.size();
        for (const auto& [j, v] : row.terms) {
            // New variables may have turned up since the last row; -1 marks one that no row has
            // used yet.
            if (static_cast<std::size_t>(j) >= slot_.size()) slot_.resize(m_.numvar, -1);
            // A slot below first_entry was left by an earlier row, so the table needs no clearing
            // between rows: if this row starts at entry 5, a slot of 3 is stale and a new entry is
            // made.
            if (slot_[j] >= static_cast<int64_t>(first_entry)) {
                row_entries_[slot_[j]].second += v;
            } else {
                slot_[j] = static_cast<int64_t>(row_entries_.size());
                row_entries_.emplace_back(j, v);
            }
        }
        // Row numbers are added after merging, one per entry kept, so that row_of_entry_ stays
        // parallel to row_entries_.
        for (std::size_t k = first_entry; k < row_entries_.size(); ++k) row_of_entry_.push_back(i);
    }

    // Changes only the sides whose flag is set, so separate statements on one variable combine and
    // the later one wins on the same side.
    void set_bounds(int32_t j, double lo, bool set_lo, double hi, bool set_hi, const token* at) {
        // Variables without bounds start at [0, +inf), the default of LP.
        if (lower_.size() < static_cast<std::size_t>(m_.numvar)) {
            lower_.resize(m_.numvar, 0.0);
            upper_.resize(m_.numvar, INFINITY);
            lower_given_.resize(m_.numvar, false);
        }
        if (set_lo) {
            lower_[j] = lo;
            lower_given_[j] = true;
        }
        if (set_hi) {
            upper_[j] = hi;
            // With only "x <= -5" the default lower bound of 0 would leave no value, so it becomes
            // -inf, with a warning. A lower bound that was given, even 0, is kept.
            if (hi < 0.0 && !set_lo && !lower_given_[j] && lower_[j] == 0.0) {
                lower_[j] = -INFINITY;
                warn_(text("LP line %lld: the negative upper bound of '%.*s' makes its lower bound -inf.\n",
                           static_cast<long long>(at->line), static_cast<int>(variable_names_[j].size()),
                           variable_names_[j].data()));
            }
        }
    }

    void bound(cursor& c) {
        const token* start = c.peek();
        if (c.is(token_kind::name)) {
            const int32_t j = variable(c.take()->text);
            // Two names in a row can only be the form "x free", which removes both bounds.
            if (c.is(token_kind::name) && lowered(c.peek()->text) == "free") {
                c.take();
                return set_bounds(j, -INFINITY, true, INFINITY, true, start);
            }
            const char op = parse_op(c);
            const double v = parse_constant(c);
            // The flags choose the sides: ">=" sets the lower, "<=" the upper and "=" both, all to
            // the same value.
            return set_bounds(j, v, op != 'l', v, op != 'g', start);
        }
        const double first = parse_constant(c);
        const char op1 = parse_op(c);
        if (!c.is(token_kind::name)) refuse_at(c.peek(), "A variable name expected.");
        const int32_t j = variable(c.take()->text);
        // first op1 x: first is the lower side for <=, the upper for >=.
        double lo = 0.0, hi = 0.0;
        bool set_lo = op1 != 'g', set_hi = op1 != 'l';
        // Both sides get the constant; the flags decide which one counts unless a second operator
        // follows.
        lo = hi = first;
        if (c.is(token_kind::op)) {
            const char op2 = parse_op(c);
            const double second = parse_constant(c);
            if (op1 != op2 || op1 == 'e') refuse_at(start, "A ranged bound needs two <= or two >=.");
            // "8 >= x >= 2" gives the lower bound 2 and the upper bound 8, the same as "2 <= x <=
            // 8".
            lo = op1 == 'l' ? first : second;
            hi = op1 == 'l' ? second : first;
            set_lo = set_hi = true;
        }
        set_bounds(j, lo, set_lo, hi, set_hi, start);
    }

    task_image finish() {
        // Only now are the numbers of rows and variables final, so the image's arrays are sized
        // here, before they are indexed below.
        m_.size_items();
        // Repeated mentions of a variable in the objective add up.
        for (const auto& [j, v] : objective_) m_.c[j] += v;
        for (int32_t i = 0; i < m_.numcon; ++i) {
            // The key follows from which sides are finite and from their values; an infinite side
            // counts as absent.
            m_.bkc[i] = key_of_sides(row_lo_[i] > -INFINITY, row_hi_[i] < INFINITY, row_lo_[i], row_hi_[i]);
            m_.blc[i] = row_lo_[i];
            m_.buc[i] = row_hi_[i];
        }
        // Covers variables first named after the last bound was set, which still need the
        // defaults.
        lower_.resize(m_.numvar, 0.0);
        upper_.resize(m_.numvar, INFINITY);
        integer_.resize(m_.numvar, false);
        for (int32_t j = 0; j < m_.numvar; ++j) {
            if (lower_[j] == INFINITY || upper_[j] == -INFINITY) lines_.refuse("Variable %d has an infinite bound towards the inside.", j);
            m_.bkx[j] = key_of_sides(lower_[j] > -INFINITY, upper_[j] < INFINITY, lower_[j], upper_[j]);
            m_.blx[j] = lower_[j];
            m_.bux[j] = upper_[j];
            // Collected by number, so the list is ascending whatever the order in the text.
            if (integer_[j]) m_.integers.push_back(j);
        }
        for (std::size_t k = 0; k < row_entries_.size(); ++k)
            m_.a.add(row_of_entry_[k], row_entries_[k].first, row_entries_[k].second);
        auto& names = m_.names[static_cast<int>(item_kind::variable)];
        // The names so far are views into the input; the image gets its own copies and can outlive
        // the text.
        for (int32_t j = 0; j < m_.numvar; ++j) names.emplace_back(j, std::string(variable_names_[j]));
        // A member is not moved on return by itself; the explicit move avoids copying the image
        // and leaves the reader spent.
        return std::move(m_);
    }

    line_reader lines_;
    // Held by reference, so the sink must live as long as the reader.
    const warning_sink& warn_;
    task_image m_;
    bool objective_seen_ = false;
    // Keys and the names below are views into the text being read, which must not change
    // meanwhile.
    std::unordered_map<std::string_view, int32_t> variables_;
    std::vector<std::string_view> variable_names_;
    std::vector<std::pair<int32_t, double>> objective_;
    std::vector<double> row_lo_, row_hi_;
    std::vector<std::pair<int32_t, double>> row_entries_;
    std::vector<int32_t> row_of_entry_;
    std::vector<int64_t> slot_;  // per variable: its entry in the row being read
    std::vector<double> lower_, upper_;
    // lower_given_ tells a stated lower bound of 0 from the default 0, which set_bounds may
    // replace.
    std::vector<bool> lower_given_, integer_;
};

// ---- writing ------------------------------------------------------------------

bool usable_name(std::string_view name) {
    // Tests a name against what the tokenizer would read back as one name; a digit in front or a
    // keyword rules it out.
    if (name.empty() || !name_start(static_cast<unsigned char>(name[0])) || is_keyword_name(name)) return false;
    for (const char c : name)
        if (!name_char(static_cast<unsigned char>(c))) return false;
    return true;
}

// Lines of terms, wrapped so that lines stay short.
class term_writer {
public:
    // Writes one expression; the count of terms decides both on the sign in front and on the line
    // breaks.
    explicit term_writer(text_writer& out) : out_(out) {}
    void term(double v, std::string_view name) {
        // A new line begins after each eight terms, which the reader accepts because statements
        // may span lines.
        if (count_ > 0 && count_ % 8 == 0) {
            out_.end_line();
            out_ << "   ";
        }
        // signbit also sees the sign of -0.0, so it survives the writing.
        const bool negative = std::signbit(v);
        // The first term shows only a minus; later ones carry their sign as the operator that the
        // reader needs between terms.
        if (count_ == 0)
            out_ << (negative ? "- " : "");
        else
            out_ << (negative ? " - " : " + ");
        out_.number(std::fabs(v));
        if (!name.empty()) out_ << ' ' << name;
        ++count_;
    }
    bool empty() const { return count_ == 0; }

private:
    text_writer& out_;
    int count_ = 0;
};

// Infinities are written as words that the tokenizer turns back into a sign and an infinite
// number.
void write_value(text_writer& out, double v) {
    if (std::isinf(v))
        out << (v > 0 ? "+inf" : "-inf");
    else
        out.number(v);
}

}  // namespace

task_image read_lp(std::string_view text, const warning_sink& warn) { return lp_reader(text, warn).read(); }

// Settles unique names first, then writes the objective, the rows, the bounds that differ from the
// default and the integer variables. Tasks beyond the linear form are left to require_linear.
void write_lp(const task_image& m, text_writer& out) {
    require_linear(m, "LP");
    // Variable names: their own where usable and unique, else x<j>.
    std::vector<std::string> vars(m.numvar);
    std::unordered_set<std::string> taken;
    // When two variables share a name, insert fails for the second, and it gets a made name below.
    for (const auto& [j, name] : m.names[static_cast<int>(item_kind::variable)])
        if (j < m.numvar && usable_name(name) && taken.insert(name).second) vars[j] = name;
    // A second pass, so that made names avoid all the names kept above.
    for (int32_t j = 0; j < m.numvar; ++j) {
        if (!vars[j].empty()) continue;
        std::string made = "x" + std::to_string(j);
        // If another variable already holds "x2", column 2 tries "x2_0", then "x2_1", until one is
        // free.
        for (int extra = 0; taken.count(made); ++extra) made = "x" + std::to_string(j) + "_" + std::to_string(extra);
        taken.insert(made);
        vars[j] = std::move(made);
    }
    std::vector<std::string> rows(m.numcon);
    // An unusable name becomes "R" and the row number, such as "R4"; rows without a name stay
    // unlabelled.
    for (const auto& [i, name] : m.names[static_cast<int>(item_kind::constraint)])
        if (i < m.numcon) rows[i] = usable_name(name) ? name : "R" + std::to_string(i);

    bool plain_name = true;
    // A control character such as a line break would end the comment and spill the rest of the
    // name into the text, so such a name is not written.
    for (const char c : m.task_name) plain_name = plain_name && static_cast<unsigned char>(c) >= 0x20;
    if (!m.task_name.empty() && plain_name) {
        out << "\\ task: " << m.task_name;
        out.end_line();
    }
    out << (m.sense == ZRQ_OBJECTIVE_SENSE_MAXIMIZE ? "maximize" : "minimize");
    out.end_line();
    out << ' ';
    if (usable_name(m.objective_name)) out << m.objective_name << ": ";
    {
        term_writer terms(out);
        // Zero coefficients are written too: the reader numbers variables by first mention, and
        // this keeps their order.
        for (int32_t j = 0; j < m.numvar; ++j) terms.term(m.c[j], vars[j]);
        // A task without variables still gets one term, a plain 0, if there is no constant.
        if (m.cfix != 0.0 || terms.empty()) terms.term(m.cfix, {});
    }
    out.end_line();
    out.flush();

    // The rows of A, by counting the entries of each row first.
    std::vector<int64_t> start(static_cast<std::size_t>(m.numcon) + 1, 0);
    // Entries with rows 0, 2 and 2 of three rows give the counts 0, 1, 0, 2, which the sums below
    // turn into 0, 1, 1, 3: row 2 lies in [1, 3).
    for (int32_t i : m.a.i) ++start[i + 1];
    for (int32_t i = 0; i < m.numcon; ++i) start[i + 1] += start[i];
    // A moving write position per row; start itself is kept for reading the rows back.
    std::vector<int64_t> at(start.begin(), start.end() - 1);
    std::vector<int32_t> cols(m.a.size());
    std::vector<double> vals(m.a.size());
    // Entries keep their given order within each row.
    for (std::size_t k = 0; k < m.a.size(); ++k) {
        cols[at[m.a.i[k]]] = m.a.j[k];
        vals[at[m.a.i[k]]++] = m.a.v[k];
    }
    out << "subject to";
    out.end_line();
    for (int32_t i = 0; i < m.numcon; ++i) {
        const bound b{m.bkc[i], m.blc[i], m.buc[i]};
        const double lo = b.lower_in_force(), hi = b.upper_in_force();
        out << ' ';
        if (!rows[i].empty()) out << rows[i] << ": ";
        // Two different finite sides need the form with two operators; equal ones are written as
        // "=" below.
        const bool ranged = lo > -INFINITY && hi < INFINITY && lo != hi;
        if (ranged) {
            write_value(out, lo);
            out << " <= ";
        }
        term_writer terms(out);
        for (int64_t k = start[i]; k < start[i + 1]; ++k) terms.term(vals[k], vars[cols[k]]);
        // An empty row is written as 0 times the first variable, because the reader tells the row
        // from its side by the terms.
        if (terms.empty()) terms.term(0.0, m.numvar > 0 ? vars[0] : std::string_view{});
        if (ranged) {
            out << " <= ";
            write_value(out, hi);
        } else if (lo > -INFINITY && hi < INFINITY) {
            out << " = ";
            write_value(out, lo);
        } else if (hi < INFINITY) {
            out << " <= ";
            write_value(out, hi);
        } else {
            // Also reached by a row without any finite side, which comes out as ">= -inf" and is
            // read back as free.
            out << " >= ";
            write_value(out, lo);
        }
        out.end_line();
    }
    out.flush();
    out << "bounds";
    out.end_line();
    for (int32_t j = 0; j < m.numvar; ++j) {
        const bound b{m.bkx[j], m.blx[j], m.bux[j]};
        const double lo = b.lower_in_force(), hi = b.upper_in_force();
        const bool has_lo = lo > -INFINITY, has_hi = hi < INFINITY;
        // Exactly the reader's default of [0, +inf) is left out; a lower bound of -0.0 is written
        // so that its sign is not lost.
        if (has_lo && !has_hi && lo == 0.0 && !std::signbit(lo)) continue;
        out << ' ';
        if (!has_lo && !has_hi) {
            out << vars[j] << " free";
        } else if (has_lo && has_hi && lo == hi) {
            out << vars[j] << " = ";
            write_value(out, lo);
        } else if (!has_hi) {
            out << vars[j] << " >= ";
            write_value(out, lo);
        } else {
            // An upper bound alone is written as "-inf <= x <= 5", since the reader would
            // otherwise assume a lower bound of 0.
            write_value(out, lo);
            out << " <= " << vars[j] << " <= ";
            write_value(out, hi);
        }
        out.end_line();
    }
    if (!m.integers.empty()) {
        out << "general";
        out.end_line();
        for (std::size_t k = 0; k < m.integers.size(); ++k) {
            out << ' ' << vars[m.integers[k]];
            // Ends a line after eight names and after the last one, without an empty line when the
            // two coincide.
            if (k % 8 == 7 || k + 1 == m.integers.size()) out.end_line();
        }
    }
    // The reader refuses a text that lacks this word.
    out << "end";
    out.end_line();
}

}  // namespace zarqo
