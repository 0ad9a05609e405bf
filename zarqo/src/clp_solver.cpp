// Continuous programs through COIN-OR CLP: the dual simplex for linear
// ones, the interior-point method for a quadratic objective.
#include <coin/ClpEventHandler.hpp>
#include <coin/ClpSolve.hpp>
#include <coin/CoinPackedMatrix.hpp>

#include "certificates.hpp"
#include "coin_adapter.hpp"
#include "polish.hpp"
#include "zarqo.h"

namespace zarqo {
namespace {

// Each iteration as a progress report; a stop request ends the solve.
class iteration_reports : public ClpEventHandler {
public:
    iteration_reports(solve_events& events, int32_t caller) : events_(&events), caller_(caller) {}
    int event(Event which) override {
        if (which != endOfIteration) return -1;
        return events_->progress(caller_) ? stopped_by_us : -1;
    }
    ClpEventHandler* clone() const override { return new iteration_reports(*this); }

    static constexpr int stopped_by_us = 5;

private:
    solve_events* events_;
    int32_t caller_;
};

// The lower triangle by columns.
CoinPackedMatrix quadratic_matrix(const program& p) {
    std::vector<int> rows, cols;
    std::vector<double> values;
    for (const qterm& t : p.q) {
        rows.push_back(t.i);
        cols.push_back(t.j);
        values.push_back(t.value);
    }
    CoinPackedMatrix q(true, rows.data(), cols.data(), values.data(), static_cast<CoinBigIndex>(values.size()));
    q.setDimensions(p.numvar, p.numvar);
    return q;
}

outcome outcome_of(int status) {
    switch (status) {
        case 0: return outcome::optimal;
        case 1: return outcome::primal_infeasible;
        case 2: return outcome::dual_infeasible;
        case iteration_reports::stopped_by_us: return outcome::stopped;
        default: return outcome::stalled;
    }
}

// The answer CLP holds now; the basis only for a linear program. A
// solver that stalled leaves its last point.
answer read_answer(ClpSimplex& s, const program& p, bool with_basis) {
    answer a;
    a.status = outcome_of(s.status());
    a.iterations = s.numberIterations();
    if (a.status != outcome::optimal && a.status != outcome::stalled) return a;
    a.x.assign(s.primalColumnSolution(), s.primalColumnSolution() + p.numvar);
    a.activity.assign(s.primalRowSolution(), s.primalRowSolution() + p.numcon);
    a.y.assign(s.dualRowSolution(), s.dualRowSolution() + p.numcon);
    if (with_basis && a.status == outcome::optimal) {
        for (int32_t i = 0; i < p.numcon; ++i)
            a.row_keys.push_back(key_of(s.getRowStatus(i), p.row_lower[i], p.row_upper[i]));
        for (int32_t j = 0; j < p.numvar; ++j)
            a.col_keys.push_back(key_of(s.getColumnStatus(j), p.col_lower[j], p.col_upper[j]));
    }
    return a;
}

}  // namespace

answer solve_continuous(const program& p, solve_events& events) {
    const coin_program coin(p);
    ClpSimplex s;
    log_handler log(events);
    s.passInMessageHandler(&log);
    s.loadProblem(p.numvar, p.numcon, coin.starts.data(), p.rows.data(), p.values.data(), coin.col_lower.data(),
                  coin.col_upper.data(), p.cost.data(), coin.row_lower.data(), coin.row_upper.data());
    s.setOptimizationDirection(p.maximize ? -1.0 : 1.0);
    iteration_reports reports(events, ZRQ_CALLBACK_SIMPLEX_ITERATION);
    s.passInEventHandler(&reports);
    if (p.q.empty()) {
        s.dual();
        return read_answer(s, p, true);
    }
    // CLP's quadratic simplex can loop without end (on an unbounded
    // program always): an unbounded program is told by its ray, the others
    // are solved by the interior-point method alone, which stops short of
    // the bounds that bind, and polished by an active-set step of our own.
    if (dual_infeasibility_certificate(p)) {
        answer unbounded;
        unbounded.status = outcome::dual_infeasible;
        return unbounded;
    }
    // Above log level 0 the interior-point code prints to standard output.
    s.setLogLevel(0);
    s.loadQuadraticObjective(quadratic_matrix(p));
    ClpSolve options;
    options.setSolveType(ClpSolve::useBarrierNoCross);
    options.setPresolveType(ClpSolve::presolveOff);
    s.initialSolve(options);
    answer interior = read_answer(s, p, false);
    if (interior.status != outcome::optimal && interior.status != outcome::stalled) return interior;
    if (std::optional<answer> exact = polished(p, interior); exact && is_optimum(p, *exact)) return *exact;
    return interior;
}

}  // namespace zarqo
