// Variable types, one at a time and by lists, and the integer count.
#include "calls.hpp"

using namespace zarqo;

namespace {

// A single argument leaves index at -1 and is named alone; a list passes the position, so that the
// message names the element, as in vartype[3]. fail does not return, so the second message is for
// lists only.
void require_type(int32_t vartype, const char* name, int64_t index = -1) {
    if (vartype == ZRQ_VAR_TYPE_CONT || vartype == ZRQ_VAR_TYPE_INT) return;
    if (index < 0) fail(ZRQ_RES_ERR_VALUE, "Argument %s is %d, no variable type.", name, vartype);
    fail(ZRQ_RES_ERR_VALUE, "%s[%lld] is %d, no variable type.", name, static_cast<long long>(index), vartype);
}

// A reference into the task, so the setters below write through it. Indexing it checks nothing,
// which is why each caller checks its indices first.
std::vector<int32_t>& types(task& t) { return t.data.vartypes.types; }

}  // namespace

extern "C" {

int ZRQ_getvartype(ZRQtask_t task, int32_t j, int32_t* vartype) {
    return task_call(task, "ZRQ_getvartype", {{"j", j}, {"vartype", vartype}}, [&](zarqo::task& t) {
        require_index("j", j, t.data.numvar);
        put(vartype, types(t)[j]);
    });
}

int ZRQ_putvartype(ZRQtask_t task, int32_t j, int32_t vartype) {
    return task_call(task, "ZRQ_putvartype", {{"j", j}, {"vartype", vartype}}, [&](zarqo::task& t) {
        require_index("j", j, t.data.numvar);
        // Tested before the store, so a refused type leaves the variable as it was.
        require_type(vartype, "vartype");
        types(t)[j] = vartype;
    });
}

int ZRQ_getvartypelist(ZRQtask_t task, int32_t num, const int32_t* subj, int32_t* vartype) {
    return task_call(task, "ZRQ_getvartypelist", {{"num", num}, {"subj", subj}, {"vartype", vartype}},
                     [&](zarqo::task& t) {
                         require_list("subj", num, subj, t.data.numvar);
                         // With a null vartype nothing is written, but subj has still been
                         // checked.
                         for (int32_t k = 0; vartype && k < num; ++k) vartype[k] = types(t)[subj[k]];
                     });
}

int ZRQ_putvartypelist(ZRQtask_t task, int32_t num, const int32_t* subj, const int32_t* vartype) {
    return task_call(task, "ZRQ_putvartypelist", {{"num", num}, {"subj", subj}, {"vartype", vartype}},
                     [&](zarqo::task& t) {
                         require_list("subj", num, subj, t.data.numvar);
                         if (!vartype) return;
                         // All types are checked before the first is stored: a bad one at position
                         // 2 also leaves the variables at positions 0 and 1 unchanged.
                         for (int32_t k = 0; k < num; ++k) require_type(vartype[k], "vartype", k);
                         for (int32_t k = 0; k < num; ++k) types(t)[subj[k]] = vartype[k];
                     });
}

int ZRQ_getnumintvar(ZRQtask_t task, int32_t* numintvar) {
    // Counted anew on each call, in time linear in the number of variables, so the setters have no
    // count to keep in step.
    return task_call(task, "ZRQ_getnumintvar", {{"numintvar", numintvar}},
                     [&](zarqo::task& t) { put(numintvar, t.data.vartypes.integers()); });
}

}  // extern "C"
