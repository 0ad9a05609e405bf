// The Task type: a library task and the callables of its streams, progress
// and information reports.
#include <climits>

#include "errors.hpp"
#include "objects.hpp"
#include "registry.hpp"
#include "slots.hpp"
#include "trampolines.hpp"
#include "types.hpp"

namespace zrq {
namespace {

Task* as_task(PyObject* self) { return reinterpret_cast<Task*>(self); }

// Shared by dispose(), deallocation and repeated initialisation. The library task has self as its
// callback handle, so it is deleted before the slots are emptied.
void dispose_task(Task* self) {
    if (self->task) ZRQ_deletetask(&self->task);
    // With a null handle, a second dispose, or deallocation after dispose(), skips the deletion.
    self->task = nullptr;
    clear_slot(self->progress);
    clear_slot(self->info);
    clear_streams(self);
}

// A given `other` that is not None wins over env, which is then not even type-tested. With
// neither, as in Task(), env stays null and a TypeError results; Task(None) makes a task without
// an environment. Arguments that fail to parse leave an existing object as it was, while later
// failures leave it disposed.
int task_init(PyObject* object, PyObject* args, PyObject* kwds) {
    static const char* keywords[] = {"env", "numcon", "numvar", "other", nullptr};
    PyObject* env = nullptr;
    PyObject* other = nullptr;
    int numcon = 0, numvar = 0;  // accepted, not used
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "|OiiO", const_cast<char**>(keywords), &env, &numcon, &numvar,
                                     &other))
        return -1;
    Task* self = as_task(object);
    // Initialised again, it lets go of what it held first.
    dispose_task(self);
    int code;
    if (other && other != Py_None) {
        // Any Task, subclasses too: the copy reads only the handle.
        if (!PyObject_TypeCheck(other, &TaskType)) {
            PyErr_SetString(PyExc_TypeError, "Expected a zarqo.Task value for argument other");
            return -1;
        }
        code = ZRQ_clonetask(as_task(other)->task, &self->task);
    } else {
        // Unlike `other`, env must be exactly an Env: a subclass instance is refused.
        if (!env || (env != Py_None && !Py_IS_TYPE(env, &EnvType))) {
            PyErr_SetString(PyExc_TypeError, "Expected a zarqo.Env value or None");
            return -1;
        }
        code = ZRQ_makeemptytask(env == Py_None ? nullptr : reinterpret_cast<Env*>(env)->env, &self->task);
    }
    if (code != 0) {
        PyErr_SetString(PyExc_ValueError, "Failed to create Task object");
        return -1;
    }
    // Needs the new handle, so it comes after the code test.
    wire_task(self);
    return 0;
}

// Works for an object whose initialisation failed or never ran too, since allocation zeroes the
// handle and the slots.
void task_dealloc(PyObject* object) {
    dispose_task(as_task(object));
    Py_TYPE(object)->tp_free(object);
}

PyObject* task_dispose(PyObject* self, PyObject*) {
    dispose_task(as_task(self));
    Py_RETURN_NONE;
}

// Needs no library call: progress_trampoline, linked once by wire_task, reads the slot at each
// report.
PyObject* task_set_progress(PyObject* self, PyObject* func) {
    replace_slot(as_task(self)->progress, Py_NewRef(func));
    Py_RETURN_NONE;
}

PyObject* task_set_info(PyObject* self, PyObject* func) {
    replace_slot(as_task(self)->info, Py_NewRef(func));
    Py_RETURN_NONE;
}

// The trampoline stays linked; with both the progress and info slots empty it returns 0 and the
// operation goes on.
PyObject* task_remove_progress(PyObject* self, PyObject*) {
    clear_slot(as_task(self)->progress);
    Py_RETURN_NONE;
}

PyObject* task_remove_info(PyObject* self, PyObject*) {
    clear_slot(as_task(self)->info);
    Py_RETURN_NONE;
}

