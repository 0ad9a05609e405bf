// The solution store and whole solutions: reading, writing, statuses and
// objective values, single items, and status keys by name.
#include "solutions.hpp"

#include <algorithm>
#include <strings.h>

#include <tuple>

#include "calls.hpp"
#include "items.hpp"
#include "solution_access.hpp"
#include "solution_values.hpp"

namespace zarqo {
namespace {

using keys = std::vector<int32_t> solution::*;
using values = std::vector<double> solution::*;

// These four tables say which arrays have one entry per constraint or per variable. Resetting,
// fitting, adding and removing loop over them, so an array missing here would keep a stale length.
// The key arrays are also named directly in reset and fit, and bytes and pair_up have lists of
// their own.
constexpr keys constraint_keys[] = {&solution::skc};
constexpr values constraint_values[] = {&solution::xc, &solution::y, &solution::slc, &solution::suc};
constexpr keys variable_keys[] = {&solution::skx};
constexpr values variable_values[] = {&solution::xx, &solution::slx, &solution::sux, &solution::snx};

// Lengthens each array by n from its own current length, not to the task's count, so a solution
// that was out of step stays so until it is fitted.
template <class K, class V>
void grow(solution& s, const K& key_arrays, const V& value_arrays, int32_t n) {
    for (keys k : key_arrays) (s.*k).resize((s.*k).size() + n, ZRQ_SK_UNK);
    for (values v : value_arrays) (s.*v).resize((s.*v).size() + n, 0.0);
}

// removed is indexed by the old numbering, and the same flags go to each array so that they stay
// aligned.
template <class K, class V>
void shrink(solution& s, const K& key_arrays, const V& value_arrays, const std::vector<bool>& removed) {
    for (keys k : key_arrays) erase_marked(s.*k, removed);
    for (values v : value_arrays) erase_marked(s.*v, removed);
}

}  // namespace

// Starts from a default-constructed solution, so statuses and bound go back to their defaults as
// well as the arrays. Afterwards the solution counts as defined: keys are ZRQ_SK_UNK, values zero,
// and lengths match n.
void solution::reset(const item_counts& n) {
    *this = solution{};
    defined = true;
    skc.assign(n.numcon, ZRQ_SK_UNK);
    skx.assign(n.numvar, ZRQ_SK_UNK);
    skn.assign(n.numcone, ZRQ_SK_UNK);
    for (values v : constraint_values) (this->*v).assign(n.numcon, 0.0);
    for (values v : variable_values) (this->*v).assign(n.numvar, 0.0);
    doty.assign(n.accntot, 0.0);
    // barx and bars share the same packed lengths, one per PSD variable.
    for (auto* psd : {&barx, &bars}) {
        psd->resize(n.barvar_lengths.size());
        for (std::size_t j = 0; j < n.barvar_lengths.size(); ++j) (*psd)[j].assign(n.barvar_lengths[j], 0.0);
    }
}

// Brings a defined solution to the task's counts and leaves an undefined one empty. Values at the
// front are kept: with numvar going from 3 to 5, xx 1, 2, 3 becomes 1, 2, 3, 0, 0. Shrinking cuts
// from the end without knowing which item went, so removals have to go through the remove
// functions to keep the right values. Repeated calls change nothing.
void solution::fit(const item_counts& n) {
    if (!defined) return;
    skc.resize(n.numcon, ZRQ_SK_UNK);
    skx.resize(n.numvar, ZRQ_SK_UNK);
    skn.resize(n.numcone, ZRQ_SK_UNK);
    for (values v : constraint_values) (this->*v).resize(n.numcon, 0.0);
    for (values v : variable_values) (this->*v).resize(n.numvar, 0.0);
    doty.resize(n.accntot, 0.0);
    for (auto* psd : {&barx, &bars}) {
        psd->resize(n.barvar_lengths.size());
        for (std::size_t j = 0; j < n.barvar_lengths.size(); ++j) (*psd)[j].resize(n.barvar_lengths[j], 0.0);
    }
}

// Counts capacity and not size, since that is the memory held. The vector objects themselves,
// including those inside barx and bars, are left out.
int64_t solution::bytes() const {
    int64_t n = 0;
    for (const auto* v : {&skc, &skx, &skn}) n += static_cast<int64_t>(v->capacity() * sizeof(int32_t));
    for (const auto* v : {&xc, &xx, &y, &slc, &suc, &slx, &sux, &snx, &doty})
        n += static_cast<int64_t>(v->capacity() * sizeof(double));
    for (const auto* psd : {&barx, &bars})
        for (const std::vector<double>& v : *psd) n += static_cast<int64_t>(v.capacity() * sizeof(double));
    return n;
}

// Turns a caller's whichsol into a slot. It relies on fail not returning, as the index is used
// right after. The slot may be undefined.
solution& solutions::at(int32_t whichsol) {
    if (whichsol < 0 || whichsol >= num_solutions)
        fail(ZRQ_RES_ERR_VALUE, "Argument whichsol is %d, no solution.", whichsol);
    return slots[whichsol];
}

// The cast lets both overloads share one range check; the other overload modifies nothing itself.
const solution& solutions::at(int32_t whichsol) const { return const_cast<solutions*>(this)->at(whichsol); }

// Reports two different errors: a whichsol out of range from at, and a valid slot that holds no
// solution here.
const solution& solutions::defined(int32_t whichsol) const {
    const solution& s = at(whichsol);
    if (!s.defined) fail(ZRQ_RES_ERR_UNDEF_SOLUTION, "The %s solution is not defined.", solution_name(whichsol));
    return s;
}

// Drops the slots and the record of the last run together.
void solutions::clear() {
    slots = {};
    last_run = {};
}

// Undefined slots are skipped because reset gives them full length when they are first written.
void solutions::add_constraints(int32_t n) {
    for (solution& s : slots)
        if (s.defined) grow(s, constraint_keys, constraint_values, n);
}

void solutions::add_variables(int32_t n) {
    for (solution& s : slots)
        if (s.defined) grow(s, variable_keys, variable_values, n);
}

// Must be given the flags in the numbering before the removal, when the arrays still have one
// entry per old constraint.
void solutions::remove_constraints(const std::vector<bool>& removed) {
    for (solution& s : slots)
        if (s.defined) shrink(s, constraint_keys, constraint_values, removed);
}

void solutions::remove_variables(const std::vector<bool>& removed) {
    for (solution& s : slots)
        if (s.defined) shrink(s, variable_keys, variable_values, removed);
}

// A cone has no value array of its own, only its key.
void solutions::add_cones(int32_t n) {
    for (solution& s : slots)
        if (s.defined) s.skn.resize(s.skn.size() + n, ZRQ_SK_UNK);
}

void solutions::remove_cones(const std::vector<bool>& removed) {
    for (solution& s : slots)
        if (s.defined) erase_marked(s.skn, removed);
}

// lengths are packed lengths, one per new variable. Each emplace_back builds a vector of n zeros,
// in barx and in bars alike.
void solutions::add_barvars(const std::vector<int64_t>& lengths) {
    for (solution& s : slots)
        if (s.defined)
            for (auto* psd : {&s.barx, &s.bars})
                for (int64_t n : lengths) psd->emplace_back(n, 0.0);
}

// Removes a variable's whole value vector from both barx and bars.
void solutions::remove_barvars(const std::vector<bool>& removed) {
    for (solution& s : slots)
        if (s.defined)
            for (auto* psd : {&s.barx, &s.bars}) erase_marked(*psd, removed);
}

// Changes the length of one ACC within doty and shifts the rows of later ACCs along. With start 2
// and old_rows 3, going to 1 row erases positions 3 and 4, while going to 5 rows inserts two zeros
// at position 5. start must come from the row numbering before the change.
void solutions::resize_acc_rows(int64_t start, int64_t old_rows, int64_t rows) {
    for (solution& s : slots) {
        // One that fell out of step is fitted when it is next used.
        if (!s.defined || static_cast<int64_t>(s.doty.size()) < start + old_rows) continue;
        // The length test above makes at + old_rows a valid position at most at the end.
        auto at = s.doty.begin() + start;
        if (rows < old_rows)
            s.doty.erase(at + rows, at + old_rows);
        else
            s.doty.insert(at + old_rows, rows - old_rows, 0.0);
    }
}

// New rows belong at the end of the running numbering, so appending zeros is enough.
void solutions::add_acc_rows(int64_t n) {
    for (solution& s : slots)
        if (s.defined) s.doty.resize(s.doty.size() + n, 0.0);
}

// Fixed term, linear part, quadratic form and PSD part in turn. It reads numvar elements of xx, so
// the solution has to match the task.
double primal_objective(const task_data& d, const solution& s) {
    double sum = d.obj.cfix;
    for (int32_t j = 0; j < d.numvar; ++j) sum += d.obj.c[j] * s.xx[j];
    return sum + d.quad.objective.half_form(s.xx.data()) + barc_dot(d, s);
}

double dual_objective(const task_data& d, const solution& s, int32_t whichsol) {
    // The integer solution has no duals to build a value from; the bound stored with it stands in.
    if (whichsol == ZRQ_SOL_ITG) return s.bound;
    double sum = d.obj.cfix - d.quad.objective.half_form(s.xx.data());
    // Only a side that binds is multiplied, which keeps the bound value of a free side out of the
    // sum; an infinite one times a zero dual would give NaN. With bounds 2 and 5 and duals 3 and 1
    // the item adds 6 - 5 = 1.
    auto add = [&](const bound& b, double sl, double su) {
        if (b.binds_lower()) sum += b.lower * sl;
        if (b.binds_upper()) sum -= b.upper * su;
    };
    for (int32_t i = 0; i < d.numcon; ++i) add(d.con_bounds[i], s.slc[i], s.suc[i]);
    for (int32_t j = 0; j < d.numvar; ++j) add(d.var_bounds[j], s.slx[j], s.sux[j]);
    return sum + acc_dual_objective(d, s);
}

// The names follow the order of the solution codes. The string is static, so callers may keep the
// pointer; a bad code gives a name instead of an error, which suits messages.
const char* solution_name(int32_t whichsol) {
    static const char* const names[] = {"interior-point", "basic", "integer"};
    return whichsol >= 0 && whichsol < num_solutions ? names[whichsol] : "unknown";
}

// Indexed by status code, with ZRQ_SOL_STA_INTEGER_OPTIMAL as the last; a new code needs its name
// at the matching place and a new upper limit.
const char* solsta_name(int32_t solsta) {
    static const char* const names[] = {"UNKNOWN",          "OPTIMAL",          "PRIM_FEAS",
                                        "DUAL_FEAS",        "PRIM_AND_DUAL_FEAS", "PRIM_INFEAS_CER",
                                        "DUAL_INFEAS_CER",  "PRIM_ILLPOSED_CER", "DUAL_ILLPOSED_CER",
                                        "INTEGER_OPTIMAL"};
    return solsta >= 0 && solsta <= ZRQ_SOL_STA_INTEGER_OPTIMAL ? names[solsta] : "?";
}

// Same scheme as solsta_name, for the problem statuses.
const char* prosta_name(int32_t prosta) {
    static const char* const names[] = {"UNKNOWN",     "PRIM_AND_DUAL_FEAS",   "PRIM_FEAS",
                                        "DUAL_FEAS",   "PRIM_INFEAS",          "DUAL_INFEAS",
                                        "PRIM_AND_DUAL_INFEAS", "ILL_POSED", "PRIM_INFEAS_OR_UNBOUNDED"};
    return prosta >= 0 && prosta <= ZRQ_PRO_STA_PRIM_INFEAS_OR_UNBOUNDED ? names[prosta] : "?";
}

// A negative index means a single key and not an array element, and only changes the message. The
// range test relies on the key codes being contiguous from ZRQ_SK_UNK to ZRQ_SK_INF.
void require_key(int32_t sk, const char* name, int64_t index) {
    if (sk >= ZRQ_SK_UNK && sk <= ZRQ_SK_INF) return;
    if (index < 0) fail(ZRQ_RES_ERR_VALUE, "Argument %s is %d, no status key.", name, sk);
    fail(ZRQ_RES_ERR_VALUE, "%s[%lld] is %d, no status key.", name, static_cast<long long>(index), sk);
}

// Call this before using a slot's arrays, since items may have been added or removed since it was
// last used. It accepts an undefined slot and returns it empty.
solution& fitted(task& t, int32_t whichsol) {
    solution& s = t.data.sols.at(whichsol);
    s.fit(counts_of(t.data));
    return s;
}

// For reading: the arrays match the task and the solution is known to be defined.
const solution& readable(task& t, int32_t whichsol) {
    fitted(t, whichsol);
    return t.data.sols.defined(whichsol);
}

// For writing: an undefined solution is created with default values. The statuses are cleared
// because they described the old values. As this happens before any value is stored, callers
// finish their own checks first.
solution& changed_slot(task& t, int32_t whichsol) {
    solution& s = fitted(t, whichsol);
    if (!s.defined) s.reset(counts_of(t.data));
    s.prosta = ZRQ_PRO_STA_UNKNOWN;
    s.solsta = ZRQ_SOL_STA_UNKNOWN;
    return s;
}

}  // namespace zarqo

