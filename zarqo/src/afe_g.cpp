// The rows of the affine expressions and their constants g.
#include <climits>

#include "afe_input.hpp"

using namespace zarqo;

extern "C" {

int ZRQ_putmaxnumafe(ZRQtask_t task, int64_t maxnumafe) {
    return task_call(task, "ZRQ_putmaxnumafe", {{"maxnumafe", maxnumafe}}, [&](zarqo::task& t) {
        // Keeps the rule of afe_store that capacity is never below the number of rows. Setting it
        // adds no rows.
        require_capacity("maxnumafe", maxnumafe, t.data.afes.count());
        t.data.afes.capacity = maxnumafe;
    });
}

int ZRQ_getnumafe(ZRQtask_t task, int64_t* numafe) {
    return task_call(task, "ZRQ_getnumafe", {{"numafe", numafe}},
                     [&](zarqo::task& t) { put(numafe, t.data.afes.count()); });
}

int ZRQ_appendafes(ZRQtask_t task, int64_t num) {
    return task_call(task, "ZRQ_appendafes", {{"num", num}}, [&](zarqo::task& t) {
        afe_store& afes = t.data.afes;
        require_count("num", num);
        // Written as a subtraction because count() + num could itself overflow. With one row and
        // num = INT64_MAX, the right side is INT64_MAX - 1 and the call fails without forming the
        // sum.
        if (num > INT64_MAX - afes.count()) fail(ZRQ_RES_ERR_SIZE, "Too many affine expressions.");
        // Raises capacity when the new count exceeds it, so ZRQ_putmaxnumafe need not be called
        // first.
        afes.append(num);
        emit(t, ZRQ_STREAM_LOG,
             text("Appended %lld affine expressions; the task has %lld.\n", static_cast<long long>(num),
                  static_cast<long long>(afes.count())));
    });
}

int ZRQ_putafeg(ZRQtask_t task, int64_t afeidx, double g) {
    return task_call(task, "ZRQ_putafeg", {{"afeidx", afeidx}, {"g", g}}, [&](zarqo::task& t) {
        // The vector's operator[] does no bounds check, so this test must come first.
        require_afe(t.data, "afeidx", afeidx);
        t.data.afes.g[afeidx] = g;
    });
}

int ZRQ_getafeg(ZRQtask_t task, int64_t afeidx, double* g) {
    return task_call(task, "ZRQ_getafeg", {{"afeidx", afeidx}, {"g", g}}, [&](zarqo::task& t) {
        require_afe(t.data, "afeidx", afeidx);
        put(g, t.data.afes.g[afeidx]);
    });
}

int ZRQ_putafeglist(ZRQtask_t task, int64_t n, const int64_t* afeidx, const double* g) {
    return task_call(task, "ZRQ_putafeglist", {{"n", n}, {"afeidx", afeidx}, {"g", g}}, [&](zarqo::task& t) {
        // All indices are tested before the first write. A row given twice keeps its last g.
        require_afes(t.data, "afeidx", n, afeidx);
        require_array("g", g, n);
        for (int64_t k = 0; k < n; ++k) t.data.afes.g[afeidx[k]] = g[k];
    });
}

int ZRQ_getafegslice(ZRQtask_t task, int64_t first, int64_t last, double* g) {
    return task_call(task, "ZRQ_getafegslice", {{"first", first}, {"last", last}, {"g", g}}, [&](zarqo::task& t) {
        const std::vector<double>& held = t.data.afes.g;
        // Must precede the iterator arithmetic below. The range excludes last, so first = last
        // copies nothing.
        require_range(first, last, t.data.afes.count());
        if (g) std::copy(held.begin() + first, held.begin() + last, g);
    });
}

int ZRQ_putafegslice(ZRQtask_t task, int64_t first, int64_t last, const double* slice) {
    return task_call(task, "ZRQ_putafegslice", {{"first", first}, {"last", last}, {"slice", slice}},
                     [&](zarqo::task& t) {
                         require_range(first, last, t.data.afes.count());
                         // The length is known not to be negative only after the range test. With
                         // first = 2 and last = 5, slice[0] to slice[2] go to g[2] to g[4].
                         require_array("slice", slice, last - first);
                         std::copy(slice, slice + (last - first), t.data.afes.g.begin() + first);
                     });
}

}  // extern "C"
