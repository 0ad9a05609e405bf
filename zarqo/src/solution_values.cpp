/*
 * Evaluates a task's linear, quadratic and PSD terms at a given solution, giving row values,
 * objective parts and the sums the duals must match. PSD coefficients come in two forms, weighted
 * sums of stored matrices and block triplets, and both are walked wherever such coefficients
 * count. Their entries end in entry_dot when a number is wanted and in add_entry when a dense
 * matrix is. Nothing here checks indices or sizes, so the solution's arrays must already fit the
 * task. ACC rows share one running numbering, which also indexes doty.
 */
#include "solution_values.hpp"

namespace zarqo {
namespace {

// f(i, j, value) for every lower-triangle entry of a weighted sum's
// matrices, each value times its term's weight.
template <class F>
void for_each_weighted(const symmat_store& matrices, const weighted_sum& terms, F&& f) {
    // An entry position held by several matrices is reported once per term, so f has to accumulate
    // and not assign.
    for (const psd_term& t : terms)
        matrices.for_each(t.matidx, [&](int32_t i, int32_t j, double v) { f(i, j, t.weight * v); });
}

// <M, X> of one lower-triangle entry of M with the packed X.
double entry_dot(int32_t d, int32_t i, int32_t j, double v, const std::vector<double>& x) {
    // An entry off the diagonal stands for two equal ones. With d = 2, the value 3 at (1, 0) and
    // x[1] = 0.5 the result is 2 * 3 * 0.5 = 3. It needs i >= j, as packed_index does.
    return (i == j ? 1.0 : 2.0) * v * x[packed_index(d, i, j)];
}

// The weighted sum is never formed as a matrix; each entry goes straight into the total. x must be
// packed with the order of barvar, and an empty sum gives 0.
double sum_dot(const task_data& d, const weighted_sum& terms, int32_t barvar, const std::vector<double>& x) {
    const int32_t dim = d.barvars.dims[barvar];
    double sum = 0.0;
    for_each_weighted(d.symmats, terms, [&](int32_t i, int32_t j, double v) { sum += entry_dot(dim, i, j, v, x); });
    return sum;
}

// Adds a lower-triangle entry's value to both triangles of dense m.
void add_entry(std::vector<double>& m, int32_t d, int32_t i, int32_t j, double value) {
    // The offset is computed in 64 bits because an order of 50000 already gives 2.5e9 positions. A
    // diagonal entry is its own mirror image and must be added only once.
    m[i + int64_t{j} * d] += value;
    if (i != j) m[j + int64_t{i} * d] += value;
}

// Adds factor times the PSD coefficients of one row (weighted sums and
// block triplets) to the dense matrices of their variables.
template <class Row>
void add_row(const task_data& d, const weighted_sums<Row>& sums, const block_triplets<Row>& blocks, Row row,
             double factor, std::vector<std::vector<double>>& out) {
    // A row whose dual is zero contributes nothing, which saves walking its coefficients.
    if (factor == 0.0) return;
    sums.for_each_in_row(row, [&](int32_t j, const weighted_sum& terms) {
        const int32_t dim = d.barvars.dims[j];
        for_each_weighted(d.symmats, terms,
                          [&](int32_t i, int32_t k, double v) { add_entry(out[j], dim, i, k, factor * v); });
    });
    blocks.for_each_in_row(row, [&](int32_t j, int32_t k, int32_t l, double v) {
        add_entry(out[j], d.barvars.dims[j], k, l, factor * v);
    });
}

}  // namespace

// For d = 2 the packed values 1, 2, 3 become 1, 2, 2, 3.
std::vector<double> unpacked(const std::vector<double>& packed, int32_t d) {
    std::vector<double> m(int64_t{d} * d, 0.0);
    for (int32_t j = 0; j < d; ++j)
        for (int32_t i = j; i < d; ++i) add_entry(m, d, i, j, packed[packed_index(d, i, j)]);
    return m;
}

// A running sum: ACCs of 3 and 2 rows give 0, 3, 5, so ACC k owns the rows from starts[k] up to
// but not including starts[k + 1].
std::vector<int64_t> acc_row_starts(const acc_store& accs) {
    std::vector<int64_t> starts(accs.count() + 1, 0);
    for (int64_t k = 0; k < accs.count(); ++k) starts[k + 1] = starts[k] + accs[k].rows();
    return starts;
}

double afe_value(const task_data& d, const solution& s, int64_t afe) {
    const afe_store& afes = d.afes;
    double value = afes.g[afe];
    afes.f.for_each_in_row(afe, [&](int32_t var, double v) { value += v * s.xx[var]; });
    afes.barf.for_each_in_row(afe,
                              [&](int32_t j, const weighted_sum& terms) { value += sum_dot(d, terms, j, s.barx[j]); });
    afes.barf_blocks.for_each_in_row(afe, [&](int32_t j, int32_t k, int32_t l, double v) {
        value += entry_dot(d.barvars.dims[j], k, l, v, s.barx[j]);
    });
    return value;
}

std::vector<double> acc_activity(const task_data& d, const solution& s, int64_t accidx) {
    const acc& a = d.accs[accidx];
    std::vector<double> rows(a.rows());
    // Several rows may name the same AFE; each subtracts its own b. Here r counts within the ACC,
    // unlike the row of for_each_row below.
    for (int64_t r = 0; r < a.rows(); ++r) rows[r] = afe_value(d, s, a.afe[r]) - a.b[r];
    return rows;
}

std::vector<double> acc_activities(const task_data& d, const solution& s) {
    std::vector<double> rows(d.accs.rows());
    d.accs.for_each_row([&](int64_t row, int64_t afe, double b) { rows[row] = afe_value(d, s, afe) - b; });
    return rows;
}

// The objective's PSD coefficients are kept like those of a constraint, under the single row
// objective_row, which is why the row walks serve here too.
double barc_dot(const task_data& d, const solution& s) {
    double sum = 0.0;
    d.bars.c.sums().for_each_in_row(bar_store::objective_row, [&](int32_t j, const weighted_sum& terms) {
        sum += sum_dot(d, terms, j, s.barx[j]);
    });
    d.bars.c_blocks.for_each_in_row(bar_store::objective_row, [&](int32_t j, int32_t k, int32_t l, double v) {
        sum += entry_dot(d.barvars.dims[j], k, l, v, s.barx[j]);
    });
    return sum;
}

double acc_dual_objective(const task_data& d, const solution& s) {
    double sum = 0.0;
    // A row with doty 2, b 3 and g 1 adds 4.
    d.accs.for_each_row([&](int64_t row, int64_t afe, double b) { sum += s.doty[row] * (b - d.afes.g[afe]); });
    return sum;
}

std::vector<double> reduced_cost_targets(const task_data& d, const solution& s) {
    std::vector<double> target = d.obj.c;
    d.quad.objective.multiply_add(s.xx.data(), target.data());
    // A is walked by columns, so e.index is the constraint whose dual applies.
    for (int32_t j = 0; j < d.numvar; ++j)
        for (const entry& e : d.a.column(j)) target[j] -= e.value * s.y[e.index];
    std::vector<double> qx;
    for (int32_t i = 0; i < d.numcon; ++i) {
        if (d.quad.constraints[i].empty() || s.y[i] == 0.0) continue;
        // multiply_add adds to what the vector holds, as the call on target above relies on, so qx
        // must be cleared for each constraint.
        qx.assign(d.numvar, 0.0);
        d.quad.constraints[i].multiply_add(s.xx.data(), qx.data());
        for (int32_t j = 0; j < d.numvar; ++j) target[j] -= s.y[i] * qx[j];
    }
    d.accs.for_each_row([&](int64_t row, int64_t afe, double) {
        d.afes.f.for_each_in_row(afe, [&](int32_t var, double v) { target[var] -= s.doty[row] * v; });
    });
    return target;
}

std::vector<std::vector<double>> bars_targets(const task_data& d, const solution& s) {
    std::vector<std::vector<double>> target(d.barvars.count());
    for (int32_t j = 0; j < d.barvars.count(); ++j) {
        // Taken as 64 bits so that dim * dim cannot overflow a 32-bit int.
        const int64_t dim = d.barvars.dims[j];
        target[j].assign(dim * dim, 0.0);
    }
    // The objective enters with factor 1, constraints with -y and ACC rows with -doty, all
    // accumulated in the same dense matrices.
    add_row(d, d.bars.c.sums(), d.bars.c_blocks, bar_store::objective_row, 1.0, target);
    for (int32_t i = 0; i < d.numcon; ++i) add_row(d, d.bars.a.sums(), d.bars.a_blocks, i, -s.y[i], target);
    d.accs.for_each_row([&](int64_t row, int64_t afe, double) {
        add_row(d, d.afes.barf, d.afes.barf_blocks, afe, -s.doty[row], target);
    });
    return target;
}

}  // namespace zarqo
