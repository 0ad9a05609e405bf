#include "trampolines.hpp"

#include <type_traits>

#include "objects.hpp"
#include "slots.hpp"

namespace zrq {
namespace {

// The interpreter lock through the thread-state API: any thread may enter,
// whether or not it holds the lock already.
class interpreter_lock {
public:
    interpreter_lock() : state_(PyGILState_Ensure()) {}
    ~interpreter_lock() { PyGILState_Release(state_); }
    interpreter_lock(const interpreter_lock&) = delete;
    interpreter_lock& operator=(const interpreter_lock&) = delete;

private:
    PyGILState_STATE state_;
};

// The trampolines hold their own reference to a callable while it runs: it
// may empty or replace its own slot, or dispose its object.
PyObject* call_holding(PyObject* callable, PyObject* args) {
    Py_INCREF(callable);
    PyObject* result = PyObject_Call(callable, args, nullptr);
    Py_DECREF(callable);
    return result;
}

// The message as a str, None for a null message.
void call_with_message(PyObject* callable, const char* message) {
    PyObject* args = message ? Py_BuildValue("(s)", message) : Py_BuildValue("(O)", Py_None);
    if (!args) return;
    Py_XDECREF(call_holding(callable, args));
    Py_DECREF(args);
}

template <int Slot>
void env_stream(void* handle, const char* message) {
    Env* env = static_cast<Env*>(handle);
    if (!peek(env->streams[Slot])) return;
    interpreter_lock lock;
    PyObject* callable = env->streams[Slot];
    if (!callable) return;
    // An Env callable's failure is dropped; an exception pending from a
    // Task callable before it ran stays, to be raised by the method.
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    call_with_message(callable, message);
    PyErr_Clear();
    PyErr_Restore(type, value, traceback);
}

template <int Slot>
void task_stream(void* handle, const char* message) {
    Task* task = static_cast<Task*>(handle);
    if (!peek(task->streams[Slot])) return;
    interpreter_lock lock;
    PyObject* callable = task->streams[Slot];
    // Once a callable has raised, Python is not called again on this
    // thread: the first exception is the one the method raises.
    if (!callable || PyErr_Occurred()) return;
    call_with_message(callable, message);
}

// True when a progress or info callable asks to stop: a true result, or an
// exception (also from the truth test), which stays pending.
bool asks_to_stop(PyObject* callable, PyObject* args) {
    if (!args) return true;
    PyObject* result = call_holding(callable, args);
    Py_DECREF(args);
    if (!result) return true;
    const int truth = PyObject_IsTrue(result);
    Py_DECREF(result);
    return truth != 0;
}

template <class T>
PyObject* item_list(const T* items, int n) {
    PyObject* list = PyList_New(n);
    for (int k = 0; list && k < n; ++k) {
        PyObject* item;
        if constexpr (std::is_floating_point_v<T>)
            item = PyFloat_FromDouble(items[k]);
        else
            item = PyLong_FromLongLong(items[k]);
        if (!item) Py_CLEAR(list);
        else PyList_SET_ITEM(list, k, item);
    }
    return list;
}

// (caller, 111 floats, 117 ints, 21 ints), or null with the exception set.
PyObject* info_arguments(int32_t caller, const double* dinf, const int32_t* iinf, const int64_t* liinf) {
    PyObject* d = item_list(dinf, ZRQ_DINF_END);
    PyObject* i = d ? item_list(iinf, ZRQ_IINF_END) : nullptr;
    PyObject* l = i ? item_list(liinf, ZRQ_LIINF_END) : nullptr;
    PyObject* args = l ? Py_BuildValue("(iNNN)", caller, d, i, l) : nullptr;
    if (!args) {
        Py_XDECREF(d);
        Py_XDECREF(i);
        Py_XDECREF(l);
    }
    return args;
}

}  // namespace

const ZRQstreamfunc env_stream_trampolines[4] = {&env_stream<0>, &env_stream<1>, &env_stream<2>, &env_stream<3>};
const ZRQstreamfunc task_stream_trampolines[4] = {&task_stream<0>, &task_stream<1>, &task_stream<2>,
                                                  &task_stream<3>};

int32_t progress_trampoline(ZRQtask_t, void* handle, int32_t caller, const double* dinf, const int32_t* iinf,
                            const int64_t* liinf) {
    Task* task = static_cast<Task*>(handle);
    if (!peek(task->progress) && !peek(task->info)) return 0;
    interpreter_lock lock;
    // A callable raised before on this thread: stop rather than call again.
    if (PyErr_Occurred()) return 1;
    bool stop = false;
    if (PyObject* progress = task->progress) stop = asks_to_stop(progress, Py_BuildValue("(i)", caller));
    PyObject* info = task->info;
    if (info && !stop && dinf && iinf && liinf) {
        // Lists that cannot be made leave MemoryError pending and the
        // operation going.
        if (PyObject* args = info_arguments(caller, dinf, iinf, liinf)) stop = asks_to_stop(info, args);
    }
    return stop ? 1 : 0;
}

size_t data_writer(void* handle, const void* data, size_t count) {
    if (!handle || count == 0) return 0;
    interpreter_lock lock;
    // A write raised before: take nothing more, so the library stops.
    if (PyErr_Occurred()) return 0;
    // The view owns its copy, so a stream may keep it after write returns.
    PyObject* copy = PyBytes_FromStringAndSize(static_cast<const char*>(data), static_cast<Py_ssize_t>(count));
    if (!copy) return 0;
    PyObject* view = PyMemoryView_FromObject(copy);
    Py_DECREF(copy);
    if (!view) return count;
    Py_XDECREF(PyObject_CallMethod(static_cast<PyObject*>(handle), "write", "O", view));
    Py_DECREF(view);
    return count;
}

}  // namespace zrq
