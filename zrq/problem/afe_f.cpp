// The linear part F of the affine expressions: entries, rows, columns and
// lists, emptying, and reading rows and triplets.
#include "problem/common.hpp"

namespace zrq {
namespace {

// Moves coefficients of F between the caller's arrays and the library. Arrays that run side by
// side are grouped to one count, which goes into the main call with them. Rows are numbered in 64
// bits and variables in 32, which sets the type of each index. Readers get their sizes from
// nonzero count queries.
ZRQ_FORWARD(putafefentry_Lid_4, ZRQ_putafefentry);
ZRQ_FORWARD(emptyafefrow_L_2, ZRQ_emptyafefrow);
ZRQ_FORWARD(emptyafefcol_i_2, ZRQ_emptyafefcol);
ZRQ_FORWARD(getafefrownumnz_L_2, ZRQ_getafefrownumnz);
ZRQ_FORWARD(getafefnumnz__1, ZRQ_getafefnumnz);

ZRQ_METHOD(emptyafefrowlist_O_2, "afeidx", counted_list<ZRQ_emptyafefrowlist>);
ZRQ_METHOD(emptyafefcollist_O_2, "varidx", counted_list<ZRQ_emptyafefcollist>);

ZRQ_METHOD(putafefentrylist_OOO_4, "afeidx varidx val",
           [](method& m, task_handle task, array<int64_t>& afeidx, array<int32_t>& varidx, array<double>& val) {
               // afeidx 0, 0, 2 with varidx 1, 3, 1 and three values addresses three entries in
               // two rows, so n is 3.
               const int64_t n = m.group(afeidx, varidx, val);
               return m.call(ZRQ_putafefentrylist, task, n, afeidx, varidx, val).result();
           });

ZRQ_METHOD(putafefrow_LOO_4, "varidx val",
           [](method& m, task_handle task, int64_t afeidx, array<int32_t>& varidx, array<double>& val) {
               // The count of a row's entries is 32-bit, like the variable indices; the column
               // form below lists 64-bit rows and counts them in 64 bits.
               const int32_t n = m.group32(varidx, val);
               return m.call(ZRQ_putafefrow, task, afeidx, n, varidx, val).result();
           });

// The library checks each row's range against the m entries it is given.
ZRQ_METHOD(putafefrowlist_OOOOO_6, "afeidx numnzrow ptrrow varidx val",
           [](method& m, task_handle task, array<int64_t>& afeidx, array<int32_t>& numnzrow, array<int64_t>& ptrrow,
              array<int32_t>& varidx, array<double>& val) {
               const int64_t n = m.group(afeidx, numnzrow, ptrrow);
               // With numnzrow 2, 1 and ptrrow 0, 2, the first row takes positions 0 and 1 and the
               // second takes position 2, so n is 2 and entries is 3.
               const int64_t entries = m.group(varidx, val);
               return m.call(ZRQ_putafefrowlist, task, n, afeidx, numnzrow, ptrrow, entries, varidx, val).result();
           });

ZRQ_METHOD(putafefcol_iOO_4, "afeidx val",
           [](method& m, task_handle task, int32_t varidx, array<int64_t>& afeidx, array<double>& val) {
               const int64_t n = m.group(afeidx, val);
               return m.call(ZRQ_putafefcol, task, varidx, n, afeidx, val).result();
           });

ZRQ_TWINS(getafefrow_LOO, 4, 2, "varidx val", line_reader, ZRQ_getafefrownumnz, ZRQ_getafefrow);

ZRQ_TWINS(getafeftrip_OOO, 4, 1, "afeidx varidx val", triplet_reader, ZRQ_getafefnumnz, ZRQ_getafeftrip);

}  // namespace
}  // namespace zrq
