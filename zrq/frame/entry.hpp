// From a method body to a Python method: the argument format, the parser
// call, the argument names and tests, and the registration, all derived
// from the body's parameter types and checked against the method's name.
#pragma once

#include <Python.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "args.hpp"
#include "method.hpp"
#include "objects.hpp"
#include "registry.hpp"

namespace zrq {

// A string literal as a template argument.
template <std::size_t N>
struct literal {
    // N counts the terminating NUL, so `text` also serves as the C string given to the
    // registration, while view() leaves the NUL out.
    char text[N]{};
    constexpr literal(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// What <api>_<format>_<inputs> says.
struct name_parts {
    std::string_view format;
    int inputs = 0;
    bool valid = false;
};

// Splits from the right, so the api part may itself hold underscores. For getrow_iOO_3 the last
// underscore is at 10 and the middle one at 6, which gives format "iOO" and inputs 3. Two
// underscores in a row, as in name__1, give the empty format of a method without arguments.
constexpr name_parts parse_name(std::string_view name) {
    const std::size_t last = name.rfind('_');
    if (last == std::string_view::npos || last == 0 || last + 1 == name.size()) return {};
    const std::size_t middle = name.rfind('_', last - 1);
    if (middle == std::string_view::npos) return {};
    int inputs = 0;
    for (char c : name.substr(last + 1)) {
        // The default result has `valid` false, which entry_point turns into a compile error.
        if (c < '0' || c > '9') return {};
        inputs = inputs * 10 + (c - '0');
    }
    return {name.substr(middle + 1, last - middle - 1), inputs, true};
}

// Counts at compile time the words that split_words makes at run time. The two must agree on what
// separates words, because call() indexes the split names without a bounds test.
constexpr std::size_t count_words(std::string_view s) {
    std::size_t n = 0;
    bool in_word = false;
    for (char c : s) {
        if (c != ' ' && !in_word) ++n;
        in_word = c != ' ';
    }
    return n;
}

std::vector<std::string> split_words(std::string_view s);

// How one body parameter is parsed and handed over: argument kinds by
// reference after their own test, scalars by value.
template <class P, bool IsKind = std::is_base_of_v<argument, P>>
struct parameter;

// Holds the argument kind itself, which cannot be copied, so get() lends it by reference.
// targets() points into `value`, so the parameter must stay where it is between parsing and the
// body.
template <class P>
struct parameter<P, true> {
    static constexpr std::string_view letters = P::letters;
    static constexpr int inputs = P::inputs;
    static constexpr bool named = true;
    P value;
    auto targets() { return value.targets(); }
    bool check() { return value.check(); }
    P& get() { return value; }
};

// Slot is the C type the parser writes for Letter, which need not be the body's type P: 'L' stores
// a long long, while int64_t is a plain long on some platforms. Parsing into a P directly would
// then pass a pointer of the wrong type.
template <class P, class Slot, char Letter>
struct scalar_parameter {
    static constexpr char text[] = {Letter, '\0'};
    static constexpr std::string_view letters{text, 1};
    static constexpr int inputs = 1;
    static constexpr bool named = false;
    Slot slot{};
    std::tuple<void*> targets() { return {&slot}; }
    // The parser has already refused a wrong type or an out-of-range integer.
    bool check() { return true; }
    P get() const { return static_cast<P>(slot); }
};

template <>
struct parameter<int32_t, false> : scalar_parameter<int32_t, int, 'i'> {};
template <>
struct parameter<int64_t, false> : scalar_parameter<int64_t, long long, 'L'> {};
template <>
struct parameter<double, false> : scalar_parameter<double, double, 'd'> {};
// The parser lends the string's own UTF-8 bytes, valid while the argument tuple holds the string;
// it refuses None and embedded NULs.
template <>
struct parameter<const char*, false> : scalar_parameter<const char*, const char*, 's'> {};
// Any object, for bodies that examine it themselves.
template <>
struct parameter<PyObject*, false> : scalar_parameter<PyObject*, PyObject*, 'O'> {};

// Tells a body's leading handle, which comes from self, from an ordinary argument. A new handle
// type needs a specialization with its owner and object type.
template <class H>
struct handle_of {
    static constexpr bool is_handle = false;
};
template <>
struct handle_of<task_handle> {
    static constexpr bool is_handle = true;
    static constexpr owner type = owner::task;
    using object = Task;
};
template <>
struct handle_of<env_handle> {
    static constexpr bool is_handle = true;
    static constexpr owner type = owner::env;
    using object = Env;
};

// The parser format: the letters of every parameter, in order.
template <class... P>
constexpr auto format_of() {
    // One element more than the letters, zeroed by the initializer, leaves the NUL that the parser
    // needs.
    constexpr std::size_t n = (0 + ... + parameter<P>::letters.size());
    std::array<char, n + 1> format{};
    [[maybe_unused]] std::size_t at = 0;
    ((std::copy(parameter<P>::letters.begin(), parameter<P>::letters.end(), format.begin() + at),
      at += parameter<P>::letters.size()),
     ...);
    return format;
}

// Ties one body to one Python method. All inputs are template arguments, so each method gets its
// own static call(), a plain C function the interpreter can hold, and a mismatch between name,
// format and parameters stops the build. Handle is void for a static method.
template <literal Name, literal Names, auto Body, class Handle, class... P>
struct entry_point {
    static constexpr bool has_handle = !std::is_void_v<Handle>;
    static constexpr auto format = format_of<P...>();
    static constexpr name_parts name = parse_name(Name.view());
    static_assert(name.valid, "a method is named <api>_<format>_<inputs>");
    static_assert(name.format == std::string_view(format.data(), format.size() - 1),
                  "the format in the name is the format of the parameters");
    // A task method taking an int32_t and an array<double> has format "iO" and counts 1 + 1 + 1 =
    // 3; with a bytearray<double> in place of the array it counts 2.
    static_assert(name.inputs == (has_handle ? 1 : 0) + (0 + ... + parameter<P>::inputs),
                  "the name counts the inputs: self and every argument but a bytearray variant's bytearrays");
    static_assert(count_words(Names.view()) == (0 + ... + (parameter<P>::named ? 1 : 0)),
                  "one name for each array argument, in order");
    // Under METH_NOARGS the interpreter passes null for `args`, so call() touches it only when
    // there are parameters.
    static constexpr int flags = sizeof...(P) == 0 ? METH_NOARGS : METH_VARARGS;
    static constexpr bool objects_only = std::string_view(format.data()).find_first_not_of('O') == std::string_view::npos;

    // A format of objects only asks nothing of them: a tuple of the right
    // length is taken as it is, and the parser says what is wrong with any other.
    template <class... T>
    static bool parse(PyObject* args, T*... target) {
        // Either path stores references borrowed from the tuple, so the targets are valid only
        // while the caller holds `args`.
        if constexpr (objects_only) {
            if (PyTuple_GET_SIZE(args) == static_cast<Py_ssize_t>(sizeof...(T))) {
                // The comma fold runs left to right, so target k receives item k.
                Py_ssize_t k = 0;
                ((*static_cast<PyObject**>(target) = PyTuple_GET_ITEM(args, k++)), ...);
                return true;
            }
        }
        return PyArg_ParseTuple(args, format.data(), target...) != 0;
    }

    // Parses, names and tests the arguments, then runs the body. `params` outlives the body, so
    // buffers and views it holds are released only after the result has been built, on failure
    // paths as well.
    static PyObject* call(PyObject* self, PyObject* args) {
        // Split once, on the first call, and kept for the life of the process, since the arguments
        // hold bare pointers into these strings.
        static const std::vector<std::string> names = split_words(Names.view());
        std::tuple<parameter<P>...> params;
        return std::apply(
            [&](parameter<P>&... p) -> PyObject* {
                if constexpr (sizeof...(P) > 0) {
                    // The target tuples are joined into one flat list, because a kind may take
                    // more than one letter: a string_list adds two pointers for its "OO".
                    const bool parsed = std::apply([&](auto*... target) { return parse(args, target...); },
                                                   std::tuple_cat(p.targets()...));
                    if (!parsed) return nullptr;
                    // Names are set before the tests, whose messages use them. Scalars take no
                    // word: with parameters (int32_t, array, int64_t, array) and names "a b", the
                    // second array gets "b".
                    std::size_t k = 0;
                    (
                        [&] {
                            if constexpr (parameter<P>::named) p.value.name = names[k++].c_str();
                        }(),
                        ...);
                    // In argument order; the first failure raises.
                    if (!(p.check() && ...)) return nullptr;
                }
                // A fresh one for each call, so no failure carries over to the next.
                method m;
                if constexpr (has_handle)
                    return Body(m, Handle{reinterpret_cast<typename handle_of<Handle>::object*>(self)}, p.get()...);
                else
                    return Body(m, p.get()...);
            },
            params);
    }

    static registration enroll() {
        static_assert(has_handle, "a static method says its type: ZRQ_STATIC_METHOD");
        return registration(handle_of<Handle>::type, Name.text, &call, flags);
    }
    // With METH_STATIC self is null, and without a handle call() never reads it.
    static registration enroll_static(owner type) {
        static_assert(!has_handle, "a static method takes no handle");
        return registration(type, Name.text, &call, flags | METH_STATIC);
    }
};

// Decides whether the first body parameter is self or an argument. Naming both entry_point types
// does not instantiate them, so the assertions of the type not chosen cannot fail the build.
template <literal Name, literal Names, auto Body, class Params>
struct entry_of;
template <literal Name, literal Names, auto Body, class First, class... Rest>
struct entry_of<Name, Names, Body, std::tuple<First, Rest...>> {
    using type = std::conditional_t<handle_of<First>::is_handle, entry_point<Name, Names, Body, First, Rest...>,
                                    entry_point<Name, Names, Body, void, First, Rest...>>;
};
template <literal Name, literal Names, auto Body>
struct entry_of<Name, Names, Body, std::tuple<>> {
    using type = entry_point<Name, Names, Body, void>;
};

// Drops the leading method&, which call() supplies, and strips references and const, so a body may
// take `array<double>&` or `const array<double>&` and be parsed alike.
template <class F>
struct body_params;
template <class... P>
struct body_params<PyObject* (*)(method&, P...)> {
    using type = std::tuple<std::remove_cvref_t<P>...>;
};

template <literal Name, literal Names, auto Body>
using entry = typename entry_of<Name, Names, Body, typename body_params<decltype(Body)>::type>::type;

// A method that is the library function itself: the leading scalar (and
// string) parameters after the handle are the method's arguments, the
// trailing pointer parameters its scalar outputs, returned in the response
// tuple.
template <auto Function, class Handle, class Inputs, class Outputs>
struct forwarder;
// The outputs live in a zeroed tuple whose element addresses go to the library. result() reads
// them after the call has finished, and only if it succeeded; with no outputs the response is (0,
// None).
template <auto Function, class Handle, class... In, class... Out>
struct forwarder<Function, Handle, std::tuple<In...>, std::tuple<Out*...>> {
    static PyObject* body(method& m, Handle handle, In... in) {
        std::tuple<Out...> out{};
        return std::apply([&](Out&... o) { return m.call(Function, handle, in..., &o...).result(o...); }, out);
    }
};

// The slice of Tuple that starts at Offset and has as many elements as the sequence.
template <class Tuple, std::size_t Offset, class Seq>
struct pick;
template <class Tuple, std::size_t Offset, std::size_t... I>
struct pick<Tuple, Offset, std::index_sequence<I...>> {
    using type = std::tuple<std::tuple_element_t<Offset + I, Tuple>...>;
};

// A pointer parameter is a scalar output, except a string, which is an input.
template <class P>
constexpr bool is_output = std::is_pointer_v<P> && !std::is_same_v<P, const char*>;

template <auto Function, class Handle, class... P>
struct forwarding {
    // The index of the first output. The extra `true` ends the search when there are none and
    // keeps the array from being empty. For (int32_t, int32_t*) the flags are {false, true, true}
    // and the result is 1.
    static constexpr std::size_t scalars = [] {
        constexpr bool output[] = {is_output<P>..., true};
        std::size_t n = 0;
        while (!output[n]) ++n;
        return n;
    }();
    // Refuses a scalar after an output: (int32_t*, int32_t) has one output but two parameters from
    // index 0 on.
    static_assert(((is_output<P> ? 1u : 0u) + ... + 0u) == sizeof...(P) - scalars,
                  "scalar arguments first, then the outputs");
    using all = std::tuple<P...>;
    static constexpr auto body =
        &forwarder<Function, Handle, typename pick<all, 0, std::make_index_sequence<scalars>>::type,
                   typename pick<all, scalars, std::make_index_sequence<sizeof...(P) - scalars>>::type>::body;
};

// The function's first parameter picks the handle type. Only task and env functions returning int
// match; anything else meets the undefined primary template and does not compile.
template <auto Function, class = decltype(Function)>
struct forward;
template <auto Function, class... P>
struct forward<Function, int (*)(ZRQtask_t, P...)> : forwarding<Function, task_handle, P...> {};
template <auto Function, class... P>
struct forward<Function, int (*)(ZRQenv_t, P...)> : forwarding<Function, env_handle, P...> {};

}  // namespace zrq

// The unary plus turns a lambda without captures into the function pointer that body_params
// matches. The body is variadic so that commas inside it survive the preprocessor. The static
// registration is made when the module's statics are initialized.
#define ZRQ_METHOD(name, array_names, ...) \
    static const ::zrq::registration zrq_method_##name = ::zrq::entry<#name, array_names, +(__VA_ARGS__)>::enroll()

#define ZRQ_STATIC_METHOD(type, name, array_names, ...)                                   \
    static const ::zrq::registration zrq_method_##name =                                  \
        ::zrq::entry<#name, array_names, +(__VA_ARGS__)>::enroll_static(::zrq::owner::type)

// Twin methods <stem>_<views> and <stem>_<bytes>: one body template whose
// last template argument is the variant, after the arguments given here.
#define ZRQ_TWINS(stem, views, bytes, array_names, body, ...)                                        \
    ZRQ_METHOD(stem##_##views, array_names, body<__VA_OPT__(__VA_ARGS__, )::zrq::memoryviews>); \
    ZRQ_METHOD(stem##_##bytes, array_names, body<__VA_OPT__(__VA_ARGS__, )::zrq::bytearrays>)

// The names are empty because a forwarded function takes only scalars and strings, which have no
// name.
#define ZRQ_FORWARD(name, library_function) ZRQ_METHOD(name, "", ::zrq::forward<&library_function>::body)
