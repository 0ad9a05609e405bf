// The basis of the basic solution: its factor, solves with it, and its
// condition.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// Prepares solves with the basis, runs them and reports the basis's condition. The arrays are
// sized by the number of constraints, queried from the task first.
ZRQ_FORWARD(basiscond__1, ZRQ_basiscond);

template <class V>
PyObject* basis_of(method& m, task_handle task, out<V, int32_t>& basis) {
    int32_t numcon = 0;
    m.call(ZRQ_getnumcon, task, &numcon);
    m.length(basis, numcon);
    return m.call(ZRQ_initbasissolve, task, basis).result();
}
ZRQ_TWINS(initbasissolve_O, 2, 1, "basis", basis_of);

ZRQ_METHOD(solvewithbasis_iiOO_5, "sub val",
           [](method& m, task_handle task, int32_t transp, int32_t numnz, output<int32_t>& sub, output<double>& val) {
               int32_t numcon = 0;
               // Both arrays need numcon entries even when numnz is smaller, since the solution
               // comes back in them and can have more nonzeros: with numcon 4 and numnz 1,
               // numnzout may reach 4.
               m.call(ZRQ_getnumcon, task, &numcon).length(sub, numcon);
               m.call(ZRQ_getnumcon, task, &numcon).length(val, numcon);
               int32_t numnzout = 0;
               return m.call(ZRQ_solvewithbasis, task, transp, numnz, sub, val, &numnzout).result(numnzout);
           });

}  // namespace
}  // namespace zrq
