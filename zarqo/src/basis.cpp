// The basis of the basic solution: its factor, solves with it, and the
// norms of it and of its inverse.
#include <algorithm>
#include <cmath>

#include "basis.hpp"
#include "calls.hpp"

namespace zarqo {

// The factor is built from the present keys and matrix and returned without being stored in the
// task. B is held densely, so memory grows with the square of the number of constraints.
std::shared_ptr<basis_factor> factor_basis(const task_data& d) {
    const solution& s = d.sols.defined(ZRQ_SOL_BAS);
    auto f = std::make_shared<basis_factor>();
    const int32_t m = d.numcon;
    f->numcon = m;
    // Constraints are numbered from 0 and variables from m, so one list can hold both. With m = 3,
    // basic constraint 1 and basic variables 0 and 2 give the items 1, 3, 5.
    for (int32_t i = 0; i < m; ++i)
        if (s.skc[i] == ZRQ_SK_BAS) f->items.push_back(i);
    for (int32_t j = 0; j < d.numvar; ++j)
        if (s.skx[j] == ZRQ_SK_BAS) f->items.push_back(m + j);
    // B must be square, and the loop below reads items[0] to items[m - 1], so the count is settled
    // first.
    if (static_cast<int64_t>(f->items.size()) != m)
        fail(ZRQ_RES_ERR_BASIS, "The basic solution has %zu basic items for %d constraints.", f->items.size(), m);
    // One factor is widened before multiplying, as m * m leaves int32_t from m = 46341 on.
    f->dense.assign(static_cast<std::size_t>(m) * m, 0.0);
    for (int32_t k = 0; k < m; ++k) {
        double* column = f->dense.data() + static_cast<std::size_t>(k) * m;
        const int32_t item = f->items[k];
        // A constraint's column is that of -I, a single -1 in its own row. A variable's column is
        // copied from A, and the rows it has no entry in keep the zero set above.
        if (item < m)
            column[item] = -1.0;
        else
            for (const entry& e : d.a.column(item - m)) column[e.index] = e.value;
    }
    if (!f->lu.factor(f->dense, m)) fail(ZRQ_RES_ERR_BASIS, "The basis of the basic solution is singular.");
    return f;
}

}  // namespace zarqo

using namespace zarqo;

namespace {

// sub and val carry the right-hand side in and the solution out. Input values stand at their
// positions, not packed: with m = 3, numnz = 1, sub[0] = 2 and val[2] = 4 the right-hand side is
// (0, 0, 4).
void solve_with(const task& t, int32_t transp, int32_t numnz, int32_t* sub, double* val, int32_t* numnzout) {
    const int32_t m = t.data.numcon;
    // The vectors here have length m, so a factor made for another number of constraints cannot be
    // used.
    if (!t.basis || t.basis->numcon != m)
        fail(ZRQ_RES_ERR_BASIS, "No basis of this task is factored: ZRQ_initbasissolve comes first.");
    if (transp != ZRQ_TRANSPOSE_NO && transp != ZRQ_TRANSPOSE_YES)
        fail(ZRQ_RES_ERR_VALUE, "Argument transp is %d, neither 0 nor 1.", transp);
    require_count("numnz", numnz);
    if (numnz > m) fail(ZRQ_RES_ERR_SIZE, "Argument numnz is %d, above the %d constraints.", numnz, m);
    // Both arrays need room for m entries whatever numnz is, because the solution may be nonzero
    // everywhere.
    require_array("sub", sub, m);
    require_array("val", val, m);
    std::vector<double> b(m, 0.0);
    std::vector<bool> seen(m);
    for (int32_t k = 0; k < numnz; ++k) {
        require_index("sub", sub[k], m);
        if (seen[sub[k]]) fail(ZRQ_RES_ERR_INCONSISTENT, "Position %d stands twice in sub.", sub[k]);
        seen[sub[k]] = true;
        b[sub[k]] = val[sub[k]];
    }
    if (transp == ZRQ_TRANSPOSE_NO)
        t.basis->lu.solve(b.data());
    else
        t.basis->lu.solve_transposed(b.data());
    // val is overwritten in full, while sub gets just the positions of the nonzeros, ascending.
    // Entries of sub from numnzout on keep their old contents. Only an exact 0.0 counts as zero.
    int32_t nonzeros = 0;
    for (int32_t i = 0; i < m; ++i) {
        val[i] = b[i];
        if (b[i] != 0.0) sub[nonzeros++] = i;
    }
    put(numnzout, nonzeros);
}

// The 1-norms of B and of its inverse, the largest column sums.
void condition(const task_data& d, double* nrmbasis, double* nrminvbasis) {
    // The basis is factored afresh, so no earlier ZRQ_initbasissolve is needed and the factor
    // stored in the task stays as it is.
    const std::shared_ptr<basis_factor> f = factor_basis(d);
    const int32_t m = f->numcon;
    double norm = 0.0, inverse_norm = 0.0;
    std::vector<double> column(m);
    for (int32_t k = 0; k < m; ++k) {
        double sum = 0.0;
        for (int32_t i = 0; i < m; ++i) sum += std::fabs(f->dense[static_cast<std::size_t>(k) * m + i]);
        norm = std::max(norm, sum);
        // Solving with the k-th unit vector gives column k of the inverse. The solve overwrites
        // the vector, so it is cleared on each round.
        std::fill(column.begin(), column.end(), 0.0);
        column[k] = 1.0;
        f->lu.solve(column.data());
        sum = 0.0;
        for (double v : column) sum += std::fabs(v);
        inverse_norm = std::max(inverse_norm, sum);
    }
    put(nrmbasis, norm);
    put(nrminvbasis, inverse_norm);
}

}  // namespace

extern "C" {

int ZRQ_initbasissolve(ZRQtask_t task, int32_t* basis) {
    return task_call(task, "ZRQ_initbasissolve", {{"basis", basis}}, [&](zarqo::task& t) {
        std::shared_ptr<basis_factor> f = factor_basis(t.data);
        // The caller's array needs one entry per constraint. The numbers tell which item each
        // position of a solve belongs to.
        if (basis) std::copy(f->items.begin(), f->items.end(), basis);
        // The new factor is stored last, so a basis that cannot be factored leaves the earlier one
        // in place.
        t.basis = std::move(f);
    });
}

int ZRQ_solvewithbasis(ZRQtask_t task, int32_t transp, int32_t numnz, int32_t* sub, double* val,
                       int32_t* numnzout) {
    return task_call(task, "ZRQ_solvewithbasis",
                     {{"transp", transp}, {"numnz", numnz}, {"sub", sub}, {"val", val}, {"numnzout", numnzout}},
                     [&](zarqo::task& t) { solve_with(t, transp, numnz, sub, val, numnzout); });
}

int ZRQ_basiscond(ZRQtask_t task, double* nrmbasis, double* nrminvbasis) {
    return task_call(task, "ZRQ_basiscond", {{"nrmbasis", nrmbasis}, {"nrminvbasis", nrminvbasis}},
                     [&](zarqo::task& t) { condition(t.data, nrmbasis, nrminvbasis); });
}

}  // extern "C"
