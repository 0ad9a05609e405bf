// The sparse Cholesky factor, whose six outputs the library allocates, and
// triangular solves with it.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// Factors a sparse symmetric matrix given by columns, and solves triangular systems with the
// factor. computesparsecholesky has the library allocate six arrays, hands their contents over in
// the caller's bytearrays and returns lsize, the number of entries in lsubc and lvalc. The solve
// takes lnzc, lptrc, lsubc and lvalc as input; it is not given perm or diag, so any use of those
// is up to the caller.
PyObject* computesparsecholesky(method& m, env_handle env, int32_t numthreads, int32_t ordermethod,
                                double tolsingular, array<int32_t>& anzc, array<int64_t>& aptrc,
                                array<int32_t>& asubc, array<double>& avalc, bytearray<int32_t>& perm,
                                bytearray<double>& diag, bytearray<int32_t>& lnzc, bytearray<int64_t>& lptrc,
                                bytearray<int32_t>& lsubc, bytearray<double>& lvalc) {
    // Output types are tested first, so a wrong one is found before the factorization runs.
    m.expect_bytearrays(perm, diag, lnzc, lptrc, lsubc, lvalc);
    const int32_t n = m.group32(anzc, aptrc);
    // The library reads column j at aptrc[j] onwards, for anzc[j] entries.
    m.spans(n, aptrc, anzc, asubc, avalc);
    library_array<int32_t> perm_out(env), lnzc_out(env), lsubc_out(env);
    library_array<double> diag_out(env), lvalc_out(env);
    library_array<int64_t> lptrc_out(env);
    int64_t lsize = 0;
    m.call(ZRQ_computesparsecholesky, env, numthreads, ordermethod, tolsingular, n, anzc, aptrc, asubc, avalc,
           perm_out.address(), diag_out.address(), lnzc_out.address(), lptrc_out.address(), &lsize,
           lsubc_out.address(), lvalc_out.address());
    m.take(perm, perm_out, n).take(diag, diag_out, n).take(lnzc, lnzc_out, n).take(lptrc, lptrc_out, n);
    // These two are sized by lsize, which is known only after the call; the four above have n
    // entries.
    m.take(lsubc, lsubc_out, lsize).take(lvalc, lvalc_out, lsize);
    return m.result(lsize);
}
ZRQ_METHOD(computesparsecholesky_iidOOOOOOOOOO_8, "anzc aptrc asubc avalc perm diag lnzc lptrc lsubc lvalc",
           computesparsecholesky);

ZRQ_METHOD(sparsetriangularsolvedense_iOOOOO_7, "lnzc lptrc lsubc lvalc b",
           [](method& m, env_handle env, int32_t transposed, array<int32_t>& lnzc, array<int64_t>& lptrc,
              array<int32_t>& lsubc, array<double>& lvalc, output<double>& b) {
               const int32_t n = m.group32(b, lnzc, lptrc);
               // The factor's entries have a length of their own, counted in 64 bits, apart from
               // the n shared by b, lnzc and lptrc.
               const int64_t lsize = m.group(lsubc, lvalc);
               return m.call(ZRQ_sparsetriangularsolvedense, env, transposed, n, lnzc, lptrc, lsize, lsubc, lvalc, b)
                   .result();
           });

}  // namespace
}  // namespace zrq
