// The sparse constraint matrix A of a task, held by column.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace zarqo {

struct entry {
    int32_t index;  // the column of a row entry, the row of a column entry
    double value;
};
// The entries of one row or column, in ascending index order.
using line = std::vector<entry>;

class matrix {
public:
    int32_t columns() const { return static_cast<int32_t>(cols_.size()); }
    int64_t nonzeros() const;
    void add_columns(int32_t n) { cols_.resize(cols_.size() + n); }

    double get(int32_t i, int32_t j) const;
    // A zero value removes the entry.
    void set(int32_t i, int32_t j, double value);
    line column(int32_t j) const;
    line row(int32_t i) const;
    void replace_column(int32_t j, const line& entries);
    void replace_row(int32_t i, const line& entries);

    // Drops the marked rows or columns; those after them move up.
    void remove_rows(const std::vector<bool>& removed);
    void remove_columns(const std::vector<bool>& removed);

    // Nonzeros in rows [firsti, lasti) and columns [firstj, lastj).
    int64_t count(int32_t firsti, int32_t lasti, int32_t firstj, int32_t lastj) const;

    // The whole matrix by columns: column j holds the entries at positions
    // starts[j] to starts[j + 1] - 1 of rows and values, rows ascending.
    void export_columns(std::vector<int64_t>& starts, std::vector<int32_t>& rows, std::vector<double>& values) const;

private:
    std::vector<std::map<int32_t, double>> cols_;
};

}  // namespace zarqo
