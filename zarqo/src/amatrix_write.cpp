// Writing the constraint matrix: entries, rows, columns, slices and lists,
// and the truncation tolerance.
#include "amatrix_input.hpp"

using namespace zarqo;

namespace {

enum class lines { rows, columns };

// Replaces each row (or column) targets[k] by entry k of the compressed
// list; a target named twice keeps the last.
void replace_lines(task& t, lines kind, const std::vector<int32_t>& targets, const int64_t* ptrb,
                   const int64_t* ptre, const int32_t* asub, const double* aval) {
    // All lines are gathered first and handed to d.a in one step afterwards, so a line that fails
    // to gather leaves the matrix as it was. The one truncation object spans the whole call, which
    // is why warn_dropped runs once at the end and not per line.
    task_data& d = t.data;
    const int64_t n = static_cast<int64_t>(targets.size());
    require_array("ptrb", ptrb, n);
    require_array("ptre", ptre, n);
    truncation trunc{d.tolzero};
    std::vector<line> gathered;
    gathered.reserve(n);
    // The index bound passed along is that of the other dimension: the entries of a row are
    // numbered by variable (numvar), those of a column by constraint (numcon).
    for (int64_t k = 0; k < n; ++k)
        gathered.push_back(
            gather_range(k, ptrb, ptre, asub, aval, kind == lines::rows ? d.numvar : d.numcon, trunc));
    if (kind == lines::rows)
        d.a.replace_rows(targets, gathered);
    else
        d.a.replace_columns(targets, gathered);
    // Comes after the replacement, because the matrix has its new contents only then.
    d.fit_capacities();
    warn_dropped(t, trunc);
}

// Expands the half-open range [first, last) into explicit line numbers, so that slices and lists
// share replace_lines. With first = 2 and last = 5 the result is {2, 3, 4}; with first equal to
// last the loop adds nothing.
std::vector<int32_t> slice_targets(int32_t first, int32_t last, int32_t end) {
    require_range(first, last, end);
    std::vector<int32_t> targets;
    for (int32_t k = first; k < last; ++k) targets.push_back(k);
    return targets;
}

std::vector<int32_t> list_targets(int32_t num, const int32_t* sub, int32_t end) {
    // The count and the pointer are checked before the copy, because the vector constructor reads
    // num elements from sub.
    require_count("num", num);
    require_array("sub", sub, num);
    std::vector<int32_t> targets(sub, sub + num);
    // Checks each target against end, but lets repeated targets through in their given order;
    // replace_lines relies on that order to let the last one count.
    for (int32_t target : targets) require_index("sub", target, end);
    return targets;
}

// Replaces a single row or column. The target is checked against its own dimension and its entries
// against the other one. The names in braces are the parameter names of the calling API function,
// which differ between rows and columns.
void replace_one(task& t, lines kind, int32_t target, int32_t n, const int32_t* sub, const double* val) {
    task_data& d = t.data;
    truncation trunc{d.tolzero};
    if (kind == lines::rows) {
        require_index("i", target, d.numcon);
        // gather_line is an argument, so it finishes before replace_row starts; a bad entry
        // therefore stops the call with the old row still in place.
        d.a.replace_row(target, gather_line({"nzi", "subi", "vali"}, n, sub, val, d.numvar, trunc));
    } else {
        require_index("j", target, d.numvar);
        d.a.replace_column(target, gather_line({"nzj", "subj", "valj"}, n, sub, val, d.numcon, trunc));
    }
    d.fit_capacities();
    warn_dropped(t, trunc);
}

}  // namespace

