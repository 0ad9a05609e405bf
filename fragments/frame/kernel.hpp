// The calling convention every kernel shares.
//
// A kernel is an ordinary C++ function over typed views and scalars:
//
//     void fill_int32_sentinel(i32 target, int n, int pos);
//     FRAGMENTS_KERNEL(fill_int32_sentinel, "i32", 608);
//
// The registration line gives the names of the buffer arguments, in order,
// and the module names (numbers) the kernel is reachable under. Everything
// else is derived from the function type: the argument format string (one
// letter per parameter, from its caster), the buffer acquisition and
// release, and the result (see results.hpp).
#pragma once

#include <Python.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <tuple>
#include <utility>

#include "casters.hpp"
#include "registry.hpp"
#include "results.hpp"
#include "signature.hpp"
#include "views.hpp"

namespace fragments {

// A string literal usable as a template argument: the space-separated
// names of a kernel's buffer arguments.
template <std::size_t N>
struct fixed_string {
    char text[N];
    constexpr fixed_string(const char (&s)[N]) {
        for (std::size_t k = 0; k < N; ++k) text[k] = s[k];
    }
};

template <class F>
struct signature;
template <class R, class... Ps>
struct signature<R (*)(Ps...)> {
    using result = R;
    using params = std::tuple<Ps...>;
    static constexpr std::size_t arity = sizeof...(Ps);
};

namespace detail {

// The buffer names split into NUL-terminated words, with their offsets.
template <fixed_string Names>
struct buffer_names {
    static constexpr std::size_t count = [] {
        std::size_t n = 0;
        bool in_word = false;
        for (char c : Names.text) {
            bool letter = c != ' ' && c != '\0';
            if (letter && !in_word) ++n;
            in_word = letter;
        }
        return n;
    }();

    struct split {
        std::array<char, sizeof(Names.text)> text{};
        std::array<std::size_t, count + 1> offset{};
    };
    static constexpr split words = [] {
        split s;
        std::size_t n = 0;
        bool in_word = false;
        for (std::size_t k = 0; k < sizeof(Names.text); ++k) {
            char c = Names.text[k];
            bool letter = c != ' ' && c != '\0';
            if (letter && !in_word) s.offset[n++] = k;
            s.text[k] = letter ? c : '\0';
            in_word = letter;
        }
        return s;
    }();

    static constexpr std::string_view word(std::size_t k) { return {&words.text[words.offset[k]]}; }
    static const char* c_str(std::size_t k) { return &words.text[words.offset[k]]; }

    // Buffer arguments stand in the ASCII order of their names.
    static constexpr bool ascending = [] {
        for (std::size_t k = 1; k < count; ++k)
            if (!(word(k - 1) < word(k))) return false;
        return true;
    }();
};

template <class Params, std::size_t... I>
constexpr auto format_of(std::index_sequence<I...>) {
    return std::array<char, sizeof...(I) + 1>{caster<std::tuple_element_t<I, Params>>::letter..., '\0'};
}

// Index of parameter I among the buffer parameters.
template <class Params, std::size_t I>
constexpr std::size_t buffer_index() {
    return count_buffers<Params>(std::make_index_sequence<I>{});
}

// The casters of one call, one per parameter. std::tuple would do, but its
// default constructor value-initializes (zeroes) every element first; the
// pack only default-initializes them, so a call with many buffer arguments
// does not start by clearing a few hundred bytes of stack.
template <std::size_t I, class C>
struct pack_slot {
    C caster;
};
template <class Seq, class... Cs>
struct caster_pack;
template <std::size_t... I, class... Cs>
struct caster_pack<std::index_sequence<I...>, Cs...> : pack_slot<I, Cs>... {};

template <std::size_t I, class C>
C& at(pack_slot<I, C>& slot) {
    return slot.caster;
}

template <class Casters, std::size_t... I>
void release_from(Casters& c, std::size_t acquired, std::index_sequence<I...>) {
    constexpr std::size_t n = sizeof...(I);
    // Element views of object arrays first, then the views themselves,
    // newest first.
    ((n - 1 - I < acquired ? at<n - 1 - I>(c).release_elements() : void()), ...);
    ((n - 1 - I < acquired ? at<n - 1 - I>(c).release() : void()), ...);
}

template <auto Fn, fixed_string Names, std::size_t... I>
PyObject* invoke(PyObject* args, std::index_sequence<I...> seq) {
    using sig = signature<decltype(Fn)>;
    using params = typename sig::params;
    using names = buffer_names<Names>;
    static constexpr auto format = format_of<params>(seq);

    caster_pack<std::index_sequence<I...>, caster<std::tuple_element_t<I, params>>...> c;
    if (!PyArg_ParseTuple(args, format.data(), &at<I>(c).slot...)) return nullptr;

    std::size_t acquired = 0;
    const bool ok = (... && (at<I>(c).acquire(
                                 caster<std::tuple_element_t<I, params>>::is_buffer
                                     ? names::c_str(buffer_index<params, I>())
                                     : nullptr) &&
                             ++acquired));
    if (!ok) {
        release_from(c, acquired, seq);
        return nullptr;
    }

    using R = typename sig::result;
    if constexpr (std::is_void_v<R>) {
        Fn(at<I>(c).get()...);
        release_from(c, acquired, seq);
        Py_RETURN_NONE;
    } else {
        R result = Fn(at<I>(c).get()...);
        release_from(c, acquired, seq);
        if constexpr (is_fallible<R>::value) {
            if (result.failed()) return result.raise();
            if constexpr (std::is_same_v<R, fallible<void>>) {
                Py_RETURN_NONE;
            } else {
                return to_python(result.value());
            }
        } else {
            return to_python(result);
        }
    }
}

}  // namespace detail

// The module function of kernel Fn, and its format string.
template <auto Fn, fixed_string Names>
struct entry_point {
    using sig = signature<decltype(Fn)>;
    using params = typename sig::params;
    static constexpr auto seq = std::make_index_sequence<sig::arity>{};
    static constexpr auto format = detail::format_of<params>(seq);
    static constexpr auto views = detail::views_of<params>(seq);
    static constexpr auto result = detail::result_of<typename detail::unwrapped<typename sig::result>::type>();

    static_assert(detail::count_buffers<params>(seq) == detail::buffer_names<Names>::count,
                  "one name per buffer argument");
    static_assert(detail::buffer_names<Names>::ascending,
                  "buffer arguments stand in the ASCII order of their names");

    static PyObject* call(PyObject*, PyObject* args) { return detail::invoke<Fn, Names>(args, seq); }
};

}  // namespace fragments

// Registers kernel `fn` under the module names _c_closure_<n> for each n.
#define FRAGMENTS_KERNEL(fn, buffer_names, ...)                                        \
    static const ::fragments::registration fn##_registration{                           \
        &::fragments::entry_point<&fn, buffer_names>::call,                              \
        {::fragments::entry_point<&fn, buffer_names>::format.data(),                     \
         ::fragments::entry_point<&fn, buffer_names>::views.data(),                      \
         ::fragments::entry_point<&fn, buffer_names>::result.data(), buffer_names},      \
        #fn, {__VA_ARGS__}}
