// Numbers of constraints and variables, their capacities, and removal.
#include <climits>

#include "calls.hpp"
#include "items.hpp"

using namespace zarqo;

namespace {

// The counts come in as 64-bit values, so the sum cannot wrap before it is compared. A total of
// exactly INT32_MAX is still accepted: 2147483000 held and 647 added pass, 648 added fail.
void require_room(const char* what, int64_t held, int64_t added) {
    if (held + added > INT32_MAX) fail(ZRQ_RES_ERR_SIZE, "More than %d %s.", INT32_MAX, what);
}

enum class items { constraints, variables };

const char* plural(items kind) { return kind == items::constraints ? "constraints" : "variables"; }

// Both checks on num come before the data is touched, so a refused append leaves the task's counts
// as they were.
void append_items(task& t, items kind, int32_t num) {
    task_data& d = t.data;
    require_count("num", num);
    if (kind == items::constraints) {
        require_room(plural(kind), d.numcon, num);
        add_constraints(d, num);
    } else {
        require_room(plural(kind), d.numvar, num);
        add_variables(d, num);
    }
    // The counts may now have passed the capacities last put, so the capacities are fitted after
    // the append and not before it.
    d.fit_capacities();
    // Reads the count again after the append, so the message gives the new total.
    emit(t, ZRQ_STREAM_LOG, text("Appended %d %s; the task has %d.\n", num, plural(kind),
                                 kind == items::constraints ? d.numcon : d.numvar));
}

// Removes constraints (rows of A) or variables (columns of A) with what
// belongs to them; those after them move up.
void remove_items(task& t, items kind, int32_t num, const int32_t* subset) {
    task_data& d = t.data;
    const bool cons = kind == items::constraints;
    // The subset is turned into one mark per existing item before anything moves, so its indices
    // all refer to the numbering before the call. With five variables and the subset {1, 3}, the
    // old variables 0, 2 and 4 become 0, 1 and 2.
    const std::vector<bool> marks = marked_subset(num, subset, cons ? d.numcon : d.numvar);
    if (cons)
        remove_constraints(d, marks);
    else
        remove_variables(d, marks);
    emit(t, ZRQ_STREAM_LOG, text("Removed %d %s; the task has %d.\n", num, plural(kind), cons ? d.numcon : d.numvar));
}

// The callers name T explicitly because it cannot be deduced from a lambda. The lambda must
// capture nothing and return exactly T, or it does not convert to the function pointer.
template <class T>
int query(ZRQtask_t task, const char* name, T* out, T (*value)(const task_data&)) {
    return task_call(task, name, {{"out", out}}, [&](zarqo::task& t) { put(out, value(t.data)); });
}

}  // namespace

