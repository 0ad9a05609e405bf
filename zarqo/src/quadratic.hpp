// Quadratic terms: the objective's Q and one Q^k per constraint, each a
// symmetric matrix over the variables held by its lower triangle.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace zarqo {

struct qterm {
    int32_t i, j;  // i >= j
    double value;
};

class lower_triangle {
public:
    int64_t size() const { return static_cast<int64_t>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    double get(int32_t i, int32_t j) const;
    // A zero value removes the entry.
    void set(int32_t i, int32_t j, double value);
    // By row, then column.
    std::vector<qterm> terms() const;
    // Drops the entries of removed variables; later variables move up.
    void remove_variables(const std::vector<bool>& removed);

    // x'Qx / 2.
    double half_form(const double* x) const;
    // out += Q x, over the whole symmetric matrix.
    void multiply_add(const double* x, double* out) const;

private:
    std::map<std::pair<int32_t, int32_t>, double> entries_;
};

struct quadratic_terms {
    lower_triangle objective;
    std::vector<lower_triangle> constraints;  // one per constraint

    int64_t nonzeros() const;
    bool any_constraint_terms() const;
};

}  // namespace zarqo
