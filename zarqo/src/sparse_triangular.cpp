// Solving with a sparse lower triangular factor, packed by columns.
#include <vector>

#include "calls.hpp"

using namespace zarqo;

namespace {

// The diagonal of each column, after every range and row is checked.
std::vector<double> checked_diagonal(int32_t n, const int32_t* lnzc, const int64_t* lptrc, int64_t lsize,
                                     const int32_t* lsubc, const double* lvalc) {
    require_count("n", n);
    require_count("lsize", lsize);
    require_array("lnzc", lnzc, n);
    require_array("lptrc", lptrc, n);
    require_array("lsubc", lsubc, lsize);
    require_array("lvalc", lvalc, lsize);
    std::vector<double> diagonal(n, 0.0);
    std::vector<bool> present(n, false);
    for (int32_t j = 0; j < n; ++j) {
        // The bound is tested by subtraction, since lptrc[j] + lnzc[j] could overflow. With lsize
        // = 5 and three entries, the column may start at 2 at the latest; more entries than lsize
        // make the right side negative and fail for any start.
        if (lnzc[j] < 0 || lptrc[j] < 0 || lptrc[j] > lsize - lnzc[j])
            fail(ZRQ_RES_ERR_INCONSISTENT, "Column %d has %d entries from %lld, outside [0, %lld).", j, lnzc[j],
                 static_cast<long long>(lptrc[j]), static_cast<long long>(lsize));
        for (int64_t p = lptrc[j]; p < lptrc[j] + lnzc[j]; ++p) {
            if (lsubc[p] < j || lsubc[p] >= n)
                fail(ZRQ_RES_ERR_INDEX, "Row %d of column %d lies outside [%d, %d).", lsubc[p], j, j, n);
            if (lsubc[p] == j) {
                // The diagonal may stand anywhere in its column, and repeated entries add up.
                diagonal[j] += lvalc[p];
                present[j] = true;
            }
        }
        // Both solves divide by this value, so a zero sum is refused as well as a missing entry.
        if (!present[j] || diagonal[j] == 0.0) fail(ZRQ_RES_ERR_VALUE, "Column %d has no nonzero diagonal.", j);
    }
    return diagonal;
}

}  // namespace

extern "C" {

int ZRQ_sparsetriangularsolvedense(ZRQenv_t env, int32_t transposed, int32_t n, const int32_t* lnzc,
                                   const int64_t* lptrc, int64_t lsize, const int32_t* lsubc, const double* lvalc,
                                   double* b) {
    return env_call(env, "ZRQ_sparsetriangularsolvedense",
                    {{"transposed", transposed}, {"n", n}, {"lnzc", lnzc}, {"lptrc", lptrc}, {"lsize", lsize},
                     {"lsubc", lsubc}, {"lvalc", lvalc}, {"b", b}},
                    [&](environment&) {
                        if (transposed != ZRQ_TRANSPOSE_NO && transposed != ZRQ_TRANSPOSE_YES)
                            fail(ZRQ_RES_ERR_VALUE, "Argument transposed is %d, no transpose flag.", transposed);
                        // All checks come before the first write to b, so refused input leaves it
                        // unchanged.
                        const std::vector<double> diagonal = checked_diagonal(n, lnzc, lptrc, lsize, lsubc, lvalc);
                        require_array("b", b, n);
                        if (transposed == ZRQ_TRANSPOSE_NO) {
                            // Forward substitution by columns: once b[j] is final, its share is
                            // taken out of the rows below. For L = [2 0; 1 4] and b = {2, 9}, b[0]
                            // becomes 1, b[1] drops to 8 and then becomes 2.
                            for (int32_t j = 0; j < n; ++j) {
                                b[j] /= diagonal[j];
                                for (int64_t p = lptrc[j]; p < lptrc[j] + lnzc[j]; ++p)
                                    if (lsubc[p] != j) b[lsubc[p]] -= lvalc[p] * b[j];
                            }
                        } else {
                            // Column j of L is row j of its transpose, so this collects from the
                            // later unknowns, which must be final already; hence the descending
                            // order. For the same L and b = {4, 8}, b[1] becomes 2 and b[0]
                            // becomes (4 - 1 * 2) / 2 = 1.
                            for (int32_t j = n - 1; j >= 0; --j) {
                                for (int64_t p = lptrc[j]; p < lptrc[j] + lnzc[j]; ++p)
                                    if (lsubc[p] != j) b[j] -= lvalc[p] * b[lsubc[p]];
                                // Unlike in the forward solve, the division comes last, after all
                                // the other terms of the row are subtracted.
                                b[j] /= diagonal[j];
                            }
                        }
                    });
}

}  // extern "C"
