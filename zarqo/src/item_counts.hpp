// How many items of each kind a task holds, for the stores that number
// their items by these counts (names, information items). One function
// per kind.
#pragma once

#include <cstdint>

#include "model.hpp"
#include "names.hpp"

namespace zarqo {

int32_t cone_count(const task& t);
int32_t barvar_count(const task& t);
int64_t domain_count(const task& t);
int64_t djc_count(const task& t);
int64_t acc_count(const task& t);
int32_t intvar_count(const task& t);
// Quadratic terms of the objective and of every constraint.
int64_t qnz_count(const task& t);

int64_t item_count(const task& t, item_kind kind);

}  // namespace zarqo
