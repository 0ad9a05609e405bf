// The two object types and the handles that methods pass to the library.
#pragma once

#include <Python.h>

#include <cstdint>

#include "zarqo.h"

namespace zrq {

constexpr int num_streams = 4;

// Field order is the object layout.
struct Env {
    PyObject_HEAD
    PyObject* streams[num_streams];
    int32_t globalenv;
    ZRQenv_t env;  // null for a global env and after dispose()
};

struct Task {
    PyObject_HEAD
    ZRQtask_t task;  // null after dispose()
    PyObject* streams[num_streams];
    PyObject* progress;
    PyObject* info;
};

extern PyTypeObject EnvType;
extern PyTypeObject TaskType;

// The handle a method passes first to the library. It is read from the
// object at each library call, so that a call after dispose(), also one
// made after a callback disposed the object mid-method, passes null.
struct env_handle {
    Env* self;
    operator ZRQenv_t() const { return self->env; }
};
struct task_handle {
    Task* self;
    operator ZRQtask_t() const { return self->task; }
};

// Connects a library task to its Task object: streams 0, 1, 3, 2 and the
// progress callback; the object's callables start empty.
void wire_task(Task* self);

// A new Task object owning a task the library made, wired, with empty
// slots; null with the exception set when it cannot be allocated (the
// library task is then still the caller's).
PyObject* new_task_object(ZRQtask_t task);

bool ready_env_type();
bool ready_task_type();

}  // namespace zrq
