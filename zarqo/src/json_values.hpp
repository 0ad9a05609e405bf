// Doubles in JSON: finite values as numbers, the others as the strings
// "inf", "-inf" and "nan", which JSON numbers cannot spell.
#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

namespace zarqo {

using json = nlohmann::json;

inline json json_number(double v) {
    if (std::isfinite(v)) return v;
    return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
}

inline std::optional<double> number_of(const json& j) {
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "inf") return INFINITY;
        if (s == "-inf") return -INFINITY;
        if (s == "nan") return NAN;
    }
    return std::nullopt;
}

}  // namespace zarqo
