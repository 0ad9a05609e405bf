// The shape both object types share.
#pragma once

#include <Python.h>

namespace zrq {

// A static, subclassable type without cyclic garbage collection, whose
// allocation zeroes every field.
PyTypeObject object_type(const char* name, const char* doc, Py_ssize_t size, initproc init, destructor dealloc);

}  // namespace zrq
