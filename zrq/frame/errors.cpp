/*
 * Sets a pending Python exception and returns false, so that a test can raise and report failure
 * in one return statement; argument messages are joined from their parts.
 */
#include "errors.hpp"

namespace zrq {

bool type_error(const char* prefix, const char* name) { return type_error(prefix, name, ""); }

bool type_error(const char* prefix, const char* name, const char* suffix) {
    PyErr_Format(PyExc_TypeError, "%s%s%s", prefix, name, suffix);
    return false;
}

bool value_error(const char* prefix, const char* name) {
    PyErr_Format(PyExc_ValueError, "%s%s", prefix, name);
    return false;
}

bool memory_error() {
    PyErr_SetString(PyExc_MemoryError, "Failed to allocate memory");
    return false;
}

}  // namespace zrq
