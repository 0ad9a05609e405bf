// Typed, strided views of caller-owned buffers, as kernels see them.
//
// A view is a plain value: data address, element stride and element count.
// An absent buffer (None) is an empty view with `present` false. Indexing
// applies the element stride and nothing else: positions, lengths and
// ranges are the caller's duty.
#pragma once

#include <Python.h>

#include <cstdint>

namespace fragments {

// One-dimensional view over elements of type T.
template <class T>
struct strided {
    T* data = nullptr;
    int64_t stride = 0;  // in elements
    int64_t size = 0;    // byte length divided by the element width
    bool present = false;

    T& operator[](int64_t k) const { return data[k * stride]; }

    // The same buffer seen from element `pos` on: the view of one part of a
    // stacked expression, indexed relative to the part's position.
    strided from(int64_t pos) const {
        strided v = *this;
        if (present) v.data += pos * stride;
        return v;
    }
};

using i32 = strided<int32_t>;
using i64 = strided<int64_t>;
using f64 = strided<double>;

// A view known to be contiguous: the same interface as strided<T>, with the
// stride fixed at 1, so loops over it carry no stride arithmetic and the
// compiler may vectorize them.
template <class T>
struct unit_strided {
    T* data = nullptr;
    int64_t size = 0;
    bool present = false;

    T& operator[](int64_t k) const { return data[k]; }
    unit_strided from(int64_t pos) const {
        unit_strided v = *this;
        if (present) v.data += pos;
        return v;
    }
};

// Calls body(views...) with unit_strided views when every view is
// contiguous or absent, and with the views as they are otherwise: one body,
// written as a template over its view types, instantiated twice.
template <class Body, class... T>
decltype(auto) with_unit_strides(Body&& body, const strided<T>&... views) {
    if ((... && (views.stride == 1 || !views.present)))
        return body(unit_strided<T>{views.data, views.size, views.present}...);
    return body(views...);
}

// Two-dimensional view: one row per multi-index (or matrix row).
template <class T>
struct table {
    T* data = nullptr;
    int64_t row_stride = 0;  // in elements
    int64_t col_stride = 0;  // in elements
    int64_t rows = 0;        // first extent of the buffer
    int64_t cols = 0;        // second extent of the buffer
    bool present = false;

    T& operator()(int64_t i, int64_t j) const { return data[i * row_stride + j * col_stride]; }
};

using i32_table = table<int32_t>;
using f64_table = table<double>;

// An array of Python object references (item format exactly "O"), read
// one after another from the data address.
struct objects {
    PyObject** data = nullptr;
    int64_t size = 0;
    bool present = false;

    PyObject* operator[](int64_t k) const { return data[k]; }
};

// An array of Python objects whose elements are themselves int32 buffers:
// element k is viewed as a one-dimensional int32 buffer (absent for None).
// A position outside the array reads as absent too: the entry table is the
// frame's own, so a count larger than the array never reads past it.
struct i32_buffers {
    const i32* items = nullptr;
    int64_t size = 0;
    bool present = false;

    const i32& operator[](int64_t k) const {
        static constexpr i32 absent{};
        return static_cast<uint64_t>(k) < static_cast<uint64_t>(size) ? items[k] : absent;
    }
};

// A buffer argument that has no absent form: None is refused like any
// other object that does not expose a buffer.
template <class View>
struct required : View {};

}  // namespace fragments
