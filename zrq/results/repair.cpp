// The primal repair of an infeasible task, and its infeasible subproblem
// as a new Task.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

ZRQ_METHOD(primalrepair_OOOO_5, "wlc wuc wlx wux",
           [](method& m, task_handle task, array<double>& wlc, array<double>& wuc, array<double>& wlx,
              array<double>& wux) {
               int32_t n = 0;
               m.call(ZRQ_getnumcon, task, &n).length(wlc, n);
               m.call(ZRQ_getnumcon, task, &n).length(wuc, n);
               m.call(ZRQ_getnumvar, task, &n).length(wlx, n);
               m.call(ZRQ_getnumvar, task, &n).length(wux, n);
               return m.call(ZRQ_primalrepair, task, wlc, wuc, wlx, wux).result();
           });

// The new Task owns the library's task; when it cannot be made, or a
// callback's exception ends the method, the library task is deleted.
ZRQ_METHOD(getinfeasiblesubproblem_i_2, "", [](method& m, task_handle task, int32_t whichsol) -> PyObject* {
    ZRQtask_t made = nullptr;
    m.call(ZRQ_getinfeasiblesubproblem, task, whichsol, &made);
    PyObject* wrapped = m.stopped() ? nullptr : new_task_object(made);
    if (!wrapped) {
        if (made) ZRQ_deletetask(&made);
        return m.stopped() ? m.result() : nullptr;
    }
    return m.result(wrapped);
});

}  // namespace
}  // namespace zrq
