// Tasks: cloning, deleting, linking their streams and progress callback,
// and their last error.
#include <cstring>
#include <memory>

#include "calls.hpp"

namespace zarqo {

// The clone gets the data, parameters, info and far host, but not the streams, the progress
// callback or the last error. It shares the environment, on which acquire takes the hold that
// release gives back later. The copies can throw, so they come first: until the last line the
// unique_ptr frees a half-made task, and no hold has been taken yet.
task* copy_task(const task& t) {
    auto made = std::make_unique<zrq_task_s>();
    made->env = t.env;
    made->data = t.data;
    made->params = t.params;
    made->info = t.info;
    made->far_host = t.far_host;
    acquire(*t.env);
    return made.release();
}

void release(task& t) {
    // Read before the delete, since t is gone afterwards.
    environment* e = t.env;
    close_stream_files(t);
    delete static_cast<zrq_task_s*>(&t);
    if (e) release(*e);
}

}  // namespace zarqo

using namespace zarqo;

extern "C" {

int ZRQ_clonetask(ZRQtask_t task, ZRQtask_t* clone) {
    return task_call(task, "ZRQ_clonetask", {{"clone", clone}}, [&](zarqo::task& t) {
        require_array("clone", clone, 1);
        *clone = static_cast<zrq_task_s*>(copy_task(t));
        // Goes to the streams of the source task; the clone has none linked yet.
        emit(t, ZRQ_STREAM_LOG,
             text("Cloned the task: %d constraints, %d variables, %lld nonzeros.\n", t.data.numcon, t.data.numvar,
                  static_cast<long long>(t.data.a.nonzeros())));
    });
}

int ZRQ_deletetask(ZRQtask_t* handle) {
    // A null handle and a handle to null both end in ZRQ_RES_OK. As the handle is set to null
    // below, deleting twice through it does nothing the second time.
    zarqo::task* t = handle ? *handle : nullptr;
    detail::journal("ZRQ_deletetask", {{"task", t}}, t ? t->env : nullptr);
    if (!t) return ZRQ_RES_OK;
    *handle = nullptr;
    // Nothing calls back into the owner from now on; a running call of the
    // task frees it when it returns.
    t->deleted = true;
    t->streams = {};
    t->progress = nullptr;
    t->progress_handle = nullptr;
    if (t->busy.load() == 0) release(*t);
    return ZRQ_RES_OK;
}

int ZRQ_linkfunctotaskstream(ZRQtask_t task, int32_t whichstream, void* handle, ZRQstreamfunc func) {
    return task_call(task, "ZRQ_linkfunctotaskstream", {{"whichstream", whichstream}, {"func", func}},
                     [&](zarqo::task& t) {
                         require_index("whichstream", whichstream, num_streams);
                         t.streams[whichstream] = {func, handle};
                     });
}

int ZRQ_putcallbackfunc(ZRQtask_t task, ZRQcallbackfunc func, void* handle) {
    return task_call(task, "ZRQ_putcallbackfunc", {{"func", func}}, [&](zarqo::task& t) {
        t.progress = func;
        t.progress_handle = handle;
    });
}

int ZRQ_getlasterror(ZRQtask_t task, int32_t* lastrescode, int32_t sizelastmsg, int32_t* lastmsglen, char* lastmsg) {
    return task_call(task, "ZRQ_getlasterror",
                     {{"sizelastmsg", sizelastmsg}, {"lastmsglen", lastmsglen}, {"lastmsg", lastmsg}},
                     [&](zarqo::task& t) {
                         const std::string& message = t.last_message;
                         put(lastrescode, t.last_code);
                         // The full length without the terminator, even when the text below is
                         // cut, so a caller can tell that it was.
                         put(lastmsglen, static_cast<int32_t>(message.size()));
                         if (lastmsg && sizelastmsg > 0) {
                             // One byte is kept for the terminator: with sizelastmsg 10 and a
                             // message of 25 bytes, n is 9 and lastmsg[9] ends the text. The test
                             // for > 0 matters because a negative size would turn into a huge
                             // size_t.
                             const size_t n = std::min<size_t>(message.size(), sizelastmsg - 1);
                             std::memcpy(lastmsg, message.data(), n);
                             lastmsg[n] = '\0';
                         }
                     });
}

}  // extern "C"
