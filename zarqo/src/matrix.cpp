#include "matrix.hpp"

namespace zarqo {

int64_t matrix::nonzeros() const {
    int64_t n = 0;
    for (const auto& col : cols_) n += static_cast<int64_t>(col.size());
    return n;
}

double matrix::get(int32_t i, int32_t j) const {
    const auto& col = cols_[j];
    auto it = col.find(i);
    return it == col.end() ? 0.0 : it->second;
}

void matrix::set(int32_t i, int32_t j, double value) {
    if (value == 0.0)
        cols_[j].erase(i);
    else
        cols_[j][i] = value;
}

line matrix::column(int32_t j) const {
    line out;
    out.reserve(cols_[j].size());
    for (const auto& [i, v] : cols_[j]) out.push_back({i, v});
    return out;
}

line matrix::row(int32_t i) const {
    line out;
    for (int32_t j = 0; j < columns(); ++j) {
        auto it = cols_[j].find(i);
        if (it != cols_[j].end()) out.push_back({j, it->second});
    }
    return out;
}

void matrix::replace_column(int32_t j, const line& entries) {
    auto& col = cols_[j];
    col.clear();
    for (const entry& e : entries) col[e.index] = e.value;
}

void matrix::replace_row(int32_t i, const line& entries) {
    for (auto& col : cols_) col.erase(i);
    for (const entry& e : entries) cols_[e.index][i] = e.value;
}

void matrix::remove_rows(const std::vector<bool>& removed) {
    // New number of each kept row: its old number less the removed rows before it.
    std::vector<int32_t> renumbered(removed.size());
    int32_t next = 0;
    for (std::size_t i = 0; i < removed.size(); ++i) renumbered[i] = removed[i] ? -1 : next++;
    for (auto& col : cols_) {
        std::map<int32_t, double> kept;
        for (const auto& [i, v] : col)
            if (renumbered[i] >= 0) kept.emplace_hint(kept.end(), renumbered[i], v);
        col.swap(kept);
    }
}

void matrix::remove_columns(const std::vector<bool>& removed) {
    std::vector<std::map<int32_t, double>> kept;
    kept.reserve(cols_.size());
    for (std::size_t j = 0; j < cols_.size(); ++j)
        if (!removed[j]) kept.push_back(std::move(cols_[j]));
    cols_.swap(kept);
}

int64_t matrix::count(int32_t firsti, int32_t lasti, int32_t firstj, int32_t lastj) const {
    int64_t n = 0;
    for (int32_t j = firstj; j < lastj; ++j) {
        const auto& col = cols_[j];
        n += std::distance(col.lower_bound(firsti), col.lower_bound(lasti));
    }
    return n;
}

void matrix::export_columns(std::vector<int64_t>& starts, std::vector<int32_t>& rows,
                            std::vector<double>& values) const {
    const int64_t nz = nonzeros();
    starts.assign(1, 0);
    starts.reserve(cols_.size() + 1);
    rows.clear();
    rows.reserve(nz);
    values.clear();
    values.reserve(nz);
    for (const auto& col : cols_) {
        for (const auto& [i, v] : col) {
            rows.push_back(i);
            values.push_back(v);
        }
        starts.push_back(static_cast<int64_t>(rows.size()));
    }
}

}  // namespace zarqo
