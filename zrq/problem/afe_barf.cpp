// The semidefinite part barF of the affine expressions: weighted-sum
// entries by entry, list and row, block triplets, emptying, and reading.
#include "problem/common.hpp"

namespace zrq {
namespace {

// Passes barF data between the caller's arrays and the library. An entry is a weighted sum of
// terms, so the writers of several entries work on two levels: arrays with one item per entry, and
// termidx with termweight, which hold the terms that the entries pick out through numterm and
// ptrterm. Each level gets its own count, and both counts go to the library. Readers size their
// outputs from a query first and then make the main call.
ZRQ_FORWARD(emptyafebarfrow_L_2, ZRQ_emptyafebarfrow);
ZRQ_FORWARD(getafebarfnumblocktriplets__1, ZRQ_getafebarfnumblocktriplets);
ZRQ_FORWARD(getafebarfnumrowentries_L_2, ZRQ_getafebarfnumrowentries);
ZRQ_FORWARD(getafebarfrowinfo_L_2, ZRQ_getafebarfrowinfo);

// counted_list reads the count and item types off the library function's signature, so the length
// is passed in the width that function takes.
ZRQ_METHOD(emptyafebarfrowlist_O_2, "afeidxlist", counted_list<ZRQ_emptyafebarfrowlist>);

ZRQ_METHOD(putafebarfentry_LiOO_5, "termidx termweight",
           [](method& m, task_handle task, int64_t afeidx, int32_t barvaridx, array<int64_t>& termidx,
              array<double>& termweight) {
               // There is a single entry, so the only count is that of its terms: three indices in
               // termidx need three weights, and n is 3.
               const int64_t n = m.group(termidx, termweight);
               return m.call(ZRQ_putafebarfentry, task, afeidx, barvaridx, n, termidx, termweight).result();
           });

// The library checks each entry's term range against the m terms given.
ZRQ_METHOD(putafebarfentrylist_OOOOOO_7, "afeidx barvaridx numterm ptrterm termidx termweight",
           [](method& m, task_handle task, array<int64_t>& afeidx, array<int32_t>& barvaridx,
              array<int64_t>& numterm, array<int64_t>& ptrterm, array<int64_t>& termidx,
              array<double>& termweight) {
               const int64_t n = m.group(afeidx, barvaridx, numterm, ptrterm);
               // With numterm 2, 1 and ptrterm 0, 2, the first entry uses terms 0 and 1 and the
               // second uses term 2, so n is 2 and terms is 3.
               const int64_t terms = m.group(termidx, termweight);
               return m
                   .call(ZRQ_putafebarfentrylist, task, n, afeidx, barvaridx, numterm, ptrterm, terms, termidx,
                         termweight)
                   .result();
           });

ZRQ_METHOD(putafebarfrow_LOOOOO_7, "barvaridx numterm ptrterm termidx termweight",
           [](method& m, task_handle task, int64_t afeidx, array<int32_t>& barvaridx, array<int64_t>& numterm,
              array<int64_t>& ptrterm, array<int64_t>& termidx, array<double>& termweight) {
               // The entry count is 32-bit here but 64-bit in the list form above, while the term
               // count is 64-bit in both.
               const int32_t n = m.group32(barvaridx, numterm, ptrterm);
               const int64_t terms = m.group(termidx, termweight);
               return m
                   .call(ZRQ_putafebarfrow, task, afeidx, n, barvaridx, numterm, ptrterm, terms, termidx,
                         termweight)
                   .result();
           });

// Five arrays of one length; the first that differs is named.
ZRQ_METHOD(putafebarfblocktriplet_OOOOO_6, "afeidx barvaridx subk subl valkl",
           [](method& m, task_handle task, array<int64_t>& afeidx, array<int32_t>& barvaridx, array<int32_t>& subk,
              array<int32_t>& subl, array<double>& valkl) {
               const int64_t n = m.common_length(afeidx, barvaridx, subk, subl, valkl);
               return m.call(ZRQ_putafebarfblocktriplet, task, n, afeidx, barvaridx, subk, subl, valkl).result();
           });

ZRQ_TWINS(getafebarfblocktriplet_OOOOO, 6, 1, "afeidx barvaridx subk subl valkl", block_reader,
          ZRQ_getafebarfnumblocktriplets, ZRQ_getafebarfblocktriplet, int64_t);

// Each output sized by a row-info query of its own: the entries for the
// first three, the terms for the last two.
template <class V>
PyObject* getafebarfrow(method& m, task_handle task, int64_t afeidx, out<V, int32_t>& barvaridx,
                        out<V, int64_t>& ptrterm, out<V, int64_t>& numterm, out<V, int64_t>& termidx,
                        out<V, double>& termweight) {
    int32_t entries = 0;
    int64_t terms = 0;
    // The lambda captures by reference, so each info() overwrites both entries and terms, and the
    // length test after it uses numbers fetched just before. A row with 2 entries and 3 terms in
    // all gives lengths 2, 2, 2, 3 and 3.
    auto info = [&] { m.call(ZRQ_getafebarfrowinfo, task, afeidx, &entries, &terms); };
    info();
    m.length(barvaridx, entries);
    info();
    m.length(ptrterm, entries);
    info();
    m.length(numterm, entries);
    info();
    m.length(termidx, terms);
    info();
    m.length(termweight, terms);
    // No counts are passed, so the sizes have to be settled by the tests above. ptrterm comes
    // before numterm here, the reverse of the order in the writers.
    return m.call(ZRQ_getafebarfrow, task, afeidx, barvaridx, ptrterm, numterm, termidx, termweight).result();
}
ZRQ_TWINS(getafebarfrow_LOOOOO, 7, 2, "barvaridx ptrterm numterm termidx termweight", getafebarfrow);

}  // namespace
}  // namespace zrq
