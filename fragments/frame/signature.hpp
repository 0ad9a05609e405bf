// What the registry records about a kernel beyond its format string: the
// kind of each buffer argument and the kind of its result, as short codes
// derived from the function type. Tools outside the module read them (the
// benchmarks build a no-op with the same views and result from them).
//
//   buffer   element letter (i int32, q int64, d double, O object, B object
//            array of int32 buffers), then 1 (one-dimensional), 2 (two-
//            dimensional) or ! (one-dimensional, None refused); buffers
//            separated by spaces, in argument order: "i1 q1 d2"
//   result   n None, i int, L 64-bit int, p bool, (..) tuple of those items
//
// A type without a code here reads "??" or "?", so a new argument or result
// kind never breaks the build, only the tools that would need its code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "casters.hpp"
#include "results.hpp"
#include "views.hpp"

namespace fragments {
namespace detail {

template <class T>
struct view_code {
    static constexpr char text[3] = "??";
};
template <class T>
constexpr char element_letter() {
    if constexpr (std::is_same_v<T, int32_t>) return 'i';
    else if constexpr (std::is_same_v<T, int64_t>) return 'q';
    else if constexpr (std::is_same_v<T, double>) return 'd';
    else return '?';
}
template <class T>
struct view_code<strided<T>> {
    static constexpr char text[3] = {element_letter<T>(), '1', '\0'};
};
template <class T>
struct view_code<required<strided<T>>> {
    static constexpr char text[3] = {element_letter<T>(), '!', '\0'};
};
template <class T>
struct view_code<table<T>> {
    static constexpr char text[3] = {element_letter<T>(), '2', '\0'};
};
template <>
struct view_code<objects> {
    static constexpr char text[3] = "O1";
};
template <>
struct view_code<i32_buffers> {
    static constexpr char text[3] = "B1";
};

template <class Params, std::size_t... I>
constexpr std::size_t count_buffers(std::index_sequence<I...>) {
    return (std::size_t{0} + ... + (caster<std::tuple_element_t<I, Params>>::is_buffer ? 1 : 0));
}

template <class Params, std::size_t... I>
constexpr auto views_of(std::index_sequence<I...> seq) {
    constexpr std::size_t buffers = count_buffers<Params>(seq);
    std::array<char, buffers == 0 ? 1 : 3 * buffers> text{};
    std::size_t at = 0;
    const auto add = [&](const char* code) {
        if (at > 0) text[at++] = ' ';
        text[at++] = code[0];
        text[at++] = code[1];
    };
    ((caster<std::tuple_element_t<I, Params>>::is_buffer ? add(view_code<std::tuple_element_t<I, Params>>::text)
                                                         : void()),
     ...);
    text[at] = '\0';
    return text;
}

template <class R>
struct result_code {
    static constexpr char letter = '?';
};
template <> struct result_code<void> { static constexpr char letter = 'n'; };
template <> struct result_code<int> { static constexpr char letter = 'i'; };
template <> struct result_code<long> { static constexpr char letter = 'L'; };
template <> struct result_code<long long> { static constexpr char letter = 'L'; };
template <> struct result_code<bool> { static constexpr char letter = 'p'; };
template <class R>
struct result_code<fallible<R>> : result_code<R> {};

template <class R>
constexpr auto result_of() {
    return std::array<char, 2>{result_code<R>::letter, '\0'};
}
template <class R>
    requires requires { std::tuple_size<R>::value; }
constexpr auto result_of() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<char, sizeof...(I) + 3>{'(', result_code<std::tuple_element_t<I, R>>::letter..., ')', '\0'};
    }(std::make_index_sequence<std::tuple_size_v<R>>{});
}
template <class R>
struct unwrapped {
    using type = R;
};
template <class R>
struct unwrapped<fallible<R>> {
    using type = R;
};

}  // namespace detail
}  // namespace fragments
