// Bounds of constraints and variables: one item, lists, slices, and one
// bound for many.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// Reads and writes bounds as a key with a lower and an upper value. Calls on one item, or with one
// bound for a whole slice, are forwarded; those with arrays go through templates over the library
// function, so constraints and variables share each body. Slice forms take their lengths from
// first and last, list forms take their count from sub.
ZRQ_FORWARD(chgconbound_iiid_5, ZRQ_chgconbound);
ZRQ_FORWARD(chgvarbound_iiid_5, ZRQ_chgvarbound);
ZRQ_FORWARD(getconbound_i_2, ZRQ_getconbound);
ZRQ_FORWARD(getvarbound_i_2, ZRQ_getvarbound);
ZRQ_FORWARD(putconbound_iidd_5, ZRQ_putconbound);
ZRQ_FORWARD(putvarbound_iidd_5, ZRQ_putvarbound);
ZRQ_FORWARD(putconboundsliceconst_iiidd_6, ZRQ_putconboundsliceconst);
ZRQ_FORWARD(putvarboundsliceconst_iiidd_6, ZRQ_putvarboundsliceconst);

// The keys, lower and upper values of [first, last): the keys are
// required, the values may be None.
template <class K, class D>
method& size_slice(method& m, int32_t first, int32_t last, K& bk, D& bl, D& bu) {
    // K and D fit input arrays as well as outputs, so reader and writer keep the same rule. For
    // [4, 7) the length is 3 for all three.
    return m.slice_keys(bk, first, last).slice(bl, first, last).slice(bu, first, last);
}

template <auto Get, class V>
PyObject* slice_reader(method& m, task_handle task, int32_t first, int32_t last, out<V, int32_t>& bk,
                       out<V, double>& bl, out<V, double>& bu) {
    // This has to come before the main call, which is given the slice's bounds but no array
    // lengths.
    size_slice(m, first, last, bk, bl, bu);
    return m.call(Get, task, first, last, bk, bl, bu).result();
}
ZRQ_TWINS(getconboundslice_iiOOO, 6, 3, "bk bl bu", slice_reader, ZRQ_getconboundslice);
ZRQ_TWINS(getvarboundslice_iiOOO, 6, 3, "bk bl bu", slice_reader, ZRQ_getvarboundslice);

template <auto Put>
PyObject* slice_writer(method& m, task_handle task, int32_t first, int32_t last, array<int32_t>& bk,
                       array<double>& bl, array<double>& bu) {
    size_slice(m, first, last, bk, bl, bu);
    return m.call(Put, task, first, last, bk, bl, bu).result();
}
ZRQ_METHOD(putconboundslice_iiOOO_6, "bkc blc buc", slice_writer<ZRQ_putconboundslice>);
ZRQ_METHOD(putvarboundslice_iiOOO_6, "bkx blx bux", slice_writer<ZRQ_putvarboundslice>);

template <auto Put>
PyObject* list_writer(method& m, task_handle task, array<int32_t>& sub, array<int32_t>& bk, array<double>& bl,
                      array<double>& bu) {
    // Position i of each array belongs to item sub[i]: sub 5, 1 goes with two keys, two lower and
    // two upper values, and num is 2.
    const int32_t num = m.group32(sub, bk, bl, bu);
    return m.call(Put, task, num, sub, bk, bl, bu).result();
}
ZRQ_METHOD(putconboundlist_OOOO_5, "sub bkc blc buc", list_writer<ZRQ_putconboundlist>);
ZRQ_METHOD(putvarboundlist_OOOO_5, "sub bkx blx bux", list_writer<ZRQ_putvarboundlist>);

template <auto Put>
PyObject* list_const_writer(method& m, task_handle task, array<int32_t>& sub, int32_t bk, double bl, double bu) {
    // Only sub is an array; the key and both values are scalars meant for each listed item, so the
    // count is the length of sub.
    const int32_t num = m.group32(sub);
    return m.call(Put, task, num, sub, bk, bl, bu).result();
}
ZRQ_METHOD(putconboundlistconst_Oidd_5, "sub", list_const_writer<ZRQ_putconboundlistconst>);
ZRQ_METHOD(putvarboundlistconst_Oidd_5, "sub", list_const_writer<ZRQ_putvarboundlistconst>);

}  // namespace
}  // namespace zrq
