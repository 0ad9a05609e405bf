/*
 * Turns numbers and names into text and back, and cuts text into lines and fields. The parsers
 * report bad input as an empty optional, while line_reader::refuse throws with the number of the
 * line last read. The lines and fields handed out are views into the caller's text, which must
 * outlive them. What append_quoted writes, take_quoted reads back byte for byte.
 */
#include "text_io.hpp"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "calls.hpp"

namespace zarqo {

std::optional<double> parse_number(std::string_view s) {
    // from_chars knows no leading "+", so one is dropped here: "+5" gives 5, "++5" nothing.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return std::nullopt;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Out of range: from_chars leaves v, the value is infinite or 0.
    if (ec == std::errc::result_out_of_range && end == s.data() + s.size()) {
        const bool negative = s[0] == '-';
        const std::size_t e = s.find_first_of("eE");
        // from_chars reports too large and too small with the same code, so the sign of the
        // exponent decides: "1e-400" gives 0, "-1e400" gives minus infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        return tiny ? (negative ? -0.0 : 0.0) : (negative ? -INFINITY : INFINITY);
    }
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<int64_t> parse_integer(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return std::nullopt;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Unlike parse_number, a value out of range gives nothing, as does "12x", where parsing stops
    // before the end.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string exact_text(double v) {
    // Enough for any double: the shortest form takes at most 24 characters, as in
    // -2.2250738585072014e-308, so the error code needs no test.
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

void append_quoted(std::string& out, std::string_view name) {
    out.push_back('"');
    for (const char c : name) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Without the cast, bytes from 0x80 up would be negative where char is signed and
                // count as control characters; they are to go out unchanged.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    out += text("\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

std::optional<std::string> take_quoted(std::string_view& rest) {
    // Works on a copy, so that rest stays where it was when the name is malformed. From "a\"b" 7
    // it returns a"b and leaves the blank and the 7.
    std::string_view s = rest;
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    if (s.empty() || s.front() != '"') return std::nullopt;
    std::string name;
    for (std::size_t k = 1; k < s.size(); ++k) {
        const char c = s[k];
        if (c == '"') {
            rest = s.substr(k + 1);
            return name;
        }
        if (c != '\\') {
            name.push_back(c);
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (++k == s.size()) return std::nullopt;
        switch (s[k]) {
            case '\\': name.push_back('\\'); break;
            case '"': name.push_back('"'); break;
            case 'n': name.push_back('\n'); break;
            case 'r': name.push_back('\r'); break;
            case 't': name.push_back('\t'); break;
            case 'x': {
                unsigned value = 0;
                if (k + 2 >= s.size()) return std::nullopt;
                const auto [end, ec] = std::from_chars(s.data() + k + 1, s.data() + k + 3, value, 16);
                // Both hex digits must be used: for \x4g from_chars stops after the 4, one short,
                // and the name is refused.
                if (ec != std::errc() || end != s.data() + k + 3) return std::nullopt;
                name.push_back(static_cast<char>(value));
                // Stops on the second digit; the loop's own step moves past it.
                k += 2;
                break;
            }
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string_view trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(blank_chars);
    if (first == std::string_view::npos) return {};
    // For "  ab " first is 2 and the last non-blank is at 3, which gives length 2.
    return s.substr(first, s.find_last_not_of(blank_chars) - first + 1);
}

bool line_reader::next(std::string_view& line) {
    // A final "\n" starts no further line: "a\n" is one line, while "a\n\nb" is three with an
    // empty one in the middle.
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return true;
}

void line_reader::refuse(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 399 characters.
    char buffer[400];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    fail(ZRQ_RES_ERR_MALFORMED, "Line %lld: %s", static_cast<long long>(number_), buffer);
}

bool fields::next(std::string_view& field) {
    std::size_t first = 0;
    while (first < rest_.size() && is_blank(rest_[first])) ++first;
    if (first == rest_.size()) {
        rest_ = {};
        return false;
    }
    std::size_t end = first;
    while (end < rest_.size() && !is_blank(rest_[end])) ++end;
    field = rest_.substr(first, end - first);
    // The blank that ended the field stays in front of the rest; the next call skips it.
    rest_.remove_prefix(end);
    return true;
}

}  // namespace zarqo
