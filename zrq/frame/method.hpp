// The steps of one library-backed method call. A method body runs them in
// the order its conventions give; the first step that fails (an argument
// error, a Python exception left by a callback, a nonzero response code)
// stops the method, every later step does nothing, and result() returns
// what stopped it: NULL with the exception, or (code, None).
#pragma once

#include <Python.h>

#include <array>
#include <climits>
#include <type_traits>
#include <cstdint>
#include <initializer_list>
#include <tuple>

#include "args.hpp"
#include "objects.hpp"

namespace zrq {

// A response value as a new reference; a PyObject* is one already, handed over.
inline PyObject* response_item(int32_t v) { return PyLong_FromLong(v); }
inline PyObject* response_item(int64_t v) { return PyLong_FromLongLong(v); }
inline PyObject* response_item(double v) { return PyFloat_FromDouble(v); }
inline PyObject* response_item(PyObject* v) { return v; }

// A tuple of new references, taken over; NULL when any is NULL or the
// tuple cannot be made, all of them let go then.
template <class... O>
PyObject* tuple_of(O*... items) {
    PyObject* tuple = (items && ...) ? PyTuple_New(sizeof...(O)) : nullptr;
    if (!tuple) {
        (Py_XDECREF(items), ...);
        return nullptr;
    }
    Py_ssize_t k = 0;
    (PyTuple_SET_ITEM(tuple, k++, items), ...);
    return tuple;
}

// (code, None), (0, value) or (0, (v1, v2, ...)).
inline PyObject* code_response(int code) { return tuple_of(PyLong_FromLong(code), Py_NewRef(Py_None)); }
template <class V>
PyObject* response(const V& value) {
    return tuple_of(PyLong_FromLong(0), response_item(value));
}
template <class... V>
    requires(sizeof...(V) > 1)
PyObject* response(const V&... values) {
    return tuple_of(PyLong_FromLong(0), tuple_of(response_item(values)...));
}

// An output array that the library allocates and returns by address
// (pass address() in the call). Freed with ZRQ_freeenv, holding the
// interpreter lock, when taken or when the method returns.
template <class T>
class library_array {
public:
    explicit library_array(env_handle env) : env_(env) {}
    library_array(const library_array&) = delete;
    library_array& operator=(const library_array&) = delete;
    ~library_array() { free(); }
    T** address() { return &data_; }
    const T* get() const { return data_; }
    void free() {
        if (data_) ZRQ_freeenv(env_, data_);
        data_ = nullptr;
    }

private:
    env_handle env_;
    T* data_ = nullptr;
};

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
    // have n entries; a bytearray output is resized to n items.
    method& length(memoryview_argument& a, int64_t n);
    template <class T>
    method& length(bytearray<T>& b, int64_t n) {
        return size_bytearray(b, n, sizeof(T), "Array is too short in argument ", "");
    }
    // A bytearray of input values must hold n items already.
    template <class T>
    method& length(filled_bytearray<T>& b, int64_t n) {
        return hold_bytearray(b, n, sizeof(T));
    }
    // An enum array of fixed length n: None is refused, the message differs.
    method& keys(memoryview_argument& a, int64_t n);
    // An input the library reads n entries of: None passes (the library
    // gets null), a shorter one is refused, a longer one passes.
    method& at_least(const memoryview_argument& a, int64_t n);
    method& keys_at_least(const memoryview_argument& a, int64_t n);
    method& keys(bytearray<int32_t>& b, int64_t n) {
        return size_bytearray(b, n, sizeof(int32_t), "Argument ", " is too short");
    }
    // The entries of [first, last), int32 or int64 bounds. A slice ending
    // before it begins has a negative length, which nothing matches and no
    // bytearray is resized to.
    template <class A>
    method& slice(A& a, int64_t first, int64_t last) {
        return length(a, slice_length(first, last));
    }
    template <class A>
    method& slice_keys(A& a, int64_t first, int64_t last) {
        return keys(a, slice_length(first, last));
    }

    // A name buffer sized for a string of `length` bytes and its NUL.
    method& fit(name_buffer& b, int32_t length) {
        if (!stopped() && !b.fit(length)) fail();
        return *this;
    }

