// The argument kinds of library-backed methods. A method declares each
// array parameter by its kind and element type; the frame parses it with
// format letter 'O', names it, and tests it before the method body runs
// (see zrq.hpp). Lengths are tested later, by the steps of `method`,
// because most of them depend on count queries.
//
//   array<T>      caller's memoryview or None (null, count 0): exactly a
//                 memoryview, first stride sizeof(T); read by the library
//   output<T>     the same, and writable: the library writes into it
//   bytearray<T>  a bytearray (or subclass) that the method resizes to a
//                 count of T and lends to the library through a memoryview
//                 of its own, released when the method returns
//   name_buffer   a bytearray that receives one NUL-terminated string whose
//                 length the library reports first; its type is tested
//                 with the other arguments, before any library call
//   string_list   a list of strings as two arguments under one name: int64
//                 offsets into a byte buffer, both memoryviews; None for
//                 either is an absent list
//   task_list     a list of Task objects, or None for none, handed to the
//                 library as a table of their task handles
//
// Twin methods share one body written over a variant V: out<V, T> is
// output<T> in the memoryview variant and bytearray<T> in the bytearray
// variant; in<V, T>, an input that the bytearray variant takes as a
// bytearray holding the values, is array<T> and filled_bytearray<T>.
#pragma once

#include <Python.h>

#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "zarqo.h"

namespace zrq {

// What every argument kind has: the parsed object and the name its
// messages carry. A kind parses one object, or several under one name
// when it says so with `letters` and `targets()`.
struct argument {
    static constexpr std::string_view letters = "O";
    PyObject* object = nullptr;  // borrowed from the argument tuple
    const char* name = "";

    std::tuple<void*> targets() { return {&object}; }

    argument() = default;
    argument(const argument&) = delete;
    argument& operator=(const argument&) = delete;
};

class memoryview_argument : public argument {
public:
    static constexpr int inputs = 1;
    // The buffer stays unwritten until it is held: a method's arguments are
    // made on every call.
    memoryview_argument() {}
    ~memoryview_argument() {
        if (held_) PyBuffer_Release(&buffer_);
    }
    bool given() const { return object != Py_None; }
    // The first shape entry; 0 for None.
    int64_t size() const { return held_ && buffer_.ndim > 0 ? buffer_.shape[0] : 0; }

protected:
    // Holds a buffer of the memoryview for the call, so that neither a
    // released view nor one released meanwhile by a callback is used.
    bool acquire(Py_ssize_t width, bool writable) {
        if (object == Py_None) return true;
        if (!Py_IS_TYPE(object, &PyMemoryView_Type)) return refuse("Expected a memoryview object for argument ");
        if (PyObject_GetBuffer(object, &buffer_, PyBUF_FULL_RO) < 0) return false;
        held_ = true;
        if (buffer_.ndim < 1 || buffer_.strides[0] != width)
            return refuse("Expected a continuous memoryview object for argument ");
        if (writable && buffer_.readonly) return refuse("Expected a writable memoryview object for argument ");
        return true;
    }
    void* data() const { return held_ ? buffer_.buf : nullptr; }

private:
    // TypeError: the message, then the argument's name.
    bool refuse(const char* message) const;

    Py_buffer buffer_;
    bool held_ = false;
};

template <class T>
struct array : memoryview_argument {
    bool check() { return acquire(sizeof(T), false); }
    operator T*() const { return static_cast<T*>(data()); }
};

template <class T>
struct output : memoryview_argument {
    bool check() { return acquire(sizeof(T), true); }
    operator T*() const { return static_cast<T*>(data()); }
};

class bytearray_argument : public argument {
public:
    // A bytearray variant's outputs are not inputs of the method.
    static constexpr int inputs = 0;
    ~bytearray_argument() { Py_XDECREF(view_); }
    // Tested when the method sizes it.
    bool check() { return true; }
    bool is_bytearray() const { return PyByteArray_Check(object); }
    // Resizes to count items of `width` bytes and views the result.
    bool resize(int64_t count, Py_ssize_t width);
    // Views it as it is.
    bool view();
    Py_ssize_t byte_size() const { return PyByteArray_GET_SIZE(object); }
    // Resizes to count items of `width` bytes and copies them from data;
    // no view is kept.
    bool assign(const void* data, int64_t count, Py_ssize_t width);

protected:
    void* data() const { return view_ ? PyMemoryView_GET_BUFFER(view_)->buf : nullptr; }
    Py_ssize_t first_stride() const { return view_ ? PyMemoryView_GET_BUFFER(view_)->strides[0] : 0; }

private:
    PyObject* view_ = nullptr;
};

template <class T>
struct bytearray : bytearray_argument {
    operator T*() const { return static_cast<T*>(data()); }
};

// A bytearray that holds the values of an input: lent as it is, never
// resized, so it must hold exactly the count of them.
template <class T>
struct filled_bytearray : bytearray<T> {};

class name_buffer : public bytearray<char> {
public:
    bool check();
    // Resizes to `length` + 1 bytes, the terminating NUL included, and
    // views the result; its first stride must be 1.
    bool fit(int32_t length);
    // The byte count that goes to the library with the buffer.
    int32_t capacity() const { return capacity_; }

private:
    int32_t capacity_ = 0;
};

class string_list : public argument {
public:
    static constexpr std::string_view letters = "OO";
    static constexpr int inputs = 1;  // the pair is one input
    ~string_list();
    std::tuple<void*, void*> targets() { return {&object, &bytes_}; }
    // Type tests of both parts, then stride tests, then every offset at
    // most the position of the buffer's last NUL byte (so that each string
    // ends inside the buffer), then the pointer table.
    bool check();
    int64_t size() const { return static_cast<int64_t>(table_.size()); }
    // String k starts at the byte buffer plus offsets[k]; null when empty.
    operator const char* const*() const { return table_.empty() ? nullptr : table_.data(); }

private:
    PyObject* bytes_ = nullptr;  // borrowed from the argument tuple
    Py_buffer views_[2]{};
    int held_ = 0;
    std::vector<const char*> table_;
};

// The table is made when the argument is tested, from the handles the
// objects hold then: a list (or subclass) of objects of exactly type Task.
class task_list : public argument {
public:
    static constexpr int inputs = 1;
    bool check();
    int64_t size() const { return static_cast<int64_t>(handles_.size()); }
    // Null for no tasks.
    operator const ZRQtask_t*() const { return handles_.empty() ? nullptr : handles_.data(); }

private:
    std::vector<ZRQtask_t> handles_;
};

struct memoryviews {
    template <class T>
    using kind = output<T>;
    template <class T>
    using input = array<T>;
};
struct bytearrays {
    template <class T>
    using kind = bytearray<T>;
    template <class T>
    using input = filled_bytearray<T>;
};
template <class V, class T>
using out = typename V::template kind<T>;
template <class V, class T>
using in = typename V::template input<T>;

}  // namespace zrq
