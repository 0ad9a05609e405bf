// Reading the constraint matrix: counts, entries, rows, columns, slices
// and triplets.
#include <algorithm>

#include "calls.hpp"

using namespace zarqo;

namespace {

// Either array may be null and is then skipped. One that is given needs room for entries.size()
// elements, which is not tested here.
void write_line(const line& entries, int32_t* sub, double* val) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (sub) sub[k] = entries[k].index;
        if (val) val[k] = entries[k].value;
    }
}

// Copies positions [b, e) of a vector to out, unless out is null.
template <class T>
void copy_out(const bulk_array<T>& from, int64_t b, int64_t e, T* out) {
    if (out) std::copy(from.begin() + b, from.begin() + e, out);
}

// Rows or columns [first, last) in compressed form.
void read_slice(const task_data& d, bool rows, int32_t first, int32_t last, int64_t nz, int64_t* ptrb,
                int64_t* ptre, int32_t* sub, double* val) {
    // The flag picks both the bound and the compressed form, and the two must agree: rows are
    // bounded by numcon, columns by numvar.
    require_range(first, last, rows ? d.numcon : d.numvar);
    const compressed_lines& lines = rows ? d.a.by_rows() : d.a.by_columns();
    // Lines lie one after another, so the slice is the single block [b, e). When last equals the
    // number of lines, starts[last] is the end of the final line.
    const int64_t b = lines.starts[first], e = lines.starts[last];
    // Comes before any output, so a caller with too little room gets no partly filled arrays.
    require_space(nz, e - b);
    for (int32_t k = first; k < last; ++k) {
        // Positions are shifted by b to count from the start of the caller's own arrays. With
        // starts 0, 2, 5, 9 and the slice [1, 3), b is 2 and e is 9: ptrb becomes 0, 3, ptre
        // becomes 3, 7, and 7 entries are copied.
        if (ptrb) ptrb[k - first] = lines.begin(k) - b;
        if (ptre) ptre[k - first] = lines.end(k) - b;
    }
    copy_out(lines.index, b, e, sub);
    copy_out(lines.value, b, e, val);
}

}  // namespace

