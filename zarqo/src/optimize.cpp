// Optimizing a task and converting it to conic form.
#include "calls.hpp"
#include "optimizer.hpp"

using namespace zarqo;

extern "C" {

int ZRQ_optimizetrm(ZRQtask_t task, int32_t* trmcode) {
    return task_call(task, "ZRQ_optimizetrm", {{"trmcode", trmcode}},
                     [&](zarqo::task& t) { put(trmcode, optimize_task(t)); });
}

int ZRQ_toconic(ZRQtask_t task) {
    return task_call(task, "ZRQ_toconic", {}, [&](zarqo::task& t) {
        // Linear and integer data are conic as they stand; quadratic terms
        // would become cones, which the task cannot hold yet.
        if (t.data.quad.nonzeros() > 0)
            fail(ZRQ_RES_ERR_UNSUPPORTED, "Quadratic terms cannot be converted to conic form.");
        emit(t, ZRQ_STREAM_LOG, "The task is in conic form already.\n");
    });
}

}  // extern "C"
