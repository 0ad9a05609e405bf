// The symmetric matrix store: storing one matrix or a list of them, and
// reading a stored matrix back.
#include "problem/common.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(getnumsymmat__1, ZRQ_getnumsymmat);
ZRQ_FORWARD(getsymmatinfo_L_2, ZRQ_getsymmatinfo);

ZRQ_METHOD(appendsparsesymmat_iOOO_5, "subi subj valij",
           [](method& m, task_handle task, int32_t dim, array<int32_t>& subi, array<int32_t>& subj,
              array<double>& valij) {
               const int64_t nz = m.group(subi, subj, valij);
               int64_t idx = 0;
               return m.call(ZRQ_appendsparsesymmat, task, dim, nz, subi, subj, valij, &idx).result(idx);
           });

// Matrix k has order dims[k] and the nz[k] triplets after those of the
// matrices before it. A negative nz[k] is refused here: the triplet total
// would no longer tell how far the library reads.
template <class V>
PyObject* appendsparsesymmatlist(method& m, task_handle task, array<int32_t>& dims, array<int64_t>& nz,
                                 array<int32_t>& subi, array<int32_t>& subj, array<double>& valij,
                                 out<V, int64_t>& idx) {
    const int32_t num = m.group32(dims, nz);
    const int64_t total = m.total(nz);
    m.length(subi, total).length(subj, total).length(valij, total).length(idx, num);
    return m.call(ZRQ_appendsparsesymmatlist, task, num, dims, nz, subi, subj, valij, idx).result();
}
ZRQ_TWINS(appendsparsesymmatlist_OOOOOO, 7, 6, "dims nz subi subj valij idx", appendsparsesymmatlist);

// One count query sizes all three outputs, and goes to the library as room.
template <class V>
PyObject* getsparsesymmat(method& m, task_handle task, int64_t idx, out<V, int32_t>& subi, out<V, int32_t>& subj,
                          out<V, double>& valij) {
    int32_t dim = 0, mattype = 0;
    int64_t nz = 0;
    m.call(ZRQ_getsymmatinfo, task, idx, &dim, &nz, &mattype);
    m.length(subi, nz).length(subj, nz).length(valij, nz);
    return m.call(ZRQ_getsparsesymmat, task, idx, nz, subi, subj, valij).result();
}
ZRQ_TWINS(getsparsesymmat_LOOO, 5, 2, "subi subj valij", getsparsesymmat);

}  // namespace
}  // namespace zrq
