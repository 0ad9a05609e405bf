// The symmetric matrix store of a task: sparse symmetric matrices, each
// given by triplets of its lower triangle, which coefficients of PSD
// variables name by index. Append-only: a matrix's index is the number of
// matrices held before it. The triplets of all matrices lie in one run of
// arrays, so that storing and reading cost what they move.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zarqo {

class symmat_store {
public:
    int64_t count() const { return static_cast<int64_t>(matrices_.size()); }
    int32_t dim(int64_t idx) const { return matrices_[idx].dim; }
    int64_t nonzeros(int64_t idx) const { return matrices_[idx].nz; }

    // Room for num more matrices of nz triplets in all, so that the
    // appends that follow cannot fail halfway.
    void reserve(int64_t num, int64_t nz) {
        matrices_.reserve(matrices_.size() + num);
        subi_.reserve(subi_.size() + nz);
        subj_.reserve(subj_.size() + nz);
        val_.reserve(val_.size() + nz);
    }
    // Stores triplets that were checked before; returns the new index.
    int64_t append(int32_t dim, int64_t nz, const int32_t* subi, const int32_t* subj, const double* val) {
        matrices_.push_back({dim, static_cast<int64_t>(subi_.size()), nz});
        subi_.insert(subi_.end(), subi, subi + nz);
        subj_.insert(subj_.end(), subj, subj + nz);
        val_.insert(val_.end(), val, val + nz);
        return count() - 1;
    }
    // The triplets as given; null arrays are not written.
    void write(int64_t idx, int32_t* subi, int32_t* subj, double* val) const {
        const matrix& m = matrices_[idx];
        if (subi) std::copy_n(subi_.begin() + m.start, m.nz, subi);
        if (subj) std::copy_n(subj_.begin() + m.start, m.nz, subj);
        if (val) std::copy_n(val_.begin() + m.start, m.nz, val);
    }

    // f(subi, subj, value) for every triplet of matrix idx, as given.
    template <class F>
    void for_each(int64_t idx, F&& f) const {
        const matrix& m = matrices_[idx];
        for (int64_t k = m.start; k < m.start + m.nz; ++k) f(subi_[k], subj_[k], val_[k]);
    }

private:
    struct matrix {
        int32_t dim;
        int64_t start;  // of its triplets in the arrays
        int64_t nz;
    };
    std::vector<matrix> matrices_;
    std::vector<int32_t> subi_, subj_;
    std::vector<double> val_;
};

}  // namespace zarqo
