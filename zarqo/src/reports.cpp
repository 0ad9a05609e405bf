// Reports written to a stream of the caller's choice: the problem, its
// names, its solutions, the last optimization and infeasibility.
#include <algorithm>
#include <cmath>

#include "calls.hpp"

using namespace zarqo;

namespace {

// Range of the absolute values of the nonzeros added so far. The starting values INFINITY and 0
// let the first nonzero set both ends: after 0, -2 and 0.5 the range is [0.5, 2].
struct magnitudes {
    double smallest = INFINITY, largest = 0.0;
    void add(double v) {
        // A zero would pull smallest down to 0 and hide the scale of the real coefficients;
        // text_of also relies on largest staying 0 until a nonzero arrives.
        if (v == 0.0) return;
        smallest = std::min(smallest, std::fabs(v));
        largest = std::max(largest, std::fabs(v));
    }
    std::string text_of() const {
        // With no nonzero added, smallest is still INFINITY, so a word replaces an interval that
        // would have no meaning.
        return largest == 0.0 ? "none" : text("[%.3g, %.3g]", smallest, largest);
    }
};

std::string bound_counts(const bounds& held) {
    int counts[5] = {};
    // The key itself is the index, so each held bound must carry a key from 0 to 4.
    for (const bound& b : held) ++counts[b.key];
    return text("%d lower, %d upper, %d fixed, %d free, %d ranged", counts[ZRQ_BK_LO], counts[ZRQ_BK_UP],
                counts[ZRQ_BK_FX], counts[ZRQ_BK_FR], counts[ZRQ_BK_RA]);
}

// Gathers the ranges of A and of c in one pass over the columns, then words the totals. It reads
// the model alone and no solution, so it needs no earlier optimization.
std::string problem_report(const task_data& d) {
    magnitudes a, c;
    for (int32_t j = 0; j < d.numvar; ++j) {
        for (const entry& e : d.a.column(j)) a.add(e.value);
        c.add(d.obj.c[j]);
    }
    std::string out = "Problem\n";
    out += text("  Objective: %s, %d nonzero coefficients in %s, constant %.10g, %lld quadratic terms\n",
                d.obj.maximize() ? "maximize" : "minimize",
                static_cast<int>(std::count_if(d.obj.c.begin(), d.obj.c.end(), [](double v) { return v != 0.0; })),
                c.text_of().c_str(), d.obj.cfix, static_cast<long long>(d.quad.objective.size()));
    // The count from nonzeros() takes in the objective's terms too, hence the subtraction: with 10
    // terms in all and 4 in the objective, 6 are reported for the constraints.
    out += text("  Constraints: %d (%s), %lld quadratic terms\n", d.numcon, bound_counts(d.con_bounds).c_str(),
                static_cast<long long>(d.quad.nonzeros() - d.quad.objective.size()));
    out += text("  Variables: %d (%s), %d integer\n", d.numvar, bound_counts(d.var_bounds).c_str(),
                d.vartypes.integers());
    out += text("  A: %lld nonzeros in %s\n", static_cast<long long>(d.a.nonzeros()), a.text_of().c_str());
    return out;
}

// How far the solution's values lie outside the binding bounds, and how
// far its duals are from meeting A'y + slx - sux = c + Qx.
std::string violations(const task_data& d, const solution& s) {
    // Absolute distance, not scaled by the size of the bound, and 0 inside. For bounds 1 and 3 the
    // value 3.5 gives max(0, -2.5, 0.5) = 0.5, and the value 2 gives 0.
    auto outside = [](const bound& b, double v) {
        return std::max({0.0, b.lower_in_force() - v, v - b.upper_in_force()});
    };
    double con = 0.0, var = 0.0, dual = 0.0;
    for (int32_t i = 0; i < d.numcon; ++i) con = std::max(con, outside(d.con_bounds[i], s.xc[i]));
    for (int32_t j = 0; j < d.numvar; ++j) var = std::max(var, outside(d.var_bounds[j], s.xx[j]));
    // The product is added onto what the array holds, so it must start at zero. After the call it
    // holds Qx alone; the residual itself is formed column by column in the loop below.
    std::vector<double> residual(d.numvar, 0.0);
    d.quad.objective.multiply_add(s.xx.data(), residual.data());
    for (int32_t j = 0; j < d.numvar; ++j) {
        double aty = 0.0;
        for (const entry& e : d.a.column(j)) aty += e.value * s.y[e.index];
        // A miss in either direction counts, hence the absolute value. With A'y = 6, slx = 1, sux
        // = 0, c = 5 and Qx = 2 the column gives 0; with c = 4 it gives 1.
        dual = std::max(dual, std::fabs(aty + s.slx[j] - s.sux[j] - d.obj.c[j] - residual[j]));
    }
    return text("  Largest bound violation: constraints %.3g, variables %.3g\n  Largest dual residual: %.3g\n", con,
                var, dual);
}

std::string summary_line(const task_data& d, int32_t whichsol) {
    // Looked up with at() and tested here, so an undefined solution gets a line of its own.
    // ZRQ_solutionsummary depends on this to go through all the solutions.
    const solution& s = d.sols.at(whichsol);
    if (!s.defined) return text("The %s solution is not defined.\n", solution_name(whichsol));
    return text("The %s solution: problem status %s, solution status %s, primal objective %.10g, dual objective "
                "%.10g.\n",
                solution_name(whichsol), prosta_name(s.prosta), solsta_name(s.solsta), primal_objective(d, s),
                dual_objective(d, s, whichsol));
}

// The solution status picks the report: a primal certificate lists bounds with their multipliers,
// a dual one lists a direction in x, and any other status fails.
std::string infeasibility_report(const task_data& d, int32_t whichsol) {
    const solution& s = d.sols.defined(whichsol);
    std::string out;
    if (s.solsta == ZRQ_SOL_STA_PRIM_INFEAS_CER) {
        out = "The bounds that together cannot hold, with their multipliers:\n";
        // A bound with a zero multiplier plays no part in the proof and is left out, so an absent
        // bound's value is not printed as long as its multiplier is 0.
        auto side = [&](const char* kind, int32_t k, const char* which, double value, double multiplier) {
            if (multiplier != 0.0)
                out += text("  %s %d %s bound %.10g, multiplier %.10g\n", kind, k, which, value, multiplier);
        };
        // For a variable with x >= 5 and x <= 3, multipliers of 1 on both sides prove the
        // conflict, since 5 - 3 > 0; the report then shows its lower bound 5 and its upper bound
        // 3.
        for (int32_t i = 0; i < d.numcon; ++i) {
            side("Constraint", i, "lower", d.con_bounds[i].lower, s.slc[i]);
            side("Constraint", i, "upper", d.con_bounds[i].upper, s.suc[i]);
        }
        for (int32_t j = 0; j < d.numvar; ++j) {
            side("Variable", j, "lower", d.var_bounds[j].lower, s.slx[j]);
            side("Variable", j, "upper", d.var_bounds[j].upper, s.sux[j]);
        }
        // The solution may hold fewer conic multipliers than the task has ACC rows. The test
        // against this size must come before doty is indexed; rows beyond it are passed over.
        const int64_t rows = static_cast<int64_t>(s.doty.size());
        d.accs.for_each_row([&](int64_t row, int64_t afe, double b) {
            if (row < rows && s.doty[row] != 0.0)
                out += text("  ACC row %lld: b - g %.10g, multiplier %.10g\n", static_cast<long long>(row),
                            b - d.afes.g[afe], s.doty[row]);
        });
    } else if (s.solsta == ZRQ_SOL_STA_DUAL_INFEAS_CER) {
        out = "The direction along which the objective improves without end:\n";
        // Here xx is a direction and not a point, so a zero entry means that the variable stays
        // put along it.
        for (int32_t j = 0; j < d.numvar; ++j)
            if (s.xx[j] != 0.0) out += text("  Variable %d: %.10g\n", j, s.xx[j]);
    } else {
        fail(ZRQ_RES_ERR_NOT_INFEASIBLE, "The %s solution is no certificate of infeasibility.",
             solution_name(whichsol));
    }
    return out;
}

// Shared frame of the report calls: make turns the task's data into the whole text, which then
// goes to the stream in one emit.
template <class Report>
int report(ZRQtask_t task, const char* name, logged_args args, int32_t whichstream, Report&& make) {
    return task_call(task, name, args, [&](zarqo::task& t) {
        // Checked before make runs, so a bad stream is refused before any report is built.
        require_index("whichstream", whichstream, num_streams);
        // The argument is evaluated before emit is entered, so when make fails nothing has been
        // written to the stream.
        emit(t, whichstream, make(t.data));
    });
}

}  // namespace

