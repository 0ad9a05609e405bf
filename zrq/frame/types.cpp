/*
 * Fills in a type object and returns it by value; methods are added and PyType_Ready is run later
 * by the caller.
 */
#include "types.hpp"

namespace zrq {

PyTypeObject object_type(const char* name, const char* doc, Py_ssize_t size, initproc init, destructor dealloc) {
    PyTypeObject type{};
    // Value-initialisation leaves the count at zero, and a static type needs a reference of its
    // own.
    Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);
    type.tp_name = name;
    type.tp_doc = doc;
    type.tp_basicsize = size;
    type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
    type.tp_new = PyType_GenericNew;
    type.tp_init = init;
    type.tp_dealloc = dealloc;
    return type;
}

}  // namespace zrq
