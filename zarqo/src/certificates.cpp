/*
 * Proves infeasibility by building a homogeneous linear program in which zero is always feasible
 * and any objective past zero is a certificate. Both functions fill the program through
 * push_column, solve it silently with solve_continuous and let optimal_beyond judge the result. An
 * empty result means only that no certificate was established, since a solver that stalls gives
 * one too. The auxiliary programs have no quadratic terms, so solve_continuous takes its simplex
 * branch and does not call back into this code.
 */
#include "certificates.hpp"

#include <cmath>
#include <utility>

namespace zarqo {
namespace {

// The certificates are scaled to entries of at most 1, so an objective
// this far past zero is no rounding error.
constexpr double certain = 1e-7;

using column_entries = std::vector<std::pair<int32_t, double>>;

void push_column(program& q, const column_entries& entries, double lower, double upper, double cost) {
    for (const auto& [row, value] : entries) {
        q.rows.push_back(row);
        q.values.push_back(value);
    }
    q.add_column(lower, upper, cost);
}

bool optimal_beyond(const answer& a, const program& q, double sign) {
    if (a.status != outcome::optimal) return false;
    double value = 0.0;
    for (int32_t j = 0; j < q.numvar; ++j) value += q.cost[j] * a.x[j];
    return sign * value > certain;
}

}  // namespace

// Searches for the multipliers as columns boxed in [0, 1], which keeps the program bounded and
// loses nothing, as any certificate can be scaled into the box. For x >= 3 and x <= 1 the columns
// have entries 1 and -1 and costs 3 and -1; both at 1 cancel in the row and give the objective 2.
std::optional<farkas> primal_infeasibility_certificate(const program& p) {
    // Rows of A'; the program's rows are the variables of p.
    std::vector<column_entries> a_rows(p.numcon);
    for (int32_t j = 0; j < p.numvar; ++j)
        for (int64_t k = p.starts[j]; k < p.starts[j + 1]; ++k) a_rows[p.rows[k]].push_back({j, p.values[k]});

    program q;
    q.numcon = p.numvar;
    q.row_lower.assign(p.numvar, 0.0);
    q.row_upper.assign(p.numvar, 0.0);
    q.maximize = true;
    // Which multiplier each column of q is: (array, item).
    enum which { slc, suc, slx, sux };
    // Runs parallel to the columns of q: add extends both, so a.x[k] is the multiplier that
    // meaning[k] names.
    std::vector<std::pair<which, int32_t>> meaning;
    auto add = [&](which w, int32_t item, const column_entries& entries, double cost) {
        push_column(q, entries, 0.0, 1.0, cost);
        meaning.push_back({w, item});
    };
    for (int32_t i = 0; i < p.numcon; ++i) {
        column_entries negated = a_rows[i];
        for (auto& e : negated) e.second = -e.second;
        // An infinite bound gets no column, and its multiplier stays zero in the result.
        if (std::isfinite(p.row_lower[i])) add(slc, i, a_rows[i], p.row_lower[i]);
        if (std::isfinite(p.row_upper[i])) add(suc, i, negated, -p.row_upper[i]);
    }
    for (int32_t j = 0; j < p.numvar; ++j) {
        if (std::isfinite(p.col_lower[j])) add(slx, j, {{j, 1.0}}, p.col_lower[j]);
        if (std::isfinite(p.col_upper[j])) add(sux, j, {{j, -1.0}}, -p.col_upper[j]);
    }

    quiet_events quiet;
    const answer a = solve_continuous(q, quiet);
    if (!optimal_beyond(a, q, 1.0)) return std::nullopt;
    farkas f{std::vector<double>(p.numcon), std::vector<double>(p.numcon), std::vector<double>(p.numvar),
             std::vector<double>(p.numvar)};
    // Indexed by the enumerators of which, so the order here must match theirs.
    std::vector<double>* arrays[] = {&f.slc, &f.suc, &f.slx, &f.sux};
    for (std::size_t k = 0; k < meaning.size(); ++k) (*arrays[meaning[k].first])[meaning[k].second] = a.x[k];
    return f;
}

std::optional<std::vector<double>> dual_infeasibility_certificate(const program& p) {
    // Rows: Ad within the recession cone of the row bounds, then Qd = 0
    // over the variables that Q involves.
    std::vector<int32_t> q_row(p.numvar, -1);
    // Variables get their rows in order of first appearance: with 3 constraints, a first term (5,
    // 2) gives variable 5 row 3 and variable 2 row 4.
    int32_t q_rows = 0;
    for (const qterm& t : p.q)
        for (int32_t v : {t.i, t.j})
            if (q_row[v] < 0) q_row[v] = p.numcon + q_rows++;
    std::vector<column_entries> columns(p.numvar);
    for (int32_t j = 0; j < p.numvar; ++j)
        for (int64_t k = p.starts[j]; k < p.starts[j + 1]; ++k) columns[j].push_back({p.rows[k], p.values[k]});
    // A term off the diagonal stands for two entries of the symmetric Q, a diagonal term for one.
    for (const qterm& t : p.q) {
        columns[t.j].push_back({q_row[t.i], t.value});
        if (t.i != t.j) columns[t.i].push_back({q_row[t.j], t.value});
    }

    program q;
    q.numcon = p.numcon + q_rows;
    for (int32_t i = 0; i < p.numcon; ++i) {
        q.row_lower.push_back(std::isfinite(p.row_lower[i]) ? 0.0 : -INFINITY);
        q.row_upper.push_back(std::isfinite(p.row_upper[i]) ? 0.0 : INFINITY);
    }
    // The added rows get zero for both bounds, which makes them the equations Qd = 0.
    q.row_lower.resize(q.numcon, 0.0);
    q.row_upper.resize(q.numcon, 0.0);
    q.maximize = p.maximize;
    for (int32_t j = 0; j < p.numvar; ++j) {
        // A finite bound blocks movement towards it: x >= 0 alone leaves d in [0, 1], and bounds
        // on both sides fix d at 0. The limits of 1 keep the program bounded.
        push_column(q, columns[j], std::isfinite(p.col_lower[j]) ? 0.0 : -1.0,
                    std::isfinite(p.col_upper[j]) ? 0.0 : 1.0, p.cost[j]);
    }

    quiet_events quiet;
    const answer a = solve_continuous(q, quiet);
    if (!optimal_beyond(a, q, p.maximize ? 1.0 : -1.0)) return std::nullopt;
    return a.x;
}

}  // namespace zarqo
