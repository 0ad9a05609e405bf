// What the CLP and CBC adapters share: the program in COIN-OR's terms,
// the solver's messages on the log, and status keys from basis statuses.
#pragma once

#include <coin/ClpSimplex.hpp>
#include <coin/CoinMessageHandler.hpp>

#include <vector>

#include "program.hpp"

namespace zarqo {

// Each message of the solver as one log line.
class log_handler : public CoinMessageHandler {
public:
    explicit log_handler(solve_events& events) : events_(&events) { setLogLevel(1); }
    int print() override;
    CoinMessageHandler* clone() const override { return new log_handler(*this); }

private:
    solve_events* events_;
};

// The program's arrays as COIN-OR takes them: infinities as COIN_DBL_MAX,
// column starts as CoinBigIndex (ZRQ_RES_ERR_SIZE when A does not fit).
struct coin_program {
    std::vector<CoinBigIndex> starts;
    std::vector<double> col_lower, col_upper, row_lower, row_upper;

    explicit coin_program(const program& p);
};

// The status key of an item from its basis status and bounds.
int32_t key_of(ClpSimplex::Status status, double lower, double upper);

}  // namespace zarqo
