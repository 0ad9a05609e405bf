// Small dense linear algebra of the stand-in, on square column-major
// matrices: a semidefiniteness test, the smallest eigenvalue and an LU
// factor.
#pragma once

#include <cstdint>
#include <vector>

namespace zarqo {

// Whether the symmetric matrix a (both triangles given) of order n is
// positive semidefinite, within a tolerance relative to its largest entry.
bool positive_semidefinite(std::vector<double> a, int64_t n);

// The smallest eigenvalue of the symmetric matrix a of order n (its lower
// triangle is read), 0 for n = 0; ZRQ_RES_ERR_NOT_CONVERGED when LAPACK's
// iteration fails.
double smallest_eigenvalue(std::vector<double> a, int64_t n);

// PA = LU with partial pivoting.
class lu_factor {
public:
    // False when the matrix is singular within a tolerance relative to
    // its largest entry.
    bool factor(std::vector<double> a, int64_t n);
    int64_t order() const { return n_; }
    // A x = b and A'x = b, in place.
    void solve(double* b) const;
    void solve_transposed(double* b) const;

private:
    int64_t n_ = 0;
    std::vector<double> lu_;
    std::vector<int64_t> pivot_;  // row swapped with row k at step k
};

}  // namespace zarqo
