// What the text formats share: exact numbers, quoted names, and lines and
// blank-separated fields read with their line numbers, for messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarqo {

// The whole of s as a double (a leading "+" allowed, "inf" and "nan" too)
// or a decimal integer; nothing when it does not parse.
std::optional<double> parse_number(std::string_view s);
std::optional<int64_t> parse_integer(std::string_view s);
// The shortest text that reads back as v.
std::string exact_text(double v);

// A name between double quotes with \\, \", \n, \r, \t and \xHH escapes,
// so that any bytes go on one line.
void append_quoted(std::string& out, std::string_view name);
// The quoted name at the front of `rest`, which moves past it; nothing
// when it is malformed.
std::optional<std::string> take_quoted(std::string_view& rest);

constexpr const char* blank_chars = " \t";
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
std::string_view trim(std::string_view s);

// The lines of a text, "\n" and "\r\n" alike, numbered from 1.
class line_reader {
public:
    explicit line_reader(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line);
    int64_t number() const { return number_; }
    bool at_end() const { return rest_.empty(); }
    std::string_view rest() const { return rest_; }
    // Throws ZRQ_RES_ERR_MALFORMED naming the current line.
    [[noreturn]] void refuse(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    std::string_view rest_;
    int64_t number_ = 0;
};

// The blank-separated fields of a line, from the front.
class fields {
public:
    explicit fields(std::string_view line) : rest_(line) {}
    bool next(std::string_view& field);
    // The rest of the line after the blanks that follow the last field.
    std::string_view rest() const { return trim(rest_); }
    std::string_view& remaining() { return rest_; }

private:
    std::string_view rest_;
};

}  // namespace zarqo
