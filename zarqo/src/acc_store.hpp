// A task's affine conic constraints (ACCs). ACC k binds one domain and as
// many rows as the domain has dimensions; row r names an affine expression
// a_r and a constant b_r, and its value is (F x + <barF, barX> + g)[a_r]
// - b_r. The ACC holds when the vector of its row values lies in its
// domain. ACCs are numbered in the order of appending; the rows of all of
// them, ACC by ACC, are numbered 0 ... rows() - 1.
//
// The store keeps indices only: what a row's affine expression holds is
// read from the AFE store when it is needed, so that a later change of an
// AFE shows in every ACC that names it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zarqo {

struct acc {
    int64_t domain;
    std::vector<int64_t> afe;  // one per row
    std::vector<double> b;     // one per row

    int64_t rows() const { return static_cast<int64_t>(afe.size()); }
};

class acc_store {
public:
    int64_t count() const { return static_cast<int64_t>(accs_.size()); }
    // The rows of all ACCs together.
    int64_t rows() const { return rows_; }
    int64_t capacity() const { return capacity_; }
    void set_capacity(int64_t capacity) { capacity_ = capacity; }

    const acc& operator[](int64_t k) const { return accs_[k]; }
    // Every ACC in index order: its domain, its AFE indices and b.
    const std::vector<acc>& all() const { return accs_; }

    // ACCs that were checked before: appended in order, or each put in
    // place of ACC at[k]. Neither fails halfway.
    void append(std::vector<acc> added);
    void replace(const std::vector<int64_t>& at, std::vector<acc> replacements);
    void put_b(int64_t k, const double* b);  // the ACC's rows() values; null: zeros
    void put_b(int64_t k, int64_t j, double value) { accs_[k].b[j] = value; }

    // f(row, afe, b) for every row of every ACC, in row order.
    template <class F>
    void for_each_row(F&& f) const {
        int64_t row = 0;
        for (const acc& a : accs_)
            for (int64_t r = 0; r < a.rows(); ++r) f(row++, a.afe[r], a.b[r]);
    }

private:
    std::vector<acc> accs_;
    int64_t rows_ = 0;
    int64_t capacity_ = 0;  // never below the number held
};

}  // namespace zarqo
