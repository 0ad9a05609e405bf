// Remote optimization without a network: the one server there is,
// "inprocess", solves in this process; every other server is unavailable.
// Asynchronous jobs solve a copy of their task on a thread of our own and
// are known by the token they were given.
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include "calls.hpp"
#include "items.hpp"
#include "optimizer.hpp"

using namespace zarqo;

namespace {

// Shared by the worker and the threads that call the API: `stop` carries a request in and `done`
// the news out. The two codes are plain integers, so other threads may read them only after `done`
// has read true.
struct job {
    task* copy = nullptr;  // owned
    std::thread worker;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    // Written by the worker before it sets done.
    int32_t response = ZRQ_RES_OK;
    int32_t trmcode = ZRQ_RES_OK;

    // Waits for the worker and lets the copy go.
    ~job() {
        // The join has to precede the release, since the worker uses the copy until it ends. There
        // is nothing to join when the thread never started or collect has joined it already.
        if (worker.joinable()) worker.join();
        if (copy) release(*copy);
    }
};

// The copy's progress callback: the only one it has.
int32_t stop_requested(ZRQtask_t, void* handle, int32_t, const double*, const int32_t*, const int64_t*) {
    // Stopping is cooperative: the flag takes effect when the solver next calls back, on the
    // worker's thread.
    return static_cast<job*>(handle)->stop.load() ? 1 : 0;
}

// Owns the jobs by token. lock_ guards the map, the generator and the counter; waiting for a
// worker in collect and stop happens after it is released, so one slow job does not hold up calls
// for others.
class job_table {
public:
    // Jobs still running when the process ends are stopped and waited for.
    ~job_table() {
        // All flags are raised before the first wait, so the jobs wind down together; clear then
        // joins them one by one through ~job.
        for (auto& [token, j] : jobs_) j->stop = true;
        jobs_.clear();
    }

    // Starts solving a copy of t; returns the job's token.
    std::string start(const task& t) {
        auto j = std::make_unique<job>();
        j->copy = copy_task(t);
        j->copy->progress = stop_requested;
        // A raw pointer to the job stays good because the job lives on the heap: moving the
        // unique_ptr into the map does not move the job.
        j->copy->progress_handle = j.get();
        std::lock_guard<std::mutex> g(lock_);
        std::string token;
        // Sixteen random hex digits, then the running count in at least eight: the first job's
        // token ends in 00000001.
        do token = text("%016llx%08llx", static_cast<unsigned long long>(random_()),
                        static_cast<unsigned long long>(++issued_));
        while (jobs_.count(token));
        job* running = j.get();
        try {
            // An exception leaving a thread's function would end the process, so the solve runs
            // inside guarded, which gives back a response code.
            running->worker = std::thread([running] {
                int32_t trmcode = ZRQ_RES_OK;
                const int response = detail::guarded("asynchronous optimization", running->copy,
                                                     running->copy->env,
                                                     [&] { trmcode = optimize_task(*running->copy); });
                running->response = response;
                // A failed solve shows its response in both codes; otherwise trmcode is what
                // optimize_task returned.
                running->trmcode = response == ZRQ_RES_OK ? trmcode : response;
                // Set last: a thread that sees true here also sees the two codes written above.
                running->done = true;
            });
        } catch (const std::system_error&) {
            // The job is not in the table yet, so it is destroyed on the way out and only its copy
            // has to be released.
            fail(ZRQ_RES_ERR_MEMORY, "No thread can be started for the job.");
        }
        jobs_.emplace(token, std::move(j));
        return token;
    }

    // Whether the job is done, with its codes.
    void poll(const std::string& token, int32_t* ready, int32_t* response, int32_t* trmcode) {
        std::lock_guard<std::mutex> g(lock_);
        report(find(token), ready, response, trmcode);
    }

    // As poll; a job that is done also gives its solutions to t and is
    // forgotten.
    void collect(const std::string& token, task& t, int32_t* ready, int32_t* response, int32_t* trmcode) {
        // Declared outside the locked block so that the job outlives it and can be joined without
        // the lock.
        std::unique_ptr<job> finished;
        {
            std::lock_guard<std::mutex> g(lock_);
            job& j = find(token);
            if (j.done) {
                const item_counts held = counts_of(t.data), solved = counts_of(j.copy->data);
                // The solutions are copied whole, so the task must still have the shape it had at
                // the start: one that has grown from 3 to 4 variables is refused. This fails
                // before take, so the job keeps its token and can be collected later.
                if (held.numcon != solved.numcon || held.numvar != solved.numvar || held.numcone != solved.numcone ||
                    held.accntot != solved.accntot || held.barvar_lengths != solved.barvar_lengths)
                    fail(ZRQ_RES_ERR_INCONSISTENT,
                         "The task has %d constraints and %d variables, the job's task %d and %d (or their cones, "
                         "ACC rows or PSD variables differ).",
                         held.numcon, held.numvar, solved.numcon, solved.numvar);
                finished = take(token);
            }
            // `j` is still valid after take, which moved only the pointer; `finished` owns the job
            // now.
            report(j, ready, response, trmcode);
        }
        if (finished) {
            // The worker has little left to do once `done` is set, so this wait is short.
            finished->worker.join();
            t.data.sols = finished->copy->data.sols;
        }
    }

