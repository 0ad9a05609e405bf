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

// The largest absolute entry, 0 for an empty array: {-4, 3} gives 4.
double largest_magnitude(const std::vector<double>& values) {
    double m = 0.0;
    for (double v : values) m = std::max(m, std::fabs(v));
    return m;
}

// The same over all blocks, with the inner call picking the overload above. Packed triangles need
// no special care, because an entry's mirror image has the same magnitude and cannot change the
// maximum.
double largest_magnitude(const std::vector<std::vector<double>>& blocks) {
    double m = 0.0;
    for (const std::vector<double>& b : blocks) m = std::max(m, largest_magnitude(b));
    return m;
}

}  // namespace

// Computes all figures in one go, with a single violations object serving each measure. The result
// is indexed by the ZRQ_SOLINF_* codes, which put_figures and refresh_solution_info both rely on.
solution_figures figures_of(const task_data& d, const solution& s, int32_t whichsol) {
    violations v(d, s, whichsol);
    solution_figures f{};
    f[ZRQ_SOLINF_PRIMAL_OBJ] = primal_objective(d, s);
    f[ZRQ_SOLINF_DUAL_OBJ] = dual_objective(d, s, whichsol);
    // Each row ties a figure to its measure and to the number of items it runs over. A wrong count
    // would skip items or run past them, so the two must change together. Integrality runs over
    // all variables, and it and DJC have a primal row only.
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

// readable refuses an undefined solution and fits the arrays before they are measured. All figures
// are ready before the first item is stored, so a failure while computing leaves the stored items
// as they were.
void refresh_solution_info(task& t, int32_t whichsol) {
    const solution_figures f = figures_of(t.data, readable(t, whichsol), whichsol);
    // The loop counter doubles as the figure code, which requires the codes to run from 0 to
    // solution_figure_count - 1.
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
                         // Called for its effect, the result being dropped: a selector of none is
                         // refused before the list is looked at. Whether the solution is defined
                         // is settled only by readable below, after the list checks.
                         fitted(t, whichsol);
                         // The count is checked before the array, and the array before its
                         // entries, since each step uses the one before it.
                         require_count("num", num);
                         require_array(list_name, list, num);
                         const int64_t end = item_count(t.data, kind);
                         // A pass of its own, so that a bad index leaves viol untouched. With 5
                         // constraints and the list {0, 1, 9} the call fails on 9 before anything
                         // is written for 0 and 1.
                         for (N k = 0; k < num; ++k) require_index(list_name, list[k], end);
                         violations v(t.data, readable(t, whichsol), whichsol);
                         // A null viol skips the writing, but the checks above have still run. An
                         // index listed twice is measured twice, so {2, 2} gives two equal values.
                         for (N k = 0; viol && k < num; ++k) viol[k] = (v.*m)(list[k]);
                     });
}

// The figures of a solution through the caller's outputs, each the
// figure named beside it.
struct figure_output {
    // Belongs to the caller; the figure code beside it selects the value it receives.
    double* out;
    int32_t figure;
};

// Computes the complete set of figures, however few are asked for, and only then writes to the
// outputs. Each output carries its code, so their order does not matter. The list's storage lasts
// only for the caller's return statement and must not be kept.
int put_figures(ZRQtask_t task, const char* function, int32_t whichsol, std::initializer_list<figure_output> outputs) {
    return task_call(task, function, {{"whichsol", whichsol}}, [&](zarqo::task& t) {
        const solution_figures f = figures_of(t.data, readable(t, whichsol), whichsol);
        for (const figure_output& o : outputs) put(o.out, f[o.figure]);
    });
}

}  // namespace

// The exported violation queries, one line each: the list's count and
// item types, its name, the items it indexes and what is measured.
#define ZRQ_VIOLATIONS(api, N, I, list, kind, measure)                                               \
    int ZRQ_##api(ZRQtask_t task, int32_t whichsol, N num, const I* list, double* viol) {            \
        return violation_query(task, "ZRQ_" #api, #list, whichsol, num, list, viol, item_kind::kind, \
                               &violations::measure);                                                \
    }

