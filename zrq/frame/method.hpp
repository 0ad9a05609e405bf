// The steps of one library-backed method call. A method body runs them in
// the order its conventions give; the first step that fails (an argument
// error, a Python exception left by a callback, a nonzero response code)
// stops the method, every later step does nothing, and result() returns
// what stopped it: NULL with the exception, or (code, None).
#pragma once

#include <Python.h>

#include <array>
#include <type_traits>
#include <cstdint>
#include <initializer_list>
#include <tuple>

#include "args.hpp"

namespace zrq {

template <class T>
constexpr char result_letter() {
    if constexpr (std::is_same_v<T, int32_t>) return 'i';
    else if constexpr (std::is_same_v<T, int64_t>) return 'L';
    else if constexpr (std::is_same_v<T, double>) return 'd';
    else if constexpr (std::is_same_v<T, PyObject*>) return 'N';  // a new reference, handed over
    else static_assert(sizeof(T) == 0, "no response format for this type");
}

// "i" and the value's letter, or "i(...)" for several values.
template <class... V>
constexpr auto response_format() {
    constexpr std::size_t n = sizeof...(V);
    std::array<char, (n > 1 ? n + 4 : n + 2)> f{};
    std::size_t at = 0;
    f[at++] = 'i';
    if (n > 1) f[at++] = '(';
    ((f[at++] = result_letter<V>()), ...);
    if (n > 1) f[at++] = ')';
    f[at] = '\0';
    return f;
}

// A library argument converts to its parameter's type without narrowing.
template <class P, class A>
concept converts_to = requires(const A& a) { P{a}; };

class method {
public:
    method() = default;
    method(const method&) = delete;
    method& operator=(const method&) = delete;

    bool stopped() const { return state_ != state::running; }

    // Calls the library with the interpreter lock released. The arguments
    // are converted to the function's parameter types first, under the
    // lock: handles read from their objects, arrays become data addresses
    // (null for None). Count queries are calls like any other.
    template <class... P, class... A>
    method& call(int (*function)(P...), const A&... args) {
        static_assert(sizeof...(P) == sizeof...(A), "one argument per library parameter");
        static_assert((converts_to<P, A> && ...), "each argument has its library parameter's type");
        if (stopped()) return *this;
        std::tuple<P...> converted{P{args}...};
        PyThreadState* saved = PyEval_SaveThread();
        const int code = std::apply(function, converted);
        PyEval_RestoreThread(saved);
        settle(code);
        return *this;
    }

    // Exact length n: a memoryview (input or output) that is not None must
    // have n entries; a bytearray is resized to n items.
    method& length(memoryview_argument& a, int64_t n);
    template <class T>
    method& length(bytearray<T>& b, int64_t n) {
        return size_bytearray(b, n, sizeof(T), "Array is too short in argument ", "");
    }
    // An enum array of fixed length n: None is refused, the message differs.
    method& keys(memoryview_argument& a, int64_t n);
    method& keys(bytearray<int32_t>& b, int64_t n) {
        return size_bytearray(b, n, sizeof(int32_t), "Argument ", " is too short");
    }
    // The entries of [first, last).
    template <class A>
    method& slice(A& a, int32_t first, int32_t last) {
        return length(a, int64_t{last} - first);
    }
    template <class A>
    method& slice_keys(A& a, int32_t first, int32_t last) {
        return keys(a, int64_t{last} - first);
    }

    // A name buffer sized for a string of `length` bytes and its NUL.
    method& fit(name_buffer& b, int32_t length) {
        if (!stopped() && !b.fit(length)) fail();
        return *this;
    }

    // Bytearray type tests ahead of any resize.
    template <class... B>
    method& expect_bytearrays(B&... b) {
        (expect_bytearray(b) && ...);
        return *this;
    }

    // A length group, its arrays in the order of its message: the length
    // of the first that is not None; every other one given must match.
    template <class... A>
    int64_t group(const A&... arrays) {
        return group_of({&arrays...});
    }
    // The same for a count the library takes as int32.
    template <class... A>
    int32_t group32(const A&... arrays) {
        return group32_of({&arrays...});
    }

    // Each of the n ranges ptrb[k] to ptre[k] - 1 that is not empty must
    // lie inside asub and aval where they are given: the library reads
    // them through the ranges alone.
    method& ranges(int64_t n, const array<int64_t>& ptrb, const array<int64_t>& ptre, const array<int32_t>& asub,
                   const array<double>& aval);

    // The response tuple: (code, None) after a nonzero code, else (0, None)
    // or (0, value) in the format of the values' types; NULL after an error.
    template <class... V>
    PyObject* result(const V&... values) {
        if (state_ == state::raised) return nullptr;
        if (state_ == state::returned || sizeof...(V) == 0) return Py_BuildValue("iO", code_, Py_None);
        static constexpr auto format = response_format<V...>();
        return Py_BuildValue(format.data(), 0, values...);
    }

private:
    enum class state { running, raised, returned };

    void settle(int code);
    method& fail() {
        state_ = state::raised;
        return *this;
    }
    bool expect_bytearray(const bytearray_argument& b);
    method& size_bytearray(bytearray_argument& b, int64_t n, Py_ssize_t width, const char* prefix,
                           const char* suffix);
    int64_t group_of(std::initializer_list<const memoryview_argument*> arrays);
    int32_t group32_of(std::initializer_list<const memoryview_argument*> arrays);

    state state_ = state::running;
    int code_ = 0;
};

}  // namespace zrq
