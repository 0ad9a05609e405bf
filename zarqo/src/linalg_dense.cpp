// Dense linear algebra on the caller's column-major arrays, through the
// system's BLAS (CBLAS) and LAPACK. Every size, flag and array is checked
// first: the reference libraries end the process on an argument they
// refuse.
#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "calls.hpp"
#include "lapack.hpp"

using namespace zarqo;

namespace {

// Maps our flag values one by one instead of casting, so an unknown flag fails before it reaches
// the BLAS.
CBLAS_TRANSPOSE transpose_flag(const char* name, int32_t flag) {
    if (flag == ZRQ_TRANSPOSE_NO) return CblasNoTrans;
    if (flag == ZRQ_TRANSPOSE_YES) return CblasTrans;
    fail(ZRQ_RES_ERR_VALUE, "Argument %s is %d, no transpose flag.", name, flag);
}

bool lower_flag(int32_t uplo) {
    if (uplo == ZRQ_UPLO_LO) return true;
    if (uplo == ZRQ_UPLO_UP) return false;
    fail(ZRQ_RES_ERR_VALUE, "Argument uplo is %d, no triangle flag.", uplo);
}

// An array of rows x cols entries.
void require_matrix(const char* name, const void* p, int64_t rows, int64_t cols) {
    // The product is formed in 64 bits: 50000 x 50000 is 2500000000 entries, too many for an
    // int32_t.
    require_array(name, p, rows * cols);
}

// The leading dimension of a matrix stored with `rows` rows; the libraries
// want at least 1 also for an empty matrix.
int ld(int32_t rows) { return std::max(rows, int32_t{1}); }

// y = beta y, as the BLAS scales an output: beta 0 sets it to 0.
void scale(int32_t n, double beta, double* y) {
    // Filling instead of multiplying matters because 0 times NaN is NaN. With beta 0 the old
    // contents of y must not show through.
    if (beta == 0.0)
        std::fill(y, y + n, 0.0);
    else
        cblas_dscal(n, beta, y, 1);
}

// Copies the uplo triangle of the n x n matrix `from` into `to`.
void copy_triangle(bool lower, int32_t n, const double* from, double* to) {
    // Column j holds rows j to n - 1 of the lower triangle and rows 0 to j of the upper. For n = 3
    // and j = 1, lower copies entries 4 and 5 and upper copies 3 and 4. The 64-bit j also keeps j
    // * n from overflowing.
    for (int64_t j = 0; j < n; ++j) {
        const int64_t first = lower ? j : 0;
        const int64_t end = lower ? n : j + 1;
        std::copy(from + j * n + first, from + j * n + end, to + j * n + first);
    }
}

// LAPACK's eigensolvers can pass over a NaN and report finite values.
void require_finite_triangle(bool lower, int32_t n, const double* a) {
    // Only the triangle named by uplo is examined, as the solver reads no other entries, so the
    // opposite one may hold anything.
    for (int64_t j = 0; j < n; ++j)
        for (int64_t i = lower ? j : 0; i < (lower ? n : j + 1); ++i)
            if (!std::isfinite(a[j * n + i]))
                fail(ZRQ_RES_ERR_VALUE, "Entry (%lld, %lld) of a is not finite.", static_cast<long long>(i),
                     static_cast<long long>(j));
}

// The eigenvalues (and with vectors, the eigenvectors in `a`) of the
// symmetric matrix in a; a and w are changed only on success.
void symmetric_eigen(bool lower, int32_t n, const double* a, double* vectors, double* w) {
    // An empty matrix has no eigenvalues, and LAPACK would refuse the leading dimension 0 that n
    // gives below.
    if (n == 0) return;
    require_finite_triangle(lower, n, a);
    const char jobz = vectors ? 'V' : 'N';
    const char uplo = lower ? 'L' : 'U';
    // The solvers overwrite their matrix, so they work on a copy. That also allows vectors and a
    // to be the same array.
    std::vector<double> work_a(a, a + int64_t{n} * n);
    std::vector<double> values(n);
    int info = 0;
    // A work size of -1 makes LAPACK only report the workspace it wants, in the first element of
    // the work array. Each solver is therefore called twice, first to ask and then to compute.
    int lwork = -1;
    double work_size = 0.0;
    // With vectors the divide-and-conquer routine is used, which also needs an integer workspace
    // with a size query of its own.
    if (vectors) {
        int liwork = -1;
        int iwork_size = 0;
        dsyevd_(&jobz, &uplo, &n, work_a.data(), &n, values.data(), &work_size, &lwork, &iwork_size, &liwork, &info,
                1, 1);
        lwork = static_cast<int>(work_size);
        liwork = iwork_size;
        std::vector<double> work(lwork);
        std::vector<int> iwork(liwork);
        dsyevd_(&jobz, &uplo, &n, work_a.data(), &n, values.data(), work.data(), &lwork, iwork.data(), &liwork,
                &info, 1, 1);
    } else {
        dsyev_(&jobz, &uplo, &n, work_a.data(), &n, values.data(), &work_size, &lwork, &info, 1, 1);
        lwork = static_cast<int>(work_size);
        std::vector<double> work(lwork);
        dsyev_(&jobz, &uplo, &n, work_a.data(), &n, values.data(), work.data(), &lwork, &info, 1, 1);
    }
    // LAPACK reports a failed iteration with a positive info and a bad argument with a negative
    // one. Both are tested before the copies below, so the caller's arrays are untouched on
    // failure.
    if (info > 0) fail(ZRQ_RES_ERR_NOT_CONVERGED, "The eigenvalue iteration did not converge (%d).", info);
    if (info < 0) fail(ZRQ_RES_ERR_VALUE, "LAPACK refused argument %d.", -info);
    // The whole n x n array is replaced, both triangles, with one eigenvector per column in the
    // order of the eigenvalues, which LAPACK returns ascending.
    if (vectors) std::copy(work_a.begin(), work_a.end(), vectors);
    std::copy(values.begin(), values.end(), w);
}

// The flag, the size and both arrays are checked here for the two eigenvalue calls, and the body
// receives the flag already decoded.
template <class Body>
int eigen_call(ZRQenv_t env, const char* name, int32_t uplo, int32_t n, const double* a, double* w, Body&& body) {
    return env_call(env, name, {{"uplo", uplo}, {"n", n}, {"a", a}, {"w", w}}, [&](environment&) {
        const bool lower = lower_flag(uplo);
        require_count("n", n);
        require_matrix("a", a, n, n);
        require_array("w", w, n);
        body(lower);
    });
}

}  // namespace

