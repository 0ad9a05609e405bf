// Violations of listed items, the solution information figures, their
// information items, and the norms of a solution's arrays.
#include "solution_quality.hpp"

#include <algorithm>
#include <cmath>

#include "calls.hpp"
#include "information.hpp"
#include "item_counts.hpp"
#include "solution_access.hpp"
#include "violations.hpp"

namespace zarqo {
namespace {

using measure = double (violations::*)(int64_t);

double largest(violations& v, measure m, int64_t n) {
    double worst = 0.0;
    for (int64_t k = 0; k < n; ++k) worst = std::max(worst, (v.*m)(k));
    return worst;
}

double largest_magnitude(const std::vector<double>& values) {
    double m = 0.0;
    for (double v : values) m = std::max(m, std::fabs(v));
    return m;
}

double largest_magnitude(const std::vector<std::vector<double>>& blocks) {
    double m = 0.0;
    for (const std::vector<double>& b : blocks) m = std::max(m, largest_magnitude(b));
    return m;
}

}  // namespace

solution_figures figures_of(const task_data& d, const solution& s, int32_t whichsol) {
    violations v(d, s, whichsol);
    solution_figures f{};
    f[ZRQ_SOLINF_PRIMAL_OBJ] = primal_objective(d, s);
    f[ZRQ_SOLINF_DUAL_OBJ] = dual_objective(d, s, whichsol);
    const struct {
        int32_t figure;
        measure m;
        int64_t n;
    } kinds[] = {
        {ZRQ_SOLINF_MAX_PVIOL_CON, &violations::primal_constraint, d.numcon},
        {ZRQ_SOLINF_MAX_PVIOL_VAR, &violations::primal_variable, d.numvar},
        {ZRQ_SOLINF_MAX_PVIOL_BARVAR, &violations::primal_barvar, barvar_count(d)},
        {ZRQ_SOLINF_MAX_PVIOL_CONE, &violations::primal_cone, cone_count(d)},
        {ZRQ_SOLINF_MAX_PVIOL_ITG, &violations::integrality, d.numvar},
        {ZRQ_SOLINF_MAX_PVIOL_ACC, &violations::primal_acc, acc_count(d)},
        {ZRQ_SOLINF_MAX_PVIOL_DJC, &violations::primal_djc, djc_count(d)},
        {ZRQ_SOLINF_MAX_DVIOL_CON, &violations::dual_constraint, d.numcon},
        {ZRQ_SOLINF_MAX_DVIOL_VAR, &violations::dual_variable, d.numvar},
        {ZRQ_SOLINF_MAX_DVIOL_BARVAR, &violations::dual_barvar, barvar_count(d)},
        {ZRQ_SOLINF_MAX_DVIOL_CONE, &violations::dual_cone, cone_count(d)},
        {ZRQ_SOLINF_MAX_DVIOL_ACC, &violations::dual_acc, acc_count(d)},
    };
    for (const auto& k : kinds) f[k.figure] = largest(v, k.m, k.n);
    return f;
}

void refresh_solution_info(task& t, int32_t whichsol) {
    const solution_figures f = figures_of(t.data, readable(t, whichsol), whichsol);
    for (int32_t figure = 0; figure < solution_figure_count; ++figure)
        set_double_info(t, solution_info_item(whichsol, figure), f[figure]);
}

}  // namespace zarqo

using namespace zarqo;

namespace {

// One violation per listed item, in list order, each index checked first.
template <class N, class I>
int violation_query(ZRQtask_t task, const char* function, const char* list_name, int32_t whichsol, N num,
                    const I* list, double* viol, item_kind kind, measure m) {
    return task_call(task, function, {{"whichsol", whichsol}, {"num", num}, {list_name, list}, {"viol", viol}},
                     [&](zarqo::task& t) {
                         fitted(t, whichsol);
                         require_count("num", num);
                         require_array(list_name, list, num);
                         const int64_t end = item_count(t.data, kind);
                         for (N k = 0; k < num; ++k) require_index(list_name, list[k], end);
                         violations v(t.data, readable(t, whichsol), whichsol);
                         for (N k = 0; viol && k < num; ++k) viol[k] = (v.*m)(list[k]);
                     });
}

// The figures of a solution through the caller's outputs, each the
// figure named beside it.
struct figure_output {
    double* out;
    int32_t figure;
};

int put_figures(ZRQtask_t task, const char* function, int32_t whichsol, std::initializer_list<figure_output> outputs) {
    return task_call(task, function, {{"whichsol", whichsol}}, [&](zarqo::task& t) {
        const solution_figures f = figures_of(t.data, readable(t, whichsol), whichsol);
        for (const figure_output& o : outputs) put(o.out, f[o.figure]);
    });
}

}  // namespace

