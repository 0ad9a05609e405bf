/*
 * Keeps a sparse matrix in two ordered containers: a map from (afe, var) to the value, and a set
 * of (var, afe) that finds the entries of a column without scanning the rows. Each change must
 * reach both, or clearing by column would miss entries. Replacing a row or column clears it and
 * then sets the new entries one by one. Readers walk the map alone, whose key order gives rows
 * first and variables within them.
 */
#include "f_store.hpp"

#include <climits>

#include "renumbering.hpp"

namespace zarqo {

std::map<f_store::row_key, double>::const_iterator f_store::row_begin(int64_t afe) const {
    // INT32_MIN is the smallest possible var, so this finds the row's first entry, or the place
    // where it would stand.
    return entries_.lower_bound({afe, INT32_MIN});
}

std::map<f_store::row_key, double>::const_iterator f_store::row_end(int64_t afe) const {
    // The last possible row has no successor, and afe + 1 would overflow.
    return afe == INT64_MAX ? entries_.end() : entries_.lower_bound({afe + 1, INT32_MIN});
}

int32_t f_store::row_nonzeros(int64_t afe) const {
    // Map iterators advance step by step, so the cost grows with the row's length.
    return static_cast<int32_t>(std::distance(row_begin(afe), row_end(afe)));
}

void f_store::set(int64_t afe, int32_t var, double value) {
    entries_[{afe, var}] = value;
    // When the entry exists already, its value is overwritten above and this insert changes
    // nothing.
    columns_.insert({var, afe});
}

void f_store::clear_row(int64_t afe) {
    auto first = row_begin(afe), last = row_end(afe);
    // The index goes first, because its keys are read from the map entries that the next line
    // erases.
    for (auto it = first; it != last; ++it) columns_.erase({it->first.second, afe});
    entries_.erase(first, last);
}

void f_store::clear_column(int32_t var) {
    auto first = columns_.lower_bound({var, INT64_MIN});
    auto last = var == INT32_MAX ? columns_.end() : columns_.lower_bound({var + 1, INT64_MIN});
    for (auto it = first; it != last; ++it) entries_.erase({it->second, var});
    columns_.erase(first, last);
}

void f_store::replace_row(int64_t afe, const std::vector<f_row_entry>& entries) {
    clear_row(afe);
    for (const f_row_entry& e : entries) set(afe, e.index, e.value);
}

void f_store::replace_column(int32_t var, const std::vector<f_column_entry>& entries) {
    clear_column(var);
    for (const f_column_entry& e : entries) set(e.index, var, e.value);
}

void f_store::write_row(int64_t afe, int32_t* var, double* val) const {
    std::size_t k = 0;
    for (auto it = row_begin(afe), last = row_end(afe); it != last; ++it, ++k) {
        if (var) var[k] = it->first.second;
        if (val) val[k] = it->second;
    }
}

void f_store::write_all(int64_t* afe, int32_t* var, double* val) const {
    std::size_t k = 0;
    for (const auto& [key, value] : entries_) {
        if (afe) afe[k] = key.first;
        if (var) var[k] = key.second;
        if (val) val[k] = value;
        ++k;
    }
}

// The vector must reach up to the largest var stored, as each one is looked up in it.
void f_store::remove_columns(const std::vector<bool>& removed) {
    const std::vector<int32_t> renumbered = numbers_after_removal<int32_t>(removed);
    // Renumbering keeps the order within each row and each column.
    std::map<row_key, double> kept;
    std::set<column_key> kept_columns;
    for (const auto& [key, value] : entries_) {
        const int32_t var = renumbered[key.second];
        // Keys arrive in ascending order, so the hint at the end makes each insertion constant
        // time.
        if (var >= 0) kept.emplace_hint(kept.end(), row_key{key.first, var}, value);
    }
    for (const column_key& key : columns_) {
        const int32_t var = renumbered[key.first];
        if (var >= 0) kept_columns.emplace_hint(kept_columns.end(), var, key.second);
    }
    // Swapped only when both copies are complete, so an allocation failure above leaves the store
    // as it was.
    entries_.swap(kept);
    columns_.swap(kept_columns);
}

}  // namespace zarqo
