/*
 * Carries a task through one optimization, from its data to stored solutions and figures.
 * optimize_task tests the data, builds a program from it and gives that to solve, with task_events
 * passing log lines and progress back to the task. keep_answer turns the answer into solutions in
 * the slots of the task, and record_information and outcome_line then read those slots, so both
 * must come after it. Every path that returns or refuses also records a response, and solutions of
 * an earlier run are cleared first.
 */
#include "optimizer.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

#include "calls.hpp"
#include "certificates.hpp"
#include "dense.hpp"
#include "information.hpp"
#include "items.hpp"
#include "program.hpp"
#include "solution_quality.hpp"
#include "solvable.hpp"

namespace zarqo {
namespace {

// Lets the solver report without knowing the task. It keeps a reference, so the task must outlive
// it.
class task_events : public solve_events {
public:
    explicit task_events(task& t) : t_(t) {}
    void log(const std::string& line) override { emit(t_, ZRQ_STREAM_LOG, line); }
    bool progress(int32_t caller) override { return report_progress(t_, caller, true); }

private:
    task& t_;
};

// Q positive semidefinite when minimizing, negative when maximizing, over
// the variables it involves.
void require_convex(const task_data& d) {
    const std::vector<qterm> terms = d.quad.objective.terms();
    if (terms.empty()) return;
    // Variables of the quadratic terms are numbered by first appearance, so the matrix covers only
    // those. A single term on variables 900 and 3 gives them positions 0 and 1 and a 2 by 2
    // matrix, whatever numvar is.
    std::vector<int64_t> position(d.numvar, -1);
    int64_t n = 0;
    for (const qterm& t : terms)
        for (int32_t v : {t.i, t.j})
            if (position[v] < 0) position[v] = n++;
    // Q is negative semidefinite exactly when -Q is positive semidefinite, so one test serves both
    // senses.
    const double sign = d.obj.maximize() ? -1.0 : 1.0;
    std::vector<double> q(n * n, 0.0);
    for (const qterm& t : terms) {
        // Both halves are filled to make the matrix symmetric. Assigning rather than adding keeps
        // a diagonal term, written twice to the same place, from being doubled.
        q[position[t.j] * n + position[t.i]] = sign * t.value;
        q[position[t.i] * n + position[t.j]] = sign * t.value;
    }
    if (!positive_semidefinite(std::move(q), n))
        fail(ZRQ_RES_ERR_NOT_CONVEX, "The quadratic objective is not %s.", d.obj.maximize() ? "concave" : "convex");
}

std::string problem_summary(const task_data& d) {
    const char* kind = !d.quad.objective.empty() ? "task with a quadratic objective" : "linear task";
    return text("Optimizing a %s: %d constraints, %d variables (%d integer), %lld nonzeros, %lld quadratic "
                "terms; %s.\n",
                kind, d.numcon, d.numvar, d.vartypes.integers(), static_cast<long long>(d.a.nonzeros()),
                static_cast<long long>(d.quad.nonzeros()), d.obj.maximize() ? "maximize" : "minimize");
}

// The tolerance grows with the bound: 1e-8 at bound 0, about 1e-5 at bound 1000.
bool near(double v, double b) { return std::fabs(v - b) <= 1e-8 * (1.0 + std::fabs(b)); }

// Where a value lies between its bounds in force.
int32_t position_key(double v, double lower, double upper) {
    // Without the finite test, an infinite bound would count as reached, since near would compare
    // infinity with infinity.
    const bool at_lower = std::isfinite(lower) && near(v, lower);
    const bool at_upper = std::isfinite(upper) && near(v, upper);
    // Equal bounds end here, and so do bounds so close that the value is near both. A value near
    // neither, including that of a free variable, gets ZRQ_SK_BAS.
    if (at_lower && at_upper) return ZRQ_SK_FIX;
    if (at_lower) return ZRQ_SK_LOW;
    return at_upper ? ZRQ_SK_UPR : ZRQ_SK_BAS;
}

// Reads xc and xx, so put_point must have run; skc and skx are written by index and need their
// lengths already.
void put_position_keys(solution& s, const program& p) {
    for (int32_t i = 0; i < p.constraints(); ++i) s.skc[i] = position_key(s.xc[i], p.row_lower[i], p.row_upper[i]);
    for (int32_t j = 0; j < p.numvar; ++j) s.skx[j] = position_key(s.xx[j], p.col_lower[j], p.col_upper[j]);
}

// The point x of the program: xx, and xc from the constraints' rows.
void put_point(solution& s, const program& p, std::vector<double> x, const std::vector<double>& activity) {
    s.xx = std::move(x);
    // Constraint rows come first in activity, and any ACC rows behind them are left out of xc.
    s.xc.assign(activity.begin(), activity.begin() + p.constraints());
}

// The multipliers of the program's rows: slc, suc and y of the
// constraints, doty of the ACC rows (the lower less the upper one).
void put_row_duals(solution& s, const program& p, const std::vector<double>& lower,
                   const std::vector<double>& upper) {
    const int32_t m = p.constraints();
    s.slc.assign(lower.begin(), lower.begin() + m);
    s.suc.assign(upper.begin(), upper.begin() + m);
    // A row held by its upper bound with multiplier 2 has slc 0 and suc 2, hence y = -2. y and
    // doty are filled by index, so callers reset the solution first.
    for (int32_t i = 0; i < m; ++i) s.y[i] = s.slc[i] - s.suc[i];
    for (int32_t r = 0; r < p.numacc_rows; ++r) s.doty[r] = lower[m + r] - upper[m + r];
}

// The continuous optimum with the multipliers its duals give.
solution optimum(const task_data& d, const program& p, const answer& a) {
    solution s;
    s.reset(counts_of(d));
    s.prosta = ZRQ_PRO_STA_PRIM_AND_DUAL_FEAS;
    s.solsta = ZRQ_SOL_STA_OPTIMAL;
    put_point(s, p, a.x, a.activity);
    multipliers m = multipliers_of(p, a);
    put_row_duals(s, p, m.slc, m.suc);
    s.slx = std::move(m.slx);
    s.sux = std::move(m.sux);
    // The solver's own keys are used only when it gave some and the program has no ACC rows.
    // Otherwise the keys follow from where the point lies between its bounds.
    if (a.row_keys.empty() || p.numacc_rows > 0) {
        put_position_keys(s, p);
    } else {
        s.skc = a.row_keys;
        s.skx = a.col_keys;
    }
    return s;
}

solution integer_solution(const task_data& d, const program& p, const answer& a) {
    solution s;
    s.reset(counts_of(d));
    // Only these two outcomes carry a point. A feasible one was not proved optimal, so it gets the
    // weaker solution status, but its bound is kept for the gap.
    if (a.status == outcome::optimal || a.status == outcome::feasible) {
        s.prosta = ZRQ_PRO_STA_PRIM_FEAS;
        s.solsta = a.status == outcome::optimal ? ZRQ_SOL_STA_INTEGER_OPTIMAL : ZRQ_SOL_STA_PRIM_FEAS;
        put_point(s, p, a.x, a.activity);
        s.bound = a.bound;
        put_position_keys(s, p);
    } else {
        // Stopped and stalled searches do not get here, as keep_answer returns before the call.
        s.prosta = a.status == outcome::primal_infeasible ? ZRQ_PRO_STA_PRIM_INFEAS
                                                          : ZRQ_PRO_STA_PRIM_INFEAS_OR_UNBOUNDED;
    }
    return s;
}

// A certificate when the program has one; undefined when not.
solution certificate(const task_data& d, const program& p) {
    solution s;
    // Primal infeasibility is tried first, so a program that is infeasible on both sides gets that
    // certificate. Multipliers prove it.
    if (auto f = primal_infeasibility_certificate(p)) {
        s.reset(counts_of(d));
        s.prosta = ZRQ_PRO_STA_PRIM_INFEAS;
        s.solsta = ZRQ_SOL_STA_PRIM_INFEAS_CER;
        put_row_duals(s, p, f->slc, f->suc);
        s.slx = f->slx;
        s.sux = f->sux;
    } else if (auto ray = dual_infeasibility_certificate(p)) {
        s.reset(counts_of(d));
        s.prosta = ZRQ_PRO_STA_DUAL_INFEAS;
        s.solsta = ZRQ_SOL_STA_DUAL_INFEAS_CER;
        // The ray takes the place of a point: xx holds the direction and xc the change of the
        // constraints along it.
        put_point(s, p, *ray, p.times(*ray));
    }
    return s;
}

const char* solver_name(const program& p) {
    // Integers are tested first, so an integer program with quadratic terms is still named branch
    // and bound.
    if (p.any_integer()) return "branch and bound";
    return p.q.empty() ? "dual simplex" : "interior-point";
}

// The solutions the answer gives; the termination code.
int32_t keep_answer(task_data& d, const program& p, const answer& a) {
    solutions& sols = d.sols;
    if (p.any_integer()) {
        // A search that ended without a usable point leaves the integer slot as it was, cleared by
        // optimize_task.
        if (a.status == outcome::stopped) return ZRQ_RES_TRM_STOPPED;
        if (a.status == outcome::stalled) return ZRQ_RES_TRM_STALL;
        sols.slots[ZRQ_SOL_ITG] = integer_solution(d, p, a);
        // A feasible point is stored and the code still says stopped, so a caller can find a
        // solution beside a code other than ZRQ_RES_OK.
        return a.status == outcome::feasible ? ZRQ_RES_TRM_STOPPED : ZRQ_RES_OK;
    }
    if (a.status == outcome::stopped) return ZRQ_RES_TRM_STOPPED;
    // The solver's word is checked: an optimum against the bounds,
    // infeasibility by a certificate.
    const solution s = is_optimum(p, a) ? optimum(d, p, a) : certificate(d, p);
    // The answer was not confirmed as an optimum and no certificate was found, so nothing is
    // stored and the run counts as stalled.
    if (!s.defined) return ZRQ_RES_TRM_STALL;
    sols.slots[ZRQ_SOL_ITR] = s;
    // A basis of the constraints and variables alone would leave out the
    // ACC rows: a task with ACCs gets no basic solution.
    if (p.q.empty() && p.numacc_rows == 0) sols.slots[ZRQ_SOL_BAS] = s;
    return ZRQ_RES_OK;
}

std::string outcome_line(const task_data& d, int32_t trmcode) {
    // The first defined solution in this order is reported. A linear task without ACCs fills both
    // the basic and the interior slot, and the line shows the basic one.
    for (int32_t which : {ZRQ_SOL_ITG, ZRQ_SOL_BAS, ZRQ_SOL_ITR}) {
        const solution& s = d.sols.slots[which];
        if (!s.defined) continue;
        return text("Optimizer terminated with code %d. The %s solution: problem status %s, solution status %s, "
                    "primal objective %.10g.\n",
                    trmcode, solution_name(which), prosta_name(s.prosta), solsta_name(s.solsta),
                    primal_objective(d, s));
    }
    return text("Optimizer terminated with code %d and no solution.\n", trmcode);
}

// What the run leaves in the information items: its response, effort and
// time, the bound of an integer search, and each solution's figures.
// The items of an earlier run go first.
void record_information(task& t, const program* p, const answer* a, int32_t response, double seconds) {
    information& info = t.info;
    for (int32_t item : {ZRQ_DINF_OPTIMIZER_TIME, ZRQ_DINF_SIM_TIME, ZRQ_DINF_MIO_TIME, ZRQ_DINF_MIO_OBJ_BOUND,
                         ZRQ_DINF_MIO_OBJ_ABS_GAP, ZRQ_DINF_MIO_OBJ_REL_GAP})
        info.dou[item] = 0.0;
    for (int32_t k = 0; k < ZRQ_DINF_SOL_SLOTS * ZRQ_DINF_SOL_FIGURES; ++k) info.dou[ZRQ_DINF_SOL_FIRST + k] = 0.0;
    info.integer[ZRQ_IINF_SIM_DUAL_ITER] = info.integer[ZRQ_IINF_SIM_PRIMAL_ITER] = 0;
    info.lint[ZRQ_LIINF_SIM_ITER] = info.lint[ZRQ_LIINF_MIO_NODES] = 0;
    set_int_info(t, ZRQ_IINF_OPTIMIZE_RESPONSE, response);
    // Refused runs and runs stopped before the solver pass null here: they keep the response and
    // the zeros set above.
    if (!p || !a) return;
    set_double_info(t, ZRQ_DINF_OPTIMIZER_TIME, seconds);
    if (p->any_integer()) {
        set_double_info(t, ZRQ_DINF_MIO_TIME, seconds);
        set_long_info(t, ZRQ_LIINF_MIO_NODES, a->nodes);
        const solution& s = t.data.sols.slots[ZRQ_SOL_ITG];
        if (s.defined && !s.xx.empty() && s.solsta != ZRQ_SOL_STA_UNKNOWN) {
            // With objective 105 and bound 100 the absolute gap is 5 and the relative gap 0.05. A
            // bound smaller than 1 in size divides by 1, which avoids division by zero.
            const double gap = std::fabs(primal_objective(t.data, s) - s.bound);
            set_double_info(t, ZRQ_DINF_MIO_OBJ_BOUND, s.bound);
            set_double_info(t, ZRQ_DINF_MIO_OBJ_ABS_GAP, gap);
            set_double_info(t, ZRQ_DINF_MIO_OBJ_REL_GAP, gap / std::max(1.0, std::fabs(s.bound)));
        }
    } else if (p->q.empty()) {
        set_double_info(t, ZRQ_DINF_SIM_TIME, seconds);
        // This item has 32 bits, so the count is capped at INT32_MAX; the 64-bit item below takes
        // it whole.
        set_int_info(t, ZRQ_IINF_SIM_DUAL_ITER, static_cast<int32_t>(std::min<int64_t>(a->iterations, INT32_MAX)));
    }
    // Integer programs without quadratic terms come through here too, unlike the branch above.
    if (p->q.empty()) set_long_info(t, ZRQ_LIINF_SIM_ITER, a->iterations);
    for (int32_t which = 0; which < num_solutions; ++which)
        if (t.data.sols.slots[which].defined) refresh_solution_info(t, which);
}

}  // namespace

void require_optimizable(const task_data& d) {
    require_solvable(d);
    require_convex(d);
}

int32_t optimize_task(task& t) {
    task_data& d = t.data;
    // Clearing comes before the tests, so a refused or stopped run does not leave solutions that
    // belong to older data.
    d.sols.clear();
    try {
        require_optimizable(d);
    } catch (const error& refused) {
        // The refusal is recorded before it is thrown on, so the information items show the code
        // while the caller still gets the error.
        record_information(t, nullptr, nullptr, refused.code, 0.0);
        throw;
    }
    // A true result is a request to stop; the solver is then not called and the slots stay empty.
    if (report_progress(t, ZRQ_CALLBACK_BEGIN_OPTIMIZER, false)) {
        record_information(t, nullptr, nullptr, ZRQ_RES_TRM_STOPPED, 0.0);
        emit(t, ZRQ_STREAM_LOG, "Optimizer stopped before it started.\n");
        return ZRQ_RES_TRM_STOPPED;
    }
    // The summary comes from a thread of our own, as the solver's helpers would.
    std::thread([&] { emit(t, ZRQ_STREAM_LOG, problem_summary(d)); }).join();

    const program p = program_of(d);
    task_events events(t);
    const auto start = std::chrono::steady_clock::now();
    const answer a = solve(p, events);
    const int32_t trmcode = keep_answer(d, p, a);
    // The time covers solving and the checks in keep_answer, but not building the program.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    d.sols.last_run = {true, solver_name(p), a.iterations, a.nodes, seconds, trmcode};
    record_information(t, &p, &a, trmcode, seconds);
    // The result is ignored, since the run is over and nothing is left to stop.
    report_progress(t, ZRQ_CALLBACK_END_OPTIMIZER, true);
    emit(t, ZRQ_STREAM_LOG, outcome_line(d, trmcode));
    return trmcode;
}

}  // namespace zarqo
