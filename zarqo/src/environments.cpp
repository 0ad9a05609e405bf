// Environments: making, deleting, streams, and the global environment.
#include <memory>

#include "calls.hpp"

namespace zarqo {

// The static's initializer runs once, on the first call, even when several threads arrive
// together. The object is not deleted again.
environment& global_environment() {
    static zrq_env_s* global = [] {
        auto* e = new zrq_env_s;  // lives as long as the process
        e->global = true;
        return e;
    }();
    return *global;
}

// The global environment is not counted, since it is never freed.
void acquire(environment& e) {
    if (!e.global) e.refs.fetch_add(1);
}

void release(environment& e) {
    // fetch_sub returns the count before the subtraction, so 1 means that this call gave up the
    // last reference and must free the object.
    if (e.global || e.refs.fetch_sub(1) != 1) return;
    if (e.debug_file) std::fclose(e.debug_file);
    close_stream_files(e);
    // Environments are created as zrq_env_s, so the cast hands delete the type that new made.
    delete static_cast<zrq_env_s*>(&e);
}

}  // namespace zarqo

using namespace zarqo;

extern "C" {

int ZRQ_makeenv(ZRQenv_t* env, const char* dbgfile) {
    const char* name = "ZRQ_makeenv";
    detail::journal(name, {{"env", env}, {"dbgfile", dbgfile}}, nullptr);
    return detail::guarded(name, nullptr, nullptr, [&] {
        require_array("env", env, 1);
        // The unique_ptr owns the environment until nothing can fail any more: if the debug file
        // does not open, the object is freed and *env stays unwritten.
        auto made = std::make_unique<zrq_env_s>();
        if (dbgfile) {
            made->debug_file = std::fopen(dbgfile, "a");
            if (!made->debug_file) fail(ZRQ_RES_ERR_FILE_OPEN, "Cannot open the debug file '%s'.", dbgfile);
        }
        *env = made.release();
    });
}

int ZRQ_deleteenv(ZRQenv_t* env) {
    detail::journal("ZRQ_deleteenv", {{"env", env ? static_cast<const void*>(*env) : nullptr}}, nullptr);
    // A null pointer or a handle that is already null counts as done, so deleting twice through
    // the same variable is harmless.
    if (!env || !*env) return ZRQ_RES_OK;
    environment& e = **env;
    *env = nullptr;
    // The tasks made in it keep it, but its owner's streams go with the owner.
    e.deleted = true;
    // This cannot wait for release, which frees nothing while tasks still hold references. When
    // this was the last reference, release closes the files again and finds only nulls.
    e.streams = {};
    close_stream_files(e);
    release(e);
    return ZRQ_RES_OK;
}

int ZRQ_enablegarcolenv(ZRQenv_t env) {
    return env_call(env, "ZRQ_enablegarcolenv", {}, [&](environment& e) {
        e.garbage_collection = true;
        emit(e, ZRQ_STREAM_LOG, "Garbage collection of the environment enabled.\n");
    });
}

int ZRQ_linkfunctoenvstream(ZRQenv_t env, int32_t whichstream, void* handle, ZRQstreamfunc func) {
    return env_call(env, "ZRQ_linkfunctoenvstream", {{"whichstream", whichstream}, {"func", func}},
                    [&](environment& e) {
                        require_index("whichstream", whichstream, num_streams);
                        e.streams[whichstream] = {func, handle};
                    });
}

int ZRQ_makeemptytask(ZRQenv_t env, ZRQtask_t* task) {
    return env_call(env, "ZRQ_makeemptytask", {{"task", task}}, [&](environment& e) {
        require_array("task", task, 1);
        auto made = std::make_unique<zrq_task_s>();
        made->env = &e;
        // The task's own reference keeps the environment alive after ZRQ_deleteenv has given up
        // the owner's.
        acquire(e);
        *task = made.release();
        emit(e, ZRQ_STREAM_LOG, "Made an empty task.\n");
    });
}

}  // extern "C"
