/*
 * Keeps the range test for compressed lists; a failing item ends in fail before anything is read.
 */
#include "entries.hpp"

namespace zarqo {

void require_span(const char* list, int64_t k, int64_t ptr, int64_t num, int64_t m) {
    // Comparing num with m - ptr avoids the overflow that ptr + num could cause; ptr is already
    // known to lie in [0, m].
    if (ptr < 0 || num < 0 || ptr > m || num > m - ptr)
        fail(ZRQ_RES_ERR_INCONSISTENT, "Item %lld of %s reads [%lld, %lld + %lld), outside the %lld entries given.",
             static_cast<long long>(k), list, static_cast<long long>(ptr), static_cast<long long>(ptr),
             static_cast<long long>(num), static_cast<long long>(m));
}

}  // namespace zarqo
