// The linear part F of the affine expressions: entries, rows, columns and
// lists, emptying, and reading.
#include "afe_input.hpp"

using namespace zarqo;

namespace {

// Binds the index bound to the number of variables, for single rows and row lists alike. The names
// are those of the calling function's arguments, so the count is called n in ZRQ_putafefrow and
// numnzrow in ZRQ_putafefrowlist.
std::vector<f_row_entry> gather_row(const task_data& d, const list_names& names, int64_t n, const int32_t* varidx,
                                    const double* val) {
    return distinct_entries<f_row_entry>(names, n, varidx, val, d.numvar);
}

}  // namespace

extern "C" {

int ZRQ_putafefentry(ZRQtask_t task, int64_t afeidx, int32_t varidx, double value) {
    return task_call(task, "ZRQ_putafefentry", {{"afeidx", afeidx}, {"varidx", varidx}, {"value", value}},
                     [&](zarqo::task& t) {
                         // Row and column are both tested before set, the only step that changes
                         // F.
                         require_afe(t.data, "afeidx", afeidx);
                         require_index("varidx", varidx, t.data.numvar);
                         t.data.afes.f.set(afeidx, varidx, value);
                     });
}

int ZRQ_putafefentrylist(ZRQtask_t task, int64_t n, const int64_t* afeidx, const int32_t* varidx,
                         const double* val) {
    return task_call(task, "ZRQ_putafefentrylist", {{"n", n}, {"afeidx", afeidx}, {"varidx", varidx}, {"val", val}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_afes(d, "afeidx", n, afeidx);
                         require_array("varidx", varidx, n);
                         require_array("val", val, n);
                         // A loop of its own, so that every index is tested before the first value
                         // is stored. With numvar = 5 and varidx 0, 9 it stops at k = 1 while
                         // entry 0 is still unwritten; a merged loop would have stored entry 0
                         // already.
                         for (int64_t k = 0; k < n; ++k) require_index("varidx", varidx[k], d.numvar);
                         // In list order, so that a pair given twice keeps the last value.
                         for (int64_t k = 0; k < n; ++k) d.afes.f.set(afeidx[k], varidx[k], val[k]);
                     });
}

int ZRQ_emptyafefrow(ZRQtask_t task, int64_t afeidx) {
    return task_call(task, "ZRQ_emptyafefrow", {{"afeidx", afeidx}}, [&](zarqo::task& t) {
        require_afe(t.data, "afeidx", afeidx);
        // Only the linear part is emptied: the row keeps its number, its constant g and its barF
        // part.
        t.data.afes.f.clear_row(afeidx);
    });
}

int ZRQ_emptyafefcol(ZRQtask_t task, int32_t varidx) {
    return task_call(task, "ZRQ_emptyafefcol", {{"varidx", varidx}}, [&](zarqo::task& t) {
        require_index("varidx", varidx, t.data.numvar);
        // Takes one variable out of the linear part of all the affine expressions; the variable
        // itself stays in the task.
        t.data.afes.f.clear_column(varidx);
    });
}

int ZRQ_emptyafefrowlist(ZRQtask_t task, int64_t n, const int64_t* afeidx) {
    return task_call(task, "ZRQ_emptyafefrowlist", {{"n", n}, {"afeidx", afeidx}}, [&](zarqo::task& t) {
        // Covers n, the array and each index, so the loop below can clear rows without further
        // tests.
        require_afes(t.data, "afeidx", n, afeidx);
        for (int64_t k = 0; k < n; ++k) t.data.afes.f.clear_row(afeidx[k]);
    });
}

int ZRQ_emptyafefcollist(ZRQtask_t task, int64_t n, const int32_t* varidx) {
    return task_call(task, "ZRQ_emptyafefcollist", {{"n", n}, {"varidx", varidx}}, [&](zarqo::task& t) {
        // require_afes does not fit, since these are variables and not rows, so its steps are
        // repeated by hand. The order matters: the count is tested before it serves as a length,
        // and the array before it is read.
        require_count("n", n);
        require_array("varidx", varidx, n);
        // Kept apart from the clearing loop so that no column is emptied when a later index is out
        // of range.
        for (int64_t k = 0; k < n; ++k) require_index("varidx", varidx[k], t.data.numvar);
        for (int64_t k = 0; k < n; ++k) t.data.afes.f.clear_column(varidx[k]);
    });
}

int ZRQ_putafefrow(ZRQtask_t task, int64_t afeidx, int32_t n, const int32_t* varidx, const double* val) {
    return task_call(task, "ZRQ_putafefrow", {{"afeidx", afeidx}, {"n", n}, {"varidx", varidx}, {"val", val}},
                     [&](zarqo::task& t) {
                         require_afe(t.data, "afeidx", afeidx);
                         // The new row is gathered and tested first and then takes the place of
                         // the old one, whose entries are not merged with it. With n = 0 the row
                         // ends up empty.
                         t.data.afes.f.replace_row(afeidx, gather_row(t.data, {"n", "varidx", "val"}, n, varidx, val));
                     });
}

int ZRQ_putafefrowlist(ZRQtask_t task, int64_t n, const int64_t* afeidx, const int32_t* numnzrow,
                       const int64_t* ptrrow, int64_t m, const int32_t* varidx, const double* val) {
    return task_call(task, "ZRQ_putafefrowlist",
                     {{"n", n}, {"afeidx", afeidx}, {"numnzrow", numnzrow}, {"ptrrow", ptrrow}, {"m", m},
                      {"varidx", varidx}, {"val", val}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_afes(d, "afeidx", n, afeidx);
                         require_array("numnzrow", numnzrow, n);
                         require_array("ptrrow", ptrrow, n);
                         require_count("m", m);
                         require_array("varidx", varidx, m);
                         require_array("val", val, m);
                         // Holds a copy of every new row until all of them have passed their
                         // tests. This costs memory in proportion to the list, but F does not
                         // change when a later row turns out to be bad.
                         std::vector<std::vector<f_row_entry>> rows;
                         rows.reserve(n);
                         for (int64_t k = 0; k < n; ++k) {
                             // Guards the offsets taken just below. With m = 6, a row that starts
                             // at 4 may have 2 entries, at positions 4 and 5, but not 3.
                             require_span("the row list", k, ptrrow[k], numnzrow[k], m);
                             // Repeated variables are looked for within one row at a time, so the
                             // same variable may stand in several rows of the list.
                             rows.push_back(gather_row(d, {"numnzrow", "varidx", "val"}, numnzrow[k],
                                                       at(varidx, ptrrow[k]), at(val, ptrrow[k])));
                         }
                         // A row given twice keeps the last.
                         for (int64_t k = 0; k < n; ++k) d.afes.f.replace_row(afeidx[k], rows[k]);
                     });
}

int ZRQ_putafefcol(ZRQtask_t task, int32_t varidx, int64_t n, const int64_t* afeidx, const double* val) {
    return task_call(task, "ZRQ_putafefcol", {{"varidx", varidx}, {"n", n}, {"afeidx", afeidx}, {"val", val}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_index("varidx", varidx, d.numvar);
                         // The mirror of ZRQ_putafefrow: the indices are now rows, so they are
                         // bounded by the number of affine expressions instead of numvar. The
                         // entries are gathered before replace_column is entered, and the new
                         // column replaces the old one as a whole.
                         d.afes.f.replace_column(
                             varidx, distinct_entries<f_column_entry>({"n", "afeidx", "val"}, n, afeidx, val,
                                                                      d.afes.count()));
                     });
}

int ZRQ_getafefrownumnz(ZRQtask_t task, int64_t afeidx, int32_t* numnz) {
    return task_call(task, "ZRQ_getafefrownumnz", {{"afeidx", afeidx}, {"numnz", numnz}}, [&](zarqo::task& t) {
        require_afe(t.data, "afeidx", afeidx);
        // A row has at most one entry per variable, and variables are numbered with 32 bits, so a
        // 32-bit count is enough here. The total in ZRQ_getafefnumnz is 64-bit because it adds up
        // many rows.
        put(numnz, t.data.afes.f.row_nonzeros(afeidx));
    });
}

int ZRQ_getafefnumnz(ZRQtask_t task, int64_t* numnz) {
    return task_call(task, "ZRQ_getafefnumnz", {{"numnz", numnz}},
                     [&](zarqo::task& t) { put(numnz, t.data.afes.f.nonzeros()); });
}

int ZRQ_getafefrow(ZRQtask_t task, int64_t afeidx, int32_t* numnz, int32_t* varidx, double* val) {
    return task_call(task, "ZRQ_getafefrow",
                     {{"afeidx", afeidx}, {"numnz", numnz}, {"varidx", varidx}, {"val", val}}, [&](zarqo::task& t) {
                         // Binding the reference reads nothing from the row; the index is tested
                         // on the next line, before f is used.
                         const f_store& f = t.data.afes.f;
                         require_afe(t.data, "afeidx", afeidx);
                         put(numnz, f.row_nonzeros(afeidx));
                         // varidx and val come without a length, so the caller needs room for the
                         // count that ZRQ_getafefrownumnz gives.
                         f.write_row(afeidx, varidx, val);
                     });
}

int ZRQ_getafeftrip(ZRQtask_t task, int64_t* afeidx, int32_t* varidx, double* val) {
    // Takes no length either: the arrays need room for as many elements as ZRQ_getafefnumnz
    // reports.
    return task_call(task, "ZRQ_getafeftrip", {{"afeidx", afeidx}, {"varidx", varidx}, {"val", val}},
                     [&](zarqo::task& t) { t.data.afes.f.write_all(afeidx, varidx, val); });
}

}  // extern "C"
