#include "args.hpp"

#include <cstring>

#include "errors.hpp"

namespace zrq {

memoryview_argument::~memoryview_argument() {
    if (held_) PyBuffer_Release(&buffer_);
}

bool memoryview_argument::acquire(Py_ssize_t width, bool writable) {
    if (object == Py_None) return true;
    if (!Py_IS_TYPE(object, &PyMemoryView_Type)) return type_error("Expected a memoryview object for argument ", name);
    if (PyObject_GetBuffer(object, &buffer_, PyBUF_FULL_RO) < 0) return false;
    held_ = true;
    if (buffer_.ndim < 1 || buffer_.strides[0] != width)
        return type_error("Expected a continuous memoryview object for argument ", name);
    if (writable && buffer_.readonly) return type_error("Expected a writable memoryview object for argument ", name);
    return true;
}

namespace {

bool resize_bytearray(PyObject* object, int64_t count, Py_ssize_t width) {
    if (count > PY_SSIZE_T_MAX / width) {
        PyErr_NoMemory();
        return false;
    }
    return PyByteArray_Resize(object, static_cast<Py_ssize_t>(count) * width) == 0;
}

}  // namespace

bool bytearray_argument::resize(int64_t count, Py_ssize_t width) {
    if (!resize_bytearray(object, count, width)) return false;
    view_ = PyMemoryView_FromObject(object);
    return view_ != nullptr;
}

bool bytearray_argument::assign(const void* data, int64_t count, Py_ssize_t width) {
    if (!resize_bytearray(object, count, width)) return false;
    if (count > 0) std::memcpy(PyByteArray_AS_STRING(object), data, static_cast<std::size_t>(count) * width);
    return true;
}

}  // namespace zrq
