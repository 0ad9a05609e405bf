/*
 * Keeps the stores of a task in step when constraints or variables are added or removed. Each
 * store indexed by such an item must be resized or compacted in the same call, or its entries
 * would belong to the wrong item. The counters in the task data change along with them.
 */
#include "items.hpp"

#include "calls.hpp"
#include "item_counts.hpp"

namespace zarqo {
namespace {

int32_t marked(const std::vector<bool>& marks) {
    int32_t n = 0;
    for (bool m : marks) n += m ? 1 : 0;
    return n;
}

}  // namespace

void add_constraints(task_data& d, int32_t n) {
    d.numcon += n;
    d.a.add_rows(n);
    // The plain vectors take the new total, whereas the matrix and the solutions take the number
    // added.
    d.con_bounds.resize(d.numcon);
    d.quad.constraints.resize(d.numcon);
    d.sols.add_constraints(n);
}

void add_variables(task_data& d, int32_t n) {
    d.numvar += n;
    d.a.add_columns(n);
    d.var_bounds.resize(d.numvar);
    d.obj.c.resize(d.numvar);
    d.vartypes.types.resize(d.numvar, ZRQ_VAR_TYPE_CONT);
    d.sols.add_variables(n);
}

void remove_constraints(task_data& d, const std::vector<bool>& removed) {
    d.a.remove_rows(removed);
    erase_marked(d.con_bounds, removed);
    d.bars.remove_constraints(removed);
    d.names.of(item_kind::constraint).remove(removed);
    erase_marked(d.quad.constraints, removed);
    d.sols.remove_constraints(removed);
    // The marks say which items go, so the counter falls by the number of true marks: {true,
    // false, true} takes off 2.
    d.numcon -= marked(removed);
}

void remove_variables(task_data& d, const std::vector<bool>& removed) {
    d.a.remove_columns(removed);
    d.afes.f.remove_columns(removed);
    d.cones.remove_variables(removed);
    erase_marked(d.var_bounds, removed);
    d.names.of(item_kind::variable).remove(removed);
    erase_marked(d.obj.c, removed);
    erase_marked(d.vartypes.types, removed);
    d.quad.objective.remove_variables(removed);
    // A variable can occur in the quadratic terms of every constraint as well as in the objective,
    // so each triangle has to be renumbered.
    for (lower_triangle& q : d.quad.constraints) q.remove_variables(removed);
    d.sols.remove_variables(removed);
    d.numvar -= marked(removed);
}

item_counts counts_of(const task_data& d) {
    item_counts n{d.numcon, d.numvar, cone_count(d), d.accs.rows(), {}};
    n.barvar_lengths.reserve(d.barvars.dims.size());
    for (int32_t dim : d.barvars.dims) n.barvar_lengths.push_back(barvar_store::packed_length(dim));
    return n;
}

}  // namespace zarqo
