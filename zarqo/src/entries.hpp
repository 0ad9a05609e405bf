// Index-value lists from the caller's arrays and the tests that every
// writer makes on them before it changes anything.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calls.hpp"

namespace zarqo {

// The argument names that a list's messages carry.
struct list_names {
    const char* count;
    const char* sub;
    const char* val;
};

// n values at distinct indices in [0, end), in ascending index order.
// Entry is any {index, value} pair type.
template <class Entry, class Index>
std::vector<Entry> distinct_entries(const list_names& names, int64_t n, const Index* sub, const double* val,
                                    int64_t end) {
    require_count(names.count, n);
    require_array(names.sub, sub, n);
    require_array(names.val, val, n);
    std::vector<Entry> given;
    given.reserve(n);
    for (int64_t k = 0; k < n; ++k) {
        require_index(names.sub, sub[k], end);
        given.push_back({sub[k], val[k]});
    }
    std::stable_sort(given.begin(), given.end(), [](const Entry& x, const Entry& y) { return x.index < y.index; });
    for (std::size_t k = 1; k < given.size(); ++k)
        if (given[k].index == given[k - 1].index)
            fail(ZRQ_RES_ERR_INCONSISTENT, "Index %lld stands twice in %s.", static_cast<long long>(given[k].index),
                 names.sub);
    return given;
}

// An array of a list's entries (or of an output) from position ptr on;
// null stays null.
template <class T>
T* at(T* entries, int64_t ptr) {
    return entries ? entries + ptr : nullptr;
}

// Item k of a compressed list reads positions [ptr, ptr + num) of its m
// entries; the range must lie within them.
void require_span(const char* list, int64_t k, int64_t ptr, int64_t num, int64_t m);

}  // namespace zarqo
