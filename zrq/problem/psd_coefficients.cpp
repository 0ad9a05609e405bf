// The coefficients of PSD variables in the constraints (barA) and the
// objective (barC): weighted sums by entry, list and row, block triplets,
// and reading both back.
#include "problem/common.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(getnumbaranz__1, ZRQ_getnumbaranz);
ZRQ_FORWARD(getnumbarcnz__1, ZRQ_getnumbarcnz);
ZRQ_FORWARD(getbaraidxinfo_L_2, ZRQ_getbaraidxinfo);
ZRQ_FORWARD(getbaraidxij_L_2, ZRQ_getbaraidxij);
ZRQ_FORWARD(getbarcidxinfo_L_2, ZRQ_getbarcidxinfo);
ZRQ_FORWARD(getbarcidxj_L_2, ZRQ_getbarcidxj);
ZRQ_FORWARD(getnumbarablocktriplets__1, ZRQ_getnumbarablocktriplets);
ZRQ_FORWARD(getnumbarcblocktriplets__1, ZRQ_getnumbarcblocktriplets);

ZRQ_METHOD(putbaraij_iiOO_5, "sub weights",
           [](method& m, task_handle task, int32_t i, int32_t j, array<int64_t>& sub, array<double>& weights) {
               const int64_t num = m.group(sub, weights);
               return m.call(ZRQ_putbaraij, task, i, j, num, sub, weights).result();
           });

ZRQ_METHOD(putbarcj_iOO_4, "sub weights",
           [](method& m, task_handle task, int32_t j, array<int64_t>& sub, array<double>& weights) {
               const int64_t num = m.group(sub, weights);
               return m.call(ZRQ_putbarcj, task, j, num, sub, weights).result();
           });

// The library gets no length of matidx and weights and reads them through
// the term ranges alone, so each range is tested against them here.
ZRQ_METHOD(putbaraijlist_OOOOOO_7, "subi subj alphaptrb alphaptre matidx weights",
           [](method& m, task_handle task, array<int32_t>& subi, array<int32_t>& subj, array<int64_t>& alphaptrb,
              array<int64_t>& alphaptre, array<int64_t>& matidx, array<double>& weights) {
               const int32_t num = m.group32(subi, subj, alphaptrb, alphaptre);
               m.ranges(num, alphaptrb, alphaptre, matidx, weights);
               return m.call(ZRQ_putbaraijlist, task, num, subi, subj, alphaptrb, alphaptre, matidx, weights)
                   .result();
           });

// Row k's entries are positions ptrb[k] to ptre[k] - 1 of subj and nummat,
// entry l with the next nummat[l] terms. A negative nummat[l] is refused:
// the term total would no longer tell how far the library reads. The rows'
// ranges are tested against subj and nummat, which the library reads
// through them alone.
ZRQ_METHOD(putbararowlist_OOOOOOO_8, "subi ptrb ptre subj nummat matidx weights",
           [](method& m, task_handle task, array<int32_t>& subi, array<int64_t>& ptrb, array<int64_t>& ptre,
              array<int32_t>& subj, array<int64_t>& nummat, array<int64_t>& matidx, array<double>& weights) {
               const int32_t num = m.group32(subi, ptrb, ptre);
               m.length(nummat, subj.size());
               const int64_t terms = m.total(nummat);
               m.length(matidx, terms).length(weights, terms);
               m.ranges(num, ptrb, ptre, subj, nummat);
               return m.call(ZRQ_putbararowlist, task, num, subi, ptrb, ptre, subj, nummat, matidx, weights)
                   .result();
           });

