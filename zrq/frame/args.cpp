/*
 * Checks and converts Python arguments: memoryviews, bytearrays, lists of strings and lists of
 * tasks. Each step returns false on failure, and the caller must then stop. Strings and task
 * handles are taken without copying what they point to, so the Python objects must stay alive
 * while the pointers are in use.
 */
#include "args.hpp"

#include <cstring>
#include <new>

#include "errors.hpp"
#include "objects.hpp"

namespace zrq {

bool memoryview_argument::refuse(const char* message) const { return type_error(message, name); }

namespace {

bool resize_bytearray(PyObject* object, int64_t count, Py_ssize_t width) {
    // Dividing the limit instead of multiplying count keeps the test itself from overflowing.
    if (count > PY_SSIZE_T_MAX / width) {
        PyErr_NoMemory();
        return false;
    }
    return PyByteArray_Resize(object, static_cast<Py_ssize_t>(count) * width) == 0;
}

}  // namespace

bool bytearray_argument::resize(int64_t count, Py_ssize_t width) {
    // The order matters: Python refuses to resize a bytearray while a view of it is exported.
    return resize_bytearray(object, count, width) && view();
}

bool bytearray_argument::view() {
    view_ = PyMemoryView_FromObject(object);
    return view_ != nullptr;
}

bool name_buffer::check() { return is_bytearray() || type_error("Bytearray object for argument ", name); }

bool name_buffer::fit(int32_t length) {
    // Computed in 64 bits, so a length of INT32_MAX gives 2147483648 and is refused rather than
    // wrapping.
    const int64_t size = int64_t{length} + 1;
    if (length < 0 || size > INT32_MAX) return type_error("Array is too short in argument ", name);
    if (!resize(size, 1)) return false;
    if (first_stride() != 1) return type_error("Expected a continuous memoryview object for argument ", name);
    capacity_ = static_cast<int32_t>(size);
    return true;
}

string_list::~string_list() {
    for (int k = 0; k < held_; ++k) PyBuffer_Release(&views_[k]);
}

bool string_list::check() {
    if (object == Py_None || bytes_ == Py_None) return true;
    PyObject* parts[2] = {object, bytes_};
    const Py_ssize_t widths[2] = {sizeof(int64_t), 1};
    for (PyObject* part : parts)
        if (!Py_IS_TYPE(part, &PyMemoryView_Type)) return type_error("Expected a memoryview object for argument ", name);
    for (int k = 0; k < 2; ++k) {
        if (PyObject_GetBuffer(parts[k], &views_[k], PyBUF_FULL_RO) < 0) return false;
        // Raised as soon as a buffer is taken, so that after a failure the destructor releases
        // just those held.
        held_ = k + 1;
        if (views_[k].ndim < 1 || views_[k].strides[0] != widths[k])
            return type_error("Expected a continuous memoryview object for argument ", name);
    }
    const int64_t n = views_[0].shape[0];
    if (n == 0) return true;
    const auto* offsets = static_cast<const int64_t*>(views_[0].buf);
    const auto* bytes = static_cast<const char*>(views_[1].buf);
    const void* last_nul = memrchr(bytes, '\0', static_cast<size_t>(views_[1].shape[0]));
    // Each string needs a null byte at or after its start. For the bytes "ab\0cd" last is 2, so
    // offset 3 is refused although it lies inside; with no null byte -1 refuses every offset.
    const int64_t last = last_nul ? static_cast<const char*>(last_nul) - bytes : -1;
    for (int64_t k = 0; k < n; ++k)
        if (offsets[k] < 0 || offsets[k] > last) return type_error("Array is too short in argument ", name);
    try {
        table_.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        // Caught here so that no C++ exception crosses into Python's C code.
        return memory_error();
    }
    for (int64_t k = 0; k < n; ++k) table_[k] = bytes + offsets[k];
    return true;
}

bool task_list::check() {
    if (object == Py_None) return true;
    if (!PyList_Check(object)) return value_error("Expected a list object for argument ", name);
    const Py_ssize_t n = PyList_GET_SIZE(object);
    try {
        handles_.reserve(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return memory_error();
    }
    for (Py_ssize_t k = 0; k < n; ++k) {
        PyObject* item = PyList_GET_ITEM(object, k);
        // The exact type is required, subclasses are refused, and the cast below relies on it.
        if (!Py_IS_TYPE(item, &TaskType)) return value_error("Expected a list of Tasks for argument ", name);
        handles_.push_back(reinterpret_cast<Task*>(item)->task);
    }
    return true;
}

bool bytearray_argument::assign(const void* data, int64_t count, Py_ssize_t width) {
    if (!resize_bytearray(object, count, width)) return false;
    // For count 0 the copy is skipped, so data may then be null.
    if (count > 0) std::memcpy(PyByteArray_AS_STRING(object), data, static_cast<std::size_t>(count) * width);
    return true;
}

}  // namespace zrq
