// What the solver adapters take and give back, free of the task's stores:
// a linear program, optionally with a quadratic objective and integer
// variables, and the solver's answer.
//
// A task's program has a row per constraint and then a row per row of its
// ACCs (all over linear domains), in ACC row order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quadratic.hpp"

namespace zarqo {

struct task_data;

struct program {
    int32_t numcon = 0;  // rows, the ACC rows included
    int32_t numvar = 0;
    int32_t numacc_rows = 0;  // the last rows
    // A by columns, as matrix::export_columns gives it.
    std::vector<int64_t> starts{0};
    std::vector<int32_t> rows;
    std::vector<double> values;
    // Bounds in force: infinite where open.
    std::vector<double> row_lower, row_upper, col_lower, col_upper;
    std::vector<double> cost;
    bool maximize = false;
    std::vector<qterm> q;  // the objective's lower triangle
    std::vector<char> integer;

    int32_t constraints() const { return numcon - numacc_rows; }
    bool any_integer() const;
    void add_column(double lower, double upper, double cost_value);
    // Ax.
    std::vector<double> times(const std::vector<double>& x) const;
    // A'y.
    std::vector<double> transposed_times(const std::vector<double>& y) const;
};

// The task as a program: its bounds in force, A, c, Q, the sense and the
// integer variables, and its ACC rows. Fails with ZRQ_RES_ERR_SIZE when
// the rows do not fit in 32 bits.
program program_of(const task_data& d);
// Appends the ACC rows of the task to its program: ACC row r, with AFE a_r
// and constant b_r, becomes (F x)[a_r] free, >= b_r - g[a_r], <= or = it,
// as its domain is the whole space, the non-negative or non-positive
// orthant or the zero point. Only for tasks whose ACCs are all linear.
void add_acc_rows(program& p, const task_data& d);

enum class outcome {
    optimal,
    primal_infeasible,
    dual_infeasible,
    infeasible_or_unbounded,  // an integer task whose relaxation is unbounded
    feasible,                 // stopped with a feasible integer solution
    stopped,
    stalled,
};

struct answer {
    outcome status = outcome::stalled;
    std::vector<double> x, activity, y;  // y only for continuous programs
    // Status keys of an optimal basis; empty without one.
    std::vector<int32_t> row_keys, col_keys;
    double bound = 0.0;  // integer programs: the best objective bound proved
    int64_t iterations = 0;
    int64_t nodes = 0;
};

// The multipliers of the bounds that an answer's duals give: y split into
// its lower and upper parts, and the reduced costs c + Qx - A'y likewise;
// nonnegative when minimizing, nonpositive when maximizing, none on an
// open side. `unmet` is the largest part an open side would have needed.
struct multipliers {
    std::vector<double> slc, suc, slx, sux;
    double unmet = 0.0;
    double scale = 1.0;  // of the reduced costs
};
multipliers multipliers_of(const program& p, const answer& a);

// Whether a continuous answer is an optimum indeed: its point within the
// bounds and its duals feasible, both to a relative 1e-6.
bool is_optimum(const program& p, const answer& a);

// What a solver reports while it runs.
class solve_events {
public:
    virtual ~solve_events() = default;
    virtual void log(const std::string& line) = 0;
    // True asks the solver to stop.
    virtual bool progress(int32_t caller) = 0;
};

// Reports nothing: for the auxiliary programs of certificates and repair.
class quiet_events : public solve_events {
public:
    void log(const std::string&) override {}
    bool progress(int32_t) override { return false; }
};

// CLP: the dual simplex for linear programs, the primal simplex for a
// quadratic objective.
answer solve_continuous(const program& p, solve_events& events);
// CBC: branch and bound over the integer variables.
answer solve_integer(const program& p, solve_events& events);
// Whichever of the two the program needs.
answer solve(const program& p, solve_events& events);

}  // namespace zarqo
