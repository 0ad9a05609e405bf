// Method bodies that several files of problem data share.
#pragma once

#include <tuple>
#include <type_traits>

#include "frame/zrq.hpp"

namespace zrq {

template <class F>
struct list_function;
template <class N, class T>
struct list_function<int (*)(ZRQtask_t, N, const T*)> {
    using count = N;
    using item = T;
};

// One array and its length, ZRQ_<api>(task, num, list): num as int32 or
// int64, as the library takes it; 0 and null for None.
template <auto Function, class L = list_function<decltype(Function)>>
PyObject* counted_list(method& m, task_handle task, array<typename L::item>& list) {
    typename L::count num = 0;
    if constexpr (std::is_same_v<typename L::count, int32_t>)
        num = m.group32(list);
    else
        num = m.group(list);
    return m.call(Function, task, num, list).result();
}

template <class F>
struct line_count;
template <class I, class N>
struct line_count<int (*)(ZRQtask_t, I, N*)> {
    using index = I;
    using count = N;
};

// One row or column: each output sized by a count query of its own; the
// count returned is the one the main call wrote.
template <auto Count, auto Get, class V, class C = line_count<decltype(Count)>>
PyObject* line_reader(method& m, task_handle task, typename C::index index, out<V, int32_t>& sub,
                      out<V, double>& val) {
    typename C::count nz = 0;
    m.call(Count, task, index, &nz);
    m.length(sub, nz);
    m.call(Count, task, index, &nz);
    m.length(val, nz);
    return m.call(Get, task, index, &nz, sub, val).result(nz);
}

// The item type of the array that a library function takes last.
template <class F>
struct last_array;
template <class... P>
struct last_array<int (*)(P...)> {
    using type = std::remove_cv_t<std::remove_pointer_t<std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>>>;
};

// One list of an item, ZRQ_<get>(task, index, list), sized by the item's
// count query ZRQ_<count>(task, index, &n).
template <auto Count, auto Get, class V, class C = line_count<decltype(Count)>>
PyObject* item_list(method& m, task_handle task, typename C::index index,
                    out<V, typename last_array<decltype(Get)>::type>& list) {
    typename C::count n = 0;
    m.call(Count, task, index, &n);
    m.length(list, n);
    return m.call(Get, task, index, list).result();
}

// An output sized by a count query ZRQ_<count>(task, &n) of its own, made
// just before the output's test.
template <class N, class O>
method& sized_by(method& m, int (*count)(ZRQtask_t, N*), task_handle task, O& output) {
    N n = 0;
    m.call(count, task, &n);
    return m.length(output, n);
}

// F entries as triplets (row, variable, value): each output sized by a
// count query of its own.
template <auto Count, auto Get, class V>
PyObject* triplet_reader(method& m, task_handle task, out<V, int64_t>& row, out<V, int32_t>& var,
                         out<V, double>& val) {
    sized_by(m, Count, task, row);
    sized_by(m, Count, task, var);
    sized_by(m, Count, task, val);
    return m.call(Get, task, row, var, val).result();
}

// Block triplets (row, PSD variable, subk, subl, value), rows numbered by
// Row: one count query sizes all five outputs and goes to the library as
// room; the count returned is the one the library wrote.
template <auto Count, auto Get, class Row, class V>
PyObject* block_reader(method& m, task_handle task, out<V, Row>& row, out<V, int32_t>& barvar,
                       out<V, int32_t>& subk, out<V, int32_t>& subl, out<V, double>& val) {
    int64_t room = 0;
    m.call(Count, task, &room);
    m.length(row, room).length(barvar, room).length(subk, room).length(subl, room).length(val, room);
    int64_t written = 0;
    return m.call(Get, task, room, &written, row, barvar, subk, subl, val).result(written);
}

}  // namespace zrq
