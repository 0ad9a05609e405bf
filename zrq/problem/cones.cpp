// Cones: appending, replacing, removing and reading them, their counts and
// capacity, and the codes of their types.
#include "problem/common.hpp"

namespace zrq {
namespace {

// Builds, replaces, removes and reads cones. Where a cone's members are listed, their number is
// taken from submem and not asked of the caller. Reading goes the other way: an info query gives
// the member count, which sizes submem for the main call.
ZRQ_METHOD(appendcone_idO_4, "submem",
           [](method& m, task_handle task, int32_t ct, double conepar, array<int32_t>& submem) {
               const int32_t nummem = m.group32(submem);
               return m.call(ZRQ_appendcone, task, ct, conepar, nummem, submem).result();
           });
ZRQ_FORWARD(appendconeseq_idii_5, ZRQ_appendconeseq);

ZRQ_METHOD(appendconesseq_OOOi_5, "ct conepar nummem",
           [](method& m, task_handle task, array<int32_t>& ct, array<double>& conepar, array<int32_t>& nummem,
              int32_t j) {
               // Position i of the three arrays describes one cone, so num counts cones. nummem is
               // an input array here, with a member count for each cone, and not a number derived
               // from a list.
               const int32_t num = m.group32(ct, conepar, nummem);
               return m.call(ZRQ_appendconesseq, task, num, ct, conepar, nummem, j).result();
           });

ZRQ_METHOD(putcone_iidO_5, "submem",
           [](method& m, task_handle task, int32_t k, int32_t ct, double conepar, array<int32_t>& submem) {
               const int32_t nummem = m.group32(submem);
               return m.call(ZRQ_putcone, task, k, ct, conepar, nummem, submem).result();
           });

ZRQ_METHOD(removecones_O_2, "subset", counted_list<ZRQ_removecones>);

// The type, parameter and member count come from the main call.
template <class V>
PyObject* getcone(method& m, task_handle task, int32_t k, out<V, int32_t>& submem) {
    int32_t ct = 0, nummem = 0;
    double conepar = 0.0;
    // This query is made for nummem, without which submem cannot be sized; the main call then
    // writes all three variables again.
    m.call(ZRQ_getconeinfo, task, k, &ct, &conepar, &nummem);
    m.length(submem, nummem);
    return m.call(ZRQ_getcone, task, k, &ct, &conepar, &nummem, submem).result(ct, conepar, nummem);
}
ZRQ_TWINS(getcone_iO, 3, 2, "submem", getcone);

ZRQ_FORWARD(getconeinfo_i_2, ZRQ_getconeinfo);
ZRQ_FORWARD(getnumconemem_i_2, ZRQ_getnumconemem);
ZRQ_FORWARD(getnumcone__1, ZRQ_getnumcone);
ZRQ_FORWARD(putmaxnumcone_i_2, ZRQ_putmaxnumcone);
ZRQ_FORWARD(getmaxnumcone__1, ZRQ_getmaxnumcone);
ZRQ_FORWARD(strtoconetype_s_2, ZRQ_strtoconetype);

}  // namespace
}  // namespace zrq
