// The whole linear part of a problem in one call.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

PyObject* inputdata64(method& m, task_handle task, int32_t maxnumcon, int32_t maxnumvar, array<double>& c,
                      double cfix, array<int64_t>& aptrb, array<int64_t>& aptre, array<int32_t>& asub,
                      array<double>& aval, array<int32_t>& bkc, array<double>& blc, array<double>& buc,
                      array<int32_t>& bkx, array<double>& blx, array<double>& bux) {
    const int32_t numcon = m.group32(buc, blc, bkc);
    const int32_t numvar = m.group32(c, bux, blx, bkx, aptrb, aptre);
    // Column j is read through aptrb[j] and aptre[j] alone.
    m.ranges(numvar, aptrb, aptre, asub, aval);
    return m
        .call(ZRQ_inputdata64, task, maxnumcon, maxnumvar, numcon, numvar, c, cfix, aptrb, aptre, asub, aval, bkc,
              blc, buc, bkx, blx, bux)
        .result();
}
ZRQ_METHOD(inputdata64_iiOdOOOOOOOOOO_15, "c aptrb aptre asub aval bkc blc buc bkx blx bux", inputdata64);

}  // namespace
}  // namespace zrq
