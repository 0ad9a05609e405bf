// Batch optimization of a list of tasks, each with its two codes.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// The list is tested first, then both code arrays' types, then their
// lengths, against the number of tasks.
template <class V>
PyObject* optimizebatch(method& m, env_handle env, int32_t israce, double maxtime, int32_t numthreads,
                        task_list& task, out<V, int32_t>& trmcode, out<V, int32_t>& rcode) {
    const auto numtask = static_cast<int32_t>(task.size());
    m.expect_bytearrays(trmcode, rcode);
    m.keys(trmcode, numtask).keys(rcode, numtask);
    return m.call(ZRQ_optimizebatch, env, israce, maxtime, numthreads, numtask, task, trmcode, rcode).result();
}
ZRQ_TWINS(optimizebatch_idiOOO, 7, 5, "task trmcode rcode", optimizebatch);

}  // namespace
}  // namespace zrq
