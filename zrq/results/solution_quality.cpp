// Violations of listed items, solution information figures and norms,
// and the refresh of a solution's information items.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(getsolutioninfo_i_2, ZRQ_getsolutioninfo);
ZRQ_FORWARD(getsolutioninfonew_i_2, ZRQ_getsolutioninfonew);
ZRQ_FORWARD(getdualsolutionnorms_i_2, ZRQ_getdualsolutionnorms);
ZRQ_FORWARD(getprimalsolutionnorms_i_2, ZRQ_getprimalsolutionnorms);
ZRQ_FORWARD(updatesolutioninfo_i_2, ZRQ_updatesolutioninfo);

template <class F>
struct violation_function;
template <class N, class I>
struct violation_function<int (*)(ZRQtask_t, int32_t, N, const I*, double*)> {
    using count = N;
    using item = I;
};

// One violation per listed item: the list alone sizes viol, no count
// query; the list's length goes to the library as int32 or int64, as it
// takes it.
template <auto Get, class V, class F = violation_function<decltype(Get)>>
PyObject* violation_query(method& m, task_handle task, int32_t whichsol, array<typename F::item>& list,
                          out<V, double>& viol) {
    typename F::count num = 0;
    if constexpr (std::is_same_v<typename F::count, int32_t>)
        num = m.group32(list);
    else
        num = m.group(list);
    m.length(viol, num);
    return m.call(Get, task, whichsol, num, list, viol).result();
}

ZRQ_TWINS(getpviolcon_iOO, 4, 3, "sub viol", violation_query, ZRQ_getpviolcon);
ZRQ_TWINS(getpviolvar_iOO, 4, 3, "sub viol", violation_query, ZRQ_getpviolvar);
ZRQ_TWINS(getpviolbarvar_iOO, 4, 3, "sub viol", violation_query, ZRQ_getpviolbarvar);
ZRQ_TWINS(getpviolcones_iOO, 4, 3, "sub viol", violation_query, ZRQ_getpviolcones);
ZRQ_TWINS(getpviolacc_iOO, 4, 3, "accidxlist viol", violation_query, ZRQ_getpviolacc);
ZRQ_TWINS(getpvioldjc_iOO, 4, 3, "djcidxlist viol", violation_query, ZRQ_getpvioldjc);
ZRQ_TWINS(getdviolcon_iOO, 4, 3, "sub viol", violation_query, ZRQ_getdviolcon);
ZRQ_TWINS(getdviolvar_iOO, 4, 3, "sub viol", violation_query, ZRQ_getdviolvar);
ZRQ_TWINS(getdviolbarvar_iOO, 4, 3, "sub viol", violation_query, ZRQ_getdviolbarvar);
ZRQ_TWINS(getdviolcones_iOO, 4, 3, "sub viol", violation_query, ZRQ_getdviolcones);
ZRQ_TWINS(getdviolacc_iOO, 4, 3, "accidxlist viol", violation_query, ZRQ_getdviolacc);

}  // namespace
}  // namespace zrq
