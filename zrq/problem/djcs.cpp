// Disjunctive constraints: capacity and counts, filling one DJC or a
// slice, and reading their lists one DJC at a time or all together.
#include "problem/common.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(putmaxnumdjc_L_2, ZRQ_putmaxnumdjc);
ZRQ_FORWARD(appenddjcs_L_2, ZRQ_appenddjcs);
ZRQ_FORWARD(getnumdjc__1, ZRQ_getnumdjc);
ZRQ_FORWARD(getdjcnumdomain_L_2, ZRQ_getdjcnumdomain);
ZRQ_FORWARD(getdjcnumdomaintot__1, ZRQ_getdjcnumdomaintot);
ZRQ_FORWARD(getdjcnumafe_L_2, ZRQ_getdjcnumafe);
ZRQ_FORWARD(getdjcnumafetot__1, ZRQ_getdjcnumafetot);
ZRQ_FORWARD(getdjcnumterm_L_2, ZRQ_getdjcnumterm);
ZRQ_FORWARD(getdjcnumtermtot__1, ZRQ_getdjcnumtermtot);

// Each list passes its own length; only b is held to afeidxlist's. How
// the lengths relate otherwise is for the library to judge.
ZRQ_METHOD(putdjc_LOOOO_6, "domidxlist afeidxlist b termsizelist",
           [](method& m, task_handle task, int64_t djcidx, array<int64_t>& domidxlist, array<int64_t>& afeidxlist,
              array<double>& b, array<int64_t>& termsizelist) {
               const int64_t numdomidx = m.group(domidxlist), numafeidx = m.group(afeidxlist);
               const int64_t numterms = m.group(termsizelist);
               m.length(b, numafeidx);
               return m
                   .call(ZRQ_putdjc, task, djcidx, numdomidx, domidxlist, numafeidx, afeidxlist, b, numterms,
                         termsizelist)
                   .result();
           });

ZRQ_METHOD(putdjcslice_LLOOOOO_8, "domidxlist afeidxlist b termsizelist termsindjc",
           [](method& m, task_handle task, int64_t first, int64_t last, array<int64_t>& domidxlist,
              array<int64_t>& afeidxlist, array<double>& b, array<int64_t>& termsizelist,
              array<int64_t>& termsindjc) {
               const int64_t numdomidx = m.group(domidxlist), numafeidx = m.group(afeidxlist);
               const int64_t numterms = m.group(termsizelist);
               m.length(b, numafeidx).slice(termsindjc, first, last);
               return m
                   .call(ZRQ_putdjcslice, task, first, last, numdomidx, domidxlist, numafeidx, afeidxlist, b,
                         numterms, termsizelist, termsindjc)
                   .result();
           });

ZRQ_TWINS(getdjcdomainidxlist_LO, 3, 2, "domidxlist", item_list, ZRQ_getdjcnumdomain, ZRQ_getdjcdomainidxlist);
ZRQ_TWINS(getdjcafeidxlist_LO, 3, 2, "afeidxlist", item_list, ZRQ_getdjcnumafe, ZRQ_getdjcafeidxlist);
ZRQ_TWINS(getdjcb_LO, 3, 2, "b", item_list, ZRQ_getdjcnumafe, ZRQ_getdjcb);
ZRQ_TWINS(getdjctermsizelist_LO, 3, 2, "termsizelist", item_list, ZRQ_getdjcnumterm, ZRQ_getdjctermsizelist);

// Each output sized by a count query of its own, just before its test.
template <class V>
PyObject* getdjcs(method& m, task_handle task, out<V, int64_t>& domidxlist, out<V, int64_t>& afeidxlist,
                  out<V, double>& b, out<V, int64_t>& termsizelist, out<V, int64_t>& numterms) {
    sized_by(m, ZRQ_getdjcnumdomaintot, task, domidxlist);
    sized_by(m, ZRQ_getdjcnumafetot, task, afeidxlist);
    sized_by(m, ZRQ_getdjcnumafetot, task, b);
    sized_by(m, ZRQ_getdjcnumtermtot, task, termsizelist);
    sized_by(m, ZRQ_getnumdjc, task, numterms);
    return m.call(ZRQ_getdjcs, task, domidxlist, afeidxlist, b, termsizelist, numterms).result();
}
ZRQ_TWINS(getdjcs_OOOOO, 6, 1, "domidxlist afeidxlist b termsizelist numterms", getdjcs);

}  // namespace
}  // namespace zrq
