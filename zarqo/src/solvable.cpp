// The parts of a task the solvers do not take. A store whose items they
// cannot handle adds its refusal here.
#include "solvable.hpp"

#include "calls.hpp"

namespace zarqo {

// Walks the task's stores in a fixed order and fails at the first one with something to refuse, so
// a task with both cones and PSD variables is refused for its cones. It only reads the task, and a
// normal return means that no test matched.
void require_solvable(const task_data& d) {
    if (d.cones.count() > 0) fail(ZRQ_RES_ERR_UNSUPPORTED, "The task has cones, which the solvers do not take.");
    for (int64_t k = 0; k < d.accs.count(); ++k) {
        const int32_t type = d.domains.domains[d.accs[k].domain].type;
        if (!is_linear_domain(type))
            fail(ZRQ_RES_ERR_UNSUPPORTED,
                 "ACC %lld is over a conic domain (type %d), which the solvers do not take.",
                 static_cast<long long>(k), type);
    }
    if (d.djcs.count() > 0)
        fail(ZRQ_RES_ERR_UNSUPPORTED, "The task has disjunctive constraints, which the solvers do not take.");
    if (d.barvars.count() > 0)
        fail(ZRQ_RES_ERR_UNSUPPORTED, "The task has semidefinite variables, which the solvers do not take.");
    if (d.quad.any_constraint_terms())
        fail(ZRQ_RES_ERR_UNSUPPORTED, "The task has quadratic constraints, which the solvers do not take.");
    // Either one alone passes: integer variables with a linear objective, or a quadratic objective
    // with no integer variable.
    if (d.vartypes.any_integer() && !d.quad.objective.empty())
        fail(ZRQ_RES_ERR_UNSUPPORTED,
             "The task has integer variables and a quadratic objective, which the solvers do not take together.");
}

}  // namespace zarqo
