/*
 * Tests array arguments against the counts a method has learned and records what stopped it. The
 * chained steps look at the state first and pass through once it is not running, so a body needs
 * no test between them and the first error is the one reported. A failing step sets the Python
 * exception before it calls fail(), because result() then returns NULL and the interpreter expects
 * an exception with it.
 */
#include "method.hpp"

#include <algorithm>
#include <string>

#include "errors.hpp"

namespace zrq {

// An exception outranks the code, since a callback that raised may also make the library return
// nonzero. With neither, the method keeps running.
void method::settle(int code) {
    if (PyErr_Occurred())
        state_ = state::raised;
    else if (code != 0) {
        state_ = state::returned;
        code_ = code;
    }
}

method& method::length(memoryview_argument& a, int64_t n) {
    if (stopped() || !a.given() || a.size() == n) return *this;
    type_error("Array is too short in argument ", a.name);
    return fail();
}

method& method::keys(memoryview_argument& a, int64_t n) {
    if (stopped()) return *this;
    if (!a.given()) {
        type_error("Expected a memoryview object for argument ", a.name);
        return fail();
    }
    if (a.size() == n) return *this;
    type_error("Argument ", a.name, " is too short");
    return fail();
}

method& method::at_least(const memoryview_argument& a, int64_t n) {
    if (stopped() || !a.given() || a.size() >= n) return *this;
    type_error("Array is too short in argument ", a.name);
    return fail();
}

method& method::keys_at_least(const memoryview_argument& a, int64_t n) {
    if (stopped() || !a.given() || a.size() >= n) return *this;
    type_error("Argument ", a.name, " is too short");
    return fail();
}

// False also when the method had already stopped; no second error is raised then.
bool method::expect_bytearray(const bytearray_argument& b) {
    if (stopped()) return false;
    if (b.is_bytearray()) return true;
    type_error("Bytearray object for argument ", b.name);
    fail();
    return false;
}

method& method::size_bytearray(bytearray_argument& b, int64_t n, Py_ssize_t width, const char* prefix,
                               const char* suffix) {
    if (!expect_bytearray(b)) return *this;
    // A negative count (a slice ending before it begins) is refused as the
    // memoryview form refuses it, before anything is resized.
    if (n < 0) {
        type_error(prefix, b.name, suffix);
        return fail();
    }
    if (!b.resize(n, width)) return fail();
    return *this;
}

// Dividing the maximum by `width` keeps the product from overflowing. Three doubles need exactly
// 24 bytes; 23 or 32 are refused.
method& method::hold_bytearray(bytearray_argument& b, int64_t n, Py_ssize_t width) {
    if (!expect_bytearray(b)) return *this;
    // Resizing would drop values the caller gave or lend bytes nobody set.
    if (n < 0 || n > PY_SSIZE_T_MAX / width || b.byte_size() != static_cast<Py_ssize_t>(n) * width) {
        type_error("Array is too short in argument ", b.name);
        return fail();
    }
    if (!b.view()) return fail();
    return *this;
}

// Saturates instead of overflowing and keeps the sign, so a reversed slice is still refused:
// bounds 5 and 3 give -2, and bounds too far apart give the nearest int64 limit.
int64_t method::slice_length(int64_t first, int64_t last) {
    int64_t n = 0;
    if (__builtin_sub_overflow(last, first, &n)) return last < first ? INT64_MIN : INT64_MAX;
    return n;
}

// None has size 0 and sums to 0 without its null data being read. The loop goes on after the sum
// has saturated, so a later negative entry is still refused.
int64_t method::total(const array<int64_t>& counts) {
    if (stopped()) return 0;
    const int64_t* entries = counts;
    int64_t sum = 0;
    for (int64_t k = 0; k < counts.size(); ++k) {
        if (entries[k] < 0) {
            type_error("Negative entry in argument ", counts.name);
            fail();
            return 0;
        }
        if (__builtin_add_overflow(sum, entries[k], &sum)) sum = INT64_MAX;
    }
    return sum;
}

// Lists the whole group, arrays given as None included, as in "a,b,c".
int64_t method::mismatch(std::initializer_list<const memoryview_argument*> arrays) {
    std::string names;
    for (const memoryview_argument* a : arrays) {
        if (!names.empty()) names += ',';
        names += a->name;
    }
    type_error("Mismatching lengths of arguments ", names.c_str());
    fail();
    return 0;
}

// The group's given arrays have equal lengths by now, so naming the first is enough.
int32_t method::too_long(std::initializer_list<const memoryview_argument*> arrays) {
    // Cut to 32 bits, the count would tell the library of another array.
    for (const memoryview_argument* a : arrays)
        if (a->given()) {
            type_error("Array is too long in argument ", a->name);
            break;
        }
    fail();
    return 0;
}

// An array given as None is skipped. With 10 entries and begin 7, a count of 3 fits (10 - 7 = 3)
// and a count of 4 does not.
bool method::payload_fits(int64_t begin, int64_t count, const memoryview_argument& sub,
                          const memoryview_argument& val) {
    for (const memoryview_argument* payload : {&sub, &val}) {
        // begin >= 0 first, so that size - begin cannot overflow.
        if (payload->given() && (begin < 0 || count > payload->size() - begin)) {
            type_error("Array is too short in argument ", payload->name);
            fail();
            return false;
        }
    }
    return true;
}

method& method::ranges(int64_t n, const array<int64_t>& ptrb, const array<int64_t>& ptre,
                       const memoryview_argument& asub, const memoryview_argument& aval) {
    if (stopped() || !ptrb.given() || !ptre.given()) return *this;
    const int64_t* b = ptrb;
    const int64_t* e = ptre;
    // The shortest of the three bounds the loop, so neither pointer array is read past its end,
    // whatever n is.
    const int64_t count = std::min({n, ptrb.size(), ptre.size()});
    for (int64_t k = 0; k < count; ++k) {
        // Empty and reversed ranges read nothing and pass. A negative start is sent on with a
        // count of 1, since payload_fits refuses it whatever the count.
        if (e[k] <= b[k]) continue;
        // With b[k] >= 0 tested first, e[k] - b[k] cannot overflow.
        if (!payload_fits(b[k], b[k] < 0 ? 1 : e[k] - b[k], asub, aval)) break;
    }
    return *this;
}

method& method::spans(int64_t n, const array<int64_t>& starts, const array<int32_t>& counts,
                      const array<int32_t>& sub, const array<double>& val) {
    if (stopped() || !starts.given() || !counts.given()) return *this;
    const int64_t* b = starts;
    const int32_t* c = counts;
    // Bounded as in ranges(). The int32 counts widen to int64, so no length has to be computed by
    // subtraction here.
    const int64_t count = std::min({n, starts.size(), counts.size()});
    for (int64_t k = 0; k < count; ++k)
        if (c[k] > 0 && !payload_fits(b[k], c[k], sub, val)) break;
    return *this;
}

}  // namespace zrq