using namespace zarqo;

namespace {

// The position is the key's code, so LOW is 3; ZRQ_strtosk returns the index it stops at.
const char* const key_names[] = {"UNK", "BAS", "SUPBAS", "LOW", "UPR", "FIX", "INF"};

// The caller's arrays in the order of the solution's; any may be null.
template <class Key, class Value>
struct arrays_of {
    // Filled by position from the exported functions, where the key pointers share one type and
    // the value pointers another, so a changed order would compile and mix up arrays.
    Key *skc, *skx, *skn;
    Value *xc, *xx, *y, *slc, *suc, *slx, *sux, *snx, *doty;
};
using solution_out = arrays_of<int32_t, double>;
using solution_in = arrays_of<const int32_t, const double>;

// Each array of the solution with the caller's one of the same place.
template <class S, class A, class F>
void pair_up(S& s, const A& a, F&& f) {
    // Serves both directions: reading passes a const solution and writable pointers, writing the
    // reverse. f is called for null pointers too and must test for them. barx and bars are not
    // among the pairs.
    f(s.skc, a.skc);
    f(s.skx, a.skx);
    f(s.skn, a.skn);
    f(s.xc, a.xc);
    f(s.xx, a.xx);
    f(s.y, a.y);
    f(s.slc, a.slc);
    f(s.suc, a.suc);
    f(s.slx, a.slx);
    f(s.sux, a.sux);
    f(s.snx, a.snx);
    f(s.doty, a.doty);
}

void get_solution(task& t, int32_t whichsol, int32_t* prosta, int32_t* solsta, const solution_out& a) {
    const solution& s = readable(t, whichsol);
    put(prosta, s.prosta);
    put(solsta, s.solsta);
    pair_up(s, a, [](const auto& from, auto* to) {
        if (to) std::copy(from.begin(), from.end(), to);
    });
}

// Arrays passed as null keep their values, or the defaults if the solution is only now defined.
void put_solution(task& t, int32_t whichsol, const solution_in& a) {
    const item_counts n = counts_of(t.data);
    // Called for its range check alone, so that a bad whichsol is reported before a bad key.
    t.data.sols.at(whichsol);
    // All three key arrays are checked before changed_slot, so one bad key means no array is
    // written.
    for (auto [given, count, name] : {std::tuple{a.skc, n.numcon, "skc"}, std::tuple{a.skx, n.numvar, "skx"},
                                      std::tuple{a.skn, n.numcone, "skn"}})
        for (int32_t k = 0; given && k < count; ++k) require_key(given[k], name, k);
    solution& s = changed_slot(t, whichsol);
    pair_up(s, a, [](auto& to, const auto* from) {
        // to has been fitted, so its size is the number of values read from the caller.
        if (from) std::copy(from, from + to.size(), to.begin());
    });
}

// Common to the calls that set one item: constraint chooses both the limit for index and the name
// used in the message. body runs only after the checks and gets a fitted, defined solution, so
// index is valid in its arrays. whichsol is checked last, inside changed_slot.
template <class Body>
int with_item(ZRQtask_t task, const char* name, logged_args args, int32_t index, bool constraint, int32_t whichsol,
              int32_t sk, Body&& body) {
    return task_call(task, name, args, [&](zarqo::task& t) {
        require_index(constraint ? "i" : "j", index, constraint ? t.data.numcon : t.data.numvar);
        require_key(sk, "sk");
        body(changed_slot(t, whichsol));
    });
}

}  // namespace