extern "C" {

// Stores the tolerance for later writes only. Entries already in the matrix are not examined
// again, so raising the tolerance does not remove them.
int ZRQ_putatruncatetol(ZRQtask_t task, double tolzero) {
    return task_call(task, "ZRQ_putatruncatetol", {{"tolzero", tolzero}}, [&](zarqo::task& t) {
        // Written as a negated comparison so that NaN is refused too: NaN >= 0.0 is false, whereas
        // a test for tolzero < 0.0 would let it through. Zero is accepted.
        if (!(tolzero >= 0.0)) fail(ZRQ_RES_ERR_VALUE, "The tolerance %g is not a nonnegative number.", tolzero);
        t.data.tolzero = tolzero;
    });
}

int ZRQ_getatruncatetol(ZRQtask_t task, double* tolzero) {
    return task_call(task, "ZRQ_getatruncatetol", {{"tolzero", tolzero}},
                     [&](zarqo::task& t) { put(tolzero, t.data.tolzero); });
}

int ZRQ_putaij(ZRQtask_t task, int32_t i, int32_t j, double aij) {
    return task_call(task, "ZRQ_putaij", {{"i", i}, {"j", j}, {"aij", aij}}, [&](zarqo::task& t) {
        task_data& d = t.data;
        require_index("i", i, d.numcon);
        require_index("j", j, d.numvar);
        truncation trunc{d.tolzero};
        // A value the truncation does not keep is written as 0.0 and not skipped, since skipping
        // it would leave an earlier coefficient at (i, j) in force. keeps must run before
        // warn_dropped, which reports what it counted.
        d.a.set(i, j, trunc.keeps(aij) ? aij : 0.0);
        d.fit_capacities();
        warn_dropped(t, trunc);
    });
}

int ZRQ_putaijlist64(ZRQtask_t task, int64_t num, const int32_t* subi, const int32_t* subj, const double* valij) {
    return task_call(task, "ZRQ_putaijlist64", {{"num", num}, {"subi", subi}, {"subj", subj}, {"valij", valij}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_count("num", num);
                         require_array("subi", subi, num);
                         require_array("subj", subj, num);
                         require_array("valij", valij, num);
                         // One pass: a quick test of each index (require_index
                         // says which failed) and the count of dropped values.
                         truncation trunc{d.tolzero};
                         for (int64_t k = 0; k < num; ++k) {
                             if (!within(subi[k], d.numcon) || !within(subj[k], d.numvar)) {
                                 require_index("subi", subi[k], d.numcon);
                                 require_index("subj", subj[k], d.numvar);
                             }
                             // Called for its count alone, the result being ignored. The filtering
                             // itself is left to set_list, which receives the unfiltered values
                             // together with tolzero.
                             trunc.keeps(valij[k]);
                         }
                         // Reached only after the loop has passed every index, so a bad index in
                         // the last item leaves the items before it unwritten as well.
                         d.a.set_list(num, subi, subj, valij, d.tolzero);
                         d.fit_capacities();
                         warn_dropped(t, trunc);
                     });
}

// Despite its name, subj holds constraint numbers here: the entries of column j are checked
// against numcon.
int ZRQ_putacol(ZRQtask_t task, int32_t j, int32_t nzj, const int32_t* subj, const double* valj) {
    return task_call(task, "ZRQ_putacol", {{"j", j}, {"nzj", nzj}, {"subj", subj}, {"valj", valj}},
                     [&](zarqo::task& t) { replace_one(t, lines::columns, j, nzj, subj, valj); });
}

// The mirror case of ZRQ_putacol: subi holds the variable numbers of the entries in row i and is
// checked against numvar.
int ZRQ_putarow(ZRQtask_t task, int32_t i, int32_t nzi, const int32_t* subi, const double* vali) {
    return task_call(task, "ZRQ_putarow", {{"i", i}, {"nzi", nzi}, {"subi", subi}, {"vali", vali}},
                     [&](zarqo::task& t) { replace_one(t, lines::rows, i, nzi, subi, vali); });
}

int ZRQ_putarowslice64(ZRQtask_t task, int32_t first, int32_t last, const int64_t* ptrb, const int64_t* ptre,
                       const int32_t* asub, const double* aval) {
    return task_call(task, "ZRQ_putarowslice64",
                     {{"first", first}, {"last", last}, {"ptrb", ptrb}, {"ptre", ptre}, {"asub", asub},
                      {"aval", aval}},
                     [&](zarqo::task& t) {
                         // The slice is checked while the arguments are evaluated, so a bad range
                         // is reported before ptrb and ptre are looked at.
                         replace_lines(t, lines::rows, slice_targets(first, last, t.data.numcon), ptrb, ptre, asub,
                                       aval);
                     });
}

int ZRQ_putacolslice64(ZRQtask_t task, int32_t first, int32_t last, const int64_t* ptrb, const int64_t* ptre,
                       const int32_t* asub, const double* aval) {
    return task_call(task, "ZRQ_putacolslice64",
                     {{"first", first}, {"last", last}, {"ptrb", ptrb}, {"ptre", ptre}, {"asub", asub},
                      {"aval", aval}},
                     [&](zarqo::task& t) {
                         replace_lines(t, lines::columns, slice_targets(first, last, t.data.numvar), ptrb, ptre,
                                       asub, aval);
                     });
}

int ZRQ_putarowlist64(ZRQtask_t task, int32_t num, const int32_t* sub, const int64_t* ptrb, const int64_t* ptre,
                      const int32_t* asub, const double* aval) {
    return task_call(task, "ZRQ_putarowlist64",
                     {{"num", num}, {"sub", sub}, {"ptrb", ptrb}, {"ptre", ptre}, {"asub", asub}, {"aval", aval}},
                     [&](zarqo::task& t) {
                         // A constraint may be listed twice, and its last line wins.
                         // ZRQ_putbararowlist differs here, as it refuses a repeated constraint.
                         replace_lines(t, lines::rows, list_targets(num, sub, t.data.numcon), ptrb, ptre, asub, aval);
                     });
}

int ZRQ_putacollist64(ZRQtask_t task, int32_t num, const int32_t* sub, const int64_t* ptrb, const int64_t* ptre,
                      const int32_t* asub, const double* aval) {
    return task_call(task, "ZRQ_putacollist64",
                     {{"num", num}, {"sub", sub}, {"ptrb", ptrb}, {"ptre", ptre}, {"asub", asub}, {"aval", aval}},
                     [&](zarqo::task& t) {
                         // sub is checked against numvar because it names columns, while asub
                         // holds constraint numbers and is checked against numcon.
                         replace_lines(t, lines::columns, list_targets(num, sub, t.data.numvar), ptrb, ptre, asub,
                                       aval);
                     });
}

}  // extern "C"