    // Bytearray type tests ahead of any resize (none for memoryviews).
    template <class... B>
    method& expect_bytearrays(B&... b) {
        (expect_bytearray(b) && ...);
        return *this;
    }

    // A length group, its arrays in the order of its message: the length
    // of the first that is not None; every other one given must match.
    template <class... A>
    int64_t group(const A&... arrays) {
        if (stopped()) return 0;
        const int64_t n = first_given_length(arrays...);
        if (((!arrays.given() || arrays.size() == n) && ...)) return n;
        return mismatch({&arrays...});
    }
    // The same for a count the library takes as int32.
    template <class... A>
    int32_t group32(const A&... arrays) {
        const int64_t n = group(arrays...);
        if (n <= INT32_MAX) return static_cast<int32_t>(n);
        return too_long({&arrays...});
    }

    // The length of the first of the arrays that is given; 0 when none is.
    template <class... A>
    static int64_t first_given_length(const A&... arrays) {
        int64_t n = 0;
        (void)((arrays.given() ? (n = arrays.size(), true) : false) || ...);
        return n;
    }
    // Arrays of one common length, the first given one's: each other one
    // given must match, else "Array is too short" names it.
    template <class... A>
    int64_t common_length(A&... arrays) {
        const int64_t n = first_given_length(arrays...);
        (length(arrays, n), ...);
        return stopped() ? 0 : n;
    }

    // The sum of the entries of a count array, refusing a negative entry.
    // A sum beyond int64 stays at INT64_MAX, a length no array has.
    int64_t total(const array<int64_t>& counts);

    // Each of the n ranges ptrb[k] to ptre[k] - 1 that is not empty must
    // lie inside both payload arrays (asub and aval, say) where they are
    // given, the first before the second: the library reads them through
    // the ranges alone.
    method& ranges(int64_t n, const array<int64_t>& ptrb, const array<int64_t>& ptre,
                   const memoryview_argument& asub, const memoryview_argument& aval);
    // The same for n columns of counts[k] entries from starts[k] on; a
    // column without entries is not tested.
    method& spans(int64_t n, const array<int64_t>& starts, const array<int32_t>& counts, const array<int32_t>& sub,
                  const array<double>& val);

    // Copies n items of an array the library allocated into a bytearray
    // and frees it; a null array leaves the bytearray as it was.
    template <class T>
    method& take(bytearray<T>& b, library_array<T>& allocated, int64_t n) {
        if (stopped() || !allocated.get()) return *this;
        if (!b.assign(allocated.get(), n, sizeof(T))) return fail();
        allocated.free();
        return *this;
    }

    // The response tuple: (code, None) after a nonzero code, else (0, None)
    // or (0, value) in the format of the values' types; NULL after an error.
    template <class... V>
    PyObject* result(const V&... values) {
        if (state_ == state::raised) return nullptr;
        if constexpr (sizeof...(V) == 0)
            return code_response(code_);
        else
            return state_ == state::returned ? code_response(code_) : response(values...);
    }

private:
    enum class state { running, raised, returned };

    static int64_t slice_length(int64_t first, int64_t last);
    void settle(int code);
    method& fail() {
        state_ = state::raised;
        return *this;
    }
    bool expect_bytearray(const bytearray_argument& b);
    // Twin bodies test their outputs alike: memoryviews were tested when parsed.
    bool expect_bytearray(const memoryview_argument&) { return !stopped(); }
    method& size_bytearray(bytearray_argument& b, int64_t n, Py_ssize_t width, const char* prefix,
                           const char* suffix);
    method& hold_bytearray(bytearray_argument& b, int64_t n, Py_ssize_t width);
    // Positions begin to begin + count - 1 (count > 0) inside sub and val.
    bool payload_fits(int64_t begin, int64_t count, const memoryview_argument& sub, const memoryview_argument& val);
    // A length group's failures: lengths that differ, a count beyond int32.
    int64_t mismatch(std::initializer_list<const memoryview_argument*> arrays);
    int32_t too_long(std::initializer_list<const memoryview_argument*> arrays);

    state state_ = state::running;
    int code_ = 0;
};

}  // namespace zrq
