// The Env type: a library environment and the callables of its streams.
#include "objects.hpp"
#include "registry.hpp"
#include "slots.hpp"
#include "trampolines.hpp"
#include "types.hpp"

namespace zrq {
namespace {

Env* as_env(PyObject* self) { return reinterpret_cast<Env*>(self); }

// Can be run repeatedly, as the handle is null afterwards. The environment is deleted before the
// stream callables are let go, because it was linked to trampolines that reach them through this
// object.
void dispose_env(Env* self) {
    self->globalenv = 0;
    if (self->env) ZRQ_deleteenv(&self->env);
    self->env = nullptr;
    clear_streams(self);
}

int env_init(PyObject* object, PyObject* args, PyObject* kwds) {
    static const char* keywords[] = {"dbgfile", "globalenv", nullptr};
    const char* dbgfile = nullptr;
    int globalenv = 0;
    // Parsed before anything is disposed, so a call with bad arguments leaves the existing
    // environment in place. An omitted dbgfile reaches the library as null.
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "|sp", const_cast<char**>(keywords), &dbgfile, &globalenv))
        return -1;
    Env* self = as_env(object);
    // Initialised again, it lets go of what it held first.
    dispose_env(self);
    self->globalenv = globalenv;
    // A global env makes no environment of its own: its handle stays null, which is what the
    // library then receives.
    if (!globalenv) {
        if (ZRQ_makeenv(&self->env, dbgfile) != 0) {
            PyErr_SetString(PyExc_ValueError, "Failed to create Env object");
            return -1;
        }
        // The library gets `self` as a bare pointer without a reference, so the environment must
        // be deleted before the object's memory is freed, as env_dealloc does.
        for (int stream : {0, 1, 3, 2})
            ZRQ_linkfunctoenvstream(self->env, stream, self, env_stream_trampolines[stream]);
    }
    return 0;
}

void env_dealloc(PyObject* object) {
    Env* self = as_env(object);
    // A global env passes the address of its null handle.
    if (self->env || self->globalenv) ZRQ_deleteenv(&self->env);
    self->globalenv = 0;
    self->env = nullptr;
    clear_streams(self);
    Py_TYPE(object)->tp_free(object);
}

PyObject* env_dispose(PyObject* self, PyObject*) {
    dispose_env(as_env(self));
    Py_RETURN_NONE;
}

PyObject* env_enablegarcolenv(PyObject* self, PyObject*) {
    Env* env = as_env(self);
    // After dispose(), or for a global env, the handle is null and the answer is 0 without a
    // library call.
    return PyLong_FromLong(env->env ? ZRQ_enablegarcolenv(env->env) : 0);
}

}  // namespace

PyTypeObject EnvType = object_type("_zrq.Env", "Env objects", sizeof(Env), env_init, env_dealloc);

bool ready_env_type() {
    // The table has to be set before PyType_Ready, which builds the type's method descriptors from
    // it; a null table fails the setup.
    EnvType.tp_methods = method_table(
        owner::env, {
                        {"set_Stream", set_stream<Env>, METH_VARARGS, "set_Stream(whichstream,func)"},
                        {"remove_Stream", remove_stream<Env>, METH_VARARGS, "remove_Stream(whichstream)"},
                        {"enablegarcolenv", env_enablegarcolenv, METH_NOARGS, "enablegarcolenv()"},
                        {"dispose", env_dispose, METH_NOARGS, "dispose()"},
                    });
    return EnvType.tp_methods && PyType_Ready(&EnvType) == 0;
}

}  // namespace zrq
