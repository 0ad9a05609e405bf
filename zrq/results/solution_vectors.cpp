// One array of one solution at a time: status keys, values and duals,
// the doty values and activities of ACC rows, and the values of PSD
// variables. Each family is one body, declared once per array: its name,
// its count query and its library function.
#include "problem/common.hpp"

namespace zrq {
namespace {

// Status keys. The bytearray variant tests its bytearray before the count
// query; in the memoryview variant None is refused after it.
template <auto Count, auto Get, class V>
PyObject* key_reader(method& m, task_handle task, int32_t whichsol, out<V, int32_t>& keys) {
    m.expect_bytearrays(keys);
    int32_t n = 0;
    m.call(Count, task, &n);
    m.keys(keys, n);
    return m.call(Get, task, whichsol, keys).result();
}

template <auto Count, auto Put>
PyObject* key_writer(method& m, task_handle task, int32_t whichsol, array<int32_t>& keys) {
    int32_t n = 0;
    m.call(Count, task, &n);
    m.keys(keys, n);
    return m.call(Put, task, whichsol, keys).result();
}

// Doubles: the count query comes first, then the array's test.
template <auto Count, auto Get, class V>
PyObject* value_reader(method& m, task_handle task, int32_t whichsol, out<V, double>& values) {
    sized_by(m, Count, task, values);
    return m.call(Get, task, whichsol, values).result();
}

// The caller's values are passed as they are: a bytearray must already
// hold exactly the count of them.
template <class N, class A>
method& held_by(method& m, int (*count)(ZRQtask_t, N*), task_handle task, A& values) {
    N n = 0;
    m.call(count, task, &n);
    return m.holds(values, n);
}

template <auto Count, auto Put, class V = memoryviews>
PyObject* value_writer(method& m, task_handle task, int32_t whichsol, in<V, double>& values) {
    held_by(m, Count, task, values);
    return m.call(Put, task, whichsol, values).result();
}

// The values of one item (an ACC's rows, a PSD variable), sized by the
// item's count query.
template <auto Count, auto Get, class V, class C = line_count<decltype(Count)>>
PyObject* item_reader(method& m, task_handle task, int32_t whichsol, typename C::index index,
                      out<V, double>& values) {
    typename C::count n = 0;
    m.call(Count, task, index, &n);
    m.length(values, n);
    return m.call(Get, task, whichsol, index, values).result();
}

template <auto Count, auto Put, class V = memoryviews, class C = line_count<decltype(Count)>>
PyObject* item_writer(method& m, task_handle task, int32_t whichsol, typename C::index index,
                      in<V, double>& values) {
    typename C::count n = 0;
    m.call(Count, task, index, &n);
    m.holds(values, n);
    return m.call(Put, task, whichsol, index, values).result();
}

ZRQ_TWINS(getskc_iO, 3, 2, "skc", key_reader, ZRQ_getnumcon, ZRQ_getskc);
ZRQ_TWINS(getskx_iO, 3, 2, "skx", key_reader, ZRQ_getnumvar, ZRQ_getskx);
ZRQ_TWINS(getskn_iO, 3, 2, "skn", key_reader, ZRQ_getnumcone, ZRQ_getskn);
ZRQ_TWINS(getxc_iO, 3, 2, "xc", value_reader, ZRQ_getnumcon, ZRQ_getxc);
ZRQ_TWINS(getxx_iO, 3, 2, "xx", value_reader, ZRQ_getnumvar, ZRQ_getxx);
ZRQ_TWINS(gety_iO, 3, 2, "y", value_reader, ZRQ_getnumcon, ZRQ_gety);
ZRQ_TWINS(getslc_iO, 3, 2, "slc", value_reader, ZRQ_getnumcon, ZRQ_getslc);
ZRQ_TWINS(getsuc_iO, 3, 2, "suc", value_reader, ZRQ_getnumcon, ZRQ_getsuc);
ZRQ_TWINS(getslx_iO, 3, 2, "slx", value_reader, ZRQ_getnumvar, ZRQ_getslx);
ZRQ_TWINS(getsux_iO, 3, 2, "sux", value_reader, ZRQ_getnumvar, ZRQ_getsux);
ZRQ_TWINS(getsnx_iO, 3, 2, "snx", value_reader, ZRQ_getnumvar, ZRQ_getsnx);
ZRQ_TWINS(getaccdotys_iO, 3, 2, "doty", value_reader, ZRQ_getaccntot, ZRQ_getaccdotys);
ZRQ_TWINS(evaluateaccs_iO, 3, 2, "activity", value_reader, ZRQ_getaccntot, ZRQ_evaluateaccs);
ZRQ_TWINS(getaccdoty_iLO, 4, 3, "doty", item_reader, ZRQ_getaccn, ZRQ_getaccdoty);
ZRQ_TWINS(evaluateacc_iLO, 4, 3, "activity", item_reader, ZRQ_getaccn, ZRQ_evaluateacc);
ZRQ_TWINS(getbarxj_iiO, 4, 3, "barxj", item_reader, ZRQ_getlenbarvarj, ZRQ_getbarxj);
ZRQ_TWINS(getbarsj_iiO, 4, 3, "barsj", item_reader, ZRQ_getlenbarvarj, ZRQ_getbarsj);

ZRQ_METHOD(putskc_iO_3, "skc", key_writer<ZRQ_getnumcon, ZRQ_putskc>);
ZRQ_METHOD(putskx_iO_3, "skx", key_writer<ZRQ_getnumvar, ZRQ_putskx>);
ZRQ_TWINS(putxc_iO, 3, 2, "xc", value_writer, ZRQ_getnumcon, ZRQ_putxc);
ZRQ_METHOD(putxx_iO_3, "xx", value_writer<ZRQ_getnumvar, ZRQ_putxx>);
ZRQ_METHOD(puty_iO_3, "y", value_writer<ZRQ_getnumcon, ZRQ_puty>);
ZRQ_METHOD(putslc_iO_3, "slc", value_writer<ZRQ_getnumcon, ZRQ_putslc>);
ZRQ_METHOD(putsuc_iO_3, "suc", value_writer<ZRQ_getnumcon, ZRQ_putsuc>);
ZRQ_METHOD(putslx_iO_3, "slx", value_writer<ZRQ_getnumvar, ZRQ_putslx>);
ZRQ_METHOD(putsux_iO_3, "sux", value_writer<ZRQ_getnumvar, ZRQ_putsux>);
ZRQ_METHOD(putsnx_iO_3, "snx", value_writer<ZRQ_getnumvar, ZRQ_putsnx>);
ZRQ_TWINS(putaccdoty_iLO, 4, 3, "doty", item_writer, ZRQ_getaccn, ZRQ_putaccdoty);
ZRQ_METHOD(putbarxj_iiO_4, "barxj", item_writer<ZRQ_getlenbarvarj, ZRQ_putbarxj>);
ZRQ_METHOD(putbarsj_iiO_4, "barsj", item_writer<ZRQ_getlenbarvarj, ZRQ_putbarsj>);

}  // namespace
}  // namespace zrq
