// Programs with integer variables through COIN-OR CBC: branch and bound
// over CLP relaxations.
#include <coin/CbcEventHandler.hpp>
#include <coin/CbcModel.hpp>
#include <coin/OsiClpSolverInterface.hpp>

#include "coin_adapter.hpp"
#include "zarqo.h"

namespace zarqo {
namespace {

// Each node as a progress report; a stop request ends the search.
class node_reports : public CbcEventHandler {
public:
    // The events object is borrowed and must outlive every clone of the handler.
    explicit node_reports(solve_events& events) : events_(&events) {}
    CbcAction event(CbcEvent which) override {
        if (which != node) return noAction;
        if (!events_->progress(ZRQ_CALLBACK_MIO_NODE)) return noAction;
        stopped_ = true;
        return stop;
    }
    // The clone copies the stop flag but shares the events pointer. A flag raised in one copy is
    // not seen by the others, so the result has to be read from the copy that the search used.
    CbcEventHandler* clone() const override { return new node_reports(*this); }
    bool stopped() const { return stopped_; }

private:
    solve_events* events_;
    bool stopped_ = false;
};

}  // namespace

answer solve_integer(const program& p, solve_events& events) {
    const coin_program coin(p);
    log_handler log(events);
    OsiClpSolverInterface relaxation;
    relaxation.passInMessageHandler(&log);
    relaxation.loadProblem(p.numvar, p.numcon, coin.starts.data(), p.rows.data(), p.values.data(),
                           coin.col_lower.data(), coin.col_upper.data(), p.cost.data(), coin.row_lower.data(),
                           coin.row_upper.data());
    // COIN-OR minimizes with sense 1 and maximizes with -1; the costs stay unchanged.
    relaxation.setObjSense(p.maximize ? -1.0 : 1.0);
    for (int32_t j = 0; j < p.numvar; ++j)
        if (p.integer[j]) relaxation.setInteger(j);

    // CBC takes an unbounded relaxation for an infeasible task: the
    // relaxation is solved first.
    relaxation.initialSolve();
    answer a;
    // An unbounded relaxation does not show that an integer point exists, hence the combined
    // status. The answer carries no point.
    if (relaxation.isProvenDualInfeasible()) {
        a.status = outcome::infeasible_or_unbounded;
        return a;
    }
    if (relaxation.isProvenPrimalInfeasible()) {
        a.status = outcome::primal_infeasible;
        return a;
    }

    CbcModel model(relaxation);
    model.passInMessageHandler(&log);
    // The model works on its own clone of the relaxation, so the log handler goes to that solver
    // as well.
    model.solver()->passInMessageHandler(&log);
    model.setLogLevel(1);
    node_reports reports(events);
    model.passInEventHandler(&reports);
    model.branchAndBound();

    // The model keeps its own copy of the handler.
    const bool stopped = static_cast<const node_reports*>(model.getEventHandler())->stopped();
    a.iterations = model.getIterationCount();
    a.nodes = model.getNodeCount();
    const double* best = model.bestSolution();
    // A proof outranks a stop request: a search stopped after optimality was proven still reports
    // optimal. Without a proof, a stopped search is feasible if it has a point and stopped if it
    // has none; any other ending is stalled, and then even an existing point is withheld.
    if (model.isProvenInfeasible())
        a.status = outcome::primal_infeasible;
    else if (model.isProvenOptimal() && best)
        a.status = outcome::optimal;
    else if (stopped)
        a.status = best ? outcome::feasible : outcome::stopped;
    else
        a.status = outcome::stalled;
    if (best && (a.status == outcome::optimal || a.status == outcome::feasible)) {
        // The point belongs to the model, which ends with this function, so it is copied.
        a.x.assign(best, best + p.numvar);
        a.activity = p.times(a.x);
        a.bound = model.getBestPossibleObjValue();
    }
    return a;
}

}  // namespace zarqo
