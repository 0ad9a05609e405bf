// Writing the constraint matrix: entries, rows, columns, slices and lists,
// the truncation tolerance, and committing changes.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// Sends matrix data from the caller's arrays to the library; getatruncatetol is the one reader.
// Single lines and entry lists need one count common to their arrays. Slices and lists of lines
// also carry ptrb and ptre, which mark where each line begins and ends in asub and aval, so these
// go through m.ranges before the main call.
ZRQ_FORWARD(commitchanges__1, ZRQ_commitchanges);
ZRQ_FORWARD(putatruncatetol_d_2, ZRQ_putatruncatetol);
ZRQ_FORWARD(putaij_iid_4, ZRQ_putaij);

template <class V>
PyObject* getatruncatetol(method& m, task_handle task, out<V, double>& tolzero) {
    // The tolerance is a single number read through an array, so the output needs a length of 1.
    m.length(tolzero, 1);
    return m.call(ZRQ_getatruncatetol, task, tolzero).result();
}
ZRQ_TWINS(getatruncatetol_O, 2, 1, "tolzero", getatruncatetol);

template <auto Put>
PyObject* line_writer(method& m, task_handle task, int32_t index, array<int32_t>& sub, array<double>& val) {
    const int32_t nz = m.group32(sub, val);
    return m.call(Put, task, index, nz, sub, val).result();
}
ZRQ_METHOD(putacol_iOO_4, "subj valj", line_writer<ZRQ_putacol>);
ZRQ_METHOD(putarow_iOO_4, "subi vali", line_writer<ZRQ_putarow>);

ZRQ_METHOD(putaijlist64_OOO_4, "subi subj valij",
           [](method& m, task_handle task, array<int32_t>& subi, array<int32_t>& subj, array<double>& valij) {
               const int64_t num = m.group(subi, subj, valij);
               return m.call(ZRQ_putaijlist64, task, num, subi, subj, valij).result();
           });

// The library reads ptrb and ptre over the whole slice: both get the slice
// length test, in the column form too.
template <auto Put>
PyObject* slice_writer(method& m, task_handle task, int32_t first, int32_t last, array<int64_t>& ptrb,
                       array<int64_t>& ptre, array<int32_t>& asub, array<double>& aval) {
    m.slice(ptrb, first, last).slice(ptre, first, last);
    // Widening last before the subtraction keeps the difference exact for any two int32 bounds:
    // 2147483647 minus -1 is 2147483648, which int32 cannot hold. For [2, 5) with ptrb 0, 2, 2 and
    // ptre 2, 2, 5, the lines take 2, 0 and 3 items.
    m.ranges(int64_t{last} - first, ptrb, ptre, asub, aval);
    return m.call(Put, task, first, last, ptrb, ptre, asub, aval).result();
}
ZRQ_METHOD(putarowslice64_iiOOOO_7, "ptrb ptre asub aval", slice_writer<ZRQ_putarowslice64>);
ZRQ_METHOD(putacolslice64_iiOOOO_7, "ptrb ptre asub aval", slice_writer<ZRQ_putacolslice64>);

template <auto Put>
PyObject* list_writer(method& m, task_handle task, array<int32_t>& sub, array<int64_t>& ptrb, array<int64_t>& ptre,
                      array<int32_t>& asub, array<double>& aval) {
    const int32_t num = m.group32(sub, ptrb, ptre);
    m.ranges(num, ptrb, ptre, asub, aval);
    return m.call(Put, task, num, sub, ptrb, ptre, asub, aval).result();
}
ZRQ_METHOD(putarowlist64_OOOOO_6, "sub ptrb ptre asub aval", list_writer<ZRQ_putarowlist64>);
ZRQ_METHOD(putacollist64_OOOOO_6, "sub ptrb ptre asub aval", list_writer<ZRQ_putacollist64>);

}  // namespace
}  // namespace zrq
