/*
 * Works on small dense matrices stored column by column, entry (i, j) at j * n + i. It tests for
 * semidefiniteness by a pivoted Cholesky factorization, gets the smallest eigenvalue from LAPACK,
 * and solves linear systems through an LU factorization. The lu_factor object keeps the factors
 * and row swaps between calls, so factor must have returned true before either solve is used.
 */
#include "dense.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calls.hpp"
#include "lapack.hpp"

namespace zarqo {
namespace {

double largest_magnitude(const std::vector<double>& a) {
    double m = 0.0;
    for (double v : a) m = std::max(m, std::fabs(v));
    return m;
}

}  // namespace

// The matrix is taken by value because it is factored in place. Both triangles must be filled,
// since the updates and the final test use the full square.
bool positive_semidefinite(std::vector<double> a, int64_t n) {
    auto at = [&](int64_t i, int64_t j) -> double& { return a[j * n + i]; };
    // Relative to the largest entry, so scaling the matrix does not change the answer; a zero
    // matrix gives 0 and passes.
    const double tol = 1e-9 * largest_magnitude(a) * static_cast<double>(std::max<int64_t>(n, 1));
    // Cholesky with the largest remaining diagonal as pivot: a zero pivot
    // leaves a remainder that must vanish.
    for (int64_t k = 0; k < n; ++k) {
        int64_t p = k;
        for (int64_t i = k + 1; i < n; ++i)
            if (at(i, i) > at(p, p)) p = i;
        // No diagonal entry left exceeds the tolerance, and a semidefinite matrix with a zero
        // diagonal is zero throughout. So for the rows (0, 1) and (1, 0) the entry 1 refutes it,
        // as would a clearly negative diagonal entry.
        if (at(p, p) <= tol) {
            for (int64_t j = k; j < n; ++j)
                for (int64_t i = k; i < n; ++i)
                    if (std::fabs(at(i, j)) > tol) return false;
            return true;
        }
        // Swapping the columns and the rows alike keeps the matrix symmetric and its definiteness
        // unchanged.
        if (p != k) {
            for (int64_t i = 0; i < n; ++i) std::swap(at(i, k), at(i, p));
            for (int64_t j = 0; j < n; ++j) std::swap(at(k, j), at(p, j));
        }
        const double pivot = std::sqrt(at(k, k));
        for (int64_t i = k + 1; i < n; ++i) at(i, k) /= pivot;
        // Subtracts the pivot column's outer product. Rows (1, 2) and (2, 1) leave 1 - 4 = -3,
        // which the next step rejects.
        for (int64_t j = k + 1; j < n; ++j)
            for (int64_t i = k + 1; i < n; ++i) at(i, j) -= at(i, k) * at(j, k);
    }
    return true;
}

double smallest_eigenvalue(std::vector<double> a, int64_t n) {
    if (n == 0) return 0.0;
    const int order = static_cast<int>(n);
    const char jobz = 'N', uplo = 'L';
    std::vector<double> values(n);
    int lwork = -1, info = 0;
    double work_size = 0.0;
    // A work length of -1 only asks LAPACK for the best workspace size, returned in work_size; the
    // second call does the computing and overwrites a. The trailing ones are the lengths of the
    // two character arguments.
    dsyev_(&jobz, &uplo, &order, a.data(), &order, values.data(), &work_size, &lwork, &info, 1, 1);
    lwork = static_cast<int>(work_size);
    std::vector<double> work(lwork);
    dsyev_(&jobz, &uplo, &order, a.data(), &order, values.data(), work.data(), &lwork, &info, 1, 1);
    if (info != 0) fail(ZRQ_RES_ERR_NOT_CONVERGED, "The eigenvalue iteration did not converge (%d).", info);
    return values[0];  // ascending
}

bool lu_factor::factor(std::vector<double> a, int64_t n) {
    n_ = n;
    lu_ = std::move(a);
    pivot_.assign(n, 0);
    auto at = [&](int64_t i, int64_t j) -> double& { return lu_[j * n + i]; };
    const double tol = 1e-12 * largest_magnitude(lu_);
    for (int64_t k = 0; k < n; ++k) {
        int64_t p = k;
        for (int64_t i = k + 1; i < n; ++i)
            if (std::fabs(at(i, k)) > std::fabs(at(p, k))) p = i;
        // Negated so that a NaN pivot counts as singular too.
        if (!(std::fabs(at(p, k)) > tol)) return false;
        pivot_[k] = p;
        // Whole rows are swapped, including the multipliers already stored on the left, which is
        // what lets solve apply all swaps before it substitutes.
        if (p != k)
            for (int64_t j = 0; j < n; ++j) std::swap(at(k, j), at(p, j));
        for (int64_t i = k + 1; i < n; ++i) at(i, k) /= at(k, k);
        for (int64_t j = k + 1; j < n; ++j) {
            const double u = at(k, j);
            if (u == 0.0) continue;
            for (int64_t i = k + 1; i < n; ++i) at(i, j) -= at(i, k) * u;
        }
    }
    return true;
}

// Overwrites b with x. For rows (0, 2) and (4, 0) the swap turns b = (2, 4) into (4, 2), and
// dividing by 4 and 2 gives (1, 1).
void lu_factor::solve(double* b) const {
    auto at = [&](int64_t i, int64_t j) { return lu_[j * n_ + i]; };
    for (int64_t k = 0; k < n_; ++k) std::swap(b[k], b[pivot_[k]]);
    // L has an unstored diagonal of ones, so this pass does not divide.
    for (int64_t j = 0; j < n_; ++j)
        for (int64_t i = j + 1; i < n_; ++i) b[i] -= at(i, j) * b[j];
    for (int64_t j = n_ - 1; j >= 0; --j) {
        b[j] /= at(j, j);
        for (int64_t i = 0; i < j; ++i) b[i] -= at(i, j) * b[j];
    }
}

void lu_factor::solve_transposed(double* b) const {
    // A'x = b with PA = LU: U'z = b, L'w = z, x = P'w.
    auto at = [&](int64_t i, int64_t j) { return lu_[j * n_ + i]; };
    for (int64_t j = 0; j < n_; ++j) {
        for (int64_t i = 0; i < j; ++i) b[j] -= at(i, j) * b[i];
        b[j] /= at(j, j);
    }
    for (int64_t j = n_ - 1; j >= 0; --j)
        for (int64_t i = j + 1; i < n_; ++i) b[j] -= at(i, j) * b[i];
    // The swaps are undone last to first, because the transpose of P is its inverse.
    for (int64_t k = n_ - 1; k >= 0; --k) std::swap(b[k], b[pivot_[k]]);
}

}  // namespace zarqo
