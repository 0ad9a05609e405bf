// Variable types and the number of integer variables.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// Reads and sets variable types, one at a time or by list, and counts the integer variables. In
// the list methods subj gives the count, and vartype[k] is the type of variable subj[k].
ZRQ_FORWARD(getvartype_i_2, ZRQ_getvartype);
ZRQ_FORWARD(putvartype_ii_3, ZRQ_putvartype);
ZRQ_FORWARD(getnumintvar__1, ZRQ_getnumintvar);

template <class V>
PyObject* listed_types(method& m, task_handle task, array<int32_t>& subj, out<V, int32_t>& vartype) {
    const int32_t num = m.group32(subj);
    // Listing variables {4, 1} needs room for two types.
    m.keys(vartype, num);
    return m.call(ZRQ_getvartypelist, task, num, subj, vartype).result();
}
ZRQ_TWINS(getvartypelist_OO, 3, 2, "subj vartype", listed_types);

ZRQ_METHOD(putvartypelist_OO_3, "subj vartype",
           [](method& m, task_handle task, array<int32_t>& subj, array<int32_t>& vartype) {
               const int32_t num = m.group32(subj, vartype);
               return m.call(ZRQ_putvartypelist, task, num, subj, vartype).result();
           });

}  // namespace
}  // namespace zrq
