// The journal of library calls and the injections that tests arm, with
// the exported test hooks that reach them.
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "calls.hpp"
#include "memory.hpp"
#include "zarqo_hooks.h"

namespace zarqo {
namespace {

// One record serves three kinds of injection: damages is tested first, then is_message, and what
// remains is a progress call. The stream and message matter only to messages, caller and
// with_items only to progress calls.
struct event {
    bool is_message;
    bool on_env;
    int32_t stream;
    std::string message;
    int32_t caller;
    bool with_items;
    bool on_thread;
    bool damages = false;  // breaks a store of the task instead
};

// The one mutex guards all three containers. The transparent comparison lets the maps be searched
// by a C string without building a std::string.
struct hooks {
    std::mutex lock;
    std::deque<std::string> lines;
    std::map<std::string, std::vector<event>, std::less<>> events;
    std::map<std::string, int32_t, std::less<>> codes;
};

// Created on first use, which the language makes thread-safe, so the order of static
// initialization does not matter.
hooks& state() {
    static hooks h;
    return h;
}

// Old lines go first so that a long run stays small.
constexpr std::size_t journal_limit = 100000;

// The calls that the binding makes holding the interpreter lock: a thread
// of ours calling back during one of them would wait for the lock forever.
const std::set<std::string_view> lock_held_calls = {
    "ZRQ_makeenv",        "ZRQ_deleteenv",          "ZRQ_makeemptytask",       "ZRQ_clonetask",
    "ZRQ_deletetask",     "ZRQ_linkfunctoenvstream", "ZRQ_linkfunctotaskstream", "ZRQ_putcallbackfunc",
    "ZRQ_enablegarcolenv", "ZRQ_writedatahandle",   "ZRQ_getlasterror",        "ZRQ_freeenv",
};

// Yields lines such as "ZRQ_dot n=3 x=ptr y=ptr xty=null". Pointers show only whether they are
// null, which keeps addresses out and lines comparable between runs, and 17 significant digits let
// a double be read back exactly.
std::string journal_line(const char* name, logged_args args) {
    std::string line = name;
    for (const logged& a : args) {
        line += ' ';
        line += a.key;
        line += '=';
        switch (a.type) {
            case logged::kind::integer: line += std::to_string(a.integer); break;
            case logged::kind::real: line += text("%.17g", a.real); break;
            case logged::kind::pointer: line += a.null ? "null" : "ptr"; break;
        }
    }
    return line;
}

// A stop request is only recorded here. This may run on a worker thread, where an exception
// leaving the thread function would end the process, so inject throws later on the calling thread.
void run(const event& ev, task* t, environment* e, bool& stop) {
    if (ev.damages) {
        if (t) damage_stores(*t);
    } else if (ev.is_message) {
        // A message meant for the task goes to the environment when the call has no task.
        if (t && !ev.on_env)
            emit(*t, ev.stream, ev.message);
        else if (e)
            emit(*e, ev.stream, ev.message);
    } else if (t && report_progress(*t, ev.caller, ev.with_items)) {
        stop = true;
    }
}

// Returns 1 without arming anything when the request is refused. Events for one function
// accumulate and later run in the order they were armed.
int arm(const char* function, event ev) {
    if (!function || ev.stream < 0 || ev.stream >= num_streams) return 1;
    if (ev.on_thread && lock_held_calls.count(function)) return 1;
    hooks& h = state();
    std::lock_guard<std::mutex> g(h.lock);
    h.events[function].push_back(std::move(ev));
    return 0;
}

}  // namespace

namespace detail {

// While set, calls on this thread are neither journaled nor do they use up injections. Other
// threads have their own flag, which starts out false.
thread_local bool internal = false;

void journal(const char* name, logged_args args, environment* env) {
    if (internal) return;
    const std::string line = journal_line(name, args);
    hooks& h = state();
    std::lock_guard<std::mutex> g(h.lock);
    h.lines.push_back(line);
    // One line is added per call, so dropping a single line is enough to hold the limit.
    if (h.lines.size() > journal_limit) h.lines.pop_front();
    if (env && env->debug_file) {
        std::fputs(line.c_str(), env->debug_file);
        std::fputc('\n', env->debug_file);
        std::fflush(env->debug_file);
    }
}

// Injections are used once: they are taken out under the lock and run after it is released. A
// callback that calls the library again would otherwise block in journal on the same non-recursive
// mutex.
void inject(const char* name, task* t, environment* e) {
    if (internal) return;
    std::vector<event> events;
    bool has_code = false;
    int32_t code = 0;
    {
        hooks& h = state();
        std::lock_guard<std::mutex> g(h.lock);
        if (auto it = h.events.find(name); it != h.events.end()) {
            events.swap(it->second);
            h.events.erase(it);
        }
        if (auto it = h.codes.find(name); it != h.codes.end()) {
            has_code = true;
            code = it->second;
            h.codes.erase(it);
        }
    }
    bool stop = false;
    for (const event& ev : events) {
        if (ev.on_thread) {
            std::thread worker([&] { run(ev, t, e, stop); });
            // Joining at once keeps the captured references alive and lets stop be read afterwards
            // without a lock.
            worker.join();
        } else {
            run(ev, t, e, stop);
        }
    }
    // The events have all run by now, and an armed code takes precedence over a stop request.
    if (has_code) throw error{code, "Injected failure."};
    if (stop) throw error{ZRQ_RES_TRM_STOPPED, "Stopped by the progress callback."};
}

}  // namespace detail
}  // namespace zarqo


extern "C" {

void zrqtest_reset(void) {
    auto& h = zarqo::state();
    std::lock_guard<std::mutex> g(h.lock);
    h.lines.clear();
    h.events.clear();
    h.codes.clear();
}

// Returns the full length without the terminator, so a null buffer asks for the size. With 10
// bytes of journal and size 4, 3 bytes and the terminator are written and 10 is returned.
size_t zrqtest_journal(char* buffer, size_t size) {
    auto& h = zarqo::state();
    std::lock_guard<std::mutex> g(h.lock);
    std::string all;
    for (const std::string& line : h.lines) {
        all += line;
        all += '\n';
    }
    if (buffer && size > 0) {
        const size_t n = all.size() < size - 1 ? all.size() : size - 1;
        all.copy(buffer, n);
        buffer[n] = '\0';
    }
    return all.size();
}

// There is one code per function, so arming again replaces the earlier one, unlike events.
int zrqtest_fail_next(const char* function, int32_t code) {
    if (!function) return 1;
    auto& h = zarqo::state();
    std::lock_guard<std::mutex> g(h.lock);
    h.codes[function] = code;
    return 0;
}

int zrqtest_emit_next(const char* function, int32_t on_env, int32_t stream, const char* message, int32_t on_thread) {
    // Tested here because the event stores a std::string, which cannot be built from null.
    if (!message) return 1;
    return zarqo::arm(function, {true, on_env != 0, stream, message, 0, false, on_thread != 0});
}

int zrqtest_progress_next(const char* function, int32_t caller, int32_t with_items, int32_t on_thread) {
    return zarqo::arm(function, {false, false, 0, "", caller, with_items != 0, on_thread != 0});
}

int zrqtest_damage_next(const char* function) {
    return zarqo::arm(function, {false, false, 0, "", 0, false, false, true});
}

}  // extern "C"
