#include "casters.hpp"

#include <cstring>

namespace fragments {
namespace {

// Only the first character of the item format is looked at: a byte-order or
// size prefix is not a type letter, so a prefixed format never passes.
bool admits(const Py_buffer& b, element type) {
    const char* format = b.format ? b.format : "B";
    switch (type) {
        case element::int32:
            // C long is 64 bits wide here: an "l" array is int32 only when
            // its items really are 4 bytes, which never holds on this
            // platform, so such arrays are refused rather than misread.
            return format[0] == 'i' || (format[0] == 'l' && b.itemsize == 4);
        case element::int64:
            return format[0] == 'q';
        case element::float64:
            return format[0] == 'd';
        case element::object:
            return std::strcmp(format, "O") == 0;
    }
    return false;
}

// A table of n elements, or null when it cannot be had. The nothrow form of
// new[] still throws for a byte size past PTRDIFF_MAX, so such counts are
// refused here first.
template <class T>
std::unique_ptr<T[]> new_table(int64_t n) {
    if (static_cast<uint64_t>(n) > PTRDIFF_MAX / sizeof(T)) return nullptr;
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

}  // namespace

bool held_view::acquire(PyObject* arg, const char* name, element type, int ndim, bool allow_absent) {
    if (arg == Py_None && allow_absent) return true;
    PyObject* view = PyMemoryView_FromObject(arg);
    if (!view) return false;
    const Py_buffer& b = *PyMemoryView_GET_BUFFER(view);
    if (b.ndim != ndim || !admits(b, type)) {
        Py_DECREF(view);
        PyErr_Format(PyExc_ValueError, "Invalid array shape or type for argument '%s'", name);
        return false;
    }
    view_ = view;
    return true;
}

bool caster<i32_buffers>::acquire(const char* name) {
    if (!view.acquire(slot, name, element::object, 1, true)) return false;
    if (!view.held()) return true;
    const Py_buffer& b = view.buffer();
    auto** elements = static_cast<PyObject**>(b.buf);
    const int64_t n = elements_of(b.len, 3);
    if (n > 0) {
        element_count = n;
        element_views = new_table<held_view>(n);
        items = new_table<i32>(n);
        if (!element_views || !items) {
            release();
            PyErr_NoMemory();
            return false;
        }
    }
    for (int64_t k = 0; k < n; ++k) {
        held_view& ev = element_views[k];
        // A failing element is reported under the object array's name.
        if (!ev.acquire(elements[k], name, element::int32, 1, true)) {
            release();
            return false;
        }
        if (ev.held()) {
            const Py_buffer& eb = ev.buffer();
            items[k].data = static_cast<int32_t*>(eb.buf);
            items[k].stride = elements_of(eb.strides ? eb.strides[0] : eb.itemsize, 2);
            items[k].size = elements_of(eb.len, 2);
            items[k].present = true;
        }
    }
    value.items = items.get();
    value.size = n;
    value.present = true;
    return true;
}

void caster<i32_buffers>::release_elements() {
    if (!element_views) return;
    for (int64_t k = element_count - 1; k >= 0; --k) element_views[k].release();
    element_views.reset();
    items.reset();
}

}  // namespace fragments
