// Turning a kernel's return value into its Python result.
//
//   void -> None    int -> int (C long)    int64_t -> int (64-bit)
//   bool -> bool    std::tuple<...> -> the updated-argument tuple
//   fallible<R> -> as R, or the exception the kernel raised instead: MemoryError
//                  when a scratch table was refused, or a kernel_error
#pragma once

#include <Python.h>

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace fragments {

struct out_of_memory_t {};
inline constexpr out_of_memory_t out_of_memory{};

// An exception a kernel raises, with its message, before anything is
// written: `kernel_error{PyExc_OverflowError, "..."}`.
struct kernel_error {
    PyObject* type;
    const char* message;
};

// Sets the exception of a failed kernel and gives the null result.
inline PyObject* raise_failure(const std::optional<kernel_error>& error) {
    if (!error) return PyErr_NoMemory();
    PyErr_SetString(error->type, error->message);
    return nullptr;
}

// The result of a kernel that may fail: either its value, or `out_of_memory`
// (a scratch table was refused) or a kernel_error, returned before anything
// was written.
template <class R>
class fallible {
public:
    fallible(R value) : value_(std::move(value)) {}
    fallible(out_of_memory_t) {}
    fallible(kernel_error e) : error_(e) {}
    bool failed() const { return !value_; }
    R& value() { return *value_; }
    PyObject* raise() const { return raise_failure(error_); }

private:
    std::optional<R> value_;
    std::optional<kernel_error> error_;
};

template <>
class fallible<void> {
public:
    fallible() = default;
    fallible(out_of_memory_t) : failed_(true) {}
    fallible(kernel_error e) : failed_(true), error_(e) {}
    bool failed() const { return failed_; }
    PyObject* raise() const { return raise_failure(error_); }

private:
    bool failed_ = false;
    std::optional<kernel_error> error_;
};

inline PyObject* to_python(int v) { return PyLong_FromLong(v); }
inline PyObject* to_python(long v) { return PyLong_FromLongLong(v); }
inline PyObject* to_python(long long v) { return PyLong_FromLongLong(v); }
inline PyObject* to_python(bool v) { return PyBool_FromLong(v); }

template <class... Ts>
PyObject* to_python(const std::tuple<Ts...>& items) {
    PyObject* tuple = PyTuple_New(sizeof...(Ts));
    if (!tuple) return nullptr;
    bool ok = true;
    Py_ssize_t k = 0;
    std::apply(
        [&](const auto&... item) {
            ((ok = ok && [&] {
                 PyObject* o = to_python(item);
                 if (!o) return false;
                 PyTuple_SET_ITEM(tuple, k++, o);
                 return true;
             }()),
             ...);
        },
        items);
    if (!ok) {
        Py_DECREF(tuple);
        return nullptr;
    }
    return tuple;
}

template <class R>
struct is_fallible : std::false_type {};
template <class R>
struct is_fallible<fallible<R>> : std::true_type {};

}  // namespace fragments