extern "C" {

// This line defines ZRQ_getpviolcon, which takes an int32_t count and an int32_t list called sub,
// checks the entries against the constraint count and measures primal_constraint. The list name is
// also passed as text, so it should match the parameter name callers know. The acc and djc lists
// use int64_t. No semicolon follows, as each line expands to a whole function.
ZRQ_VIOLATIONS(getpviolcon, int32_t, int32_t, sub, constraint, primal_constraint)
ZRQ_VIOLATIONS(getpviolvar, int32_t, int32_t, sub, variable, primal_variable)
ZRQ_VIOLATIONS(getpviolbarvar, int32_t, int32_t, sub, barvar, primal_barvar)
ZRQ_VIOLATIONS(getpviolcones, int32_t, int32_t, sub, cone, primal_cone)
ZRQ_VIOLATIONS(getpviolacc, int64_t, int64_t, accidxlist, acc, primal_acc)
ZRQ_VIOLATIONS(getpvioldjc, int64_t, int64_t, djcidxlist, djc, primal_djc)
ZRQ_VIOLATIONS(getdviolcon, int32_t, int32_t, sub, constraint, dual_constraint)
ZRQ_VIOLATIONS(getdviolvar, int32_t, int32_t, sub, variable, dual_variable)
ZRQ_VIOLATIONS(getdviolbarvar, int32_t, int32_t, sub, barvar, dual_barvar)
ZRQ_VIOLATIONS(getdviolcones, int32_t, int32_t, sub, cone, dual_cone)
ZRQ_VIOLATIONS(getdviolacc, int64_t, int64_t, accidxlist, acc, dual_acc)

int ZRQ_getsolutioninfo(ZRQtask_t task, int32_t whichsol, double* pobj, double* pviolcon, double* pviolvar,
                        double* pviolbarvar, double* pviolcone, double* pviolitg, double* dobj, double* dviolcon,
                        double* dviolvar, double* dviolbarvar, double* dviolcone) {
    // The outputs are all double*, so the compiler cannot notice a pointer paired with the wrong
    // code; check each pair against the parameter list when changing it. The ACC and DJC
    // violations have no output here.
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
    // Adds pviolacc, pvioldjc and dviolacc to the outputs of ZRQ_getsolutioninfo. Both go through
    // figures_of, so the figures they share are computed the same way.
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
        // Read through readable, so the norms cover arrays fitted to the items held now, and an
        // undefined solution is refused before an output is written.
        const solution& s = readable(t, whichsol);
        put(nrmxc, largest_magnitude(s.xc));
        put(nrmxx, largest_magnitude(s.xx));
        // One number for all PSD variables together: the largest entry in magnitude over their
        // triangles.
        put(nrmbarx, largest_magnitude(s.barx));
    });
}

int ZRQ_getdualsolutionnorms(ZRQtask_t task, int32_t whichsol, double* nrmy, double* nrmslc, double* nrmsuc,
                             double* nrmslx, double* nrmsux, double* nrmsnx, double* nrmbars) {
    return task_call(task, "ZRQ_getdualsolutionnorms", {{"whichsol", whichsol}}, [&](zarqo::task& t) {
        // Each dual array gets a maximum of its own, so the lower and upper parts stay apart: slc
        // {0, 2} and suc {5, 0} give 2 and 5, not a norm of their difference.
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

// Stores the figures as values. A later change to the solution does not alter them by itself, so
// call this again before reading the items.
int ZRQ_updatesolutioninfo(ZRQtask_t task, int32_t whichsol) {
    return task_call(task, "ZRQ_updatesolutioninfo", {{"whichsol", whichsol}},
                     [&](zarqo::task& t) { refresh_solution_info(t, whichsol); });
}

}  // extern "C"
