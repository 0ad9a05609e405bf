// A plain minimum-degree ordering on the elimination graph: eliminate a
// vertex of least degree, join its neighbours into a clique, repeat. Good
// for the small matrices the stand-in factors.
#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "sparse_cholesky.hpp"

namespace zarqo {

std::vector<int32_t> minimum_degree_order(const sparse_columns& lower) {
    const int32_t n = lower.n;
    std::vector<std::vector<int32_t>> adjacent(n);
    for (int32_t j = 0; j < n; ++j)
        for (int64_t p = lower.start[j]; p < lower.start[j + 1]; ++p) {
            const int32_t i = lower.rows[p];
            if (i == j) continue;
            adjacent[i].push_back(j);
            adjacent[j].push_back(i);
        }
    for (auto& a : adjacent) {
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
    }

    std::set<std::pair<std::size_t, int32_t>> by_degree;
    for (int32_t v = 0; v < n; ++v) by_degree.insert({adjacent[v].size(), v});

    std::vector<int32_t> order;
    order.reserve(n);
    std::vector<int32_t> merged;
    while (!by_degree.empty()) {
        const int32_t v = by_degree.begin()->second;
        by_degree.erase(by_degree.begin());
        order.push_back(v);
        const std::vector<int32_t> clique = std::move(adjacent[v]);
        for (int32_t u : clique) {
            std::vector<int32_t>& a = adjacent[u];
            by_degree.erase({a.size(), u});
            // a without v, joined with the clique without u.
            merged.clear();
            std::set_union(a.begin(), a.end(), clique.begin(), clique.end(), std::back_inserter(merged));
            merged.erase(std::remove_if(merged.begin(), merged.end(), [&](int32_t w) { return w == u || w == v; }),
                         merged.end());
            a.swap(merged);
            by_degree.insert({a.size(), u});
        }
    }
    return order;
}

}  // namespace zarqo
