// The solution slot that a call reads or writes, its arrays fitted to the
// items the task holds now.
#pragma once

#include <cstdint>

#include "model.hpp"

namespace zarqo {

// The slot of a selector; ZRQ_RES_ERR_VALUE for a selector of none.
solution& fitted(task& t, int32_t whichsol);
// A defined slot to read; ZRQ_RES_ERR_UNDEF_SOLUTION when it is not.
const solution& readable(task& t, int32_t whichsol);
// The slot to change: defined first when it is not (zero values, unknown
// keys); its statuses become unknown, as values put by the caller are not
// known to be optimal.
solution& changed_slot(task& t, int32_t whichsol);
// A status key code, ZRQ_RES_ERR_VALUE for another value; index >= 0
// names entry `index` of array `name`.
void require_key(int32_t sk, const char* name, int64_t index = -1);

}  // namespace zarqo
