// Slots holding the callables of Env and Task objects. The trampolines
// test a slot without the interpreter lock, so slots are read and written
// atomically; each slot owns one reference.
#pragma once

#include <Python.h>

namespace zrq {

inline PyObject* peek(PyObject* const& slot) { return __atomic_load_n(&slot, __ATOMIC_RELAXED); }

// Stores `value` (a new reference, or null to empty the slot), then drops
// the reference held before.
inline void replace_slot(PyObject*& slot, PyObject* value) {
    PyObject* old = slot;
    __atomic_store_n(&slot, value, __ATOMIC_RELAXED);
    Py_XDECREF(old);
}

inline void clear_slot(PyObject*& slot) { replace_slot(slot, nullptr); }

}  // namespace zrq

#include "objects.hpp"

namespace zrq {

// set_Stream(whichstream, func) and remove_Stream(whichstream) of both
// types: ids outside 0 to 3 are ignored.
template <class Object>
PyObject* set_stream(PyObject* self, PyObject* args) {
    int which = 0;
    PyObject* func = nullptr;
    if (!PyArg_ParseTuple(args, "iO", &which, &func)) return nullptr;
    if (which >= 0 && which < num_streams)
        replace_slot(reinterpret_cast<Object*>(self)->streams[which], Py_NewRef(func));
    Py_RETURN_NONE;
}

template <class Object>
PyObject* remove_stream(PyObject* self, PyObject* args) {
    int which = 0;
    if (!PyArg_ParseTuple(args, "i", &which)) return nullptr;
    if (which >= 0 && which < num_streams) clear_slot(reinterpret_cast<Object*>(self)->streams[which]);
    Py_RETURN_NONE;
}

template <class Object>
void clear_streams(Object* self) {
    for (PyObject*& slot : self->streams) clear_slot(slot);
}

}  // namespace zrq
