// The linear objective, its constant and its sense.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// Carries the linear objective between Python arrays and a task. Single coefficients, the constant
// and the sense are forwarded as they are; the array methods first settle a length, from the
// variable count, the index list or the slice bounds, and then have the library read or fill the
// array.
ZRQ_FORWARD(getcj_i_2, ZRQ_getcj);
ZRQ_FORWARD(putcj_id_3, ZRQ_putcj);
ZRQ_FORWARD(getcfix__1, ZRQ_getcfix);
ZRQ_FORWARD(putcfix_d_2, ZRQ_putcfix);
ZRQ_FORWARD(putobjsense_i_2, ZRQ_putobjsense);
ZRQ_FORWARD(getobjsense__1, ZRQ_getobjsense);

template <class V>
PyObject* all_coefficients(method& m, task_handle task, out<V, double>& c) {
    int32_t numvar = 0;
    m.call(ZRQ_getnumvar, task, &numvar);
    // ZRQ_getc is given no length, so c must match the variable count queried just before.
    m.length(c, numvar);
    return m.call(ZRQ_getc, task, c).result();
}
ZRQ_TWINS(getc_O, 2, 1, "c", all_coefficients);

template <class V>
PyObject* listed_coefficients(method& m, task_handle task, array<int32_t>& subj, out<V, double>& c) {
    const int32_t num = m.group32(subj);
    m.length(c, num);
    return m.call(ZRQ_getclist, task, num, subj, c).result();
}
ZRQ_TWINS(getclist_OO, 3, 2, "subj c", listed_coefficients);

template <class V>
PyObject* coefficient_slice(method& m, task_handle task, int32_t first, int32_t last, out<V, double>& c) {
    m.slice(c, first, last);
    return m.call(ZRQ_getcslice, task, first, last, c).result();
}
ZRQ_TWINS(getcslice_iiO, 4, 3, "c", coefficient_slice);

ZRQ_METHOD(putclist_OO_3, "subj val", [](method& m, task_handle task, array<int32_t>& subj, array<double>& val) {
    // One count stands for both arrays: val[k] belongs to variable subj[k], so subj {4, 0} needs
    // two values.
    const int32_t num = m.group32(subj, val);
    return m.call(ZRQ_putclist, task, num, subj, val).result();
});

ZRQ_METHOD(putcslice_iiO_4, "slice",
           [](method& m, task_handle task, int32_t first, int32_t last, array<double>& slice) {
               m.slice(slice, first, last);
               return m.call(ZRQ_putcslice, task, first, last, slice).result();
           });

}  // namespace
}  // namespace zrq
