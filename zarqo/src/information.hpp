// Information items: what the last optimization left for the caller, and
// the items computed from the task at each query (zarqo.h lists both).
#pragma once

#include <array>
#include <cstdint>

#include "zarqo.h"

namespace zarqo {

struct information {
    std::array<double, ZRQ_DINF_END> dou{};
    std::array<int32_t, ZRQ_IINF_END> integer{};
    std::array<int64_t, ZRQ_LIINF_END> lint{};
};

struct task;

// Every item as a query sees it: the stored ones, with the items that
// follow the task computed now.
information current_information(const task& t);

// How the optimizer and the solution updates store their items; an
// identifier outside its kind throws ZRQ_RES_ERR_INFO_ITEM. Items computed
// from the task keep being computed.
void set_double_info(task& t, int32_t item, double value);
void set_int_info(task& t, int32_t item, int32_t value);
void set_long_info(task& t, int32_t item, int64_t value);
// The double item of one figure (ZRQ_SOLINF_*) of solution `sol`.
int32_t solution_info_item(int32_t sol, int32_t figure);

}  // namespace zarqo
