// The parameter tables and the setters and getters by identifier, by name
// and from text.
#include "parameters.hpp"

#include <charconv>
#include <cmath>

#include "calls.hpp"

namespace zarqo {
namespace {

constexpr double inf = INFINITY;

// Both limits are themselves valid values, as tested by valid.
template <class T>
struct definition {
    int32_t id;
    const char* name;
    T value;  // the default
    T min, max;
};

// The name is the spelling of the constant, so the two cannot drift apart: the ZRQ_IPAR_LOG row
// becomes {ZRQ_IPAR_LOG, "ZRQ_IPAR_LOG", 10, 0, INT32_MAX}. The remaining arguments are default,
// minimum and maximum for numbers, and just the default for strings.
#define ZRQ_PARAMETER(id, ...) {id, #id, __VA_ARGS__}

// Limits of -inf and inf admit every number, infinities included; only NaN is then refused.
constexpr definition<double> double_table[] = {
    ZRQ_PARAMETER(ZRQ_DPAR_OPTIMIZER_MAX_TIME, -1.0, -inf, inf),
    ZRQ_PARAMETER(ZRQ_DPAR_MIO_MAX_TIME, -1.0, -inf, inf),
    ZRQ_PARAMETER(ZRQ_DPAR_BASIS_TOL_X, 1.0e-6, 1.0e-12, 1.0),
    ZRQ_PARAMETER(ZRQ_DPAR_BASIS_TOL_S, 1.0e-6, 1.0e-12, 1.0),
    ZRQ_PARAMETER(ZRQ_DPAR_MIO_TOL_REL_GAP, 1.0e-4, 0.0, inf),
    ZRQ_PARAMETER(ZRQ_DPAR_MIO_TOL_ABS_GAP, 0.0, 0.0, inf),
    ZRQ_PARAMETER(ZRQ_DPAR_MIO_TOL_ABS_RELAX_INT, 1.0e-5, 1.0e-9, 0.5),
};

constexpr definition<int32_t> int_table[] = {
    ZRQ_PARAMETER(ZRQ_IPAR_LOG, 10, 0, INT32_MAX),
    ZRQ_PARAMETER(ZRQ_IPAR_OPTIMIZER, ZRQ_OPTIMIZER_FREE, ZRQ_OPTIMIZER_FREE, ZRQ_OPTIMIZER_INTPNT),
    ZRQ_PARAMETER(ZRQ_IPAR_SIM_MAX_ITERATIONS, 10000000, 0, INT32_MAX),
    ZRQ_PARAMETER(ZRQ_IPAR_MIO_MAX_NUM_BRANCHES, -1, -1, INT32_MAX),
    ZRQ_PARAMETER(ZRQ_IPAR_MIO_MAX_NUM_SOLUTIONS, -1, -1, INT32_MAX),
    ZRQ_PARAMETER(ZRQ_IPAR_NUM_THREADS, 0, 0, INT32_MAX),
    ZRQ_PARAMETER(ZRQ_IPAR_PRESOLVE_USE, 1, 0, 1),
};

struct string_definition {
    int32_t id;
    const char* name;
    const char* value;
};

constexpr string_definition string_table[] = {
    ZRQ_PARAMETER(ZRQ_SPAR_DATA_FILE_NAME, ""),
    ZRQ_PARAMETER(ZRQ_SPAR_PARAM_READ_FILE_NAME, ""),
    ZRQ_PARAMETER(ZRQ_SPAR_PARAM_WRITE_FILE_NAME, ""),
};

#undef ZRQ_PARAMETER

// Each table lists its kind's identifiers in order, one row each.
template <class Row, std::size_t N>
constexpr bool in_order(const Row (&table)[N], int32_t end) {
    // Row k must carry identifier k, because the rest of the code uses an identifier directly as a
    // row index.
    for (std::size_t k = 0; k < N; ++k)
        if (table[k].id != static_cast<int32_t>(k)) return false;
    return static_cast<int32_t>(N) == end;
}
// A swapped, missing or surplus row stops the build here instead of giving a parameter another
// one's name or limits.
static_assert(in_order(double_table, ZRQ_DPAR_END));
static_assert(in_order(int_table, ZRQ_IPAR_END));
static_assert(in_order(string_table, ZRQ_SPAR_END));

template <class T>
bool valid(const definition<T>& d, T value) {
    return value >= d.min && value <= d.max;  // false for NaN
}

// Line breaks would not survive a parameter file.
bool valid_string(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

[[noreturn]] void bad_value(const char* name, const std::string& value) {
    fail(ZRQ_RES_ERR_PARAM_VALUE, "%s is not a valid value of %s.", value.c_str(), name);
}

// Succeeds only when the whole text is one number: "12x" stops at the x and gives nothing, as do
// an empty text and an integer too large for T.
template <class T>
std::optional<T> parse_number(std::string_view text) {
    // from_chars accepts no leading plus, so one is dropped and "+5" reads as 5. The plus stays in
    // "+-5" and in a lone "+", which makes both fail.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    T value{};
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end) return std::nullopt;
    return value;
}

std::string shortest(double value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as exactly the same
    // double, so a value survives being written to a parameter file and read again.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

// The number arrays have no initial values of their own; these loops fill every element because
// each table has one row per identifier.
parameters::parameters() {
    for (const auto& d : double_table) dou[d.id] = d.value;
    for (const auto& d : int_table) integer[d.id] = d.value;
    for (const auto& d : string_table) str[d.id] = d.value;
}

int32_t parameter_count(param_kind kind) {
    switch (kind) {
        case param_kind::dou: return ZRQ_DPAR_END;
        case param_kind::integer: return ZRQ_IPAR_END;
        case param_kind::str: return ZRQ_SPAR_END;
    }
    return 0;
}

// The identifier must already be in range, as the row is indexed without a check.
const char* parameter_name(parameter_id p) {
    switch (p.kind) {
        case param_kind::dou: return double_table[p.id].name;
        case param_kind::integer: return int_table[p.id].name;
        case param_kind::str: return string_table[p.id].name;
    }
    return "";
}

// Compares whole names, case included, through the tables of all three kinds.
std::optional<parameter_id> find_parameter(std::string_view name) {
    for (param_kind kind : {param_kind::dou, param_kind::integer, param_kind::str})
        for (int32_t id = 0; id < parameter_count(kind); ++id)
            if (name == parameter_name({kind, id})) return parameter_id{kind, id};
    return std::nullopt;
}

void set_parameter(parameters& p, int32_t id, double value) {
    // Testing before storing means a refused value leaves the old one in place. The identifier is
    // not tested here; callers check it or get it from find_parameter.
    if (!valid(double_table[id], value)) bad_value(double_table[id].name, shortest(value));
    p.dou[id] = value;
}

void set_parameter(parameters& p, int32_t id, int32_t value) {
    if (!valid(int_table[id], value)) bad_value(int_table[id].name, std::to_string(value));
    p.integer[id] = value;
}

void set_parameter(parameters& p, int32_t id, std::string value) {
    // The message uses a fixed phrase, since quoting the value would carry its line breaks into
    // the error text.
    if (!valid_string(value)) bad_value(string_table[id].name, "A text with a line break");
    p.str[id] = std::move(value);
}

// Two refusals are possible for a number. For ZRQ_IPAR_PRESOLVE_USE, "on" cannot be parsed and is
// reported in quotes at the end, while "2" parses and is refused by set_parameter as out of range.
void set_parameter_text(parameters& p, parameter_id which, std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    switch (which.kind) {
        case param_kind::dou:
            if (auto v = parse_number<double>(text)) return set_parameter(p, which.id, *v);
            break;
        case param_kind::integer:
            if (auto v = parse_number<int32_t>(text)) return set_parameter(p, which.id, *v);
            break;
        case param_kind::str: return set_parameter(p, which.id, std::string(text));
    }
    bad_value(parameter_name(which), quoted);
}

std::string parameter_text(const parameters& p, parameter_id which) {
    switch (which.kind) {
        case param_kind::dou: return shortest(p.dou[which.id]);
        case param_kind::integer: return std::to_string(p.integer[which.id]);
        case param_kind::str: return p.str[which.id];
    }
    return "";
}

// The arrays are public and can be filled without the setters; this repeats the setters' tests on
// every value but returns false instead of throwing.
bool parameters_valid(const parameters& p) {
    for (const auto& d : double_table)
        if (!valid(d, p.dou[d.id])) return false;
    for (const auto& d : int_table)
        if (!valid(d, p.integer[d.id])) return false;
    for (const auto& d : string_table)
        if (!valid_string(p.str[d.id])) return false;
    return true;
}

}  // namespace zarqo
