// Reading the constraint matrix: nonzero counts, entries, rows, columns,
// slices and triplets.
#include "problem/common.hpp"

namespace zrq {
namespace {

// Reads the constraint matrix as counts, single entries, lines, compressed slices or triplets. The
// array readers ask the library for the number of nonzeros, size the outputs by it and then make
// the main call. Templates over the count and get functions let rows and columns run through the
// same code.
ZRQ_FORWARD(getacolnumnz_i_2, ZRQ_getacolnumnz);
ZRQ_FORWARD(getarownumnz_i_2, ZRQ_getarownumnz);
ZRQ_FORWARD(getacolslicenumnz64_ii_3, ZRQ_getacolslicenumnz64);
ZRQ_FORWARD(getarowslicenumnz64_ii_3, ZRQ_getarowslicenumnz64);
ZRQ_FORWARD(getapiecenumnz_iiii_5, ZRQ_getapiecenumnz);
ZRQ_FORWARD(getaij_ii_3, ZRQ_getaij);

// line_reader queries the count before each output, and returns the one that the main call leaves
// in nz.
ZRQ_TWINS(getacol_iOO, 4, 2, "subj valj", line_reader, ZRQ_getacolnumnz, ZRQ_getacol);
ZRQ_TWINS(getarow_iOO, 4, 2, "subi vali", line_reader, ZRQ_getarownumnz, ZRQ_getarow);

// Columns or rows [first, last) in compressed form, sized by one count query.
template <auto Count, auto Get, class V>
PyObject* slice_reader(method& m, task_handle task, int32_t first, int32_t last, out<V, int64_t>& ptrb,
                       out<V, int64_t>& ptre, out<V, int32_t>& sub, out<V, double>& val) {
    int64_t nz = 0;
    m.call(Count, task, first, last, &nz);
    // The pointers are sized by the slice and the entries by the count: for [2, 5) with 7
    // nonzeros, ptrb and ptre have 3 items each, sub and val have 7.
    m.slice(ptrb, first, last).slice(ptre, first, last).length(sub, nz).length(val, nz);
    return m.call(Get, task, first, last, nz, ptrb, ptre, sub, val).result();
}
ZRQ_TWINS(getacolslice64_iiOOOO, 7, 3, "ptrb ptre sub val",
          slice_reader, ZRQ_getacolslicenumnz64, ZRQ_getacolslice64);
ZRQ_TWINS(getarowslice64_iiOOOO, 7, 3, "ptrb ptre sub val",
          slice_reader, ZRQ_getarowslicenumnz64, ZRQ_getarowslice64);

// The caller must have fetched nz already, and must pass the same nz to its main call, since that
// is the length the three outputs were held to.
template <class V>
method& size_triplets(method& m, int64_t nz, out<V, int32_t>& subi, out<V, int32_t>& subj, out<V, double>& val) {
    return m.length(subi, nz).length(subj, nz).length(val, nz);
}

template <class V>
PyObject* all_triplets(method& m, task_handle task, out<V, int32_t>& subi, out<V, int32_t>& subj,
                       out<V, double>& val) {
    int64_t nz = 0;
    m.call(ZRQ_getnumanz64, task, &nz);
    size_triplets<V>(m, nz, subi, subj, val);
    return m.call(ZRQ_getatrip, task, nz, subi, subj, val).result();
}
ZRQ_TWINS(getatrip_OOO, 4, 1, "subi subj val", all_triplets);

// Count and Get have to be of the same kind, both for rows or both for columns: the bounds go
// unchanged to each, and a mixed pair would size the outputs by the wrong slice.
template <auto Count, auto Get, class V>
PyObject* slice_triplets(method& m, task_handle task, int32_t first, int32_t last, out<V, int32_t>& subi,
                         out<V, int32_t>& subj, out<V, double>& val) {
    int64_t nz = 0;
    m.call(Count, task, first, last, &nz);
    size_triplets<V>(m, nz, subi, subj, val);
    return m.call(Get, task, first, last, nz, subi, subj, val).result();
}
ZRQ_TWINS(getarowslicetrip_iiOOO, 6, 3, "subi subj val",
          slice_triplets, ZRQ_getarowslicenumnz64, ZRQ_getarowslicetrip);
ZRQ_TWINS(getacolslicetrip_iiOOO, 6, 3, "subi subj val",
          slice_triplets, ZRQ_getacolslicenumnz64, ZRQ_getacolslicetrip);

}  // namespace
}  // namespace zrq
