// One array of one solution at a time: status keys, values and duals,
// the doty values and activities of ACC rows, and the values of PSD
// variables. Each family is one body, declared once per array with its
// count query and library function; Kind is out for getters and in for
// setters (whose bytearray variant lends the caller's values as given).
#include "problem/common.hpp"

namespace zrq {
namespace {

// Status keys. The bytearray variant tests its bytearray before the count
// query; in the memoryview variant None is refused after it.
template <auto Count, auto Function, template <class, class> class Kind, class V>
PyObject* key_vector(method& m, task_handle task, int32_t whichsol, Kind<V, int32_t>& keys) {
    m.expect_bytearrays(keys);
    int32_t n = 0;
    m.call(Count, task, &n);
    m.keys(keys, n);
    return m.call(Function, task, whichsol, keys).result();
}

// Doubles: the count query comes first, then the array's test.
template <auto Count, auto Function, template <class, class> class Kind, class V>
PyObject* value_vector(method& m, task_handle task, int32_t whichsol, Kind<V, double>& values) {
    sized_by(m, Count, task, values);
    return m.call(Function, task, whichsol, values).result();
}

// The values of one item (an ACC's rows, a PSD variable), sized by the
// item's count query.
template <auto Count, auto Function, template <class, class> class Kind, class V,
          class C = line_count<decltype(Count)>>
PyObject* item_values(method& m, task_handle task, int32_t whichsol, typename C::index index,
                      Kind<V, double>& values) {
    typename C::count n = 0;
    m.call(Count, task, index, &n);
    m.length(values, n);
    return m.call(Function, task, whichsol, index, values).result();
}

ZRQ_TWINS(getskc_iO, 3, 2, "skc", key_vector, ZRQ_getnumcon, ZRQ_getskc, out);
ZRQ_TWINS(getskx_iO, 3, 2, "skx", key_vector, ZRQ_getnumvar, ZRQ_getskx, out);
ZRQ_TWINS(getskn_iO, 3, 2, "skn", key_vector, ZRQ_getnumcone, ZRQ_getskn, out);
ZRQ_TWINS(getxc_iO, 3, 2, "xc", value_vector, ZRQ_getnumcon, ZRQ_getxc, out);
ZRQ_TWINS(getxx_iO, 3, 2, "xx", value_vector, ZRQ_getnumvar, ZRQ_getxx, out);
ZRQ_TWINS(gety_iO, 3, 2, "y", value_vector, ZRQ_getnumcon, ZRQ_gety, out);
ZRQ_TWINS(getslc_iO, 3, 2, "slc", value_vector, ZRQ_getnumcon, ZRQ_getslc, out);
ZRQ_TWINS(getsuc_iO, 3, 2, "suc", value_vector, ZRQ_getnumcon, ZRQ_getsuc, out);
ZRQ_TWINS(getslx_iO, 3, 2, "slx", value_vector, ZRQ_getnumvar, ZRQ_getslx, out);
ZRQ_TWINS(getsux_iO, 3, 2, "sux", value_vector, ZRQ_getnumvar, ZRQ_getsux, out);
ZRQ_TWINS(getsnx_iO, 3, 2, "snx", value_vector, ZRQ_getnumvar, ZRQ_getsnx, out);
ZRQ_TWINS(getaccdotys_iO, 3, 2, "doty", value_vector, ZRQ_getaccntot, ZRQ_getaccdotys, out);
ZRQ_TWINS(evaluateaccs_iO, 3, 2, "activity", value_vector, ZRQ_getaccntot, ZRQ_evaluateaccs, out);
ZRQ_TWINS(getaccdoty_iLO, 4, 3, "doty", item_values, ZRQ_getaccn, ZRQ_getaccdoty, out);
ZRQ_TWINS(evaluateacc_iLO, 4, 3, "activity", item_values, ZRQ_getaccn, ZRQ_evaluateacc, out);
ZRQ_TWINS(getbarxj_iiO, 4, 3, "barxj", item_values, ZRQ_getlenbarvarj, ZRQ_getbarxj, out);
ZRQ_TWINS(getbarsj_iiO, 4, 3, "barsj", item_values, ZRQ_getlenbarvarj, ZRQ_getbarsj, out);

ZRQ_METHOD(putskc_iO_3, "skc", key_vector<ZRQ_getnumcon, ZRQ_putskc, in, memoryviews>);
ZRQ_METHOD(putskx_iO_3, "skx", key_vector<ZRQ_getnumvar, ZRQ_putskx, in, memoryviews>);
ZRQ_TWINS(putxc_iO, 3, 2, "xc", value_vector, ZRQ_getnumcon, ZRQ_putxc, in);
ZRQ_METHOD(putxx_iO_3, "xx", value_vector<ZRQ_getnumvar, ZRQ_putxx, in, memoryviews>);
ZRQ_METHOD(puty_iO_3, "y", value_vector<ZRQ_getnumcon, ZRQ_puty, in, memoryviews>);
ZRQ_METHOD(putslc_iO_3, "slc", value_vector<ZRQ_getnumcon, ZRQ_putslc, in, memoryviews>);
ZRQ_METHOD(putsuc_iO_3, "suc", value_vector<ZRQ_getnumcon, ZRQ_putsuc, in, memoryviews>);
ZRQ_METHOD(putslx_iO_3, "slx", value_vector<ZRQ_getnumvar, ZRQ_putslx, in, memoryviews>);
ZRQ_METHOD(putsux_iO_3, "sux", value_vector<ZRQ_getnumvar, ZRQ_putsux, in, memoryviews>);
ZRQ_METHOD(putsnx_iO_3, "snx", value_vector<ZRQ_getnumvar, ZRQ_putsnx, in, memoryviews>);
ZRQ_TWINS(putaccdoty_iLO, 4, 3, "doty", item_values, ZRQ_getaccn, ZRQ_putaccdoty, in);
ZRQ_METHOD(putbarxj_iiO_4, "barxj", item_values<ZRQ_getlenbarvarj, ZRQ_putbarxj, in, memoryviews>);
ZRQ_METHOD(putbarsj_iiO_4, "barsj", item_values<ZRQ_getlenbarvarj, ZRQ_putbarsj, in, memoryviews>);

}  // namespace
}  // namespace zrq
