// One caster per kernel parameter type. A caster knows its format letter,
// the slot the argument parser fills, how to acquire and release the
// argument, and the value it hands to the kernel.
//
//   int      'i'    int64_t / long long  'L'    double 'd'    bool 'p'
//   i32, i64, f64, i32_table, f64_table, objects, i32_buffers     'O'
//   required<view>  'O', with None refused instead of taken as absent
#pragma once

#include <Python.h>

#include <cstdint>
#include <memory>
#include <new>

#include "views.hpp"

namespace fragments {

// Element types of buffer arguments and the item formats they admit.
enum class element : uint8_t { int32, int64, float64, object };

// Only the first character of the item format is looked at: a byte-order or
// size prefix is not a type letter, so a prefixed format never passes.
inline bool admits(const Py_buffer& b, element type) {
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
            return format[0] == 'O' && format[1] == '\0';
    }
    return false;
}

// Holds one argument's memoryview for the duration of a call.
class held_view {
public:
    // Views `arg`; None is absent unless `allow_absent` is false. On failure
    // the exception is set and nothing is held. Inline at every buffer
    // argument, so that its tests fold for the argument's element type;
    // only the refusal is a call.
    bool acquire(PyObject* arg, const char* name, element type, int ndim, bool allow_absent) {
        if (arg == Py_None && allow_absent) return true;
        PyObject* view = PyMemoryView_FromObject(arg);
        if (!view) return false;
        const Py_buffer& b = *PyMemoryView_GET_BUFFER(view);
        if (b.ndim != ndim || !admits(b, type)) return refuse(view, name);
        view_ = view;
        return true;
    }
    void release() { Py_CLEAR(view_); }
    bool held() const { return view_ != nullptr; }
    const Py_buffer& buffer() const { return *PyMemoryView_GET_BUFFER(view_); }

private:
    // Gives back `view` and sets the ValueError that names the argument.
    static bool refuse(PyObject* view, const char* name);

    PyObject* view_ = nullptr;
};

template <class T>
constexpr element element_of() {
    if constexpr (sizeof(T) == 4) return element::int32;
    else if constexpr (std::is_same_v<T, int64_t>) return element::int64;
    else return element::float64;
}

// Shift that turns a byte count into an element count for type T.
template <class T>
constexpr int width_shift() { return sizeof(T) == 4 ? 2 : 3; }

inline int64_t elements_of(Py_ssize_t bytes, int shift) {
    return static_cast<int64_t>(static_cast<uint64_t>(bytes) >> shift);
}

template <class T>
struct caster;

// ---- scalars ---------------------------------------------------------------

// The parser writes every slot before anything reads it, so slots start
// uninitialized: a call with many arguments does not begin by clearing them.
template <class T, char Letter, class Slot = T>
struct scalar_caster {
    static constexpr bool is_buffer = false;
    static constexpr char letter = Letter;
    Slot slot;  // what the parser writes for this letter
    bool acquire(const char*) { return true; }
    void release_elements() {}
    void release() {}
    T get() const { return static_cast<T>(slot); }
};

template <> struct caster<int> : scalar_caster<int, 'i'> {};
template <> struct caster<long long> : scalar_caster<long long, 'L'> {};
template <> struct caster<long> : scalar_caster<long, 'L', long long> {};  // int64_t here
template <> struct caster<double> : scalar_caster<double, 'd'> {};
template <> struct caster<bool> : scalar_caster<bool, 'p', int> {};

// ---- buffers ---------------------------------------------------------------

struct buffer_caster {
    static constexpr bool is_buffer = true;
    static constexpr char letter = 'O';
    PyObject* slot;
    held_view view;
    void release_elements() {}
    void release() { view.release(); }
};

// The kernel's view is derived from the held buffer when the kernel is
// called, straight into its argument, rather than kept in the caster and
// copied: a copy of a view that was just written field by field would read
// it back in wider pieces than it was written, which stalls.
template <class T, bool AllowAbsent = true>
struct strided_caster : buffer_caster {
    bool acquire(const char* name) { return view.acquire(slot, name, element_of<T>(), 1, AllowAbsent); }
    strided<T> view_of() const {
        if (!view.held()) return {};
        const Py_buffer& b = view.buffer();
        return {static_cast<T*>(b.buf), elements_of(b.strides ? b.strides[0] : b.itemsize, width_shift<T>()),
                elements_of(b.len, width_shift<T>()), true};
    }
};

template <class T>
struct caster<strided<T>> : strided_caster<T> {
    strided<T> get() const { return this->view_of(); }
};

template <class T>
struct caster<required<strided<T>>> : strided_caster<T, false> {
    required<strided<T>> get() const { return {this->view_of()}; }
};

template <class T>
struct caster<table<T>> : buffer_caster {
    bool acquire(const char* name) { return view.acquire(slot, name, element_of<T>(), 2, true); }
    table<T> get() const {
        if (!view.held()) return {};
        const Py_buffer& b = view.buffer();
        return {static_cast<T*>(b.buf), elements_of(b.strides[0], width_shift<T>()),
                elements_of(b.strides[1], width_shift<T>()), b.shape[0], b.shape[1], true};
    }
};

template <>
struct caster<objects> : buffer_caster {
    bool acquire(const char* name) { return view.acquire(slot, name, element::object, 1, true); }
    objects get() const {
        if (!view.held()) return {};
        const Py_buffer& b = view.buffer();
        return {static_cast<PyObject**>(b.buf), elements_of(b.len, 3), true};
    }
};

// The object array itself, then each of its elements as an int32 buffer.
// Element views go before any argument view on the way out.
template <>
struct caster<i32_buffers> : buffer_caster {
    std::unique_ptr<held_view[]> element_views;
    int64_t element_count = 0;
    std::unique_ptr<i32[]> items;
    i32_buffers value;

    bool acquire(const char* name);
    void release_elements();
    void release() {
        release_elements();
        view.release();
    }
    i32_buffers get() const { return value; }
};

}  // namespace fragments
