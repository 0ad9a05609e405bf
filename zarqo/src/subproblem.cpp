// The infeasible subproblem: a new task with the bounds that a
// certificate of primal infeasibility involves.
#include <memory>

#include "calls.hpp"
#include "items.hpp"

using namespace zarqo;

namespace {

// Only the sides with a multiplier; the others open.
bound restricted(const bound& b, double sl, double su) {
    // A side stays when the bound has it and its multiplier is not exactly zero; there is no
    // tolerance, so 1e-12 still keeps it. For bounds 1 and 4 with sl = 0.5 and su = 0, the result
    // is lower 1 and upper infinity.
    const bool lower = b.binds_lower() && sl != 0.0;
    const bool upper = b.binds_upper() && su != 0.0;
    const double lower_value = lower ? b.lower : -INFINITY;
    const double upper_value = upper ? b.upper : INFINITY;
    return {key_of_sides(lower, upper, lower_value, upper_value), lower_value, upper_value};
}

task_data subproblem(const task_data& d, const solution& s) {
    // Starts from a full copy, so the matrix A, the cones and the names carry over; what follows
    // replaces only the parts that differ.
    task_data sub = d;
    sub.obj = objective{};
    // The fresh objective has lost its coefficients, and c must again hold one entry per variable.
    sub.obj.c.assign(d.numvar, 0.0);
    sub.quad = quadratic_terms{};
    // One entry per constraint, even if empty, since image_of indexes this list by constraint
    // number.
    sub.quad.constraints.resize(d.numcon);
    sub.vartypes.types.assign(d.numvar, ZRQ_VAR_TYPE_CONT);
    // The stored solutions belong to the old objective and bounds.
    sub.sols.clear();
    for (int32_t i = 0; i < d.numcon; ++i) sub.con_bounds[i] = restricted(d.con_bounds[i], s.slc[i], s.suc[i]);
    for (int32_t j = 0; j < d.numvar; ++j) sub.var_bounds[j] = restricted(d.var_bounds[j], s.slx[j], s.sux[j]);
    return sub;
}

}  // namespace

extern "C" {

int ZRQ_getinfeasiblesubproblem(ZRQtask_t task, int32_t whichsol, ZRQtask_t* inftask) {
    return task_call(task, "ZRQ_getinfeasiblesubproblem", {{"whichsol", whichsol}, {"inftask", inftask}},
                     [&](zarqo::task& t) {
                         require_array("inftask", inftask, 1);
                         const solution& s = t.data.sols.defined(whichsol);
                         if (s.solsta != ZRQ_SOL_STA_PRIM_INFEAS_CER)
                             fail(ZRQ_RES_ERR_NOT_INFEASIBLE,
                                  "The %s solution is no certificate of primal infeasibility.",
                                  solution_name(whichsol));
                         // Held by a unique_ptr until release, so a failure while the data are
                         // copied frees the new task and leaves *inftask unwritten. Only the
                         // environment and the data carry over; parameters are not copied.
                         auto made = std::make_unique<zrq_task_s>();
                         made->env = t.env;
                         made->data = subproblem(t.data, s);
                         acquire(*t.env);
                         *inftask = made.release();
                         emit(t, ZRQ_STREAM_LOG, "Made the infeasible subproblem as a new task.\n");
                     });
}

}  // extern "C"
