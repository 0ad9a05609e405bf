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

template <class T>
void copy_out(const std::vector<T>& from, T* out) {
    if (out) std::copy(from.begin(), from.end(), out);
}

// Status keys are checked before anything is written.
template <class T>
void require_values(const T* in, int64_t n, const char* name) {
    if constexpr (std::is_same_v<T, int32_t>)
        for (int64_t k = 0; in && k < n; ++k) require_key(in[k], name, k);
}

template <class T>
int get_vector(ZRQtask_t task, const char* function, int32_t whichsol, T* out, const solution_array<T>& a) {
    return task_call(task, function, {{"whichsol", whichsol}, {a.name, out}},
                     [&](zarqo::task& t) { copy_out(readable(t, whichsol).*a.member, out); });
}

template <class T>
int put_vector(ZRQtask_t task, const char* function, int32_t whichsol, const T* in, const solution_array<T>& a) {
    return task_call(task, function, {{"whichsol", whichsol}, {a.name, in}}, [&](zarqo::task& t) {
        fitted(t, whichsol);
        require_values(in, a.count(t.data), a.name);
        std::vector<T>& to = changed_slot(t, whichsol).*a.member;
        if (in) std::copy(in, in + to.size(), to.begin());
    });
}

// The rows [first, first + n) of ACC accidx in the numbering of all rows.
struct acc_rows {
    int64_t first, n;
};

acc_rows rows_of(const task_data& d, int64_t accidx) {
    require_index("accidx", accidx, d.accs.count());
    return {acc_row_starts(d.accs)[accidx], d.accs[accidx].rows()};
}

// What an ACC call reads of the selected solution: doty or the activities.
template <class Read>
int acc_reader(ZRQtask_t task, const char* function, logged_args args, int32_t whichsol, Read&& read) {
    return task_call(task, function, args, [&](zarqo::task& t) {
        fitted(t, whichsol);
        read(t.data, readable(t, whichsol));
    });
}

using psd_values = std::vector<std::vector<double>> solution::*;

int psd_reader(ZRQtask_t task, const char* function, int32_t whichsol, int32_t j, const char* name, double* out,
               psd_values values) {
    return task_call(task, function, {{"whichsol", whichsol}, {"j", j}, {name, out}}, [&](zarqo::task& t) {
        fitted(t, whichsol);
        require_index("j", j, t.data.barvars.count());
        copy_out((readable(t, whichsol).*values)[j], out);
    });
}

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

