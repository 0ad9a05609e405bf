// Test-only view of the fragments registry: which names are registered,
// with the format string the frame derived and the kernel behind each, and
// the kinds of their buffer arguments and results.
#include <Python.h>

#include <cstdint>

#include "../../fragments/frame/registry.hpp"

namespace {

// Copies the registry into fresh Python objects on each call: one function gives a list in
// registry order, the other a dict keyed by number. Both give up on the first failure, dropping
// the partial container and leaving the Python exception set.
PyObject* entries(PyObject*, PyObject*) {
    const auto& names = fragments::registered_names();
    PyObject* list = PyList_New(0);
    if (!list) return nullptr;
    for (const auto& r : names) {
        // The address goes through a signed size, so one in the upper half of the address space
        // shows as negative.
        PyObject* item = Py_BuildValue("(issn)", r.number, r.format, r.kernel,
                                       static_cast<Py_ssize_t>(reinterpret_cast<uintptr_t>(r.call)));
        if (!item || PyList_Append(list, item) < 0) {
            Py_XDECREF(item);
            Py_DECREF(list);
            return nullptr;
        }
        // PyList_Append took its own reference, so the local one is dropped here.
        Py_DECREF(item);
    }
    return list;
}

PyObject* signatures(PyObject*, PyObject*) {
    const auto& names = fragments::registered_names();
    PyObject* table = PyDict_New();
    if (!table) return nullptr;
    for (const auto& r : names) {
        PyObject* key = PyLong_FromLong(r.number);
        PyObject* item = Py_BuildValue("(ssss)", r.format, r.views, r.result, r.buffers);
        // Either object may be null at this point, hence the XDECREFs. If a number occurred twice,
        // the later entry would replace the earlier one here, while the list would show both.
        if (!key || !item || PyDict_SetItem(table, key, item) < 0) {
            Py_XDECREF(key);
            Py_XDECREF(item);
            Py_DECREF(table);
            return nullptr;
        }
        Py_DECREF(key);
        Py_DECREF(item);
    }
    return table;
}

PyMethodDef methods[] = {
    {"entries", entries, METH_NOARGS, "(number, format, kernel name, entry address) for every registered name"},
    {"signatures", signatures, METH_NOARGS,
     "{number: (format, buffer kinds, result kind, buffer names)} for every registered name"},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module = {PyModuleDef_HEAD_INIT, "_fragments_registry", nullptr, -1, methods,
                      nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__fragments_registry() { return PyModule_Create(&module); }