extern "C" {

int ZRQ_analyzeproblem(ZRQtask_t task, int32_t whichstream) {
    return report(task, "ZRQ_analyzeproblem", {{"whichstream", whichstream}}, whichstream, problem_report);
}

int ZRQ_analyzenames(ZRQtask_t task, int32_t whichstream, int32_t nametype) {
    return report(task, "ZRQ_analyzenames", {{"whichstream", whichstream}, {"nametype", nametype}}, whichstream,
                  [&](const task_data& d) {
                      // The range test needs the name types to be consecutive from
                      // ZRQ_NAME_TYPE_GEN to ZRQ_NAME_TYPE_LP. It runs inside the report, hence
                      // after the stream check.
                      if (nametype < ZRQ_NAME_TYPE_GEN || nametype > ZRQ_NAME_TYPE_LP)
                          fail(ZRQ_RES_ERR_VALUE, "Argument nametype is %d, no name type.", nametype);
                      // The task holds no names, and no name is invalid.
                      return text("Names: none of the %d constraints and %d variables is named.\n", d.numcon,
                                  d.numvar);
                  });
}

int ZRQ_analyzesolution(ZRQtask_t task, int32_t whichstream, int32_t whichsol) {
    return report(task, "ZRQ_analyzesolution", {{"whichstream", whichstream}, {"whichsol", whichsol}}, whichstream,
                  [&](const task_data& d) {
                      // The summary copes with an undefined solution but violations reads the
                      // values directly, so its solution is fetched through defined().
                      return summary_line(d, whichsol) + violations(d, d.sols.defined(whichsol));
                  });
}

int ZRQ_solutionsummary(ZRQtask_t task, int32_t whichstream) {
    return report(task, "ZRQ_solutionsummary", {{"whichstream", whichstream}}, whichstream, [](const task_data& d) {
        std::string out;
        for (int32_t which = 0; which < num_solutions; ++which) out += summary_line(d, which);
        return out;
    });
}

int ZRQ_onesolutionsummary(ZRQtask_t task, int32_t whichstream, int32_t whichsol) {
    return report(task, "ZRQ_onesolutionsummary", {{"whichstream", whichstream}, {"whichsol", whichsol}},
                  whichstream, [&](const task_data& d) { return summary_line(d, whichsol); });
}

int ZRQ_optimizersummary(ZRQtask_t task, int32_t whichstream) {
    return report(task, "ZRQ_optimizersummary", {{"whichstream", whichstream}}, whichstream, [](const task_data& d) {
        const optimizer_run& run = d.sols.last_run;
        // Without a run the other fields describe nothing. The explicit std::string gives both
        // returns of the lambda the same type, which its deduced return type requires.
        if (!run.ran) return std::string("No optimization has run.\n");
        return text("Optimizer: %s, %lld iterations, %lld nodes, %.3f seconds, termination code %d.\n",
                    run.solver.c_str(), static_cast<long long>(run.iterations), static_cast<long long>(run.nodes),
                    run.seconds, run.trmcode);
    });
}

int ZRQ_infeasibilityreport(ZRQtask_t task, int32_t whichstream, int32_t whichsol) {
    return report(task, "ZRQ_infeasibilityreport", {{"whichstream", whichstream}, {"whichsol", whichsol}},
                  whichstream, [&](const task_data& d) { return infeasibility_report(d, whichsol); });
}

}  // extern "C"