extern "C" {

int ZRQ_appendcons(ZRQtask_t task, int32_t num) {
    return task_call(task, "ZRQ_appendcons", {{"num", num}},
                     [&](zarqo::task& t) { append_items(t, items::constraints, num); });
}

int ZRQ_appendvars(ZRQtask_t task, int32_t num) {
    return task_call(task, "ZRQ_appendvars", {{"num", num}},
                     [&](zarqo::task& t) { append_items(t, items::variables, num); });
}

int ZRQ_removecons(ZRQtask_t task, int32_t num, const int32_t* subset) {
    return task_call(task, "ZRQ_removecons", {{"num", num}, {"subset", subset}},
                     [&](zarqo::task& t) { remove_items(t, items::constraints, num, subset); });
}

int ZRQ_removevars(ZRQtask_t task, int32_t num, const int32_t* subset) {
    return task_call(task, "ZRQ_removevars", {{"num", num}, {"subset", subset}},
                     [&](zarqo::task& t) { remove_items(t, items::variables, num, subset); });
}

int ZRQ_putmaxnumcon(ZRQtask_t task, int32_t maxnumcon) {
    return task_call(task, "ZRQ_putmaxnumcon", {{"maxnumcon", maxnumcon}}, [&](zarqo::task& t) {
        // The capacity is checked against the constraints held now, before it is stored.
        require_capacity("maxnumcon", maxnumcon, t.data.numcon);
        t.data.maxnumcon = maxnumcon;
    });
}

int ZRQ_putmaxnumvar(ZRQtask_t task, int32_t maxnumvar) {
    return task_call(task, "ZRQ_putmaxnumvar", {{"maxnumvar", maxnumvar}}, [&](zarqo::task& t) {
        require_capacity("maxnumvar", maxnumvar, t.data.numvar);
        t.data.maxnumvar = maxnumvar;
    });
}

int ZRQ_putmaxnumanz(ZRQtask_t task, int64_t maxnumanz) {
    return task_call(task, "ZRQ_putmaxnumanz", {{"maxnumanz", maxnumanz}}, [&](zarqo::task& t) {
        // The matrix keeps its own capacity, so this one goes to a.reserve and is read back
        // through a.capacity(), not through a field of the task data.
        require_capacity("maxnumanz", maxnumanz, t.data.a.nonzeros());
        t.data.a.reserve(maxnumanz);
    });
}

int ZRQ_resizetask(ZRQtask_t task, int32_t maxnumcon, int32_t maxnumvar, int32_t maxnumcone, int64_t maxnumanz,
                   int64_t maxnumqnz) {
    return task_call(task, "ZRQ_resizetask",
                     {{"maxnumcon", maxnumcon},
                      {"maxnumvar", maxnumvar},
                      {"maxnumcone", maxnumcone},
                      {"maxnumanz", maxnumanz},
                      {"maxnumqnz", maxnumqnz}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         // All five capacities are checked before the first one is stored, so a
                         // call with one bad value changes none of them.
                         require_capacity("maxnumcon", maxnumcon, d.numcon);
                         require_capacity("maxnumvar", maxnumvar, d.numvar);
                         require_capacity("maxnumcone", maxnumcone, d.cones.count());
                         require_capacity("maxnumanz", maxnumanz, d.a.nonzeros());
                         require_capacity("maxnumqnz", maxnumqnz, d.quad.nonzeros());
                         d.maxnumcon = maxnumcon;
                         d.maxnumvar = maxnumvar;
                         // The cones and the matrix hold their capacities themselves; the other
                         // three are plain fields of the task data.
                         d.cones.set_capacity(maxnumcone);
                         d.a.reserve(maxnumanz);
                         d.maxnumqnz = maxnumqnz;
                         emit(t, ZRQ_STREAM_LOG, "Resized the task.\n");
                     });
}

int ZRQ_getnumcon(ZRQtask_t task, int32_t* numcon) {
    return query<int32_t>(task, "ZRQ_getnumcon", numcon, [](const task_data& d) { return d.numcon; });
}

int ZRQ_getnumvar(ZRQtask_t task, int32_t* numvar) {
    return query<int32_t>(task, "ZRQ_getnumvar", numvar, [](const task_data& d) { return d.numvar; });
}

int ZRQ_getnumanz(ZRQtask_t task, int32_t* numanz) {
    // Does not go through query, because the narrowing to 32 bits can fail and needs a check
    // between reading and writing.
    return task_call(task, "ZRQ_getnumanz", {{"out", numanz}}, [&](zarqo::task& t) {
        const int64_t n = t.data.a.nonzeros();
        // 2147483647 nonzeros are still returned; one more is an error here, while ZRQ_getnumanz64
        // can report it.
        if (n > INT32_MAX) fail(ZRQ_RES_ERR_SIZE, "%lld nonzeros do not fit in 32 bits.", static_cast<long long>(n));
        put(numanz, static_cast<int32_t>(n));
    });
}

int ZRQ_getnumanz64(ZRQtask_t task, int64_t* numanz) {
    return query<int64_t>(task, "ZRQ_getnumanz64", numanz, [](const task_data& d) { return d.a.nonzeros(); });
}

int ZRQ_getmaxnumcon(ZRQtask_t task, int32_t* maxnumcon) {
    return query<int32_t>(task, "ZRQ_getmaxnumcon", maxnumcon, [](const task_data& d) { return d.maxnumcon; });
}

int ZRQ_getmaxnumvar(ZRQtask_t task, int32_t* maxnumvar) {
    return query<int32_t>(task, "ZRQ_getmaxnumvar", maxnumvar, [](const task_data& d) { return d.maxnumvar; });
}

int ZRQ_getmaxnumanz64(ZRQtask_t task, int64_t* maxnumanz) {
    return query<int64_t>(task, "ZRQ_getmaxnumanz64", maxnumanz, [](const task_data& d) { return d.a.capacity(); });
}

int ZRQ_getprobtype(ZRQtask_t task, int32_t* probtype) {
    // Looks at the quadratic terms alone, constraints first: a task with quadratic terms in both a
    // constraint and the objective is QCQO, one with them just in the objective is QO, and one
    // with neither is LO.
    return query<int32_t>(task, "ZRQ_getprobtype", probtype, [](const task_data& d) {
        // The braces make both returns an int32_t, which query<int32_t> needs for its function
        // pointer.
        if (d.quad.any_constraint_terms()) return int32_t{ZRQ_PROBTYPE_QCQO};
        return int32_t{d.quad.objective.empty() ? ZRQ_PROBTYPE_LO : ZRQ_PROBTYPE_QO};
    });
}

}  // extern "C"
