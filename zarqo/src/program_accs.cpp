// The linear ACCs of a task as rows of its program, below the constraints.
#include <climits>
#include <cmath>

#include "calls.hpp"
#include "program.hpp"

namespace zarqo {
namespace {

struct row_bounds {
    double lower, upper;
};

// Where F x may lie for a row value F x + g - b in the domain.
row_bounds bounds_of(int32_t domain_type, double rhs) {
    switch (domain_type) {
        case ZRQ_DOMAIN_RPLUS: return {rhs, INFINITY};
        case ZRQ_DOMAIN_RMINUS: return {-INFINITY, rhs};
        case ZRQ_DOMAIN_RZERO: return {rhs, rhs};
        default: return {-INFINITY, INFINITY};
    }
}

struct acc_entry {
    int32_t row;
    int32_t var;
    double value;
};

}  // namespace

void add_acc_rows(program& p, const task_data& d) {
    const int64_t rows = d.accs.rows();
    if (rows == 0) return;
    if (rows > INT32_MAX - p.numcon)
        fail(ZRQ_RES_ERR_SIZE, "The %d constraints and %lld ACC rows are too many rows to solve.", p.numcon,
             static_cast<long long>(rows));

    // The F rows of the AFEs, row by row, and the bounds of each row.
    std::vector<acc_entry> entries;
    std::vector<int32_t> vars;
    std::vector<double> values;
    int32_t row = p.numcon;
    for (const acc& a : d.accs.all()) {
        const int32_t type = d.domains.domains[a.domain].type;
        for (int64_t r = 0; r < a.rows(); ++r, ++row) {
            const int64_t afe = a.afe[r];
            const row_bounds b = bounds_of(type, a.b[r] - d.afes.g[afe]);
            p.row_lower.push_back(b.lower);
            p.row_upper.push_back(b.upper);
            const int32_t n = d.afes.f.row_nonzeros(afe);
            vars.resize(n);
            values.resize(n);
            d.afes.f.write_row(afe, vars.data(), values.data());
            for (int32_t k = 0; k < n; ++k) entries.push_back({row, vars[k], values[k]});
        }
    }

    // Each column: A's entries, then the ACC rows' in row order (a stable
    // counting sort of the entries by variable).
    std::vector<int64_t> added(p.numvar + 1, 0);
    for (const acc_entry& e : entries) ++added[e.var + 1];
    for (int32_t j = 0; j < p.numvar; ++j) added[j + 1] += added[j];
    std::vector<int64_t> starts(p.numvar + 1, 0);
    for (int32_t j = 0; j <= p.numvar; ++j) starts[j] = p.starts[j] + added[j];
    std::vector<int32_t> merged_rows(starts[p.numvar]);
    std::vector<double> merged_values(starts[p.numvar]);
    std::vector<int64_t> next(p.numvar);
    for (int32_t j = 0; j < p.numvar; ++j) {
        int64_t at = starts[j];
        for (int64_t k = p.starts[j]; k < p.starts[j + 1]; ++k, ++at) {
            merged_rows[at] = p.rows[k];
            merged_values[at] = p.values[k];
        }
        next[j] = at;
    }
    for (const acc_entry& e : entries) {
        merged_rows[next[e.var]] = e.row;
        merged_values[next[e.var]++] = e.value;
    }
    p.starts = std::move(starts);
    p.rows = std::move(merged_rows);
    p.values = std::move(merged_values);
    p.numcon = row;
    p.numacc_rows = static_cast<int32_t>(rows);
}

}  // namespace zarqo