// Keeps the lock: the data writer takes it again on this thread.
PyObject* task_writedatastream(PyObject* self, PyObject* args) {
    int dformat = 0, compress = 0;
    PyObject* stream = nullptr;
    if (!PyArg_ParseTuple(args, "iiO", &dformat, &compress, &stream)) return nullptr;
    // The stream is passed as a borrowed reference, kept alive by args until the call returns.
    const int code = ZRQ_writedatahandle(as_task(self)->task, data_writer, stream, dformat, compress);
    // An exception from the stream's write method takes precedence over the library's code, which
    // otherwise comes back as a plain int.
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLong(code);
}

PyObject* task_getlasterror(PyObject* self, PyObject*) {
    ZRQtask_t task = as_task(self)->task;
    int32_t code = 0, length = 0;
    // This first call passes no buffer and asks for the code and length alone; when it fails, the
    // result is (0, "").
    if (ZRQ_getlasterror(task, &code, 0, &length, nullptr) != 0) return Py_BuildValue("(is)", 0, "");
    if (length <= 0) return Py_BuildValue("(is)", code, "");
    // One more byte for the terminator: a length of 11 gives a size of 12. At INT32_MAX the
    // addition would overflow, so the size stays there.
    const int32_t size = length < INT32_MAX ? length + 1 : INT32_MAX;
    char* message = static_cast<char*>(PyMem_Malloc(size));
    if (!message) {
        memory_error();
        return nullptr;
    }
    // The second call's return code is not tested, so the buffer must hold a valid string even if
    // nothing is written to it.
    message[0] = '\0';
    ZRQ_getlasterror(task, &code, size, nullptr, message);
    // Copies the message into a str, so the buffer can be freed whether or not this succeeds.
    PyObject* result = Py_BuildValue("(is)", code, message);
    PyMem_Free(message);
    return result;
}

}  // namespace

// The library gets self as a plain pointer, without a reference, so the object must outlive its
// library task; dispose_task sees to that. Slot and stream numbers match whatever the linking
// order: stream 3, linked third, still gets trampoline 3. One progress trampoline serves both the
// progress and the info callable.
void wire_task(Task* self) {
    for (int stream : {0, 1, 3, 2})
        ZRQ_linkfunctotaskstream(self->task, stream, self, task_stream_trampolines[stream]);
    ZRQ_putcallbackfunc(self->task, progress_trampoline, self);
}

// tp_alloc is filled in when the type is readied, so ready_task_type must have succeeded before
// this is called.
PyObject* new_task_object(ZRQtask_t task) {
    // Allocated without the constructor: no env, other or keywords.
    PyObject* object = TaskType.tp_alloc(&TaskType, 0);
    if (!object) return nullptr;
    Task* self = as_task(object);
    self->task = task;
    wire_task(self);
    return object;
}

PyTypeObject TaskType = object_type("_zrq.Task", "Task objects", sizeof(Task), task_init, task_dealloc);

bool ready_task_type() {
    TaskType.tp_methods = method_table(
        owner::task,
        {
            {"set_Stream", set_stream<Task>, METH_VARARGS, "set_Stream(whichstream,func)"},
            {"remove_Stream", remove_stream<Task>, METH_VARARGS, "remove_Stream(whichstream)"},
            {"set_Progress", task_set_progress, METH_O, "set_Progress(func)"},
            {"set_InfoCallback", task_set_info, METH_O, "set_InfoCallback(func)"},
            {"remove_Progress", task_remove_progress, METH_NOARGS, "remove_Progress()"},
            {"remove_InfoCallback", task_remove_info, METH_NOARGS, "remove_InfoCallback()"},
            {"writedatastream", task_writedatastream, METH_VARARGS, "writedatastream(dformat,compress,stream)"},
            {"getlasterror", task_getlasterror, METH_NOARGS, "getlasterror(lastmsg)"},
            {"dispose", task_dispose, METH_NOARGS, "dispose()"},
        });
    // A null table skips PyType_Ready and leaves the SystemError from method_table pending.
    return TaskType.tp_methods && PyType_Ready(&TaskType) == 0;
}

}  // namespace zrq
