// The primal repair: the least weighted relaxation of the binding bounds
// that makes the task feasible, found by an auxiliary program, written
// into the task, which is then optimized; when that optimization ends
// early, the bounds are restored.
#include <cmath>

#include "calls.hpp"
#include "optimizer.hpp"
#include "program.hpp"

using namespace zarqo;

namespace {

struct weights {
    const double *lc, *uc, *lx, *ux;
};

void require_weights(const char* name, const double* w, int32_t n) {
    for (int32_t k = 0; w && k < n; ++k)
        if (!(w[k] >= 0.0) || std::isinf(w[k]))
            fail(ZRQ_RES_ERR_VALUE, "%s[%d] is %g, not a nonnegative weight.", name, k, w[k]);
}

double weight(const double* w, int32_t k) { return w ? w[k] : 1.0; }

// One relaxation of a binding bound: which item and side, and by how much.
struct relaxation {
    bool constraint;
    int32_t item;
    bool lower;
    double amount = 0.0;
};

// The repair program: the task's rows l <= a x + v_l - v_u <= u and, for
// each variable with a binding bound, l <= x + v_l - v_u <= u, x free;
// each v >= 0 with its weight as cost. The ACC rows have no weights and
// stay as they are. The columns after the variables are the relaxations,
// in the order of `out`.
program repair_program(const program& p, const weights& w, std::vector<relaxation>& out) {
    program r;
    std::vector<int32_t> bound_row(p.numvar, -1);
    r.numcon = p.numcon;
    r.row_lower = p.row_lower;
    r.row_upper = p.row_upper;
    for (int32_t j = 0; j < p.numvar; ++j)
        if (std::isfinite(p.col_lower[j]) || std::isfinite(p.col_upper[j])) {
            bound_row[j] = r.numcon++;
            r.row_lower.push_back(p.col_lower[j]);
            r.row_upper.push_back(p.col_upper[j]);
        }
    for (int32_t j = 0; j < p.numvar; ++j) {
        for (int64_t k = p.starts[j]; k < p.starts[j + 1]; ++k) {
            r.rows.push_back(p.rows[k]);
            r.values.push_back(p.values[k]);
        }
        if (bound_row[j] >= 0) {
            r.rows.push_back(bound_row[j]);
            r.values.push_back(1.0);
        }
        r.add_column(-INFINITY, INFINITY, 0.0);
        r.integer.back() = p.integer[j];
    }
    auto relax = [&](int32_t row, const relaxation& what, double cost) {
        r.rows.push_back(row);
        r.values.push_back(what.lower ? 1.0 : -1.0);
        r.add_column(0.0, INFINITY, cost);
        out.push_back(what);
    };
    for (int32_t i = 0; i < p.constraints(); ++i) {
        if (std::isfinite(p.row_lower[i])) relax(i, {true, i, true}, weight(w.lc, i));
        if (std::isfinite(p.row_upper[i])) relax(i, {true, i, false}, weight(w.uc, i));
    }
    for (int32_t j = 0; j < p.numvar; ++j) {
        if (std::isfinite(p.col_lower[j])) relax(bound_row[j], {false, j, true}, weight(w.lx, j));
        if (std::isfinite(p.col_upper[j])) relax(bound_row[j], {false, j, false}, weight(w.ux, j));
    }
    return r;
}

void apply(task& t, const relaxation& change) {
    bound& b = (change.constraint ? t.data.con_bounds : t.data.var_bounds)[change.item];
    if (change.lower)
        b.lower -= change.amount;
    else
        b.upper += change.amount;
    if (b.key == ZRQ_BK_FX && b.lower != b.upper) b.key = ZRQ_BK_RA;
    emit(t, ZRQ_STREAM_LOG,
         text("Repair: the %s bound of %s %d relaxed by %.10g to %.10g.\n", change.lower ? "lower" : "upper",
              change.constraint ? "constraint" : "variable", change.item, change.amount,
              change.lower ? b.lower : b.upper));
}

void repair(task& t, const weights& w) {
    task_data& d = t.data;
    require_weights("wlc", w.lc, d.numcon);
    require_weights("wuc", w.uc, d.numcon);
    require_weights("wlx", w.lx, d.numvar);
    require_weights("wux", w.ux, d.numvar);
    require_optimizable(d);

    const program p = program_of(d);
    std::vector<relaxation> changes;
    const program r = repair_program(p, w, changes);
    quiet_events quiet;
    const answer a = solve(r, quiet);
    if (a.status != outcome::optimal) fail(ZRQ_RES_TRM_STALL, "The repair program could not be solved.");
    // The repair stands only when the repaired task is solved.
    struct restore_unless_solved {
        task_data& d;
        const bounds cons, vars;
        bool solved = false;
        ~restore_unless_solved() {
            if (solved) return;
            d.con_bounds = cons;
            d.var_bounds = vars;
        }
    } original{d, d.con_bounds, d.var_bounds};
    double total = 0.0;
    int32_t changed = 0;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        relaxation change = changes[k];
        change.amount = a.x[p.numvar + k];
        if (!(change.amount > 0.0)) continue;
        total += change.amount * r.cost[p.numvar + k];
        ++changed;
        apply(t, change);
    }
    emit(t, ZRQ_STREAM_LOG, text("Repair: %d bounds relaxed, weighted total %.10g.\n", changed, total));
    const int32_t trmcode = optimize_task(t);
    if (trmcode != ZRQ_RES_OK) fail(trmcode, "The optimization of the repaired task ended early.");
    original.solved = true;
}

}  // namespace

extern "C" {

int ZRQ_primalrepair(ZRQtask_t task, const double* wlc, const double* wuc, const double* wlx, const double* wux) {
    return task_call(task, "ZRQ_primalrepair", {{"wlc", wlc}, {"wuc", wuc}, {"wlx", wlx}, {"wux", wux}},
                     [&](zarqo::task& t) { repair(t, {wlc, wuc, wlx, wux}); });
}

}  // extern "C"
