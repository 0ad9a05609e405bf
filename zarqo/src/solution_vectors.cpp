// One array of one solution at a time: status keys, values and duals,
// the doty values and activities of ACC rows, and the values of PSD
// variables.
#include <algorithm>
#include <type_traits>

#include "calls.hpp"
#include "solution_access.hpp"
#include "solution_arrays.hpp"
#include "solution_values.hpp"

using namespace zarqo;

namespace {

// out must have room for the whole of from; its size is not known here, so nothing can check it. A
// null out means the caller does not want the values.
template <class T>
void copy_out(const std::vector<T>& from, T* out) {
    if (out) std::copy(from.begin(), from.end(), out);
}

// Status keys are checked before anything is written.
template <class T>
void require_values(const T* in, int64_t n, const char* name) {
    // For double arrays the body is empty. A null in has nothing to check and passes.
    if constexpr (std::is_same_v<T, int32_t>)
        for (int64_t k = 0; in && k < n; ++k) require_key(in[k], name, k);
}

// readable has fitted the solution, so the number of elements copied is the task's present item
// count for this array.
template <class T>
int get_vector(ZRQtask_t task, const char* function, int32_t whichsol, T* out, const solution_array<T>& a) {
    return task_call(task, function, {{"whichsol", whichsol}, {a.name, out}},
                     [&](zarqo::task& t) { copy_out(readable(t, whichsol).*a.member, out); });
}

// The keys are checked ahead of changed_slot, so a bad key leaves the solution's values and
// statuses alone. The first call is there to have a bad whichsol reported before a bad key.
template <class T>
int put_vector(ZRQtask_t task, const char* function, int32_t whichsol, const T* in, const solution_array<T>& a) {
    return task_call(task, function, {{"whichsol", whichsol}, {a.name, in}}, [&](zarqo::task& t) {
        fitted(t, whichsol);
        require_values(in, a.count(t.data), a.name);
        std::vector<T>& to = changed_slot(t, whichsol).*a.member;
        // The length comes from the fitted array and not from the caller, who must supply one
        // value per item.
        if (in) std::copy(in, in + to.size(), to.begin());
    });
}

// The rows [first, first + n) of ACC accidx in the numbering of all rows.
struct acc_rows {
    int64_t first, n;
};

// The index check must come first, as both lookups below use accidx unchecked. With ACCs of 3 and
// 2 rows, accidx 1 gives first 3 and n 2. The row starts are rebuilt on each call, so the cost
// grows with the number of ACCs.
acc_rows rows_of(const task_data& d, int64_t accidx) {
    require_index("accidx", accidx, d.accs.count());
    return {acc_row_starts(d.accs)[accidx], d.accs[accidx].rows()};
}

// What an ACC call reads of the selected solution: doty or the activities.
template <class Read>
int acc_reader(ZRQtask_t task, const char* function, logged_args args, int32_t whichsol, Read&& read) {
    return task_call(task, function, args, [&](zarqo::task& t) {
        // Only a check of whichsol and a fitting, both of which readable does again.
        fitted(t, whichsol);
        read(t.data, readable(t, whichsol));
    });
}

using psd_values = std::vector<std::vector<double>> solution::*;

// The member pointer picks barx or bars. j is checked against the task's PSD variables before it
// indexes the solution, and an undefined solution is reported only after that.
int psd_reader(ZRQtask_t task, const char* function, int32_t whichsol, int32_t j, const char* name, double* out,
               psd_values values) {
    return task_call(task, function, {{"whichsol", whichsol}, {"j", j}, {name, out}}, [&](zarqo::task& t) {
        fitted(t, whichsol);
        require_index("j", j, t.data.barvars.count());
        copy_out((readable(t, whichsol).*values)[j], out);
    });
}

// Expects the packed lower triangle of variable j. If the solution was undefined, this defines it
// with the other values at zero and the keys at ZRQ_SK_UNK. A null in still has that effect and
// resets the statuses.
int psd_writer(ZRQtask_t task, const char* function, int32_t whichsol, int32_t j, const char* name,
               const double* in, psd_values values) {
    return task_call(task, function, {{"whichsol", whichsol}, {"j", j}, {name, in}}, [&](zarqo::task& t) {
        fitted(t, whichsol);
        require_index("j", j, t.data.barvars.count());
        std::vector<double>& to = (changed_slot(t, whichsol).*values)[j];
        if (in) std::copy(in, in + to.size(), to.begin());
    });
}

}  // namespace

// The exported functions of the arrays, one line each.
#define ZRQ_GET_VECTOR(array, T)                                                   \
    int ZRQ_get##array(ZRQtask_t task, int32_t whichsol, T* array) {              \
        return get_vector(task, "ZRQ_get" #array, whichsol, array, array##_array); \
    }
// Stringizing gives the logged name and pasting the function name, so the two cannot drift apart.
#define ZRQ_PUT_VECTOR(array, T)                                                   \
    int ZRQ_put##array(ZRQtask_t task, int32_t whichsol, const T* array) {        \
        return put_vector(task, "ZRQ_put" #array, whichsol, array, array##_array); \
    }

