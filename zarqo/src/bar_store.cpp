/*
 * Numbers weighted-sum entries on demand and renumbers both coefficient forms when constraints or
 * PSD variables are removed. Renumbering reaches the sums through change(), which marks the
 * numbering stale, so the next at() rebuilds it. Removing constraints leaves barC alone, since its
 * one row is the objective.
 */
#include "bar_store.hpp"

namespace zarqo {

indexed_sums::entry indexed_sums::at(int64_t idx) {
    if (!indexed_) {
        order_.clear();
        order_.reserve(sums_.count());
        sums_.for_each([&](int32_t row, int32_t barvar, const weighted_sum&) { order_.emplace_back(row, barvar); });
        indexed_ = true;
    }
    // idx is not checked here; the caller must have compared it with count().
    const auto [row, barvar] = order_[idx];
    return {row, barvar, *sums_.find(row, barvar)};
}

void bar_store::remove_constraints(const std::vector<bool>& removed) {
    const std::vector<int32_t> renumbered = numbers_after_removal<int32_t>(removed);
    a.change().renumber_rows(renumbered);
    a_blocks.renumber_rows(renumbered);
}

void bar_store::renumber_barvars(const barvar_numbers& renumbered) {
    a.change().renumber_barvars(renumbered);
    a_blocks.renumber_barvars(renumbered);
    c.change().renumber_barvars(renumbered);
    c_blocks.renumber_barvars(renumbered);
}

}  // namespace zarqo
