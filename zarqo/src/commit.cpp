// Committing changes: the task summarises itself on a thread of the
// library's own, as the optimizer does its work, and reports progress.
#include <thread>

#include "calls.hpp"

using namespace zarqo;

extern "C" {

int ZRQ_commitchanges(ZRQtask_t task) {
    return task_call(task, "ZRQ_commitchanges", {}, [&](zarqo::task& t) {
        if (report_progress(t, ZRQ_CALLBACK_BEGIN_COMMIT, false))
            fail(ZRQ_RES_TRM_STOPPED, "Stopped by the progress callback.");
        bool stop = false;
        std::thread worker([&] {
            const task_data& d = t.data;
            emit(t, ZRQ_STREAM_LOG,
                 text("Committed %d constraints, %d variables and %lld nonzeros.\n", d.numcon, d.numvar,
                      static_cast<long long>(d.a.nonzeros())));
            stop = report_progress(t, ZRQ_CALLBACK_END_COMMIT, true);
        });
        worker.join();
        if (stop) fail(ZRQ_RES_TRM_STOPPED, "Stopped by the progress callback.");
    });
}

}  // extern "C"