extern "C" {

int ZRQ_getpviolcon(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol) {
    return violation_query(task, "ZRQ_getpviolcon", "sub", whichsol, num, sub, viol, item_kind::constraint,
                           &violations::primal_constraint);
}
int ZRQ_getpviolvar(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol) {
    return violation_query(task, "ZRQ_getpviolvar", "sub", whichsol, num, sub, viol, item_kind::variable,
                           &violations::primal_variable);
}
int ZRQ_getpviolbarvar(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol) {
    return violation_query(task, "ZRQ_getpviolbarvar", "sub", whichsol, num, sub, viol, item_kind::barvar,
                           &violations::primal_barvar);
}
int ZRQ_getpviolcones(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol) {
    return violation_query(task, "ZRQ_getpviolcones", "sub", whichsol, num, sub, viol, item_kind::cone,
                           &violations::primal_cone);
}
int ZRQ_getpviolacc(ZRQtask_t task, int32_t whichsol, int64_t numaccidx, const int64_t* accidxlist, double* viol) {
    return violation_query(task, "ZRQ_getpviolacc", "accidxlist", whichsol, numaccidx, accidxlist, viol,
                           item_kind::acc, &violations::primal_acc);
}
int ZRQ_getpvioldjc(ZRQtask_t task, int32_t whichsol, int64_t numdjcidx, const int64_t* djcidxlist, double* viol) {
    return violation_query(task, "ZRQ_getpvioldjc", "djcidxlist", whichsol, numdjcidx, djcidxlist, viol,
                           item_kind::djc, &violations::primal_djc);
}
int ZRQ_getdviolcon(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol) {
    return violation_query(task, "ZRQ_getdviolcon", "sub", whichsol, num, sub, viol, item_kind::constraint,
                           &violations::dual_constraint);
}
int ZRQ_getdviolvar(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol) {
    return violation_query(task, "ZRQ_getdviolvar", "sub", whichsol, num, sub, viol, item_kind::variable,
                           &violations::dual_variable);
}
int ZRQ_getdviolbarvar(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol) {
    return violation_query(task, "ZRQ_getdviolbarvar", "sub", whichsol, num, sub, viol, item_kind::barvar,
                           &violations::dual_barvar);
}
int ZRQ_getdviolcones(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol) {
    return violation_query(task, "ZRQ_getdviolcones", "sub", whichsol, num, sub, viol, item_kind::cone,
                           &violations::dual_cone);
}
int ZRQ_getdviolacc(ZRQtask_t task, int32_t whichsol, int64_t numaccidx, const int64_t* accidxlist, double* viol) {
    return violation_query(task, "ZRQ_getdviolacc", "accidxlist", whichsol, numaccidx, accidxlist, viol,
                           item_kind::acc, &violations::dual_acc);
}

int ZRQ_getsolutioninfo(ZRQtask_t task, int32_t whichsol, double* pobj, double* pviolcon, double* pviolvar,
                        double* pviolbarvar, double* pviolcone, double* pviolitg, double* dobj, double* dviolcon,
                        double* dviolvar, double* dviolbarvar, double* dviolcone) {
    return put_figures(task, "ZRQ_getsolutioninfo", whichsol,
                       {{pobj, ZRQ_SOLINF_PRIMAL_OBJ},
                         {pviolcon, ZRQ_SOLINF_MAX_PVIOL_CON},
                         {pviolvar, ZRQ_SOLINF_MAX_PVIOL_VAR},
                         {pviolbarvar, ZRQ_SOLINF_MAX_PVIOL_BARVAR},
                         {pviolcone, ZRQ_SOLINF_MAX_PVIOL_CONE},
                         {pviolitg, ZRQ_SOLINF_MAX_PVIOL_ITG},
                         {dobj, ZRQ_SOLINF_DUAL_OBJ},
                         {dviolcon, ZRQ_SOLINF_MAX_DVIOL_CON},
                         {dviolvar, ZRQ_SOLINF_MAX_DVIOL_VAR},
                         {dviolbarvar, ZRQ_SOLINF_MAX_DVIOL_BARVAR},
                         {dviolcone, ZRQ_SOLINF_MAX_DVIOL_CONE}});
}

int ZRQ_getsolutioninfonew(ZRQtask_t task, int32_t whichsol, double* pobj, double* pviolcon, double* pviolvar,
                           double* pviolbarvar, double* pviolcone, double* pviolacc, double* pvioldjc,
                           double* pviolitg, double* dobj, double* dviolcon, double* dviolvar, double* dviolbarvar,
                           double* dviolcone, double* dviolacc) {
    return put_figures(task, "ZRQ_getsolutioninfonew", whichsol,
                       {{pobj, ZRQ_SOLINF_PRIMAL_OBJ},
                         {pviolcon, ZRQ_SOLINF_MAX_PVIOL_CON},
                         {pviolvar, ZRQ_SOLINF_MAX_PVIOL_VAR},
                         {pviolbarvar, ZRQ_SOLINF_MAX_PVIOL_BARVAR},
                         {pviolcone, ZRQ_SOLINF_MAX_PVIOL_CONE},
                         {pviolacc, ZRQ_SOLINF_MAX_PVIOL_ACC},
                         {pvioldjc, ZRQ_SOLINF_MAX_PVIOL_DJC},
                         {pviolitg, ZRQ_SOLINF_MAX_PVIOL_ITG},
                         {dobj, ZRQ_SOLINF_DUAL_OBJ},
                         {dviolcon, ZRQ_SOLINF_MAX_DVIOL_CON},
                         {dviolvar, ZRQ_SOLINF_MAX_DVIOL_VAR},
                         {dviolbarvar, ZRQ_SOLINF_MAX_DVIOL_BARVAR},
                         {dviolcone, ZRQ_SOLINF_MAX_DVIOL_CONE},
                         {dviolacc, ZRQ_SOLINF_MAX_DVIOL_ACC}});
}

int ZRQ_getprimalsolutionnorms(ZRQtask_t task, int32_t whichsol, double* nrmxc, double* nrmxx, double* nrmbarx) {
    return task_call(task, "ZRQ_getprimalsolutionnorms", {{"whichsol", whichsol}}, [&](zarqo::task& t) {
        const solution& s = readable(t, whichsol);
        put(nrmxc, largest_magnitude(s.xc));
        put(nrmxx, largest_magnitude(s.xx));
        put(nrmbarx, largest_magnitude(s.barx));
    });
}

int ZRQ_getdualsolutionnorms(ZRQtask_t task, int32_t whichsol, double* nrmy, double* nrmslc, double* nrmsuc,
                             double* nrmslx, double* nrmsux, double* nrmsnx, double* nrmbars) {
    return task_call(task, "ZRQ_getdualsolutionnorms", {{"whichsol", whichsol}}, [&](zarqo::task& t) {
        const solution& s = readable(t, whichsol);
        put(nrmy, largest_magnitude(s.y));
        put(nrmslc, largest_magnitude(s.slc));
        put(nrmsuc, largest_magnitude(s.suc));
        put(nrmslx, largest_magnitude(s.slx));
        put(nrmsux, largest_magnitude(s.sux));
        put(nrmsnx, largest_magnitude(s.snx));
        put(nrmbars, largest_magnitude(s.bars));
    });
}

int ZRQ_updatesolutioninfo(ZRQtask_t task, int32_t whichsol) {
    return task_call(task, "ZRQ_updatesolutioninfo", {{"whichsol", whichsol}},
                     [&](zarqo::task& t) { refresh_solution_info(t, whichsol); });
}

}  // extern "C"
