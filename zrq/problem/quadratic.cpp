// Quadratic terms of the objective and of the constraints.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// Moves quadratic terms between Python arrays and a task as triplets of two subscripts and a
// value, for the objective or for constraints. The array readers query the number of terms, size
// three outputs by it and return the count the library reports; the array writers take the count
// from the arrays' lengths and pass it as int32. Capacity and count calls, and single objective
// entries, are forwarded directly.
ZRQ_FORWARD(putmaxnumqnz_L_2, ZRQ_putmaxnumqnz);
ZRQ_FORWARD(getmaxnumqnz64__1, ZRQ_getmaxnumqnz64);
ZRQ_FORWARD(getnumqobjnz64__1, ZRQ_getnumqobjnz64);
ZRQ_FORWARD(getnumqconknz64_i_2, ZRQ_getnumqconknz64);
ZRQ_FORWARD(getqobjij_ii_3, ZRQ_getqobjij);
ZRQ_FORWARD(putqobjij_iid_4, ZRQ_putqobjij);

// One count query sizes all three and is the library's capacity.
template <class V>
PyObject* objective_terms(method& m, task_handle task, out<V, int32_t>& qosubi, out<V, int32_t>& qosubj,
                          out<V, double>& qoval) {
    int64_t n = 0;
    m.call(ZRQ_getnumqobjnz64, task, &n);
    m.length(qosubi, n).length(qosubj, n).length(qoval, n);
    // Written by the library and returned to the caller; n is only the room offered.
    int64_t numqonz = 0;
    return m.call(ZRQ_getqobj64, task, n, &numqonz, qosubi, qosubj, qoval).result(numqonz);
}
ZRQ_TWINS(getqobj64_OOO, 4, 1, "qosubi qosubj qoval", objective_terms);

// The capacity first, then a count query before each output.
template <class V>
PyObject* constraint_terms(method& m, task_handle task, int32_t k, out<V, int32_t>& qcsubi, out<V, int32_t>& qcsubj,
                           out<V, double>& qcval) {
    int64_t n = 0, count = 0;
    // n stays the capacity passed to ZRQ_getqconk64, while count is queried afresh for each
    // array's length. For a constraint with 3 terms, all four queries give 3 as long as the task
    // does not change between them.
    m.call(ZRQ_getnumqconknz64, task, k, &n);
    m.call(ZRQ_getnumqconknz64, task, k, &count).length(qcsubi, count);
    m.call(ZRQ_getnumqconknz64, task, k, &count).length(qcsubj, count);
    m.call(ZRQ_getnumqconknz64, task, k, &count).length(qcval, count);
    int64_t numqcnz = 0;
    return m.call(ZRQ_getqconk64, task, k, n, &numqcnz, qcsubi, qcsubj, qcval).result(numqcnz);
}
ZRQ_TWINS(getqconk64_iOOO, 5, 2, "qcsubi qcsubj qcval", constraint_terms);

ZRQ_METHOD(putqobj_OOO_4, "qosubi qosubj qoval",
           [](method& m, task_handle task, array<int32_t>& qosubi, array<int32_t>& qosubj, array<double>& qoval) {
               const int32_t num = m.group32(qosubi, qosubj, qoval);
               return m.call(ZRQ_putqobj, task, num, qosubi, qosubj, qoval).result();
           });

ZRQ_METHOD(putqconk_iOOO_5, "qcsubi qcsubj qcval",
           [](method& m, task_handle task, int32_t k, array<int32_t>& qcsubi, array<int32_t>& qcsubj,
              array<double>& qcval) {
               // k is given once, so all the triplets go to the same constraint.
               const int32_t num = m.group32(qcsubi, qcsubj, qcval);
               return m.call(ZRQ_putqconk, task, k, num, qcsubi, qcsubj, qcval).result();
           });

// The library reads as many entries of qcsubk as the group has.
ZRQ_METHOD(putqcon_OOOO_5, "qcsubk qcsubi qcsubj qcval",
           [](method& m, task_handle task, array<int32_t>& qcsubk, array<int32_t>& qcsubi, array<int32_t>& qcsubj,
              array<double>& qcval) {
               const int32_t num = m.group32(qcsubi, qcsubj, qcval);
               // qcsubk stays out of the group because it may be longer: with 4 triplets, 6
               // entries pass and 3 do not.
               m.at_least(qcsubk, num);
               return m.call(ZRQ_putqcon, task, num, qcsubk, qcsubi, qcsubj, qcval).result();
           });

}  // namespace
}  // namespace zrq
