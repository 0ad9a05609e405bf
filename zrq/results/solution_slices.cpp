// Ranges of one solution array: no count query, the range alone sizes the
// array (the PSD slices: their size argument). Each family is one body,
// declared once per array; Kind is out for getters and in for setters.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// Status keys: None is refused at once, as a fixed-length enum array.
template <auto Function, template <class, class> class Kind, class V>
PyObject* key_slice(method& m, task_handle task, int32_t whichsol, int32_t first, int32_t last,
                    Kind<V, int32_t>& keys) {
    m.slice_keys(keys, first, last);
    return m.call(Function, task, whichsol, first, last, keys).result();
}

template <auto Function, template <class, class> class Kind, class V>
PyObject* value_slice(method& m, task_handle task, int32_t whichsol, int32_t first, int32_t last,
                      Kind<V, double>& values) {
    m.slice(values, first, last);
    return m.call(Function, task, whichsol, first, last, values).result();
}

template <class V>
PyObject* solution_slice(method& m, task_handle task, int32_t whichsol, int32_t solitem, int32_t first, int32_t last,
                         out<V, double>& values) {
    m.slice(values, first, last);
    return m.call(ZRQ_getsolutionslice, task, whichsol, solitem, first, last, values).result();
}

// The values of PSD variables [first, last): `size` of them, which the
// library holds against the range.
template <auto Function, class V>
PyObject* psd_slice(method& m, task_handle task, int32_t whichsol, int32_t first, int32_t last, int64_t size,
                    out<V, double>& values) {
    m.length(values, size);
    return m.call(Function, task, whichsol, first, last, size, values).result();
}

ZRQ_TWINS(getskcslice_iiiO, 5, 4, "skc", key_slice, ZRQ_getskcslice, out);
ZRQ_TWINS(getskxslice_iiiO, 5, 4, "skx", key_slice, ZRQ_getskxslice, out);
ZRQ_TWINS(getxcslice_iiiO, 5, 4, "xc", value_slice, ZRQ_getxcslice, out);
ZRQ_TWINS(getxxslice_iiiO, 5, 4, "xx", value_slice, ZRQ_getxxslice, out);
ZRQ_TWINS(getyslice_iiiO, 5, 4, "y", value_slice, ZRQ_getyslice, out);
ZRQ_TWINS(getslcslice_iiiO, 5, 4, "slc", value_slice, ZRQ_getslcslice, out);
ZRQ_TWINS(getsucslice_iiiO, 5, 4, "suc", value_slice, ZRQ_getsucslice, out);
ZRQ_TWINS(getslxslice_iiiO, 5, 4, "slx", value_slice, ZRQ_getslxslice, out);
ZRQ_TWINS(getsuxslice_iiiO, 5, 4, "sux", value_slice, ZRQ_getsuxslice, out);
ZRQ_TWINS(getsnxslice_iiiO, 5, 4, "snx", value_slice, ZRQ_getsnxslice, out);
ZRQ_TWINS(getreducedcosts_iiiO, 5, 4, "redcosts", value_slice, ZRQ_getreducedcosts, out);
ZRQ_TWINS(getsolutionslice_iiiiO, 6, 5, "values", solution_slice);
ZRQ_TWINS(getbarxslice_iiiLO, 6, 5, "barxslice", psd_slice, ZRQ_getbarxslice);
ZRQ_TWINS(getbarsslice_iiiLO, 6, 5, "barsslice", psd_slice, ZRQ_getbarsslice);

ZRQ_METHOD(putskcslice_iiiO_5, "skc", key_slice<ZRQ_putskcslice, in, memoryviews>);
ZRQ_METHOD(putskxslice_iiiO_5, "skx", key_slice<ZRQ_putskxslice, in, memoryviews>);
ZRQ_METHOD(putxcslice_iiiO_5, "xc", value_slice<ZRQ_putxcslice, in, memoryviews>);
ZRQ_METHOD(putxxslice_iiiO_5, "xx", value_slice<ZRQ_putxxslice, in, memoryviews>);
ZRQ_METHOD(putyslice_iiiO_5, "y", value_slice<ZRQ_putyslice, in, memoryviews>);
ZRQ_METHOD(putslcslice_iiiO_5, "slc", value_slice<ZRQ_putslcslice, in, memoryviews>);
ZRQ_METHOD(putsucslice_iiiO_5, "suc", value_slice<ZRQ_putsucslice, in, memoryviews>);
ZRQ_METHOD(putslxslice_iiiO_5, "slx", value_slice<ZRQ_putslxslice, in, memoryviews>);
ZRQ_METHOD(putsuxslice_iiiO_5, "sux", value_slice<ZRQ_putsuxslice, in, memoryviews>);
ZRQ_METHOD(putsnxslice_iiiO_5, "snx", value_slice<ZRQ_putsnxslice, in, memoryviews>);

}  // namespace
}  // namespace zrq
