/*
 * Answers how many items of a kind the task data holds by asking the store that owns them, while
 * constraints and variables come from the plain counters. The name trimming uses the same counts,
 * so it must run after the stores have their new sizes.
 */
#include "item_counts.hpp"

namespace zarqo {

int32_t cone_count(const task_data& d) { return d.cones.count(); }
int32_t barvar_count(const task_data& d) { return d.barvars.count(); }
int64_t domain_count(const task_data& d) { return d.domains.count(); }
int64_t djc_count(const task_data& d) { return d.djcs.count(); }
int64_t acc_count(const task_data& d) { return d.accs.count(); }
int32_t intvar_count(const task_data& d) { return d.vartypes.integers(); }
int64_t qnz_count(const task_data& d) { return d.quad.nonzeros(); }

int64_t item_count(const task_data& d, item_kind kind) {
    switch (kind) {
        case item_kind::constraint: return d.numcon;
        case item_kind::variable: return d.numvar;
        case item_kind::cone: return cone_count(d);
        case item_kind::barvar: return barvar_count(d);
        case item_kind::domain: return domain_count(d);
        case item_kind::djc: return djc_count(d);
        case item_kind::acc: return acc_count(d);
    }
    return 0;
}

void fit_names(task_data& d) {
    // Relies on the item_kind values running from 0 to num_item_kinds - 1 without gaps.
    for (int k = 0; k < num_item_kinds; ++k) {
        const auto kind = static_cast<item_kind>(k);
        d.names.of(kind).truncate(item_count(d, kind));
    }
}

}  // namespace zarqo
