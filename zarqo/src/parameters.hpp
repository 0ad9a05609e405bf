// A task's parameters: one table per kind, each parameter with its name,
// default and valid values (the tables are in parameters.cpp, documented
// in zarqo.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zarqo.h"

namespace zarqo {

enum class param_kind { dou, integer, str };

struct parameters {
    std::array<double, ZRQ_DPAR_END> dou;
    std::array<int32_t, ZRQ_IPAR_END> integer;
    std::array<std::string, ZRQ_SPAR_END> str;

    parameters();  // every default
};

// One parameter of a kind.
struct parameter_id {
    param_kind kind;
    int32_t id;
};

int32_t parameter_count(param_kind kind);
const char* parameter_name(parameter_id p);
// The parameter of that name, of any kind.
std::optional<parameter_id> find_parameter(std::string_view name);

// Setters that test the value first and throw ZRQ_RES_ERR_PARAM_VALUE.
void set_parameter(parameters& p, int32_t id, double value);
void set_parameter(parameters& p, int32_t id, int32_t value);
void set_parameter(parameters& p, int32_t id, std::string value);
// Parses all of `text` as the parameter's kind.
void set_parameter_text(parameters& p, parameter_id which, std::string_view text);
// The value as set_parameter_text takes it back.
std::string parameter_text(const parameters& p, parameter_id which);
// Whether every value is one of its valid values.
bool parameters_valid(const parameters& p);

}  // namespace zarqo
