// The arrays of a solution by name, with the items they run over: what
// the vector, slice and item calls share.
#pragma once

#include <cstdint>
#include <vector>

#include "model.hpp"

namespace zarqo {

template <class T>
struct solution_array {
    std::vector<T> solution::*member;
    bool per_constraint;  // else per variable
    const char* name;

    int32_t count(const task_data& d) const { return per_constraint ? d.numcon : d.numvar; }
};

inline constexpr solution_array<int32_t> skc_array{&solution::skc, true, "skc"};
inline constexpr solution_array<int32_t> skx_array{&solution::skx, false, "skx"};
inline constexpr solution_array<double> xc_array{&solution::xc, true, "xc"};
inline constexpr solution_array<double> xx_array{&solution::xx, false, "xx"};
inline constexpr solution_array<double> y_array{&solution::y, true, "y"};
inline constexpr solution_array<double> slc_array{&solution::slc, true, "slc"};
inline constexpr solution_array<double> suc_array{&solution::suc, true, "suc"};
inline constexpr solution_array<double> slx_array{&solution::slx, false, "slx"};
inline constexpr solution_array<double> sux_array{&solution::sux, false, "sux"};
inline constexpr solution_array<double> snx_array{&solution::snx, false, "snx"};

// The double arrays in the order of their ZRQ_SOL_ITEM_* codes.
inline constexpr solution_array<double> item_arrays[] = {xc_array,  xx_array,  y_array,  slc_array,
                                                         suc_array, slx_array, sux_array, snx_array};

}  // namespace zarqo