extern "C" {

int ZRQ_getskc(ZRQtask_t task, int32_t whichsol, int32_t* skc) {
    return get_vector(task, "ZRQ_getskc", whichsol, skc, skc_array);
}
int ZRQ_getskx(ZRQtask_t task, int32_t whichsol, int32_t* skx) {
    return get_vector(task, "ZRQ_getskx", whichsol, skx, skx_array);
}
int ZRQ_getskn(ZRQtask_t task, int32_t whichsol, int32_t* skn) {
    return task_call(task, "ZRQ_getskn", {{"whichsol", whichsol}, {"skn", skn}},
                     [&](zarqo::task& t) { copy_out(readable(t, whichsol).skn, skn); });
}
int ZRQ_getxc(ZRQtask_t task, int32_t whichsol, double* xc) {
    return get_vector(task, "ZRQ_getxc", whichsol, xc, xc_array);
}
int ZRQ_getxx(ZRQtask_t task, int32_t whichsol, double* xx) {
    return get_vector(task, "ZRQ_getxx", whichsol, xx, xx_array);
}
int ZRQ_gety(ZRQtask_t task, int32_t whichsol, double* y) { return get_vector(task, "ZRQ_gety", whichsol, y, y_array); }
int ZRQ_getslc(ZRQtask_t task, int32_t whichsol, double* slc) {
    return get_vector(task, "ZRQ_getslc", whichsol, slc, slc_array);
}
int ZRQ_getsuc(ZRQtask_t task, int32_t whichsol, double* suc) {
    return get_vector(task, "ZRQ_getsuc", whichsol, suc, suc_array);
}
int ZRQ_getslx(ZRQtask_t task, int32_t whichsol, double* slx) {
    return get_vector(task, "ZRQ_getslx", whichsol, slx, slx_array);
}
int ZRQ_getsux(ZRQtask_t task, int32_t whichsol, double* sux) {
    return get_vector(task, "ZRQ_getsux", whichsol, sux, sux_array);
}
int ZRQ_getsnx(ZRQtask_t task, int32_t whichsol, double* snx) {
    return get_vector(task, "ZRQ_getsnx", whichsol, snx, snx_array);
}

int ZRQ_putskc(ZRQtask_t task, int32_t whichsol, const int32_t* skc) {
    return put_vector(task, "ZRQ_putskc", whichsol, skc, skc_array);
}
int ZRQ_putskx(ZRQtask_t task, int32_t whichsol, const int32_t* skx) {
    return put_vector(task, "ZRQ_putskx", whichsol, skx, skx_array);
}
int ZRQ_putxc(ZRQtask_t task, int32_t whichsol, const double* xc) {
    return put_vector(task, "ZRQ_putxc", whichsol, xc, xc_array);
}
int ZRQ_putxx(ZRQtask_t task, int32_t whichsol, const double* xx) {
    return put_vector(task, "ZRQ_putxx", whichsol, xx, xx_array);
}
int ZRQ_puty(ZRQtask_t task, int32_t whichsol, const double* y) {
    return put_vector(task, "ZRQ_puty", whichsol, y, y_array);
}
int ZRQ_putslc(ZRQtask_t task, int32_t whichsol, const double* slc) {
    return put_vector(task, "ZRQ_putslc", whichsol, slc, slc_array);
}
int ZRQ_putsuc(ZRQtask_t task, int32_t whichsol, const double* suc) {
    return put_vector(task, "ZRQ_putsuc", whichsol, suc, suc_array);
}
int ZRQ_putslx(ZRQtask_t task, int32_t whichsol, const double* slx) {
    return put_vector(task, "ZRQ_putslx", whichsol, slx, slx_array);
}
int ZRQ_putsux(ZRQtask_t task, int32_t whichsol, const double* sux) {
    return put_vector(task, "ZRQ_putsux", whichsol, sux, sux_array);
}
int ZRQ_putsnx(ZRQtask_t task, int32_t whichsol, const double* snx) {
    return put_vector(task, "ZRQ_putsnx", whichsol, snx, snx_array);
}

int ZRQ_getaccdoty(ZRQtask_t task, int32_t whichsol, int64_t accidx, double* doty) {
    return acc_reader(task, "ZRQ_getaccdoty", {{"whichsol", whichsol}, {"accidx", accidx}, {"doty", doty}}, whichsol,
                      [&](const task_data& d, const solution& s) {
                          const acc_rows rows = rows_of(d, accidx);
                          if (doty) std::copy_n(s.doty.begin() + rows.first, rows.n, doty);
                      });
}

int ZRQ_getaccdotys(ZRQtask_t task, int32_t whichsol, double* doty) {
    return acc_reader(task, "ZRQ_getaccdotys", {{"whichsol", whichsol}, {"doty", doty}}, whichsol,
                      [&](const task_data&, const solution& s) { copy_out(s.doty, doty); });
}

int ZRQ_evaluateacc(ZRQtask_t task, int32_t whichsol, int64_t accidx, double* activity) {
    return acc_reader(task, "ZRQ_evaluateacc", {{"whichsol", whichsol}, {"accidx", accidx}, {"activity", activity}},
                      whichsol, [&](const task_data& d, const solution& s) {
                          rows_of(d, accidx);
                          copy_out(acc_activity(d, s, accidx), activity);
                      });
}

int ZRQ_evaluateaccs(ZRQtask_t task, int32_t whichsol, double* activity) {
    return acc_reader(task, "ZRQ_evaluateaccs", {{"whichsol", whichsol}, {"activity", activity}}, whichsol,
                      [&](const task_data& d, const solution& s) { copy_out(acc_activities(d, s), activity); });
}

int ZRQ_putaccdoty(ZRQtask_t task, int32_t whichsol, int64_t accidx, const double* doty) {
    return task_call(task, "ZRQ_putaccdoty", {{"whichsol", whichsol}, {"accidx", accidx}, {"doty", doty}},
                     [&](zarqo::task& t) {
                         fitted(t, whichsol);
                         const acc_rows rows = rows_of(t.data, accidx);
                         solution& s = changed_slot(t, whichsol);
                         if (doty) std::copy_n(doty, rows.n, s.doty.begin() + rows.first);
                     });
}

int ZRQ_getbarxj(ZRQtask_t task, int32_t whichsol, int32_t j, double* barxj) {
    return psd_reader(task, "ZRQ_getbarxj", whichsol, j, "barxj", barxj, &solution::barx);
}
int ZRQ_getbarsj(ZRQtask_t task, int32_t whichsol, int32_t j, double* barsj) {
    return psd_reader(task, "ZRQ_getbarsj", whichsol, j, "barsj", barsj, &solution::bars);
}
int ZRQ_putbarxj(ZRQtask_t task, int32_t whichsol, int32_t j, const double* barxj) {
    return psd_writer(task, "ZRQ_putbarxj", whichsol, j, "barxj", barxj, &solution::barx);
}
int ZRQ_putbarsj(ZRQtask_t task, int32_t whichsol, int32_t j, const double* barsj) {
    return psd_writer(task, "ZRQ_putbarsj", whichsol, j, "barsj", barsj, &solution::bars);
}

}  // extern "C"
