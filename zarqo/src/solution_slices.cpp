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

// Shared by the generated slice getters and ZRQ_getsolutionslice. The range is half open: first 2
// and last 5 copy elements 2, 3 and 4 to out[0] to out[2]. Errors come in a fixed order: a bad
// whichsol, then a bad range, then an undefined solution. With a null out the checks still run but
// nothing is copied.
template <class T>
void read_slice(task& t, int32_t whichsol, int32_t first, int32_t last, T* out, const solution_array<T>& a) {
    fitted(t, whichsol);
    // The range is held against the task's present item count, not the length of the stored array.
    // The two agree by the time of the copy because readable returns a fitted solution.
    require_range(first, last, a.count(t.data));
    const std::vector<T>& from = readable(t, whichsol).*a.member;
    if (out) std::copy(from.begin() + first, from.begin() + last, out);
}

// T is deduced from both out and a, so a status key array only compiles with an int32_t buffer and
// a value array only with a double one.
template <class T>
int get_slice(ZRQtask_t task, const char* function, int32_t whichsol, int32_t first, int32_t last, T* out,
              const solution_array<T>& a) {
    return task_call(task, function, {{"whichsol", whichsol}, {"first", first}, {"last", last}, {a.name, out}},
                     [&](zarqo::task& t) { read_slice(t, whichsol, first, last, out, a); });
}

// Writes in[0] to in[last - first - 1] to positions first to last - 1. All checks come before
// changed_slot, because that call may define the solution and sets its statuses to unknown; a
// rejected call must not have those effects.
template <class T>
int put_slice(ZRQtask_t task, const char* function, int32_t whichsol, int32_t first, int32_t last, const T* in,
              const solution_array<T>& a) {
    return task_call(task, function, {{"whichsol", whichsol}, {"first", first}, {"last", last}, {a.name, in}},
                     [&](zarqo::task& t) {
                         fitted(t, whichsol);
                         require_range(first, last, a.count(t.data));
                         // Among the arrays only the status keys are int32_t, so for double the
                         // check is not compiled at all. The index in the message counts from the
                         // start of the caller's array: with first 10, a bad key meant for item 12
                         // is reported at 2.
                         if constexpr (std::is_same_v<T, int32_t>)
                             for (int32_t k = 0; in && k < last - first; ++k) require_key(in[k], a.name, k);
                         // Reached with a null in as well: the solution then still becomes defined
                         // and loses its statuses, though no value is copied.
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
                         // Summed in 64 bits, since packed lengths grow with the square of the
                         // order. Variables of order 2 and 3 hold 3 and 6 values, so slicesize
                         // must be exactly 9; an empty range needs 0.
                         int64_t total = 0;
                         for (int32_t j = first; j < last; ++j)
                             total += barvar_store::packed_length(t.data.barvars.dims[j]);
                         if (slicesize != total)
                             fail(ZRQ_RES_ERR_SIZE,
                                  "Argument slicesize is %lld; PSD variables %d to %d hold %lld values.",
                                  static_cast<long long>(slicesize), first, last - 1, static_cast<long long>(total));
                         const solution& s = readable(t, whichsol);
                         // std::copy returns the position after the last value written, which
                         // makes out the start of the next variable. A null out ends the loop
                         // before its first pass.
                         for (int32_t j = first; out && j < last; ++j)
                             out = std::copy((s.*values)[j].begin(), (s.*values)[j].end(), out);
                     });
}

}  // namespace

// The exported functions of the arrays, one line each.
#define ZRQ_GET_SLICE(array, T)                                                                       \
    int ZRQ_get##array##slice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, T* array) { \
        return get_slice(task, "ZRQ_get" #array "slice", whichsol, first, last, array, array##_array);   \
    }
// The array name is pasted three times: into the function name, the logged name and the
// descriptor, so skc needs a skc_array to exist.
#define ZRQ_PUT_SLICE(array, T)                                                                             \
    int ZRQ_put##array##slice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const T* array) { \
        return put_slice(task, "ZRQ_put" #array "slice", whichsol, first, last, array, array##_array);         \
    }

extern "C" {

// Only skc and skx carry status keys and take int32_t; the type given here must match that of the
// descriptor.
ZRQ_GET_SLICE(skc, int32_t)
ZRQ_GET_SLICE(skx, int32_t)
ZRQ_GET_SLICE(xc, double)
ZRQ_GET_SLICE(xx, double)
ZRQ_GET_SLICE(y, double)
ZRQ_GET_SLICE(slc, double)
ZRQ_GET_SLICE(suc, double)
ZRQ_GET_SLICE(slx, double)
ZRQ_GET_SLICE(sux, double)
ZRQ_GET_SLICE(snx, double)
ZRQ_PUT_SLICE(skc, int32_t)
ZRQ_PUT_SLICE(skx, int32_t)
ZRQ_PUT_SLICE(xc, double)
ZRQ_PUT_SLICE(xx, double)
ZRQ_PUT_SLICE(y, double)
ZRQ_PUT_SLICE(slc, double)
ZRQ_PUT_SLICE(suc, double)
ZRQ_PUT_SLICE(slx, double)
ZRQ_PUT_SLICE(sux, double)
ZRQ_PUT_SLICE(snx, double)

int ZRQ_getsolutionslice(ZRQtask_t task, int32_t whichsol, int32_t solitem, int32_t first, int32_t last,
                         double* values) {
    return task_call(task, "ZRQ_getsolutionslice",
                     {{"whichsol", whichsol},
                      {"solitem", solitem},
                      {"first", first},
                      {"last", last},
                      {"values", values}},
                     [&](zarqo::task& t) {
                         // Both ends are valid items. The check has to precede the lookup below,
                         // which uses solitem directly as an index into item_arrays.
                         if (solitem < ZRQ_SOL_ITEM_XC || solitem > ZRQ_SOL_ITEM_SNX)
                             fail(ZRQ_RES_ERR_VALUE, "Argument solitem is %d, no solution item.", solitem);
                         read_slice(t, whichsol, first, last, values, item_arrays[solitem]);
                     });
}

// The reduced cost is slx - sux, so duals of 2 and 0.5 give 1.5; snx does not enter. Results are
// stored from redcosts[0] on, whatever first is.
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

// Values of barx; the member pointer is all that sets this call apart from ZRQ_getbarsslice.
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