extern "C" {

// Buffers for skc, xc, y, slc and suc need numcon elements; those for skx, xx, slx, sux and snx
// need numvar.
ZRQ_GET_VECTOR(skc, int32_t)
ZRQ_GET_VECTOR(skx, int32_t)
ZRQ_GET_VECTOR(xc, double)
ZRQ_GET_VECTOR(xx, double)
ZRQ_GET_VECTOR(y, double)
ZRQ_GET_VECTOR(slc, double)
ZRQ_GET_VECTOR(suc, double)
ZRQ_GET_VECTOR(slx, double)
ZRQ_GET_VECTOR(sux, double)
ZRQ_GET_VECTOR(snx, double)
ZRQ_PUT_VECTOR(skc, int32_t)
ZRQ_PUT_VECTOR(skx, int32_t)
ZRQ_PUT_VECTOR(xc, double)
ZRQ_PUT_VECTOR(xx, double)
ZRQ_PUT_VECTOR(y, double)
ZRQ_PUT_VECTOR(slc, double)
ZRQ_PUT_VECTOR(suc, double)
ZRQ_PUT_VECTOR(slx, double)
ZRQ_PUT_VECTOR(sux, double)
ZRQ_PUT_VECTOR(snx, double)

int ZRQ_getskn(ZRQtask_t task, int32_t whichsol, int32_t* skn) {
    // Cone keys have one entry per cone, so the buffer needs numcone elements.
    return task_call(task, "ZRQ_getskn", {{"whichsol", whichsol}, {"skn", skn}},
                     [&](zarqo::task& t) { copy_out(readable(t, whichsol).skn, skn); });
}

int ZRQ_getaccdoty(ZRQtask_t task, int32_t whichsol, int64_t accidx, double* doty) {
    return acc_reader(task, "ZRQ_getaccdoty", {{"whichsol", whichsol}, {"accidx", accidx}, {"doty", doty}}, whichsol,
                      [&](const task_data& d, const solution& s) {
                          // The task supplies the row range and the solution the values; they
                          // agree because acc_reader hands over a fitted solution.
                          const acc_rows rows = rows_of(d, accidx);
                          if (doty) std::copy_n(s.doty.begin() + rows.first, rows.n, doty);
                      });
}

// Values follow the running row numbering: the rows of ACC 0, then those of ACC 1, and so on.
int ZRQ_getaccdotys(ZRQtask_t task, int32_t whichsol, double* doty) {
    return acc_reader(task, "ZRQ_getaccdotys", {{"whichsol", whichsol}, {"doty", doty}}, whichsol,
                      [&](const task_data&, const solution& s) { copy_out(s.doty, doty); });
}

int ZRQ_evaluateacc(ZRQtask_t task, int32_t whichsol, int64_t accidx, double* activity) {
    return acc_reader(task, "ZRQ_evaluateacc", {{"whichsol", whichsol}, {"accidx", accidx}, {"activity", activity}},
                      whichsol, [&](const task_data& d, const solution& s) {
                          // Called only for its index check, which acc_activity does not make
                          // itself; the returned range is not needed.
                          rows_of(d, accidx);
                          copy_out(acc_activity(d, s, accidx), activity);
                      });
}

int ZRQ_evaluateaccs(ZRQtask_t task, int32_t whichsol, double* activity) {
    // The activities are computed from the solution's current xx and barx on each call, even when
    // activity is null.
    return acc_reader(task, "ZRQ_evaluateaccs", {{"whichsol", whichsol}, {"activity", activity}}, whichsol,
                      [&](const task_data& d, const solution& s) { copy_out(acc_activities(d, s), activity); });
}

int ZRQ_putaccdoty(ZRQtask_t task, int32_t whichsol, int64_t accidx, const double* doty) {
    return task_call(task, "ZRQ_putaccdoty", {{"whichsol", whichsol}, {"accidx", accidx}, {"doty", doty}},
                     [&](zarqo::task& t) {
                         fitted(t, whichsol);
                         // Found before the slot is touched, so a bad accidx neither defines the
                         // solution nor clears its statuses.
                         const acc_rows rows = rows_of(t.data, accidx);
                         solution& s = changed_slot(t, whichsol);
                         // Only this ACC's rows are overwritten; with first 3 and n 2 these are
                         // doty[3] and doty[4].
                         if (doty) std::copy_n(doty, rows.n, s.doty.begin() + rows.first);
                     });
}

// The buffer takes the packed lower triangle: 6 values for a variable of order 3.
int ZRQ_getbarxj(ZRQtask_t task, int32_t whichsol, int32_t j, double* barxj) {
    return psd_reader(task, "ZRQ_getbarxj", whichsol, j, "barxj", barxj, &solution::barx);
}
int ZRQ_getbarsj(ZRQtask_t task, int32_t whichsol, int32_t j, double* barsj) {
    return psd_reader(task, "ZRQ_getbarsj", whichsol, j, "barsj", barsj, &solution::bars);
}
// Only the triangle is stored, so the input cannot be unsymmetric; whether it is positive
// semidefinite is not checked.
int ZRQ_putbarxj(ZRQtask_t task, int32_t whichsol, int32_t j, const double* barxj) {
    return psd_writer(task, "ZRQ_putbarxj", whichsol, j, "barxj", barxj, &solution::barx);
}
int ZRQ_putbarsj(ZRQtask_t task, int32_t whichsol, int32_t j, const double* barsj) {
    return psd_writer(task, "ZRQ_putbarsj", whichsol, j, "barsj", barsj, &solution::bars);
}

}  // extern "C"