extern "C" {

int ZRQ_getacolnumnz(ZRQtask_t task, int32_t j, int32_t* nzj) {
    return task_call(task, "ZRQ_getacolnumnz", {{"j", j}}, [&](zarqo::task& t) {
        require_index("j", j, t.data.numvar);
        // Counts the block of all rows by the single column [j, j + 1). A column has at most one
        // entry per row, so the count fits in 32 bits.
        put(nzj, static_cast<int32_t>(t.data.a.count(0, t.data.numcon, j, j + 1)));
    });
}

int ZRQ_getarownumnz(ZRQtask_t task, int32_t i, int32_t* nzi) {
    return task_call(task, "ZRQ_getarownumnz", {{"i", i}}, [&](zarqo::task& t) {
        require_index("i", i, t.data.numcon);
        // The same count turned round: the one row [i, i + 1) across all columns.
        put(nzi, static_cast<int32_t>(t.data.a.count(i, i + 1, 0, t.data.numvar)));
    });
}

int ZRQ_getacolslicenumnz64(ZRQtask_t task, int32_t first, int32_t last, int64_t* numnz) {
    return task_call(task, "ZRQ_getacolslicenumnz64", {{"first", first}, {"last", last}}, [&](zarqo::task& t) {
        require_range(first, last, t.data.numvar);
        // Stays 64-bit, as many columns together can hold more entries than a 32-bit count can
        // express.
        put(numnz, t.data.a.count(0, t.data.numcon, first, last));
    });
}

int ZRQ_getarowslicenumnz64(ZRQtask_t task, int32_t first, int32_t last, int64_t* numnz) {
    return task_call(task, "ZRQ_getarowslicenumnz64", {{"first", first}, {"last", last}}, [&](zarqo::task& t) {
        require_range(first, last, t.data.numcon);
        put(numnz, t.data.a.count(first, last, 0, t.data.numvar));
    });
}

int ZRQ_getapiecenumnz(ZRQtask_t task, int32_t firsti, int32_t lasti, int32_t firstj, int32_t lastj,
                       int32_t* numnz) {
    return task_call(task, "ZRQ_getapiecenumnz",
                     {{"firsti", firsti}, {"lasti", lasti}, {"firstj", firstj}, {"lastj", lastj}},
                     [&](zarqo::task& t) {
                         // Rows and columns are tested against different bounds, and both tests
                         // must pass before the block is counted.
                         require_range(firsti, lasti, t.data.numcon);
                         require_range(firstj, lastj, t.data.numvar);
                         put(numnz, static_cast<int32_t>(t.data.a.count(firsti, lasti, firstj, lastj)));
                     });
}

int ZRQ_getaij(ZRQtask_t task, int32_t i, int32_t j, double* aij) {
    return task_call(task, "ZRQ_getaij", {{"i", i}, {"j", j}}, [&](zarqo::task& t) {
        require_index("i", i, t.data.numcon);
        require_index("j", j, t.data.numvar);
        put(aij, t.data.a.get(i, j));
    });
}

int ZRQ_getacol(ZRQtask_t task, int32_t j, int32_t* nzj, int32_t* subj, double* valj) {
    return task_call(task, "ZRQ_getacol", {{"j", j}, {"subj", subj}, {"valj", valj}}, [&](zarqo::task& t) {
        require_index("j", j, t.data.numvar);
        // A copy of the column, from which both the arrays and the count are taken, so they agree.
        // The call has no room argument, so subj and valj must hold what ZRQ_getacolnumnz reports.
        const line entries = t.data.a.column(j);
        write_line(entries, subj, valj);
        put(nzj, static_cast<int32_t>(entries.size()));
    });
}

int ZRQ_getarow(ZRQtask_t task, int32_t i, int32_t* nzi, int32_t* subi, double* vali) {
    return task_call(task, "ZRQ_getarow", {{"i", i}, {"subi", subi}, {"vali", vali}}, [&](zarqo::task& t) {
        require_index("i", i, t.data.numcon);
        // As in ZRQ_getacol, the caller sizes the arrays beforehand, here with ZRQ_getarownumnz.
        const line entries = t.data.a.row(i);
        write_line(entries, subi, vali);
        put(nzi, static_cast<int32_t>(entries.size()));
    });
}

int ZRQ_getacolslice64(ZRQtask_t task, int32_t first, int32_t last, int64_t nz, int64_t* ptrb, int64_t* ptre,
                       int32_t* sub, double* val) {
    return task_call(task, "ZRQ_getacolslice64",
                     {{"first", first}, {"last", last}, {"nz", nz}, {"ptrb", ptrb}, {"ptre", ptre}, {"sub", sub},
                      {"val", val}},
                     [&](zarqo::task& t) { read_slice(t.data, false, first, last, nz, ptrb, ptre, sub, val); });
}

int ZRQ_getarowslice64(ZRQtask_t task, int32_t first, int32_t last, int64_t nz, int64_t* ptrb, int64_t* ptre,
                       int32_t* sub, double* val) {
    return task_call(task, "ZRQ_getarowslice64",
                     {{"first", first}, {"last", last}, {"nz", nz}, {"ptrb", ptrb}, {"ptre", ptre}, {"sub", sub},
                      {"val", val}},
                     [&](zarqo::task& t) { read_slice(t.data, true, first, last, nz, ptrb, ptre, sub, val); });
}

int ZRQ_getatrip(ZRQtask_t task, int64_t nz, int32_t* subi, int32_t* subj, double* val) {
    return task_call(task, "ZRQ_getatrip", {{"nz", nz}, {"subi", subi}, {"subj", subj}, {"val", val}},
                     [&](zarqo::task& t) {
                         // row_triplets is given no length, so the room nz is tested here against
                         // all the nonzeros of A.
                         require_space(nz, t.data.a.nonzeros());
                         t.data.a.row_triplets(0, t.data.numcon, subi, subj, val);
                     });
}

int ZRQ_getarowslicetrip(ZRQtask_t task, int32_t first, int32_t last, int64_t nz, int32_t* subi, int32_t* subj,
                         double* val) {
    return task_call(task, "ZRQ_getarowslicetrip",
                     {{"first", first}, {"last", last}, {"nz", nz}, {"subi", subi}, {"subj", subj}, {"val", val}},
                     [&](zarqo::task& t) {
                         require_range(first, last, t.data.numcon);
                         // The room needed is that of rows [first, last) over all columns, the
                         // same entries that row_triplets then writes.
                         require_space(nz, t.data.a.count(first, last, 0, t.data.numvar));
                         t.data.a.row_triplets(first, last, subi, subj, val);
                     });
}

int ZRQ_getacolslicetrip(ZRQtask_t task, int32_t first, int32_t last, int64_t nz, int32_t* subi, int32_t* subj,
                         double* val) {
    return task_call(task, "ZRQ_getacolslicetrip",
                     {{"first", first}, {"last", last}, {"nz", nz}, {"subi", subi}, {"subj", subj}, {"val", val}},
                     [&](zarqo::task& t) {
                         require_range(first, last, t.data.numvar);
                         require_space(nz, t.data.a.count(0, t.data.numcon, first, last));
                         // Walks the column form, so the triplets come out column by column. The
                         // index of the line is the column here, which is why subj stands before
                         // subi; in the usual order the caller would get rows and columns
                         // exchanged.
                         write_triplets(t.data.a.by_columns(), first, last, subj, subi, val);
                     });
}

}  // extern "C"