// The count comes from the arrays after subi; subi is compared with it first.
ZRQ_METHOD(putbarablocktriplet_OOOOO_6, "subi subj subk subl valijkl",
           [](method& m, task_handle task, array<int32_t>& subi, array<int32_t>& subj, array<int32_t>& subk,
              array<int32_t>& subl, array<double>& valijkl) {
               const int64_t num = method::first_given_length(subj, subk, subl, valijkl);
               m.length(subi, num).length(subj, num).length(subk, num).length(subl, num).length(valijkl, num);
               return m.call(ZRQ_putbarablocktriplet, task, num, subi, subj, subk, subl, valijkl).result();
           });

ZRQ_METHOD(putbarcblocktriplet_OOOO_5, "subj subk subl valjkl",
           [](method& m, task_handle task, array<int32_t>& subj, array<int32_t>& subk, array<int32_t>& subl,
              array<double>& valjkl) {
               const int64_t num = m.common_length(subj, subk, subl, valjkl);
               return m.call(ZRQ_putbarcblocktriplet, task, num, subj, subk, subl, valjkl).result();
           });

// The entry indices, room for all of them from the count query.
template <auto Count, auto Get, class V>
PyObject* sparsity(method& m, task_handle task, out<V, int64_t>& idx) {
    int64_t maxnum = 0;
    m.call(Count, task, &maxnum);
    m.length(idx, maxnum);
    int64_t numnz = 0;
    return m.call(Get, task, maxnum, &numnz, idx).result(numnz);
}
ZRQ_TWINS(getbarasparsity_O, 2, 1, "idxij", sparsity, ZRQ_getnumbaranz, ZRQ_getbarasparsity);
ZRQ_TWINS(getbarcsparsity_O, 2, 1, "idxj", sparsity, ZRQ_getnumbarcnz, ZRQ_getbarcsparsity);

// One entry's terms, both outputs sized by one count query.
template <class V>
PyObject* getbaraidx(method& m, task_handle task, int64_t idx, out<V, int64_t>& sub, out<V, double>& weights) {
    int64_t maxnum = 0;
    m.call(ZRQ_getbaraidxinfo, task, idx, &maxnum);
    m.length(sub, maxnum).length(weights, maxnum);
    int32_t i = 0, j = 0;
    int64_t num = 0;
    return m.call(ZRQ_getbaraidx, task, idx, maxnum, &i, &j, &num, sub, weights).result(i, j, num);
}
ZRQ_TWINS(getbaraidx_LOO, 4, 2, "sub weights", getbaraidx);

template <class V>
PyObject* getbarcidx(method& m, task_handle task, int64_t idx, out<V, int64_t>& sub, out<V, double>& weights) {
    int64_t maxnum = 0;
    m.call(ZRQ_getbarcidxinfo, task, idx, &maxnum);
    m.length(sub, maxnum).length(weights, maxnum);
    int32_t j = 0;
    int64_t num = 0;
    return m.call(ZRQ_getbarcidx, task, idx, maxnum, &j, &num, sub, weights).result(j, num);
}
ZRQ_TWINS(getbarcidx_LOO, 4, 2, "sub weights", getbarcidx);

ZRQ_TWINS(getbarablocktriplet_OOOOO, 6, 1, "subi subj subk subl valijkl", block_reader,
          ZRQ_getnumbarablocktriplets, ZRQ_getbarablocktriplet, int32_t);

template <class V>
PyObject* getbarcblocktriplet(method& m, task_handle task, out<V, int32_t>& subj, out<V, int32_t>& subk,
                              out<V, int32_t>& subl, out<V, double>& valjkl) {
    int64_t maxnum = 0;
    m.call(ZRQ_getnumbarcblocktriplets, task, &maxnum);
    m.length(subj, maxnum).length(subk, maxnum).length(subl, maxnum).length(valjkl, maxnum);
    int64_t num = 0;
    return m.call(ZRQ_getbarcblocktriplet, task, maxnum, &num, subj, subk, subl, valjkl).result(num);
}
ZRQ_TWINS(getbarcblocktriplet_OOOO, 5, 1, "subj subk subl valjkl", getbarcblocktriplet);

}  // namespace
}  // namespace zrq
