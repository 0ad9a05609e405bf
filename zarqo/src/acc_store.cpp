/*
 * Changes the list of ACCs while keeping the row total and the capacity in step with it. Indices
 * and sizes are taken as checked by the caller, and append reserves its space before moving an ACC
 * in, so that a failed allocation changes nothing.
 */
#include "acc_store.hpp"

namespace zarqo {

void acc_store::append(std::vector<acc> added) {
    int64_t rows = 0;
    for (const acc& a : added) rows += a.rows();
    accs_.reserve(accs_.size() + added.size());
    for (acc& a : added) accs_.push_back(std::move(a));
    rows_ += rows;
    capacity_ = std::max(capacity_, count());
}

void acc_store::replace(const std::vector<int64_t>& at, std::vector<acc> replacements) {
    for (std::size_t k = 0; k < at.size(); ++k) {
        acc& held = accs_[at[k]];
        // The difference is taken while the old ACC is still in place: of 6 rows in all, 2
        // replaced by 5 gives 9.
        rows_ += replacements[k].rows() - held.rows();
        held = std::move(replacements[k]);
    }
}

void acc_store::put_b(int64_t k, const double* b) {
    std::vector<double>& held = accs_[k].b;
    if (b)
        std::copy_n(b, held.size(), held.begin());
    else
        std::fill(held.begin(), held.end(), 0.0);
}

}  // namespace zarqo
