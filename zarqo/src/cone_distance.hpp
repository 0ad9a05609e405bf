// How far a vector lies outside a domain of an ACC or a cone of the cone
// list, or outside their dual cones, in absolute units; 0 inside.
//
//   linear domains   row-wise: R+ max(0, -v), R- max(0, v), the zero
//                    point |v|, R nothing; their duals R+, R-, R and {0}
//   quadratic        ||v[1:]|| - v[0]; self-dual
//   rotated          2 v0 v1 >= ||v[2:]||^2, v0, v1 >= 0, as the quadratic
//                    cone of ((v0 + v1), (v0 - v1), sqrt 2 v[2:]) / sqrt 2;
//                    self-dual
//   exponential      v0 >= v1 exp(v2 / v1), v1 > 0 (or v0 >= 0, v1 = 0,
//                    v2 <= 0): v1 exp(v2 / v1) - v0; the dual cone
//                    v0 >= -v2 exp(v1 / v2 - 1), v2 < 0 (or v0, v1 >= 0,
//                    v2 = 0)
//   power            prod v_i^a_i >= ||v[k:]||, v_i >= 0 for the k leading
//                    entries, a the exponents over their sum; the dual
//                    prod (v_i / a_i)^a_i >= ||v[k:]||
//   geometric mean   the power cone of k = n - 1 equal exponents
//   svec PSD         max(0, -lambda_min) of the matrix whose lower
//                    triangle, column by column, is v with the entries
//                    below the diagonal scaled by sqrt 2; self-dual
//
// The failing amount of a cone inequality is the larger of that
// difference and how far a leading entry is negative.
#pragma once

#include <cstdint>
#include <vector>

#include "cones.hpp"
#include "domain_store.hpp"

namespace zarqo {

// The cone itself, or its dual.
enum class cone_side { primal, dual };

// v holds the domain's n values, or one per member of the cone.
double distance(const domain& dom, const double* v, cone_side side);
double distance(const cone& k, const double* v, cone_side side);

}  // namespace zarqo
