#include "amatrix_input.hpp"

#include <algorithm>

namespace zarqo {

line gather_line(const line_names& names, int64_t n, const int32_t* sub, const double* val, int32_t end,
                 truncation& trunc) {
    require_count(names.count, n);
    require_array(names.sub, sub, n);
    require_array(names.val, val, n);
    line given;
    given.reserve(n);
    for (int64_t k = 0; k < n; ++k) {
        require_index(names.sub, sub[k], end);
        given.push_back({sub[k], val[k]});
    }
    std::stable_sort(given.begin(), given.end(), [](const entry& x, const entry& y) { return x.index < y.index; });
    for (std::size_t k = 1; k < given.size(); ++k)
        if (given[k].index == given[k - 1].index)
            fail(ZRQ_RES_ERR_INCONSISTENT, "Index %d stands twice in %s.", given[k].index, names.sub);
    line kept;
    for (const entry& e : given)
        if (trunc.keeps(e.value)) kept.push_back(e);
    return kept;
}

line gather_range(int64_t k, const int64_t* ptrb, const int64_t* ptre, const int32_t* asub, const double* aval,
                  int32_t end, truncation& trunc) {
    const int64_t b = ptrb[k], e = ptre[k];
    if (b < 0) fail(ZRQ_RES_ERR_INDEX, "ptrb[%lld] is negative.", static_cast<long long>(k));
    if (e < b) fail(ZRQ_RES_ERR_INCONSISTENT, "ptre[%lld] lies before ptrb[%lld].", static_cast<long long>(k),
                    static_cast<long long>(k));
    return gather_line({"ptre - ptrb", "asub", "aval"}, e - b, asub ? asub + b : nullptr, aval ? aval + b : nullptr, end, trunc);
}

void warn_dropped(const task& t, const truncation& trunc) {
    if (trunc.dropped > 0)
        emit(t, ZRQ_STREAM_WRN,
             text("%lld values at most the truncation tolerance %g were dropped.\n",
                  static_cast<long long>(trunc.dropped), trunc.tolzero));
}

}  // namespace zarqo
