// The linear objective: coefficients one at a time, whole, by lists and
// by slices; its constant and its sense.
#include <algorithm>

#include "calls.hpp"

using namespace zarqo;

namespace {

// Returns the value so that a test can stand inside an assignment. NaN and both infinities fail;
// index -1 means a single argument, any other index names the array entry at fault. It relies on
// fail not returning.
double finite(const char* name, double value, int64_t index = -1) {
    if (std::isfinite(value)) return value;
    if (index < 0) fail(ZRQ_RES_ERR_VALUE, "Argument %s is not finite.", name);
    fail(ZRQ_RES_ERR_VALUE, "%s[%lld] is not finite.", name, static_cast<long long>(index));
}

// The reference leads to the task's own vector, so assigning through it changes the task.
std::vector<double>& coefficients(task& t) { return t.data.obj.c; }

}  // namespace

extern "C" {

int ZRQ_getcj(ZRQtask_t task, int32_t j, double* cj) {
    return task_call(task, "ZRQ_getcj", {{"j", j}, {"cj", cj}}, [&](zarqo::task& t) {
        require_index("j", j, t.data.numvar);
        put(cj, coefficients(t)[j]);
    });
}

int ZRQ_putcj(ZRQtask_t task, int32_t j, double cj) {
    return task_call(task, "ZRQ_putcj", {{"j", j}, {"cj", cj}}, [&](zarqo::task& t) {
        require_index("j", j, t.data.numvar);
        // A value that is not finite throws before the assignment, so the old coefficient stays.
        coefficients(t)[j] = finite("cj", cj);
    });
}

int ZRQ_getcfix(ZRQtask_t task, double* cfix) {
    return task_call(task, "ZRQ_getcfix", {{"cfix", cfix}}, [&](zarqo::task& t) { put(cfix, t.data.obj.cfix); });
}

int ZRQ_putcfix(ZRQtask_t task, double cfix) {
    return task_call(task, "ZRQ_putcfix", {{"cfix", cfix}},
                     [&](zarqo::task& t) { t.data.obj.cfix = finite("cfix", cfix); });
}

int ZRQ_getc(ZRQtask_t task, double* c) {
    return task_call(task, "ZRQ_getc", {{"c", c}}, [&](zarqo::task& t) {
        // The array must have room for the whole coefficient vector, as no length is passed. A
        // null c copies nothing and the call succeeds.
        if (c) std::copy(coefficients(t).begin(), coefficients(t).end(), c);
    });
}

int ZRQ_getclist(ZRQtask_t task, int32_t num, const int32_t* subj, double* c) {
    return task_call(task, "ZRQ_getclist", {{"num", num}, {"subj", subj}, {"c", c}}, [&](zarqo::task& t) {
        require_list("subj", num, subj, t.data.numvar);
        // A null c ends the loop at once, yet subj has been tested by then. Results follow the
        // order of the list, not of the variables.
        for (int32_t k = 0; c && k < num; ++k) c[k] = coefficients(t)[subj[k]];
    });
}

int ZRQ_getcslice(ZRQtask_t task, int32_t first, int32_t last, double* c) {
    return task_call(task, "ZRQ_getcslice", {{"first", first}, {"last", last}, {"c", c}}, [&](zarqo::task& t) {
        require_range(first, last, t.data.numvar);
        // The range is half-open: first 2 and last 5 copy coefficients 2, 3 and 4 to c[0] to c[2].
        if (c) std::copy(coefficients(t).begin() + first, coefficients(t).begin() + last, c);
    });
}

int ZRQ_putclist(ZRQtask_t task, int32_t num, const int32_t* subj, const double* val) {
    return task_call(task, "ZRQ_putclist", {{"num", num}, {"subj", subj}, {"val", val}}, [&](zarqo::task& t) {
        require_list("subj", num, subj, t.data.numvar);
        if (!val) return;
        // Testing in a pass of its own keeps the update whole: a NaN in val[3] leaves the
        // coefficients for entries 0 to 2 unchanged as well.
        for (int32_t k = 0; k < num; ++k) finite("val", val[k], k);
        for (int32_t k = 0; k < num; ++k) coefficients(t)[subj[k]] = val[k];
    });
}

int ZRQ_putcslice(ZRQtask_t task, int32_t first, int32_t last, const double* slice) {
    return task_call(task, "ZRQ_putcslice", {{"first", first}, {"last", last}, {"slice", slice}},
                     [&](zarqo::task& t) {
                         require_range(first, last, t.data.numvar);
                         if (!slice) return;
                         // An error gives the place within slice, not the variable: with first 10,
                         // slice[2] belongs to variable 12. As in the list version, this pass ends
                         // before the first write.
                         for (int32_t k = 0; k < last - first; ++k) finite("slice", slice[k], k);
                         std::copy(slice, slice + (last - first), coefficients(t).begin() + first);
                     });
}

int ZRQ_putobjsense(ZRQtask_t task, int32_t sense) {
    return task_call(task, "ZRQ_putobjsense", {{"sense", sense}}, [&](zarqo::task& t) {
        // Other values are refused here because objective::maximize would read them as minimizing.
        if (sense != ZRQ_OBJECTIVE_SENSE_MINIMIZE && sense != ZRQ_OBJECTIVE_SENSE_MAXIMIZE)
            fail(ZRQ_RES_ERR_VALUE, "Argument sense is %d, no objective sense.", sense);
        t.data.obj.sense = sense;
    });
}

int ZRQ_getobjsense(ZRQtask_t task, int32_t* sense) {
    return task_call(task, "ZRQ_getobjsense", {{"sense", sense}},
                     [&](zarqo::task& t) { put(sense, t.data.obj.sense); });
}

}  // extern "C"
