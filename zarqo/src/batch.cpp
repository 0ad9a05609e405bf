// Batch optimization: several tasks one after the other on the calling
// thread, each as ZRQ_optimizetrm solves it.
#include "calls.hpp"
#include "optimizer.hpp"

using namespace zarqo;

extern "C" {

int ZRQ_optimizebatch(ZRQenv_t env, int32_t israce, double maxtime, int32_t numthreads, int32_t numtask,
                      const ZRQtask_t* task, int32_t* trmcode, int32_t* rcode) {
    return env_call(env, "ZRQ_optimizebatch",
                    {{"israce", israce},
                     {"maxtime", maxtime},
                     {"numthreads", numthreads},
                     {"numtask", numtask},
                     {"task", task},
                     {"trmcode", trmcode},
                     {"rcode", rcode}},
                    [&](environment&) {
                        require_count("numtask", numtask);
                        require_array("task", task, numtask);
                        require_array("trmcode", trmcode, numtask);
                        require_array("rcode", rcode, numtask);
                        // Each task records its own failure, on its own
                        // error stream, as its own optimization would.
                        for (int32_t k = 0; k < numtask; ++k) {
                            int32_t trm = ZRQ_RES_OK;
                            rcode[k] = task_work(task[k], "ZRQ_optimizetrm",
                                                 [&](zarqo::task& t) { trm = optimize_task(t); });
                            trmcode[k] = rcode[k] == ZRQ_RES_OK ? trm : rcode[k];
                        }
                    });
}

}  // extern "C"
