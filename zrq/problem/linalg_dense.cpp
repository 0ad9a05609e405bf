// Dense linear algebra on the caller's arrays: matrices are stored column
// by column, sizes are int32 and the lengths they give are computed in 64
// bits.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

int64_t entries(int32_t rows, int32_t cols) { return int64_t{rows} * cols; }

ZRQ_METHOD(axpy_idOO_5, "x y", [](method& m, env_handle env, int32_t n, double alpha, array<double>& x,
                                  output<double>& y) {
    m.length(x, n).length(y, n);
    return m.call(ZRQ_axpy, env, n, alpha, x, y).result();
});

ZRQ_METHOD(dot_iOO_4, "x y", [](method& m, env_handle env, int32_t n, array<double>& x, array<double>& y) {
    double xty = 0.0;
    m.length(x, n).length(y, n);
    return m.call(ZRQ_dot, env, n, x, y, &xty).result(xty);
});

// trans 0 takes A as stored (x of n, y of m entries), anything else its
// transpose.
ZRQ_METHOD(gemv_iiidOOdO_9, "a x y",
           [](method& m, env_handle env, int32_t trans, int32_t rows, int32_t cols, double alpha, array<double>& a,
              array<double>& x, double beta, output<double>& y) {
               const bool plain = trans == 0;
               m.length(a, entries(rows, cols)).length(x, plain ? cols : rows).length(y, plain ? rows : cols);
               return m.call(ZRQ_gemv, env, trans, rows, cols, alpha, a, x, beta, y).result();
           });

ZRQ_METHOD(gemm_iiiiidOOdO_11, "a b c",
           [](method& m, env_handle env, int32_t transa, int32_t transb, int32_t rows, int32_t cols, int32_t inner,
              double alpha, array<double>& a, array<double>& b, double beta, output<double>& c) {
               m.length(a, entries(rows, inner)).length(b, entries(inner, cols)).length(c, entries(rows, cols));
               return m.call(ZRQ_gemm, env, transa, transb, rows, cols, inner, alpha, a, b, beta, c).result();
           });

ZRQ_METHOD(syrk_iiiidOdO_9, "a c",
           [](method& m, env_handle env, int32_t uplo, int32_t trans, int32_t n, int32_t k, double alpha,
              array<double>& a, double beta, output<double>& c) {
               m.length(a, entries(n, k)).length(c, entries(n, n));
               return m.call(ZRQ_syrk, env, uplo, trans, n, k, alpha, a, beta, c).result();
           });

ZRQ_METHOD(potrf_iiO_4, "a", [](method& m, env_handle env, int32_t uplo, int32_t n, output<double>& a) {
    m.length(a, entries(n, n));
    return m.call(ZRQ_potrf, env, uplo, n, a).result();
});

// syeig only reads a; syevd overwrites it with the eigenvectors. The
// bytearray variant's w is refused for a negative n before any resize.
template <auto Eigen, class A, class V>
PyObject* eigen(method& m, env_handle env, int32_t uplo, int32_t n, A& a, out<V, double>& w) {
    m.length(a, entries(n, n)).length(w, n);
    return m.call(Eigen, env, uplo, n, a, w).result();
}
ZRQ_TWINS(syeig_iiOO, 5, 4, "a w", eigen, ZRQ_syeig, array<double>);
ZRQ_TWINS(syevd_iiOO, 5, 4, "a w", eigen, ZRQ_syevd, output<double>);

}  // namespace
}  // namespace zrq
