// The linear part F of a task's affine expressions: sparse rows over the
// scalar variables, with an index by variable so that work on a column
// costs what the column holds. Values are kept as given, zeros included.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace zarqo {

// An entry of one row (index: the variable) or of one column (index: the
// affine expression).
struct f_row_entry {
    int32_t index;
    double value;
};
struct f_column_entry {
    int64_t index;
    double value;
};

class f_store {
public:
    int64_t nonzeros() const { return static_cast<int64_t>(entries_.size()); }
    int32_t row_nonzeros(int64_t afe) const;

    void set(int64_t afe, int32_t var, double value);
    // The entries come in ascending index order, no index twice.
    void replace_row(int64_t afe, const std::vector<f_row_entry>& entries);
    void replace_column(int32_t var, const std::vector<f_column_entry>& entries);
    void clear_row(int64_t afe);
    void clear_column(int32_t var);

    // Row afe in ascending variable order; null arrays are not written.
    void write_row(int64_t afe, int32_t* var, double* val) const;
    // Every entry, by row and then variable.
    void write_all(int64_t* afe, int32_t* var, double* val) const;
    // f(var, value) for every entry of row afe, in ascending variable order.
    template <class F>
    void for_each_in_row(int64_t afe, F&& f) const {
        for (auto it = row_begin(afe), last = row_end(afe); it != last; ++it) f(it->first.second, it->second);
    }

    // Drops the entries of removed variables; later variables move up.
    void remove_columns(const std::vector<bool>& removed);

private:
    using row_key = std::pair<int64_t, int32_t>;     // (afe, var)
    using column_key = std::pair<int32_t, int64_t>;  // (var, afe)
    std::map<row_key, double>::const_iterator row_begin(int64_t afe) const;
    std::map<row_key, double>::const_iterator row_end(int64_t afe) const;

    std::map<row_key, double> entries_;
    std::set<column_key> columns_;  // the same entries, by variable
};

}  // namespace zarqo
