// Affine conic constraints: capacity and counts, appending and replacing
// them and their b values, and reading them back with the F, g and barF
// block triplets that their rows see.
#include "problem/common.hpp"

namespace zrq {
namespace {

// Binds the calls on affine conic constraints to the library. Entries that take only scalars go
// straight through ZRQ_FORWARD; the rest first settle the length of their arrays, then make one
// main call and return its result. Writers take their counts from the arrays they are given, from
// a domain query or from an argument. Readers ask the library for a count before they size an
// output, so the order is count query, length test, main call.
ZRQ_FORWARD(putmaxnumacc_L_2, ZRQ_putmaxnumacc);
ZRQ_FORWARD(getnumacc__1, ZRQ_getnumacc);
ZRQ_FORWARD(getaccn_L_2, ZRQ_getaccn);
ZRQ_FORWARD(getaccntot__1, ZRQ_getaccntot);
ZRQ_FORWARD(getaccdomain_L_2, ZRQ_getaccdomain);
ZRQ_FORWARD(getaccfnumnz__1, ZRQ_getaccfnumnz);
ZRQ_FORWARD(getaccbarfnumblocktriplets__1, ZRQ_getaccbarfnumblocktriplets);
ZRQ_FORWARD(putaccbj_LLd_4, ZRQ_putaccbj);

// The rows are afeidxlist's, and b gives one value per row.
int64_t row_count(method& m, array<int64_t>& afeidxlist, array<double>& b) {
    // afeidxlist alone sets the count, and b is then tested against it: with 4 indices, b has to
    // hold 4 values.
    const int64_t rows = m.group(afeidxlist);
    m.length(b, rows);
    return rows;
}

ZRQ_METHOD(appendacc_LOO_4, "afeidxlist b",
           [](method& m, task_handle task, int64_t domidx, array<int64_t>& afeidxlist, array<double>& b) {
               const int64_t rows = row_count(m, afeidxlist, b);
               return m.call(ZRQ_appendacc, task, domidx, rows, afeidxlist, b).result();
           });

ZRQ_METHOD(appendaccs_OOO_4, "domidxs afeidxlist b",
           [](method& m, task_handle task, array<int64_t>& domidxs, array<int64_t>& afeidxlist, array<double>& b) {
               // Constraints and rows are counted apart, since one domain can span several rows:
               // two domains of 3 rows each give numaccs 2 and rows 6. Nothing here compares the
               // two counts.
               const int64_t numaccs = m.group(domidxs);
               const int64_t rows = row_count(m, afeidxlist, b);
               return m.call(ZRQ_appendaccs, task, numaccs, domidxs, rows, afeidxlist, b).result();
           });

// The domain's size is the row count.
ZRQ_METHOD(appendaccseq_LLO_4, "b",
           [](method& m, task_handle task, int64_t domidx, int64_t afeidxfirst, array<double>& b) {
               int64_t rows = 0;
               // The caller gives only the first row index, so no list yields a row count, and the
               // domain has to be asked before b can be tested. A domain of size 3 needs 3 values
               // in b.
               m.call(ZRQ_getdomainn, task, domidx, &rows);
               m.length(b, rows);
               return m.call(ZRQ_appendaccseq, task, domidx, rows, afeidxfirst, b).result();
           });

ZRQ_METHOD(appendaccsseq_OLLO_5, "domidxs b",
           [](method& m, task_handle task, array<int64_t>& domidxs, int64_t numafeidx, int64_t afeidxfirst,
              array<double>& b) {
               const int64_t numaccs = m.group(domidxs);
               // numafeidx comes from the caller and is not derived from the domains; here it only
               // fixes the length of b before it is passed on.
               m.length(b, numafeidx);
               return m.call(ZRQ_appendaccsseq, task, numaccs, domidxs, numafeidx, afeidxfirst, b).result();
           });

ZRQ_METHOD(putacc_LLOO_5, "afeidxlist b",
           [](method& m, task_handle task, int64_t accidx, int64_t domidx, array<int64_t>& afeidxlist,
              array<double>& b) {
               const int64_t rows = row_count(m, afeidxlist, b);
               return m.call(ZRQ_putacc, task, accidx, domidx, rows, afeidxlist, b).result();
           });

ZRQ_METHOD(putacclist_OOOO_5, "accidxs domidxs afeidxlist b",
           [](method& m, task_handle task, array<int64_t>& accidxs, array<int64_t>& domidxs,
              array<int64_t>& afeidxlist, array<double>& b) {
               // One count serves both lists, as each constraint replaced has one index and one
               // domain; the rows are counted apart.
               const int64_t numaccs = m.group(domidxs, accidxs);
               const int64_t rows = row_count(m, afeidxlist, b);
               return m.call(ZRQ_putacclist, task, numaccs, accidxs, domidxs, rows, afeidxlist, b).result();
           });

// The library compares the length of b with the ACC's rows.
ZRQ_METHOD(putaccb_LO_3, "b", [](method& m, task_handle task, int64_t accidx, array<double>& b) {
    const int64_t lengthb = m.group(b);
    return m.call(ZRQ_putaccb, task, accidx, lengthb, b).result();
});

// item_list takes the item type from the last parameter of the get function, so one body serves
// the indices here and the b values below. ZRQ_getaccn sizes both, as each row has one index and
// one value.
ZRQ_TWINS(getaccafeidxlist_LO, 3, 2, "afeidxlist", item_list, ZRQ_getaccn, ZRQ_getaccafeidxlist);
ZRQ_TWINS(getaccb_LO, 3, 2, "b", item_list, ZRQ_getaccn, ZRQ_getaccb);

template <class V>
PyObject* getaccs(method& m, task_handle task, out<V, int64_t>& domidxlist, out<V, int64_t>& afeidxlist,
                  out<V, double>& b) {
    // domidxlist has one item per constraint, the other two have one per row over all constraints:
    // constraints of 2 and 3 rows give lengths 2, 5 and 5. The main call is given no lengths, so
    // they have to be settled here.
    sized_by(m, ZRQ_getnumacc, task, domidxlist);
    sized_by(m, ZRQ_getaccntot, task, afeidxlist);
    sized_by(m, ZRQ_getaccntot, task, b);
    return m.call(ZRQ_getaccs, task, domidxlist, afeidxlist, b).result();
}
ZRQ_TWINS(getaccs_OOO, 4, 1, "domidxlist afeidxlist b", getaccs);

ZRQ_TWINS(getaccftrip_OOO, 4, 1, "frow fcol fval", triplet_reader, ZRQ_getaccfnumnz, ZRQ_getaccftrip);

template <class V>
PyObject* getaccgvector(method& m, task_handle task, out<V, double>& g) {
    // g has one constant per row, so the row total sizes it and not the number of constraints.
    sized_by(m, ZRQ_getaccntot, task, g);
    return m.call(ZRQ_getaccgvector, task, g).result();
}
ZRQ_TWINS(getaccgvector_O, 2, 1, "g", getaccgvector);

// int64_t is the type of the row numbers in acc_afe. Unlike the F triplets above, this read passes
// its count to the library as room and also returns the number written.
ZRQ_TWINS(getaccbarfblocktriplet_OOOOO, 6, 1, "acc_afe bar_var blk_row blk_col blk_val", block_reader,
          ZRQ_getaccbarfnumblocktriplets, ZRQ_getaccbarfblocktriplet, int64_t);

}  // namespace
}  // namespace zrq
