// Coefficients of PSD variables in the rows of a task (the affine
// expressions; by the same means constraints and the objective), in two
// forms that are kept apart: weighted sums of matrices of the symmetric
// matrix store, and block triplets (one element of the lower triangle of
// a variable's coefficient). Rows are numbered by Row; both forms follow
// the PSD variables, and the rows, when some are removed.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "renumbering.hpp"

namespace zarqo {

// One matrix of the symmetric matrix store and its weight.
struct psd_term {
    int64_t matidx;
    double weight;
};
using weighted_sum = std::vector<psd_term>;

// renumbered[j]: the new number of PSD variable j, -1 when it is removed.
using barvar_numbers = std::vector<int32_t>;

template <class Row>
class weighted_sums {
public:
    // Entries (row, barvar) of the given terms, which are kept as given.
    void put(Row row, int32_t barvar, weighted_sum terms) { entries_[{row, barvar}] = std::move(terms); }
    void clear_row(Row row) { entries_.erase(first(row), last(row)); }
    void replace_row(Row row, std::vector<std::pair<int32_t, weighted_sum>> entries) {
        clear_row(row);
        for (auto& [barvar, terms] : entries) entries_.emplace(key{row, barvar}, std::move(terms));
    }

    int32_t row_entries(Row row) const { return static_cast<int32_t>(std::distance(first(row), last(row))); }
    int64_t row_terms(Row row) const {
        int64_t n = 0;
        for (auto it = first(row), end = last(row); it != end; ++it) n += static_cast<int64_t>(it->second.size());
        return n;
    }

    // The entries of a row in ascending barvar order; the terms of entry k
    // at [ptrterm[k], ptrterm[k] + numterm[k]). Null arrays are not written.
    void write_row(Row row, int32_t* barvar, int64_t* ptrterm, int64_t* numterm, int64_t* termidx,
                   double* termweight) const {
        int64_t k = 0, at = 0;
        for (auto it = first(row), end = last(row); it != end; ++it, ++k) {
            const weighted_sum& terms = it->second;
            if (barvar) barvar[k] = it->first.second;
            if (ptrterm) ptrterm[k] = at;
            if (numterm) numterm[k] = static_cast<int64_t>(terms.size());
            for (const psd_term& t : terms) {
                if (termidx) termidx[at] = t.matidx;
                if (termweight) termweight[at] = t.weight;
                ++at;
            }
        }
    }

    int64_t count() const { return static_cast<int64_t>(entries_.size()); }
    // f(row, barvar, terms) for every entry, by row and then barvar.
    template <class F>
    void for_each(F&& f) const {
        for (const auto& [k, terms] : entries_) f(k.first, k.second, terms);
    }
    // f(barvar, terms) for every entry of a row, in ascending barvar order.
    template <class F>
    void for_each_in_row(Row row, F&& f) const {
        for (auto it = first(row), end = last(row); it != end; ++it) f(it->first.second, it->second);
    }
    // The terms of entry (row, barvar); null when there is none.
    const weighted_sum* find(Row row, int32_t barvar) const {
        auto it = entries_.find({row, barvar});
        return it == entries_.end() ? nullptr : &it->second;
    }

    void renumber_barvars(const barvar_numbers& renumbered) {
        renumber([&](const key& k) { return key{k.first, renumbered[k.second]}; });
    }
    // renumbered[row]: the row's new number, -1 when it is removed.
    void renumber_rows(const std::vector<Row>& renumbered) {
        renumber([&](const key& k) { return key{renumbered[k.first], k.second}; });
    }

private:
    using key = std::pair<Row, int32_t>;
    // Drops the entries whose new key has a -1 in it. The renumbering
    // keeps the order, so the kept entries go in at the end.
    template <class NewKey>
    void renumber(NewKey new_key) {
        std::map<key, weighted_sum> kept;
        for (auto& [k, terms] : entries_) {
            const key renamed = new_key(k);
            if (renamed.first >= 0 && renamed.second >= 0)
                kept.emplace_hint(kept.end(), renamed, std::move(terms));
        }
        entries_.swap(kept);
    }
    using iterator = typename std::map<key, weighted_sum>::const_iterator;
    iterator first(Row row) const { return entries_.lower_bound({row, 0}); }
    iterator last(Row row) const {
        return row == std::numeric_limits<Row>::max() ? entries_.end() : entries_.lower_bound({row + 1, 0});
    }

    std::map<key, weighted_sum> entries_;
};

template <class Row>
class block_triplets {
public:
    // (row, barvar, subk, subl) with subl <= subk.
    using position = std::tuple<Row, int32_t, int32_t, int32_t>;

    int64_t count() const { return static_cast<int64_t>(values_.size()); }
    void put(const position& p, double value) { values_[p] = value; }
    void clear_row(Row row) { values_.erase(first(row), last(row)); }

    int64_t row_count(Row row) const { return static_cast<int64_t>(std::distance(first(row), last(row))); }
    // f(barvar, subk, subl, value) for every triplet of a row, in order.
    template <class F>
    void for_each_in_row(Row row, F&& f) const {
        for (auto it = first(row), end = last(row); it != end; ++it)
            f(std::get<1>(it->first), std::get<2>(it->first), std::get<3>(it->first), it->second);
    }

    // Every triplet, by row, barvar, subk and subl. Null arrays are not written.
    void write_all(Row* row, int32_t* barvar, int32_t* subk, int32_t* subl, double* value) const {
        std::size_t k = 0;
        for (const auto& [p, v] : values_) {
            if (row) row[k] = std::get<0>(p);
            if (barvar) barvar[k] = std::get<1>(p);
            if (subk) subk[k] = std::get<2>(p);
            if (subl) subl[k] = std::get<3>(p);
            if (value) value[k] = v;
            ++k;
        }
    }

    void renumber_barvars(const barvar_numbers& renumbered) {
        renumber([&](const position& p) {
            return position{std::get<0>(p), renumbered[std::get<1>(p)], std::get<2>(p), std::get<3>(p)};
        });
    }
    void renumber_rows(const std::vector<Row>& renumbered) {
        renumber([&](const position& p) {
            return position{renumbered[std::get<0>(p)], std::get<1>(p), std::get<2>(p), std::get<3>(p)};
        });
    }

private:
    using iterator = typename std::map<position, double>::const_iterator;
    iterator first(Row row) const { return values_.lower_bound({row, 0, 0, 0}); }
    iterator last(Row row) const {
        return row == std::numeric_limits<Row>::max() ? values_.end() : values_.lower_bound({row + 1, 0, 0, 0});
    }
    // As for the weighted sums: a -1 in the new position drops the triplet.
    template <class NewPosition>
    void renumber(NewPosition new_position) {
        std::map<position, double> kept;
        for (const auto& [p, v] : values_) {
            const position renamed = new_position(p);
            if (std::get<0>(renamed) >= 0 && std::get<1>(renamed) >= 0) kept.emplace_hint(kept.end(), renamed, v);
        }
        values_.swap(kept);
    }

    std::map<position, double> values_;
};

}  // namespace zarqo
