// The affine expressions as rows: their number and capacity, and their
// constants g, one by one, by list and by slice.
#include "problem/common.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(putmaxnumafe_L_2, ZRQ_putmaxnumafe);
ZRQ_FORWARD(getnumafe__1, ZRQ_getnumafe);
ZRQ_FORWARD(appendafes_L_2, ZRQ_appendafes);
ZRQ_FORWARD(putafeg_Ld_3, ZRQ_putafeg);
ZRQ_FORWARD(getafeg_L_2, ZRQ_getafeg);

ZRQ_METHOD(putafeglist_OO_3, "afeidx g", [](method& m, task_handle task, array<int64_t>& afeidx, array<double>& g) {
    const int64_t n = m.group(afeidx, g);
    return m.call(ZRQ_putafeglist, task, n, afeidx, g).result();
});

template <class V>
PyObject* getafegslice(method& m, task_handle task, int64_t first, int64_t last, out<V, double>& g) {
    m.slice(g, first, last);
    return m.call(ZRQ_getafegslice, task, first, last, g).result();
}
ZRQ_TWINS(getafegslice_LLO, 4, 3, "g", getafegslice);

ZRQ_METHOD(putafegslice_LLO_4, "slice",
           [](method& m, task_handle task, int64_t first, int64_t last, array<double>& slice) {
               m.slice(slice, first, last);
               return m.call(ZRQ_putafegslice, task, first, last, slice).result();
           });

}  // namespace
}  // namespace zrq
