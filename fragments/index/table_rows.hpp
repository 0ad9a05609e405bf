// Rows of a multi-index table (one multi-index per row, column k the
// coordinate along axis k) in the index rules of common.hpp: linearised in
// Horner or dot form.
#pragma once

#include <cstdint>

#include "common.hpp"

namespace fragments {

// The coordinates of row r, sign-extended: coord(k) = tab(r, k).
inline auto row_coordinates(i32_table tab, int64_t r) {
    return [tab, r](int64_t k) { return int64_t{tab(r, k)}; };
}

// The row-major linear index of row r over its first `nd` columns, in
// Horner form from 0 (shape[0] multiplies 0).
inline int64_t row_horner(i32_table tab, int64_t r, const i32& shape, int64_t nd) {
    return horner(0, shape, 0, nd, row_coordinates(tab, r));
}

// seed + the dot product of row r's first nd columns with the strides
// (int64 or int32 entries), in 64 bits.
template <class Strides>
int64_t row_dot(int64_t seed, i32_table tab, int64_t r, int64_t nd, const Strides& strides) {
    return dot_offset(seed, nd, row_coordinates(tab, r), [&](int64_t k) { return int64_t{strides[k]}; });
}

}  // namespace fragments