extern "C" {

int ZRQ_axpy(ZRQenv_t env, int32_t n, double alpha, const double* x, double* y) {
    return env_call(env, "ZRQ_axpy", {{"n", n}, {"alpha", alpha}, {"x", x}, {"y", y}}, [&](environment&) {
        require_count("n", n);
        require_array("x", x, n);
        require_array("y", y, n);
        if (n > 0) cblas_daxpy(n, alpha, x, 1, y, 1);
    });
}

int ZRQ_dot(ZRQenv_t env, int32_t n, const double* x, const double* y, double* xty) {
    return env_call(env, "ZRQ_dot", {{"n", n}, {"x", x}, {"y", y}, {"xty", xty}}, [&](environment&) {
        require_count("n", n);
        require_array("x", x, n);
        require_array("y", y, n);
        // An empty dot product is 0, written without calling the BLAS.
        put(xty, n > 0 ? cblas_ddot(n, x, 1, y, 1) : 0.0);
    });
}

int ZRQ_gemv(ZRQenv_t env, int32_t transa, int32_t m, int32_t n, double alpha, const double* a, const double* x,
             double beta, double* y) {
    return env_call(env, "ZRQ_gemv",
                    {{"transa", transa}, {"m", m}, {"n", n}, {"alpha", alpha}, {"a", a}, {"x", x}, {"beta", beta},
                     {"y", y}},
                    [&](environment&) {
                        const CBLAS_TRANSPOSE trans = transpose_flag("transa", transa);
                        require_count("m", m);
                        require_count("n", n);
                        const bool plain = trans == CblasNoTrans;
                        // The array a is m x n whichever way it is applied; the flag only swaps
                        // the lengths of x and y. With m = 2 and n = 3, the transposed product
                        // takes 2 entries of x and gives 3 of y.
                        require_matrix("a", a, m, n);
                        require_array("x", x, plain ? n : m);
                        require_array("y", y, plain ? m : n);
                        const int32_t rows = plain ? m : n;
                        const int32_t inner = plain ? n : m;
                        if (rows == 0) return;
                        // The BLAS leaves y alone when op(A) has no columns.
                        if (inner == 0)
                            scale(rows, beta, y);
                        else
                            cblas_dgemv(CblasColMajor, trans, m, n, alpha, a, ld(m), x, 1, beta, y, 1);
                    });
}

int ZRQ_gemm(ZRQenv_t env, int32_t transa, int32_t transb, int32_t m, int32_t n, int32_t k, double alpha,
             const double* a, const double* b, double beta, double* c) {
    return env_call(env, "ZRQ_gemm",
                    {{"transa", transa}, {"transb", transb}, {"m", m}, {"n", n}, {"k", k}, {"alpha", alpha},
                     {"a", a}, {"b", b}, {"beta", beta}, {"c", c}},
                    [&](environment&) {
                        const CBLAS_TRANSPOSE ta = transpose_flag("transa", transa);
                        const CBLAS_TRANSPOSE tb = transpose_flag("transb", transb);
                        require_count("m", m);
                        require_count("n", n);
                        require_count("k", k);
                        // A transposed a is stored k x m instead of m x k, which is the same
                        // number of entries, so one check covers both cases. The same holds for b.
                        require_matrix("a", a, m, k);
                        require_matrix("b", b, k, n);
                        require_matrix("c", c, m, n);
                        // Only an empty c ends the call here. With k = 0 the BLAS still has to
                        // scale c by beta.
                        if (int64_t{m} * n == 0) return;
                        // The leading dimension is the row count as stored, so it follows the
                        // flag: for m = 2 and k = 3, a has 2 plain or 3 when transposed. ld raises
                        // a zero k to 1.
                        cblas_dgemm(CblasColMajor, ta, tb, m, n, k, alpha, a, ld(ta == CblasNoTrans ? m : k), b,
                                    ld(tb == CblasNoTrans ? k : n), beta, c, ld(m));
                    });
}

int ZRQ_syrk(ZRQenv_t env, int32_t uplo, int32_t trans, int32_t n, int32_t k, double alpha, const double* a,
             double beta, double* c) {
    return env_call(env, "ZRQ_syrk",
                    {{"uplo", uplo}, {"trans", trans}, {"n", n}, {"k", k}, {"alpha", alpha}, {"a", a},
                     {"beta", beta}, {"c", c}},
                    [&](environment&) {
                        const bool lower = lower_flag(uplo);
                        const CBLAS_TRANSPOSE t = transpose_flag("trans", trans);
                        require_count("n", n);
                        require_count("k", k);
                        require_matrix("a", a, n, k);
                        require_matrix("c", c, n, n);
                        if (n == 0) return;
                        // Only the triangle of c chosen by uplo is read and updated. The array a
                        // has n rows when plain and k when transposed, while c can use n directly
                        // because it is positive by now.
                        cblas_dsyrk(CblasColMajor, lower ? CblasLower : CblasUpper, t, n, k, alpha, a,
                                    ld(t == CblasNoTrans ? n : k), beta, c, n);
                    });
}

int ZRQ_potrf(ZRQenv_t env, int32_t uplo, int32_t n, double* a) {
    return env_call(env, "ZRQ_potrf", {{"uplo", uplo}, {"n", n}, {"a", a}}, [&](environment&) {
        const bool lower = lower_flag(uplo);
        require_count("n", n);
        require_matrix("a", a, n, n);
        if (n == 0) return;
        // Factored on a copy, so that a matrix found not positive definite
        // half way is left as it was.
        std::vector<double> factor(a, a + int64_t{n} * n);
        const char triangle = lower ? 'L' : 'U';
        int info = 0;
        dpotrf_(&triangle, &n, factor.data(), &n, &info, 1);
        // A positive info is the order of the first leading minor that is not positive definite,
        // so 3 means the leading 3 x 3 block failed.
        if (info > 0)
            fail(ZRQ_RES_ERR_NOT_POSITIVE_DEFINITE, "The matrix is not positive definite (leading minor %d).", info);
        if (info < 0) fail(ZRQ_RES_ERR_VALUE, "LAPACK refused argument %d.", -info);
        // Only the chosen triangle goes back, so the other half of the caller's matrix keeps its
        // contents.
        copy_triangle(lower, n, factor.data(), a);
    });
}

int ZRQ_syeig(ZRQenv_t env, int32_t uplo, int32_t n, const double* a, double* w) {
    // The null vectors pointer asks for eigenvalues alone, so a is only read.
    return eigen_call(env, "ZRQ_syeig", uplo, n, a, w,
                      [&](bool lower) { symmetric_eigen(lower, n, a, nullptr, w); });
}

int ZRQ_syevd(ZRQenv_t env, int32_t uplo, int32_t n, double* a, double* w) {
    // Here a is both input and output: the eigenvectors replace the matrix once the solver has
    // succeeded.
    return eigen_call(env, "ZRQ_syevd", uplo, n, a, w, [&](bool lower) { symmetric_eigen(lower, n, a, a, w); });
}

}  // extern "C"
