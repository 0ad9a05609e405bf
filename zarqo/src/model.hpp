// The in-memory model behind the handles: environments, tasks and the data
// a task holds.
#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "information.hpp"
#include "matrix.hpp"
#include "names.hpp"
#include "parameters.hpp"
#include "cones.hpp"
// Bounds, objective, variable types, quadratic terms and solutions.
#include "bounds.hpp"
#include "objective.hpp"
#include "quadratic.hpp"
#include "solutions.hpp"
#include "vartypes.hpp"
// Affine expressions, domains and PSD data.
#include "afe_store.hpp"
#include "barvar_store.hpp"
#include "domain_store.hpp"
#include "symmat_store.hpp"
// Affine conic constraints and the PSD coefficients of constraints and
// objective.
#include "acc_store.hpp"
#include "bar_store.hpp"
// Disjunctive constraints.
#include "djc_store.hpp"
#include "zarqo.h"

namespace zarqo {

constexpr int num_streams = 4;

struct stream_link {
    ZRQstreamfunc func = nullptr;
    void* handle = nullptr;
};
using stream_links = std::array<stream_link, num_streams>;

// Everything that a clone copies.
struct task_data {
    int32_t numcon = 0;
    int32_t numvar = 0;
    int32_t maxnumcon = 0;
    int32_t maxnumvar = 0;
    int64_t maxnumqnz = 0;
    double tolzero = 1.0e-9;
    matrix a;

    // Bounds, objective, variable types, quadratic terms and solutions.
    bounds con_bounds;
    bounds var_bounds;
    objective obj;
    variable_types vartypes;
    quadratic_terms quad;
    solutions sols;

    // Names of the items of every kind, the objective and the task.
    task_names names;
    // Conic data.
    cone_list cones;

    // Affine expressions, domains, PSD variables and the symmetric matrices
    // that PSD coefficients name.
    afe_store afes;
    domain_store domains;
    barvar_store barvars;
    symmat_store symmats;

    // Affine conic constraints over the AFEs and domains above; barA and
    // barC over the constraints, the PSD variables and the matrices above.
    acc_store accs;
    bar_store bars;
    // Disjunctive constraints, over the domains and AFEs above.
    djc_store djcs;

    // Capacities never fall below what is held (A's capacity of nonzeros
    // sees to that itself).
    void fit_capacities() {
        if (maxnumcon < numcon) maxnumcon = numcon;
        if (maxnumvar < numvar) maxnumvar = numvar;
    }
};

// Reference counted: its owner holds one reference, each task made in it
// another, and each running call one more, so that deleting it first
// never leaves a task on freed state.
struct environment {
    std::atomic<int> refs{1};
    bool global = false;
    bool deleted = false;
    bool garbage_collection = false;
    stream_links streams;
    std::FILE* debug_file = nullptr;
    // Files that receive the messages of a stream besides its function.
    std::array<std::FILE*, num_streams> stream_files{};
};

struct basis_factor;

struct task {
    environment* env = nullptr;
    // Calls running on the task; a task deleted meanwhile is freed by the
    // last of them.
    std::atomic<int> busy{0};
    bool deleted = false;
    stream_links streams;
    ZRQcallbackfunc progress = nullptr;
    void* progress_handle = nullptr;
    task_data data;
    // The factored basis of ZRQ_initbasissolve; derived, so clones go without.
    std::shared_ptr<const basis_factor> basis;
    int32_t last_code = 0;
    std::string last_message;
    // Files that receive the messages of a stream besides its function.
    std::array<std::FILE*, num_streams> stream_files{};
    // What the last read of task data brought, for ZRQ_readsummary.
    std::string read_summary;

    // Settings and bookkeeping: a clone copies them, replacing the task's
    // data keeps them.
    parameters params;
    information info;
    int64_t memory_peak = 0;  // the most task_bytes measured
    std::string far_host;     // ZRQ_putfarsolverhost
};

// A new task in t's environment with a copy of its data and settings, and
// no streams, callback or basis factor.
task* copy_task(const task& t);

environment& global_environment();
void acquire(environment& e);
void release(environment& e);
void release(task& t);

}  // namespace zarqo

struct zrq_env_s : zarqo::environment {};
struct zrq_task_s : zarqo::task {};
