// The solutions a task holds, one per selector (ITR, BAS, ITG), and what
// the last optimization reported.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zarqo.h"

namespace zarqo {

// The items a solution has values for.
struct item_counts {
    int32_t numcon = 0;
    int32_t numvar = 0;
    int32_t numcone = 0;
    int64_t accntot = 0;
    std::vector<int64_t> barvar_lengths;  // the packed length of each PSD variable
};

struct solution {
    bool defined = false;
    int32_t prosta = ZRQ_PRO_STA_UNKNOWN;
    int32_t solsta = ZRQ_SOL_STA_UNKNOWN;
    std::vector<int32_t> skc, skx, skn;
    std::vector<double> xc, xx, y, slc, suc;  // per constraint (xc, y, slc, suc) or variable (xx)
    std::vector<double> slx, sux, snx;        // per variable
    std::vector<double> doty;                 // per ACC row
    // Per PSD variable, its packed lower triangle (column by column).
    std::vector<std::vector<double>> barx, bars;
    // The integer solution's dual objective: the best bound proved.
    double bound = 0.0;

    // Defined, with zero values, unknown keys and statuses.
    void reset(const item_counts& n);
    // Every array to the items held now. The arrays follow their items as
    // they change; this only guards against a store changed behind them.
    void fit(const item_counts& n);
    int64_t bytes() const;
    bool is_certificate() const {
        return solsta == ZRQ_SOL_STA_PRIM_INFEAS_CER || solsta == ZRQ_SOL_STA_DUAL_INFEAS_CER;
    }
};

constexpr int num_solutions = 3;

// The last optimization, for the summaries.
struct optimizer_run {
    bool ran = false;
    std::string solver;
    int64_t iterations = 0;
    int64_t nodes = 0;
    double seconds = 0.0;
    int32_t trmcode = ZRQ_RES_OK;
};

struct solutions {
    std::array<solution, num_solutions> slots;
    optimizer_run last_run;

    // Unknown selectors fail with ZRQ_RES_ERR_VALUE.
    solution& at(int32_t whichsol);
    const solution& at(int32_t whichsol) const;
    // Undefined solutions fail with ZRQ_RES_ERR_UNDEF_SOLUTION.
    const solution& defined(int32_t whichsol) const;
    void clear();

    // Items added get zero values and unknown keys; removed ones go.
    void add_constraints(int32_t n);
    void add_variables(int32_t n);
    void remove_constraints(const std::vector<bool>& removed);
    void remove_variables(const std::vector<bool>& removed);
    void add_cones(int32_t n);
    void remove_cones(const std::vector<bool>& removed);
    void add_barvars(const std::vector<int64_t>& lengths);
    void remove_barvars(const std::vector<bool>& removed);
    // The rows of the ACC whose rows start at `start` become `rows` many:
    // those it keeps keep their values, new ones are zero, those after it
    // move along.
    void resize_acc_rows(int64_t start, int64_t old_rows, int64_t rows);
    void add_acc_rows(int64_t n);
};

struct task_data;

// c'xx + cfix + 1/2 xx'Q xx + <barC, barX>.
double primal_objective(const task_data& d, const solution& s);
// blc'slc - buc'suc + blx'slx - bux'sux + cfix - 1/2 xx'Q xx over the
// binding bounds, plus (b - g)'doty over the ACC rows; the integer
// solution's proved bound.
double dual_objective(const task_data& d, const solution& s, int32_t whichsol);

const char* solution_name(int32_t whichsol);
const char* solsta_name(int32_t solsta);
const char* prosta_name(int32_t prosta);

}  // namespace zarqo
