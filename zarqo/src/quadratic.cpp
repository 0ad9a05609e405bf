// Quadratic terms of the objective and of the constraints.
#include <algorithm>

#include "calls.hpp"

namespace zarqo {

// Expects i >= j. A position above the diagonal is not mirrored here but reads as 0, like any
// entry that is not held, so callers swap the indices themselves.
double lower_triangle::get(int32_t i, int32_t j) const {
    auto it = entries_.find({i, j});
    return it == entries_.end() ? 0.0 : it->second;
}

void lower_triangle::set(int32_t i, int32_t j, double value) {
    // Zeros are erased rather than stored so that size() and empty() speak of nonzeros, which the
    // capacity checks and any_constraint_terms rely on.
    if (value == 0.0)
        entries_.erase({i, j});
    else
        entries_[{i, j}] = value;
}

std::vector<qterm> lower_triangle::terms() const {
    std::vector<qterm> out;
    out.reserve(entries_.size());
    for (const auto& [at, value] : entries_) out.push_back({at.first, at.second, value});
    return out;
}

// Numbers the kept variables consecutively and marks the removed ones -1. With removed = {no, yes,
// no} the new numbers are {0, -1, 1}: entry (2, 0) becomes (1, 0), and (2, 1) is dropped.
// `removed` needs an element for every variable that an entry names.
void lower_triangle::remove_variables(const std::vector<bool>& removed) {
    if (entries_.empty()) return;
    std::vector<int32_t> renumbered(removed.size());
    int32_t next = 0;
    for (std::size_t k = 0; k < removed.size(); ++k) renumbered[k] = removed[k] ? -1 : next++;
    std::map<std::pair<int32_t, int32_t>, double> kept;
    for (const auto& [at, value] : entries_) {
        const int32_t i = renumbered[at.first], j = renumbered[at.second];
        // Renumbering keeps the order of the variables, so kept entries arrive sorted and the hint
        // at the end is right; i >= j also still holds.
        if (i >= 0 && j >= 0) kept.emplace_hint(kept.end(), std::make_pair(i, j), value);
    }
    entries_.swap(kept);
}

// An entry off the diagonal stands for two equal elements of Q, so halving leaves it with weight
// 1, while a diagonal entry gets 0.5. For entries (0,0)=2, (1,0)=1, (1,1)=4 and x = (1, 2) the sum
// is 1 + 2 + 8 = 11.
double lower_triangle::half_form(const double* x) const {
    double sum = 0.0;
    for (const auto& [at, value] : entries_)
        sum += (at.first == at.second ? 0.5 : 1.0) * value * x[at.first] * x[at.second];
    return sum;
}

// Adds to what `out` already holds, so the caller sets its starting value. `x` and `out` must not
// overlap, as later entries still read x.
void lower_triangle::multiply_add(const double* x, double* out) const {
    for (const auto& [at, value] : entries_) {
        out[at.first] += value * x[at.second];
        // The mirrored element; a diagonal entry has none and would otherwise count twice.
        if (at.first != at.second) out[at.second] += value * x[at.first];
    }
}

// Counts held entries, so a pair of mirrored elements counts once. This is the figure that
// maxnumqnz may not fall below.
int64_t quadratic_terms::nonzeros() const {
    int64_t n = objective.size();
    for (const lower_triangle& q : constraints) n += q.size();
    return n;
}

bool quadratic_terms::any_constraint_terms() const {
    // The vector has an element per constraint even when none is quadratic, so its own size says
    // nothing.
    for (const lower_triangle& q : constraints)
        if (!q.empty()) return true;
    return false;
}

}  // namespace zarqo

using namespace zarqo;

