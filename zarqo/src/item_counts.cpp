#include "item_counts.hpp"

namespace zarqo {

// The kinds whose stores do not exist yet hold no items; each store
// answers here in one line once it does.
int32_t cone_count(const task&) { return 0; }
int32_t barvar_count(const task&) { return 0; }
int64_t domain_count(const task&) { return 0; }
int64_t djc_count(const task&) { return 0; }
int64_t acc_count(const task&) { return 0; }
int32_t intvar_count(const task&) { return 0; }
int64_t qnz_count(const task&) { return 0; }

int64_t item_count(const task& t, item_kind kind) {
    switch (kind) {
        case item_kind::constraint: return t.data.numcon;
        case item_kind::variable: return t.data.numvar;
        case item_kind::cone: return cone_count(t);
        case item_kind::barvar: return barvar_count(t);
        case item_kind::domain: return domain_count(t);
        case item_kind::djc: return djc_count(t);
        case item_kind::acc: return acc_count(t);
    }
    return 0;
}

}  // namespace zarqo
