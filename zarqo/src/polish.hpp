// Polishing an interior-point answer of a quadratic program: the bounds it
// holds (nearly) binding become equations of the optimality conditions,
// solved exactly, and the set is corrected until its solution is an
// optimum, in a few steps of an active-set method.
#pragma once

#include <optional>

#include "program.hpp"

namespace zarqo {

// The exact optimum near `interior`, or nothing when the steps do not
// reach one (or the program is too large for dense algebra).
std::optional<answer> polished(const program& p, const answer& interior);

}  // namespace zarqo
