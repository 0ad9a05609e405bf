#include "casters.hpp"

namespace fragments {
namespace {

// A table of n elements, or null when it cannot be had. The nothrow form of
// new[] still throws for a byte size past PTRDIFF_MAX, so such counts are
// refused here first.
template <class T>
std::unique_ptr<T[]> new_table(int64_t n) {
    if (static_cast<uint64_t>(n) > PTRDIFF_MAX / sizeof(T)) return nullptr;
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

}  // namespace

bool held_view::refuse(PyObject* view, const char* name) {
    Py_DECREF(view);
    PyErr_Format(PyExc_ValueError, "Invalid array shape or type for argument '%s'", name);
    return false;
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