extern "C" {

int ZRQ_getsolution(ZRQtask_t task, int32_t whichsol, int32_t* prosta, int32_t* solsta, int32_t* skc, int32_t* skx,
                    int32_t* skn, double* xc, double* xx, double* y, double* slc, double* suc, double* slx,
                    double* sux, double* snx) {
    return task_call(task, "ZRQ_getsolution",
                     {{"whichsol", whichsol}, {"skc", skc}, {"skx", skx}, {"skn", skn}, {"xc", xc}, {"xx", xx},
                      {"y", y}, {"slc", slc}, {"suc", suc}, {"slx", slx}, {"sux", sux}, {"snx", snx}},
                     [&](zarqo::task& t) {
                         // The null stands for doty, which this call has no argument for.
                         get_solution(t, whichsol, prosta, solsta,
                                      {skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx, nullptr});
                     });
}

int ZRQ_getsolutionnew(ZRQtask_t task, int32_t whichsol, int32_t* prosta, int32_t* solsta, int32_t* skc,
                       int32_t* skx, int32_t* skn, double* xc, double* xx, double* y, double* slc, double* suc,
                       double* slx, double* sux, double* snx, double* doty) {
    return task_call(task, "ZRQ_getsolutionnew",
                     {{"whichsol", whichsol}, {"skc", skc}, {"skx", skx}, {"skn", skn}, {"xc", xc}, {"xx", xx},
                      {"y", y}, {"slc", slc}, {"suc", suc}, {"slx", slx}, {"sux", sux}, {"snx", snx}, {"doty", doty}},
                     [&](zarqo::task& t) {
                         get_solution(t, whichsol, prosta, solsta,
                                      {skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx, doty});
                     });
}

int ZRQ_putsolution(ZRQtask_t task, int32_t whichsol, const int32_t* skc, const int32_t* skx, const int32_t* skn,
                    const double* xc, const double* xx, const double* y, const double* slc, const double* suc,
                    const double* slx, const double* sux, const double* snx) {
    return task_call(task, "ZRQ_putsolution",
                     {{"whichsol", whichsol}, {"skc", skc}, {"skx", skx}, {"skn", skn}, {"xc", xc}, {"xx", xx},
                      {"y", y}, {"slc", slc}, {"suc", suc}, {"slx", slx}, {"sux", sux}, {"snx", snx}},
                     [&](zarqo::task& t) {
                         // With null for doty, any values already stored there stay as they are.
                         put_solution(t, whichsol, {skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx, nullptr});
                     });
}

int ZRQ_putsolutionnew(ZRQtask_t task, int32_t whichsol, const int32_t* skc, const int32_t* skx, const int32_t* skn,
                       const double* xc, const double* xx, const double* y, const double* slc, const double* suc,
                       const double* slx, const double* sux, const double* snx, const double* doty) {
    return task_call(task, "ZRQ_putsolutionnew",
                     {{"whichsol", whichsol}, {"skc", skc}, {"skx", skx}, {"skn", skn}, {"xc", xc}, {"xx", xx},
                      {"y", y}, {"slc", slc}, {"suc", suc}, {"slx", slx}, {"sux", sux}, {"snx", snx}, {"doty", doty}},
                     [&](zarqo::task& t) {
                         put_solution(t, whichsol, {skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx, doty});
                     });
}

// No fitting is needed: a status does not depend on the lengths of the arrays.
int ZRQ_getsolsta(ZRQtask_t task, int32_t whichsol, int32_t* solsta) {
    return task_call(task, "ZRQ_getsolsta", {{"whichsol", whichsol}, {"solsta", solsta}},
                     [&](zarqo::task& t) { put(solsta, t.data.sols.defined(whichsol).solsta); });
}

int ZRQ_getprosta(ZRQtask_t task, int32_t whichsol, int32_t* prosta) {
    return task_call(task, "ZRQ_getprosta", {{"whichsol", whichsol}, {"prosta", prosta}},
                     [&](zarqo::task& t) { put(prosta, t.data.sols.defined(whichsol).prosta); });
}

int ZRQ_getprimalobj(ZRQtask_t task, int32_t whichsol, double* primalobj) {
    return task_call(task, "ZRQ_getprimalobj", {{"whichsol", whichsol}, {"primalobj", primalobj}},
                     [&](zarqo::task& t) {
                         put(primalobj, primal_objective(t.data, t.data.sols.defined(whichsol)));
                     });
}

int ZRQ_getdualobj(ZRQtask_t task, int32_t whichsol, double* dualobj) {
    return task_call(task, "ZRQ_getdualobj", {{"whichsol", whichsol}, {"dualobj", dualobj}}, [&](zarqo::task& t) {
        // whichsol is passed along with the solution because the integer one is treated
        // differently.
        put(dualobj, dual_objective(t.data, t.data.sols.defined(whichsol), whichsol));
    });
}

// Uses at and not defined, so that an undefined solution is the answer 0 and not an error.
int ZRQ_solutiondef(ZRQtask_t task, int32_t whichsol, int32_t* isdef) {
    return task_call(task, "ZRQ_solutiondef", {{"whichsol", whichsol}, {"isdef", isdef}},
                     [&](zarqo::task& t) { put(isdef, int32_t{t.data.sols.at(whichsol).defined}); });
}

// Deleting a solution that is not defined succeeds and changes nothing of note.
int ZRQ_deletesolution(ZRQtask_t task, int32_t whichsol) {
    return task_call(task, "ZRQ_deletesolution", {{"whichsol", whichsol}},
                     [&](zarqo::task& t) { t.data.sols.at(whichsol) = solution{}; });
}

// Here x is the constraint's activity and goes to xc. Its y is not set; ZRQ_putsolutionyi does
// that.
int ZRQ_putconsolutioni(ZRQtask_t task, int32_t i, int32_t whichsol, int32_t sk, double x, double sl, double su) {
    return with_item(task, "ZRQ_putconsolutioni",
                     {{"i", i}, {"whichsol", whichsol}, {"sk", sk}, {"x", x}, {"sl", sl}, {"su", su}}, i, true,
                     whichsol, sk, [&](solution& s) {
                         s.skc[i] = sk;
                         s.xc[i] = x;
                         s.slc[i] = sl;
                         s.suc[i] = su;
                     });
}

// Differs from the constraint call in the extra dual sn, stored in snx.
int ZRQ_putvarsolutionj(ZRQtask_t task, int32_t j, int32_t whichsol, int32_t sk, double x, double sl, double su,
                        double sn) {
    return with_item(task, "ZRQ_putvarsolutionj",
                     {{"j", j}, {"whichsol", whichsol}, {"sk", sk}, {"x", x}, {"sl", sl}, {"su", su}, {"sn", sn}}, j,
                     false, whichsol, sk, [&](solution& s) {
                         s.skx[j] = sk;
                         s.xx[j] = x;
                         s.slx[j] = sl;
                         s.sux[j] = su;
                         s.snx[j] = sn;
                     });
}

// There is no key to set, so ZRQ_SK_UNK is passed merely to satisfy the check in with_item; skc[i]
// is not changed.
int ZRQ_putsolutionyi(ZRQtask_t task, int32_t i, int32_t whichsol, double y) {
    return with_item(task, "ZRQ_putsolutionyi", {{"i", i}, {"whichsol", whichsol}, {"y", y}}, i, true, whichsol,
                     ZRQ_SK_UNK, [&](solution& s) { s.y[i] = y; });
}

int ZRQ_strtosk(ZRQtask_t task, const char* str, int32_t* sk) {
    return task_call(task, "ZRQ_strtosk", {{"str", str}, {"sk", sk}}, [&](zarqo::task&) {
        require_array("str", str, 1);
        // The whole name must match, in any case: "low" gives 3, while "LO" runs through the loop
        // and fails.
        for (int32_t k = 0; k <= ZRQ_SK_INF; ++k)
            if (strcasecmp(str, key_names[k]) == 0) return put(sk, k);
        fail(ZRQ_RES_ERR_VALUE, "'%s' names no status key.", str);
    });
}

}  // extern "C"
