// Ranges of one solution array: status keys, values and duals by item
// range, a range of one array chosen by its item code, reduced costs, and
// the values of a run of PSD variables.
#include <algorithm>
#include <type_traits>

#include "calls.hpp"
#include "solution_access.hpp"
#include "solution_arrays.hpp"

using namespace zarqo;

namespace {

template <class T>
void read_slice(task& t, int32_t whichsol, int32_t first, int32_t last, T* out, const solution_array<T>& a) {
    fitted(t, whichsol);
    require_range(first, last, a.count(t.data));
    const std::vector<T>& from = readable(t, whichsol).*a.member;
    if (out) std::copy(from.begin() + first, from.begin() + last, out);
}

template <class T>
int get_slice(ZRQtask_t task, const char* function, int32_t whichsol, int32_t first, int32_t last, T* out,
              const solution_array<T>& a) {
    return task_call(task, function, {{"whichsol", whichsol}, {"first", first}, {"last", last}, {a.name, out}},
                     [&](zarqo::task& t) { read_slice(t, whichsol, first, last, out, a); });
}

template <class T>
int put_slice(ZRQtask_t task, const char* function, int32_t whichsol, int32_t first, int32_t last, const T* in,
              const solution_array<T>& a) {
    return task_call(task, function, {{"whichsol", whichsol}, {"first", first}, {"last", last}, {a.name, in}},
                     [&](zarqo::task& t) {
                         fitted(t, whichsol);
                         require_range(first, last, a.count(t.data));
                         if constexpr (std::is_same_v<T, int32_t>)
                             for (int32_t k = 0; in && k < last - first; ++k) require_key(in[k], a.name, k);
                         std::vector<T>& to = changed_slot(t, whichsol).*a.member;
                         if (in) std::copy(in, in + (last - first), to.begin() + first);
                     });
}

// The values of PSD variables [first, last), one variable after the other;
// slicesize must be their total length.
int psd_slice(ZRQtask_t task, const char* function, int32_t whichsol, int32_t first, int32_t last, int64_t slicesize,
              const char* name, double* out, std::vector<std::vector<double>> solution::*values) {
    return task_call(task, function,
                     {{"whichsol", whichsol}, {"first", first}, {"last", last}, {"slicesize", slicesize}, {name, out}},
                     [&](zarqo::task& t) {
                         fitted(t, whichsol);
                         require_range(first, last, t.data.barvars.count());
                         int64_t total = 0;
                         for (int32_t j = first; j < last; ++j)
                             total += barvar_store::packed_length(t.data.barvars.dims[j]);
                         if (slicesize != total)
                             fail(ZRQ_RES_ERR_SIZE, "Argument slicesize is %lld; PSD variables %d to %d hold %lld values.",
                                  static_cast<long long>(slicesize), first, last - 1, static_cast<long long>(total));
                         const solution& s = readable(t, whichsol);
                         for (int32_t j = first; out && j < last; ++j)
                             out = std::copy((s.*values)[j].begin(), (s.*values)[j].end(), out);
                     });
}

}  // namespace

extern "C" {

int ZRQ_getskcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, int32_t* skc) {
    return get_slice(task, "ZRQ_getskcslice", whichsol, first, last, skc, skc_array);
}
int ZRQ_getskxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, int32_t* skx) {
    return get_slice(task, "ZRQ_getskxslice", whichsol, first, last, skx, skx_array);
}
int ZRQ_getxcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* xc) {
    return get_slice(task, "ZRQ_getxcslice", whichsol, first, last, xc, xc_array);
}
int ZRQ_getxxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* xx) {
    return get_slice(task, "ZRQ_getxxslice", whichsol, first, last, xx, xx_array);
}
int ZRQ_getyslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* y) {
    return get_slice(task, "ZRQ_getyslice", whichsol, first, last, y, y_array);
}
int ZRQ_getslcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* slc) {
    return get_slice(task, "ZRQ_getslcslice", whichsol, first, last, slc, slc_array);
}
int ZRQ_getsucslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* suc) {
    return get_slice(task, "ZRQ_getsucslice", whichsol, first, last, suc, suc_array);
}
int ZRQ_getslxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* slx) {
    return get_slice(task, "ZRQ_getslxslice", whichsol, first, last, slx, slx_array);
}
int ZRQ_getsuxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* sux) {
    return get_slice(task, "ZRQ_getsuxslice", whichsol, first, last, sux, sux_array);
}
int ZRQ_getsnxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* snx) {
    return get_slice(task, "ZRQ_getsnxslice", whichsol, first, last, snx, snx_array);
}