    // Stops the job and waits for it; the token is forgotten.
    void stop(const std::string& token) {
        std::unique_ptr<job> stopped;
        {
            std::lock_guard<std::mutex> g(lock_);
            // Called for its failure on an unknown token, because take does not test for one.
            find(token);
            stopped = take(token);
        }
        // The wait is in ~job, when `stopped` goes out of scope at the end of this function; the
        // lock is free by then.
        stopped->stop = true;
    }

private:
    // The caller holds lock_, here and in take.
    job& find(const std::string& token) {
        const auto it = jobs_.find(token);
        if (it == jobs_.end()) fail(ZRQ_RES_ERR_TOKEN_UNKNOWN, "No job holds the token '%.64s'.", token.c_str());
        return *it->second;
    }
    std::unique_ptr<job> take(const std::string& token) {
        const auto it = jobs_.find(token);
        std::unique_ptr<job> j = std::move(it->second);
        jobs_.erase(it);
        return j;
    }
    static void report(const job& j, int32_t* ready, int32_t* response, int32_t* trmcode) {
        // Read once, so that the three outputs agree even if the worker finishes meanwhile. Until
        // then both codes read ZRQ_RES_OK, so only `ready` tells a running job from a successful
        // one.
        const bool done = j.done;
        put(ready, int32_t{done});
        put(response, done ? j.response : ZRQ_RES_OK);
        put(trmcode, done ? j.trmcode : ZRQ_RES_OK);
    }

    std::mutex lock_;
    std::map<std::string, std::unique_ptr<job>> jobs_;
    std::mt19937_64 random_{std::random_device{}()};
    uint64_t issued_ = 0;
};

job_table& jobs() {
    // Made on first use and destroyed at process exit, which is when ~job_table stops what still
    // runs.
    static job_table table;
    return table;
}

// The server and access string every remote call names.
void require_server(const char* server, const char* port) {
    require_array("server", server, 1);
    // The port must be given but is not used further.
    require_array("port", port, 1);
    if (std::strcmp(server, ZRQ_INPROCESS_SERVER) != 0)
        fail(ZRQ_RES_ERR_REMOTE_UNAVAILABLE,
             "Remote optimization is not available: only the server \"%s\" solves, in this process; no connection "
             "to '%.200s' is made.",
             ZRQ_INPROCESS_SERVER, server);
}

std::string token_of(const char* token) {
    require_array("token", token, 1);
    // Reads at most ZRQ_TOKEN_LEN + 1 characters, so a missing terminator does not lead further.
    // The one extra character keeps an overlong string from being cut down to a token that exists.
    return std::string(token, strnlen(token, ZRQ_TOKEN_LEN + 1));
}

}  // namespace

extern "C" {

int ZRQ_optimizermt(ZRQtask_t task, const char* server, const char* port, int32_t* trmcode) {
    return task_call(task, "ZRQ_optimizermt", {{"server", server}, {"port", port}, {"trmcode", trmcode}},
                     [&](zarqo::task& t) {
                         require_server(server, port);
                         put(trmcode, optimize_task(t));
                     });
}

int ZRQ_asyncoptimize(ZRQtask_t task, const char* server, const char* port, char* token) {
    return task_call(task, "ZRQ_asyncoptimize", {{"server", server}, {"port", port}, {"token", token}},
                     [&](zarqo::task& t) {
                         require_server(server, port);
                         // Tested before the start, as a job whose token cannot be handed back
                         // could never be collected or stopped.
                         require_array("token", token, 1);
                         const std::string issued = jobs().start(t);
                         // The whole buffer, so that no byte of it is left as it was.
                         std::memset(token, 0, ZRQ_TOKEN_LEN + 1);
                         // The zeros set above supply the terminator; the caller's buffer needs
                         // ZRQ_TOKEN_LEN + 1 bytes.
                         std::memcpy(token, issued.data(), issued.size());
                     });
}

int ZRQ_asyncstop(ZRQtask_t task, const char* server, const char* port, const char* token) {
    return task_call(task, "ZRQ_asyncstop", {{"server", server}, {"port", port}, {"token", token}},
                     [&](zarqo::task&) {
                         require_server(server, port);
                         // The token alone selects the job; the task passed in need not be the one
                         // it was started from.
                         jobs().stop(token_of(token));
                     });
}

int ZRQ_asyncpoll(ZRQtask_t task, const char* server, const char* port, const char* token, int32_t* respavailable,
                  int32_t* resp, int32_t* trm) {
    return task_call(task, "ZRQ_asyncpoll",
                     {{"server", server}, {"port", port}, {"token", token}, {"respavailable", respavailable},
                      {"resp", resp}, {"trm", trm}},
                     [&](zarqo::task&) {
                         require_server(server, port);
                         jobs().poll(token_of(token), respavailable, resp, trm);
                     });
}

int ZRQ_asyncgetresult(ZRQtask_t task, const char* server, const char* port, const char* token,
                       int32_t* respavailable, int32_t* resp, int32_t* trm) {
    return task_call(task, "ZRQ_asyncgetresult",
                     {{"server", server}, {"port", port}, {"token", token}, {"respavailable", respavailable},
                      {"resp", resp}, {"trm", trm}},
                     [&](zarqo::task& t) {
                         require_server(server, port);
                         jobs().collect(token_of(token), t, respavailable, resp, trm);
                     });
}

int ZRQ_putfarsolverhost(ZRQtask_t task, const char* host) {
    return task_call(task, "ZRQ_putfarsolverhost", {{"host", host}}, [&](zarqo::task& t) {
        require_array("host", host, 1);
        // Only recorded: the calls above go by their own server argument.
        t.far_host = host;
    });
}

}  // extern "C"
