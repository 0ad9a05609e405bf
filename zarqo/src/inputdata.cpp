// Putting the whole linear part of a problem into a task in one call.
#include <algorithm>

#include "amatrix_input.hpp"
#include "item_counts.hpp"
#include "items.hpp"

using namespace zarqo;

namespace {

// Bound i from the three arrays, any of which may be absent.
bound bound_at(int32_t i, const int32_t* bk, const double* bl, const double* bu, const char* bkname) {
    // Each part falls back on its own to the default of a fresh bound, so a key array can come
    // without its value arrays. The result still passes through checked_bound.
    const bound open;
    return checked_bound(bk ? bk[i] : open.key, bl ? bl[i] : open.lower, bu ? bu[i] : open.upper, bkname, i);
}

// A null array passes, because the loop condition tests the pointer before any element is read.
void require_finite(const char* name, const double* values, int32_t n) {
    for (int32_t k = 0; values && k < n; ++k)
        if (!std::isfinite(values[k])) fail(ZRQ_RES_ERR_VALUE, "%s[%d] is not finite.", name, k);
}

}  // namespace

extern "C" {

int ZRQ_inputdata64(ZRQtask_t task, int32_t maxnumcon, int32_t maxnumvar, int32_t numcon, int32_t numvar,
                    const double* c, double cfix, const int64_t* aptrb, const int64_t* aptre, const int32_t* asub,
                    const double* aval, const int32_t* bkc, const double* blc, const double* buc, const int32_t* bkx,
                    const double* blx, const double* bux) {
    return task_call(
        task, "ZRQ_inputdata64",
        {{"maxnumcon", maxnumcon}, {"maxnumvar", maxnumvar}, {"numcon", numcon}, {"numvar", numvar}, {"c", c},
         {"cfix", cfix}, {"aptrb", aptrb}, {"aptre", aptre}, {"asub", asub}, {"aval", aval}, {"bkc", bkc},
         {"blc", blc}, {"buc", buc}, {"bkx", bkx}, {"blx", blx}, {"bux", bux}},
        [&](zarqo::task& t) {
            require_count("maxnumcon", maxnumcon);
            require_count("maxnumvar", maxnumvar);
            require_count("numcon", numcon);
            require_count("numvar", numvar);
            // Comparing the negations finds the case where exactly one pointer is null. Both null
            // is a valid way to give no entries, and without variables neither array is read.
            if (!aptrb != !aptre && numvar > 0)
                fail(ZRQ_RES_ERR_NULL_ARGUMENT, "Argument %s is null.", aptrb ? "aptre" : "aptrb");

            require_finite("c", c, numvar);
            if (!std::isfinite(cfix)) fail(ZRQ_RES_ERR_VALUE, "Argument cfix is not finite.");

            // A new problem: only the capacities and the names stay.
            task_data d;
            // Everything is built in d while the task keeps its old data, so input refused during
            // the checks below leaves the old problem in place. The tolerance has to be set before
            // trunc is made from it.
            d.tolzero = t.data.tolzero;
            d.cones.set_capacity(t.data.cones.capacity());
            d.maxnumqnz = t.data.maxnumqnz;
            // The rows, columns and bound slots must exist before the matrix and the bounds are
            // filled in below.
            add_constraints(d, numcon);
            add_variables(d, numvar);
            // A capacity below the count is raised to it: maxnumcon 5 with numcon 8 gives 8.
            d.maxnumcon = std::max(maxnumcon, numcon);
            d.maxnumvar = std::max(maxnumvar, numvar);
            truncation trunc{d.tolzero};
            if (aptrb) {
                std::vector<int32_t> columns(numvar);
                std::vector<line> entries(numvar);
                for (int32_t j = 0; j < numvar; ++j) {
                    columns[j] = j;
                    // One trunc is shared by the columns, so what they drop is reported together
                    // after the data is in place.
                    entries[j] = gather_range(j, aptrb, aptre, asub, aval, numcon, trunc);
                }
                d.a.replace_columns(columns, entries);
            }
            // Zeros first, so that a null c means no objective coefficients.
            d.obj.c.assign(numvar, 0.0);
            if (c) std::copy(c, c + numvar, d.obj.c.begin());
            d.obj.cfix = cfix;
            for (int32_t i = 0; i < numcon; ++i) d.con_bounds[i] = bound_at(i, bkc, blc, buc, "bkc");
            for (int32_t j = 0; j < numvar; ++j) d.var_bounds[j] = bound_at(j, bkx, blx, bux, "bkx");
            d.fit_capacities();

            // The names stay, of the items that stay.
            d.names = std::move(t.data.names);
            // Needs the new counts already in d: with 10 named constraints before and 4 now, the
            // names of the first 4 stay.
            fit_names(d);
            // From here d is moved from, which is why the log line reads the nonzeros from t.data.
            t.data = std::move(d);
            warn_dropped(t, trunc);
            emit(t, ZRQ_STREAM_LOG,
                 text("Input data: %d constraints, %d variables, %lld nonzeros.\n", numcon, numvar,
                      static_cast<long long>(t.data.a.nonzeros())));
        });
}

}  // extern "C"