int ZRQ_putskcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const int32_t* skc) {
    return put_slice(task, "ZRQ_putskcslice", whichsol, first, last, skc, skc_array);
}
int ZRQ_putskxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const int32_t* skx) {
    return put_slice(task, "ZRQ_putskxslice", whichsol, first, last, skx, skx_array);
}
int ZRQ_putxcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* xc) {
    return put_slice(task, "ZRQ_putxcslice", whichsol, first, last, xc, xc_array);
}
int ZRQ_putxxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* xx) {
    return put_slice(task, "ZRQ_putxxslice", whichsol, first, last, xx, xx_array);
}
int ZRQ_putyslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* y) {
    return put_slice(task, "ZRQ_putyslice", whichsol, first, last, y, y_array);
}
int ZRQ_putslcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* slc) {
    return put_slice(task, "ZRQ_putslcslice", whichsol, first, last, slc, slc_array);
}
int ZRQ_putsucslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* suc) {
    return put_slice(task, "ZRQ_putsucslice", whichsol, first, last, suc, suc_array);
}
int ZRQ_putslxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* slx) {
    return put_slice(task, "ZRQ_putslxslice", whichsol, first, last, slx, slx_array);
}
int ZRQ_putsuxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* sux) {
    return put_slice(task, "ZRQ_putsuxslice", whichsol, first, last, sux, sux_array);
}
int ZRQ_putsnxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* snx) {
    return put_slice(task, "ZRQ_putsnxslice", whichsol, first, last, snx, snx_array);
}

int ZRQ_getsolutionslice(ZRQtask_t task, int32_t whichsol, int32_t solitem, int32_t first, int32_t last,
                         double* values) {
    return task_call(task, "ZRQ_getsolutionslice",
                     {{"whichsol", whichsol}, {"solitem", solitem}, {"first", first}, {"last", last}, {"values", values}},
                     [&](zarqo::task& t) {
                         if (solitem < ZRQ_SOL_ITEM_XC || solitem > ZRQ_SOL_ITEM_SNX)
                             fail(ZRQ_RES_ERR_VALUE, "Argument solitem is %d, no solution item.", solitem);
                         read_slice(t, whichsol, first, last, values, item_arrays[solitem]);
                     });
}

int ZRQ_getreducedcosts(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* redcosts) {
    return task_call(task, "ZRQ_getreducedcosts",
                     {{"whichsol", whichsol}, {"first", first}, {"last", last}, {"redcosts", redcosts}},
                     [&](zarqo::task& t) {
                         fitted(t, whichsol);
                         require_range(first, last, t.data.numvar);
                         const solution& s = readable(t, whichsol);
                         for (int32_t j = first; redcosts && j < last; ++j) redcosts[j - first] = s.slx[j] - s.sux[j];
                     });
}

int ZRQ_getbarxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, int64_t slicesize,
                     double* barxslice) {
    return psd_slice(task, "ZRQ_getbarxslice", whichsol, first, last, slicesize, "barxslice", barxslice,
                     &solution::barx);
}

int ZRQ_getbarsslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, int64_t slicesize,
                     double* barsslice) {
    return psd_slice(task, "ZRQ_getbarsslice", whichsol, first, last, slicesize, "barsslice", barsslice,
                     &solution::bars);
}

}  // extern "C"