namespace {

// The argument names of the calling API function, so that one set of checks can report errors in
// that function's terms.
struct triplet_names {
    const char* subi;
    const char* subj;
    const char* val;
};

void require_lower(const char* names, int32_t i, int32_t j) {
    if (i < j) fail(ZRQ_RES_ERR_INDEX, "Entry (%d, %d) of %s lies above the diagonal: only the lower triangle is held.",
                    i, j, names);
}

// Runs before anything is stored, so a rejected list leaves the task's terms as they were. The
// count is tested first because the array checks and the loop depend on it.
void require_terms(const triplet_names& names, int64_t n, const int32_t* subi, const int32_t* subj,
                   const double* val, int32_t numvar) {
    require_count("num", n);
    require_array(names.subi, subi, n);
    require_array(names.subj, subj, n);
    require_array(names.val, val, n);
    for (int64_t k = 0; k < n; ++k) {
        require_index(names.subi, subi[k], numvar);
        require_index(names.subj, subj[k], numvar);
        require_lower(names.subi, subi[k], subj[k]);
        if (!std::isfinite(val[k]))
            fail(ZRQ_RES_ERR_VALUE, "%s[%lld] is not finite.", names.val, static_cast<long long>(k));
    }
}

// Entries given twice add up; zero sums are not held.
void add_term(lower_triangle& q, int32_t i, int32_t j, double value) { q.set(i, j, q.get(i, j) + value); }

// Expects a list that passed require_terms, as set does not check positions. (1,0,2) and (1,0,3)
// make one entry of 5; (1,0,2) and (1,0,-2) leave none.
lower_triangle triangle_of(int64_t n, const int32_t* subi, const int32_t* subj, const double* val) {
    lower_triangle q;
    for (int64_t k = 0; k < n; ++k) add_term(q, subi[k], subj[k], val[k]);
    return q;
}

// To be called after each change that can add terms. It only raises the capacity: at 10 with 12
// terms held it becomes 12, and it stays 12 if the terms later drop to 3.
void fit_capacity(task_data& d) { d.maxnumqnz = std::max(d.maxnumqnz, d.quad.nonzeros()); }

void write_terms(const lower_triangle& q, int64_t capacity, int64_t* count, int32_t* subi, int32_t* subj,
                 double* val) {
    require_count("maxnumqnz", capacity);
    const std::vector<qterm> all = q.terms();
    const int64_t n = static_cast<int64_t>(all.size());
    // Tested before any array is written, and also when the arrays are null: a capacity of 2 for 3
    // terms fails with nothing copied.
    if (capacity < n)
        fail(ZRQ_RES_ERR_SPACE, "Room for %lld terms given where %lld are needed.", static_cast<long long>(capacity),
             static_cast<long long>(n));
    for (int64_t k = 0; k < n; ++k) {
        if (subi) subi[k] = all[k].i;
        if (subj) subj[k] = all[k].j;
        if (val) val[k] = all[k].value;
    }
    put(count, n);
}

}  // namespace

