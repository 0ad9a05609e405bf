/*
 * Translates bounds and column starts into COIN-OR's conventions, and its messages and basis
 * statuses back into the library's.
 */
#include "coin_adapter.hpp"

#include <climits>
#include <cmath>

#include "calls.hpp"

namespace zarqo {
namespace {

// Works on a copy, so the program keeps its real infinities.
std::vector<double> coin_values(const std::vector<double>& values) {
    std::vector<double> out(values);
    for (double& v : out)
        if (std::isinf(v)) v = v > 0 ? COIN_DBL_MAX : -COIN_DBL_MAX;
    return out;
}

}  // namespace

int log_handler::print() {
    events_->log(std::string(messageBuffer()) + "\n");
    return 0;
}

// The last start is the number of nonzeros and the largest of the starts, so testing it alone
// covers the narrowing of them all.
coin_program::coin_program(const program& p)
    : col_lower(coin_values(p.col_lower)),
      col_upper(coin_values(p.col_upper)),
      row_lower(coin_values(p.row_lower)),
      row_upper(coin_values(p.row_upper)) {
    if (p.starts.back() > std::numeric_limits<CoinBigIndex>::max())
        fail(ZRQ_RES_ERR_SIZE, "%lld nonzeros are more than the solver takes.", static_cast<long long>(p.starts.back()));
    starts.assign(p.starts.begin(), p.starts.end());
}

// Equal bounds give ZRQ_SK_FIX at whichever side CLP reports: bounds 2 and 2 at the lower bound
// are fixed, bounds 0 and 5 are low.
int32_t key_of(ClpSimplex::Status status, double lower, double upper) {
    switch (status) {
        case ClpSimplex::basic: return ZRQ_SK_BAS;
        case ClpSimplex::isFixed: return ZRQ_SK_FIX;
        case ClpSimplex::atLowerBound: return lower == upper ? ZRQ_SK_FIX : ZRQ_SK_LOW;
        case ClpSimplex::atUpperBound: return lower == upper ? ZRQ_SK_FIX : ZRQ_SK_UPR;
        default: return ZRQ_SK_SUPBAS;  // free or superbasic: nonbasic between its bounds
    }
}

}  // namespace zarqo
