/*
 * Turns the caller's index and value arrays into lines of A: gather_range checks one compressed
 * span and hands it to gather_line, which adds to a truncation count that warn_dropped later
 * reports.
 */
#include "amatrix_input.hpp"

namespace zarqo {

line gather_line(const list_names& names, int64_t n, const int32_t* sub, const double* val, int32_t end,
                 truncation& trunc) {
    line kept;
    // Repeats are tested before truncation, so an index given twice is refused even if one value
    // would be dropped.
    for (const entry& e : distinct_entries<entry>(names, n, sub, val, end))
        if (trunc.keeps(e.value)) kept.push_back(e);
    return kept;
}

line gather_range(int64_t k, const int64_t* ptrb, const int64_t* ptre, const int32_t* asub, const double* aval,
                  int32_t end, truncation& trunc) {
    const int64_t b = ptrb[k], e = ptre[k];
    if (b < 0) fail(ZRQ_RES_ERR_INDEX, "ptrb[%lld] is negative.", static_cast<long long>(k));
    // Equal bounds pass and give an empty line.
    if (e < b) fail(ZRQ_RES_ERR_INCONSISTENT, "ptre[%lld] lies before ptrb[%lld].", static_cast<long long>(k),
                    static_cast<long long>(k));
    return gather_line({"ptre - ptrb", "asub", "aval"}, e - b, at(asub, b), at(aval, b), end, trunc);
}

void warn_dropped(const task& t, const truncation& trunc) {
    if (trunc.dropped > 0)
        emit(t, ZRQ_STREAM_WRN,
             text("%lld values at most the truncation tolerance %g were dropped.\n",
                  static_cast<long long>(trunc.dropped), trunc.tolzero));
}

}  // namespace zarqo