extern "C" {

int ZRQ_putmaxnumqnz(ZRQtask_t task, int64_t maxnumqnz) {
    return task_call(task, "ZRQ_putmaxnumqnz", {{"maxnumqnz", maxnumqnz}}, [&](zarqo::task& t) {
        require_count("maxnumqnz", maxnumqnz);
        const int64_t held = t.data.quad.nonzeros();
        // The capacity is a number kept for the caller and reserves no memory here, but it must
        // cover the terms of the objective and all constraints together.
        if (maxnumqnz < held)
            fail(ZRQ_RES_ERR_SIZE, "Argument maxnumqnz is %lld, below the %lld held.",
                 static_cast<long long>(maxnumqnz), static_cast<long long>(held));
        t.data.maxnumqnz = maxnumqnz;
    });
}

int ZRQ_getmaxnumqnz64(ZRQtask_t task, int64_t* maxnumqnz) {
    return task_call(task, "ZRQ_getmaxnumqnz64", {{"maxnumqnz", maxnumqnz}},
                     [&](zarqo::task& t) { put(maxnumqnz, t.data.maxnumqnz); });
}

int ZRQ_getnumqobjnz64(ZRQtask_t task, int64_t* numqonz) {
    return task_call(task, "ZRQ_getnumqobjnz64", {{"numqonz", numqonz}},
                     [&](zarqo::task& t) { put(numqonz, t.data.quad.objective.size()); });
}

int ZRQ_getnumqconknz64(ZRQtask_t task, int32_t k, int64_t* numqcnz) {
    return task_call(task, "ZRQ_getnumqconknz64", {{"k", k}, {"numqcnz", numqcnz}}, [&](zarqo::task& t) {
        require_index("k", k, t.data.numcon);
        put(numqcnz, t.data.quad.constraints[k].size());
    });
}

int ZRQ_getqobjij(ZRQtask_t task, int32_t i, int32_t j, double* qoij) {
    return task_call(task, "ZRQ_getqobjij", {{"i", i}, {"j", j}, {"qoij", qoij}}, [&](zarqo::task& t) {
        // Both indices need testing, because get would answer a number out of range with 0 instead
        // of failing.
        require_index("i", i, t.data.numvar);
        require_index("j", j, t.data.numvar);
        // Q is symmetric: above the diagonal reads the mirror.
        put(qoij, i >= j ? t.data.quad.objective.get(i, j) : t.data.quad.objective.get(j, i));
    });
}

int ZRQ_putqobjij(ZRQtask_t task, int32_t i, int32_t j, double qoij) {
    return task_call(task, "ZRQ_putqobjij", {{"i", i}, {"j", j}, {"qoij", qoij}}, [&](zarqo::task& t) {
        require_index("i", i, t.data.numvar);
        require_index("j", j, t.data.numvar);
        // Unlike ZRQ_getqobjij, writing does not mirror: a position above the diagonal is refused.
        require_lower("the objective", i, j);
        if (!std::isfinite(qoij)) fail(ZRQ_RES_ERR_VALUE, "Argument qoij is not finite.");
        // Replaces the entry instead of adding to it, unlike duplicates within a list; a value of
        // 0 removes it.
        t.data.quad.objective.set(i, j, qoij);
        fit_capacity(t.data);
    });
}

int ZRQ_getqobj64(ZRQtask_t task, int64_t maxnumqonz, int64_t* numqonz, int32_t* qosubi, int32_t* qosubj,
                  double* qoval) {
    return task_call(task, "ZRQ_getqobj64",
                     {{"maxnumqonz", maxnumqonz}, {"numqonz", numqonz}, {"qosubi", qosubi}, {"qosubj", qosubj},
                      {"qoval", qoval}},
                     [&](zarqo::task& t) {
                         write_terms(t.data.quad.objective, maxnumqonz, numqonz, qosubi, qosubj, qoval);
                     });
}

int ZRQ_getqconk64(ZRQtask_t task, int32_t k, int64_t maxnumqcnz, int64_t* numqcnz, int32_t* qcsubi,
                   int32_t* qcsubj, double* qcval) {
    return task_call(task, "ZRQ_getqconk64",
                     {{"k", k}, {"maxnumqcnz", maxnumqcnz}, {"numqcnz", numqcnz}, {"qcsubi", qcsubi},
                      {"qcsubj", qcsubj}, {"qcval", qcval}},
                     [&](zarqo::task& t) {
                         require_index("k", k, t.data.numcon);
                         write_terms(t.data.quad.constraints[k], maxnumqcnz, numqcnz, qcsubi, qcsubj, qcval);
                     });
}

int ZRQ_putqobj(ZRQtask_t task, int32_t numqonz, const int32_t* qosubi, const int32_t* qosubj,
                const double* qoval) {
    return task_call(task, "ZRQ_putqobj",
                     {{"numqonz", numqonz}, {"qosubi", qosubi}, {"qosubj", qosubj}, {"qoval", qoval}},
                     [&](zarqo::task& t) {
                         require_terms({"qosubi", "qosubj", "qoval"}, numqonz, qosubi, qosubj, qoval, t.data.numvar);
                         // The whole objective Q is replaced, not merged with the old one, so an
                         // empty list clears it.
                         t.data.quad.objective = triangle_of(numqonz, qosubi, qosubj, qoval);
                         fit_capacity(t.data);
                     });
}

int ZRQ_putqconk(ZRQtask_t task, int32_t k, int32_t numqcnz, const int32_t* qcsubi, const int32_t* qcsubj,
                 const double* qcval) {
    return task_call(task, "ZRQ_putqconk",
                     {{"k", k}, {"numqcnz", numqcnz}, {"qcsubi", qcsubi}, {"qcsubj", qcsubj}, {"qcval", qcval}},
                     [&](zarqo::task& t) {
                         require_index("k", k, t.data.numcon);
                         require_terms({"qcsubi", "qcsubj", "qcval"}, numqcnz, qcsubi, qcsubj, qcval, t.data.numvar);
                         // Only the Q of constraint k is replaced; the other constraints keep
                         // theirs.
                         t.data.quad.constraints[k] = triangle_of(numqcnz, qcsubi, qcsubj, qcval);
                         fit_capacity(t.data);
                     });
}

int ZRQ_putqcon(ZRQtask_t task, int32_t numqcnz, const int32_t* qcsubk, const int32_t* qcsubi,
                const int32_t* qcsubj, const double* qcval) {
    return task_call(task, "ZRQ_putqcon",
                     {{"numqcnz", numqcnz}, {"qcsubk", qcsubk}, {"qcsubi", qcsubi}, {"qcsubj", qcsubj},
                      {"qcval", qcval}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_terms({"qcsubi", "qcsubj", "qcval"}, numqcnz, qcsubi, qcsubj, qcval, d.numvar);
                         require_array("qcsubk", qcsubk, numqcnz);
                         // Every constraint number is tested before the first is used to index
                         // `made`.
                         for (int32_t k = 0; k < numqcnz; ++k) require_index("qcsubk", qcsubk[k], d.numcon);
                         // Built aside with one triangle per constraint, then moved in whole, so
                         // constraints that the list does not name lose their terms. With 3
                         // constraints and qcsubk = {0, 0, 2}, constraint 1 ends up with an empty
                         // Q.
                         std::vector<lower_triangle> made(d.numcon);
                         for (int32_t k = 0; k < numqcnz; ++k)
                             add_term(made[qcsubk[k]], qcsubi[k], qcsubj[k], qcval[k]);
                         d.quad.constraints = std::move(made);
                         fit_capacity(d);
                     });
}

}  // extern "C"
