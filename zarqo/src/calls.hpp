// The boundary of every exported function: the journal line, the test
// injections, the task's busy count, and the translation of a failure into
// its response code, recorded for ZRQ_getlasterror and sent to the error
// stream. Inside the library a failure is thrown as `error`; nothing
// thrown ever crosses the C interface.
#pragma once

#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model.hpp"

namespace zarqo {

struct error {
    int code;
    std::string message;
};

std::string text(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void fail(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// One argument as the journal shows it.
struct logged {
    enum class kind { integer, real, pointer };
    const char* key;
    kind type;
    int64_t integer = 0;
    double real = 0.0;
    bool null = false;

    logged(const char* k, int32_t v) : key(k), type(kind::integer), integer(v) {}
    logged(const char* k, int64_t v) : key(k), type(kind::integer), integer(v) {}
    logged(const char* k, double v) : key(k), type(kind::real), real(v) {}
    logged(const char* k, const void* p) : key(k), type(kind::pointer), null(p == nullptr) {}
    template <class R, class... A>
    logged(const char* k, R (*f)(A...)) : key(k), type(kind::pointer), null(f == nullptr) {}
};
using logged_args = std::initializer_list<logged>;

// Messages to whatever function the caller linked to a stream.
void emit(const stream_links& links, int stream, const std::string& message);
// A task's messages also go to the file linked to their stream; its log
// stream stays silent at log level 0.
void emit(const task& t, int stream, const std::string& message);
void close_stream_files(task& t);
// An environment's messages also go to the file linked to their stream.
void emit(const environment& e, int stream, const std::string& message);
void close_stream_files(environment& e);

// Asks the task's progress callback; true when it wants the operation stopped.
bool report_progress(task& t, int32_t caller, bool with_items);

namespace detail {

// Set while the library calls its own exported functions.
extern thread_local bool internal;

void journal(const char* name, logged_args args, environment* env);
// Runs the injected events of this call; throws the injected code.
void inject(const char* name, task* t, environment* e);
int record(task* t, environment* e, const char* name, const error& err);

struct busy_task {
    task& t;
    explicit busy_task(task& x) : t(x) { t.busy.fetch_add(1); }
    ~busy_task() {
        if (t.busy.fetch_sub(1) == 1 && t.deleted) release(t);
    }
};

struct held_environment {
    environment& e;
    explicit held_environment(environment& x) : e(x) { acquire(e); }
    ~held_environment() { release(e); }
};

template <class Body>
int guarded(const char* name, task* t, environment* e, Body&& body) {
    try {
        inject(name, t, e);
        body();
        return ZRQ_RES_OK;
    } catch (const error& err) {
        return record(t, e, name, err);
    } catch (const std::bad_alloc&) {
        return record(t, e, name, error{ZRQ_RES_ERR_MEMORY, "Out of memory."});
    } catch (const std::length_error&) {
        // A container asked for more than it can ever hold.
        return record(t, e, name, error{ZRQ_RES_ERR_MEMORY, "Out of memory."});
    }
}

}  // namespace detail

// The library's own calls of its exported functions (a reader filling a
// task through the setters) are no calls of the caller's: they leave no
// journal line and run no injection.
class internal_calls {
public:
    internal_calls() : outer_(detail::internal) { detail::internal = true; }
    ~internal_calls() { detail::internal = outer_; }
    internal_calls(const internal_calls&) = delete;
    internal_calls& operator=(const internal_calls&) = delete;

private:
    bool outer_;
};

// The work of task function `name` without its journal line, for a
// function that does another's work on each of several tasks.
template <class Body>
int task_work(ZRQtask_t handle, const char* name, Body&& body) {
    task* t = handle;
    if (!t) return ZRQ_RES_ERR_NULL_HANDLE;
    detail::busy_task busy(*t);
    return detail::guarded(name, t, t->env, [&] { body(*t); });
}

// A task function: `body(task&)` runs unless the handle is null.
template <class Body>
int task_call(ZRQtask_t handle, const char* name, logged_args args, Body&& body) {
    detail::journal(name, args, handle ? handle->env : nullptr);
    return task_work(handle, name, std::forward<Body>(body));
}

// An environment function; a null handle stands for the global environment.
template <class Body>
int env_call(ZRQenv_t handle, const char* name, logged_args args, Body&& body) {
    environment& e = handle ? *handle : global_environment();
    detail::journal(name, args, &e);
    detail::held_environment held(e);
    return detail::guarded(name, nullptr, &e, [&] { body(e); });
}

// Argument tests shared by the functions.
void require_index(const char* name, int64_t value, int64_t end);  // 0 <= value < end
void require_range(int64_t first, int64_t last, int64_t end);       // 0 <= first <= last <= end
void require_count(const char* name, int64_t n);                    // n >= 0
void require_array(const char* name, const void* p, int64_t n);     // p given when n > 0
// A list of num indices in [0, end): "num" not negative, sub given.
void require_list(const char* name, int64_t num, const int32_t* sub, int64_t end);
void require_space(int64_t room, int64_t needed);                    // room >= needed
void require_capacity(const char* name, int64_t capacity, int64_t held);  // held <= capacity
// The items a removal names, as marks over all end items; none twice.
std::vector<bool> marked_subset(int32_t num, const int32_t* subset, int32_t end);
template <class T>
void erase_marked(std::vector<T>& items, const std::vector<bool>& marks) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < items.size(); ++k)
        if (!marks[k]) items[kept++] = std::move(items[k]);
    items.resize(kept);
}
template <class T>
void put(T* out, T value) {
    if (out) *out = value;
}

}  // namespace zarqo
