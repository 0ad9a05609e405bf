// Test-only buffer exporter. Probe(base, name, log, format=None) exposes
// the buffer of `base` (optionally with another item format) and appends
// ("get", name) and ("release", name) to the list `log`, so tests can see
// when and in which order a consumer takes and gives back its views.
#include <Python.h>

#include <cstring>
#include <string>

namespace {

// Wraps a base object and passes each buffer request on to it, logging when views are taken and
// given back. A successful request keeps the base's own view in a heap block hung on the
// `internal` field of the consumer's view, and the release finds it there and frees it. Instances
// come zero-filled from the generic allocator and run no C++ constructor, so `format` is a plain
// pointer that starts null.
struct Probe {
    PyObject_HEAD
    PyObject* base;
    PyObject* name;
    PyObject* log;
    std::string* format;  // null: keep the base's format
};

bool record(Probe* self, const char* what) {
    PyObject* entry = Py_BuildValue("(sO)", what, self->name);
    if (!entry) return false;
    int rc = PyList_Append(self->log, entry);
    Py_DECREF(entry);
    return rc == 0;
}

int probe_getbuffer(PyObject* obj, Py_buffer* view, int flags) {
    auto* self = reinterpret_cast<Probe*>(obj);
    auto* inner = static_cast<Py_buffer*>(PyMem_Malloc(sizeof(Py_buffer)));
    if (!inner) {
        PyErr_NoMemory();
        return -1;
    }
    // The base is asked first, so a request it refuses leaves no "get" in the log.
    if (PyObject_GetBuffer(self->base, inner, flags) < 0) {
        PyMem_Free(inner);
        return -1;
    }
    *view = *inner;
    if (self->format) view->format = const_cast<char*>(self->format->c_str());
    // The copied view still names the base's exporter; pointing it at the probe makes the
    // consumer's release arrive here, while `inner` keeps the base's own reference.
    view->obj = Py_NewRef(obj);
    view->internal = inner;
    if (!record(self, "get")) {
        PyBuffer_Release(inner);
        PyMem_Free(inner);
        Py_CLEAR(view->obj);
        return -1;
    }
    return 0;
}

void probe_releasebuffer(PyObject* obj, Py_buffer* view) {
    auto* self = reinterpret_cast<Probe*>(obj);
    auto* inner = static_cast<Py_buffer*>(view->internal);
    PyBuffer_Release(inner);
    PyMem_Free(inner);
    PyObject *type, *value, *tb;
    // A view may be released while an exception is propagating, so that exception is set aside; a
    // failed log entry is dropped because a release cannot report errors.
    PyErr_Fetch(&type, &value, &tb);
    if (!record(self, "release")) PyErr_Clear();
    PyErr_Restore(type, value, tb);
}

int probe_init(PyObject* obj, PyObject* args, PyObject* kwargs) {
    auto* self = reinterpret_cast<Probe*>(obj);
    static const char* keywords[] = {"base", "name", "log", "format", nullptr};
    PyObject *base, *name, *log;
    const char* format = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OUO!|z", const_cast<char**>(keywords), &base, &name,
                                     &PyList_Type, &log, &format))
        return -1;
    // The parsed arguments are borrowed, so each field takes its own reference. A repeated init
    // drops the old ones.
    Py_XSETREF(self->base, Py_NewRef(base));
    Py_XSETREF(self->name, Py_NewRef(name));
    Py_XSETREF(self->log, Py_NewRef(log));
    delete self->format;
    self->format = format ? new std::string(format) : nullptr;
    return 0;
}

void probe_dealloc(PyObject* obj) {
    auto* self = reinterpret_cast<Probe*>(obj);
    Py_XDECREF(self->base);
    Py_XDECREF(self->name);
    Py_XDECREF(self->log);
    delete self->format;
    PyTypeObject* type = Py_TYPE(obj);
    type->tp_free(obj);
    // An instance of a heap type owns a reference to its type, given up only after tp_free has
    // used the type.
    Py_DECREF(type);
}

PyType_Slot probe_slots[] = {
    {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
    {Py_tp_init, reinterpret_cast<void*>(probe_init)},
    {Py_tp_dealloc, reinterpret_cast<void*>(probe_dealloc)},
    {Py_bf_getbuffer, reinterpret_cast<void*>(probe_getbuffer)},
    {Py_bf_releasebuffer, reinterpret_cast<void*>(probe_releasebuffer)},
    {0, nullptr},
};

PyType_Spec probe_spec = {"_buffer_probe.Probe", sizeof(Probe), 0, Py_TPFLAGS_DEFAULT, probe_slots};

PyModuleDef module = {PyModuleDef_HEAD_INIT, "_buffer_probe", nullptr, -1, nullptr,
                      nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__buffer_probe() {
    PyObject* m = PyModule_Create(&module);
    if (!m) return nullptr;
    PyObject* type = PyType_FromSpec(&probe_spec);
    // PyModule_AddObject takes over the reference only on success, so the failure path must still
    // drop `type`.
    if (!type || PyModule_AddObject(m, "Probe", type) < 0) {
        Py_XDECREF(type);
        Py_DECREF(m);
        return nullptr;
    }
    return m;
}
