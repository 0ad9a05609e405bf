// The sparse Cholesky factor of a small symmetric positive definite
// matrix: a simplicial, up-looking factorisation in a natural or
// minimum-degree order, and triangular solves with the factor.
#pragma once

#include <cstdint>
#include <vector>

namespace zarqo {

// A sparse n x n matrix by columns: column j holds rows[start[j]] to
// rows[start[j + 1] - 1] with their values.
struct sparse_columns {
    int32_t n = 0;
    std::vector<int64_t> start;  // n + 1
    std::vector<int32_t> rows;
    std::vector<double> values;
};

// The elimination order of a minimum-degree ordering of the symmetric
// pattern of `lower` (its lower triangle); ties go to the lowest index.
std::vector<int32_t> minimum_degree_order(const sparse_columns& lower);

struct cholesky_factor {
    std::vector<int32_t> perm;  // row k of the factored matrix is row perm[k] of A
    std::vector<double> diag;   // added to the pivots, in the factored order
    sparse_columns l;           // diagonal first, rows ascending
};

// L L^T = A[perm, perm] + Diag(diag) for the matrix whose lower triangle
// is `lower`; a pivot not above tolsingular * s (s the largest diagonal
// entry, 1 when none is positive) is raised to that value when
// tolsingular > 0, and refused as not positive definite otherwise (a
// pivot not above 0).
cholesky_factor factor_cholesky(const sparse_columns& lower, std::vector<int32_t> perm, double tolsingular);

}  // namespace zarqo
