// Bounds of constraints and variables, one at a time, by lists, by slices
// and one bound for many. Every twin pair shares one implementation.
#include "calls.hpp"

namespace zarqo {

// The values are stored as given even on a side the key leaves open, yet a NaN is refused there
// too. The default index of -1 makes the message name the argument without a position.
bound checked_bound(int32_t key, double lower, double upper, const char* array, int64_t index) {
    // fail does not return, so neither does refuse, and the code after each test can count on the
    // test having passed.
    auto refuse = [&](const char* why) {
        if (index < 0) fail(ZRQ_RES_ERR_VALUE, "The bound of %s %s.", array, why);
        fail(ZRQ_RES_ERR_VALUE, "The bound of %s[%lld] %s.", array, static_cast<long long>(index), why);
    };
    // The single range test relies on the bound keys being consecutive, with ZRQ_BK_LO the lowest
    // and ZRQ_BK_RA the highest.
    if (key < ZRQ_BK_LO || key > ZRQ_BK_RA) refuse("has no bound key");
    if (std::isnan(lower) || std::isnan(upper)) refuse("is not a number");
    const bound b{key, lower, upper};
    // Only a binding side is tested. LO with lower -INFINITY passes, LO with lower INFINITY fails,
    // and UP with lower INFINITY passes because that value is not in force.
    if ((b.binds_lower() && lower == INFINITY) || (b.binds_upper() && upper == -INFINITY))
        refuse("is infinite towards the inside");
    return b;
}

// The values matter only when both sides bind, and they are compared exactly: 2 and 2 give FX, 2
// and 5 give RA. With one side or none in force the key follows from the flags alone.
int32_t key_of_sides(bool lower, bool upper, double lower_value, double upper_value) {
    if (lower && upper) return lower_value == upper_value ? ZRQ_BK_FX : ZRQ_BK_RA;
    if (lower) return ZRQ_BK_LO;
    return upper ? ZRQ_BK_UP : ZRQ_BK_FR;
}

}  // namespace zarqo

using namespace zarqo;

namespace {

// Selects which of the twin arrays a helper works on, so that the exported constraint and variable
// functions differ just in this argument and in their names.
enum class items { constraints, variables };

// The argument names of the exported functions, so that a message from a shared helper uses the
// name its caller knows.
struct names {
    const char* index;  // "i" or "j"
    const char* bk;     // "bkc" or "bkx"
};

names names_of(items kind) { return kind == items::constraints ? names{"i", "bkc"} : names{"j", "bkx"}; }

// Returns a reference into the task's data, so writing through it changes the model.
bounds& bounds_of(task_data& d, items kind) { return kind == items::constraints ? d.con_bounds : d.var_bounds; }

int32_t count_of(const task_data& d, items kind) { return kind == items::constraints ? d.numcon : d.numvar; }

// Entry k of the caller's arrays; a null array keeps what the item held.
bound given(const bound& held, const int32_t* bk, const double* bl, const double* bu, int64_t k, const char* name) {
    // Each array may be null on its own, and the merged bound is tested as a whole. If the item
    // holds LO and only bu is given, the key stays LO and the new upper value is stored without
    // binding. The message gives k, the position in the caller's arrays, not the item's number.
    return checked_bound(bk ? bk[k] : held.key, bl ? bl[k] : held.lower, bu ? bu[k] : held.upper, name, k);
}

// Item targets[k] gets entry k of the arrays; the last of a target named
// twice wins. Everything is tested before anything changes.
void put_entries(task& t, items kind, const std::vector<int32_t>& targets, const int32_t* bk, const double* bl,
                 const double* bu) {
    // The first pass reads the held bounds and builds the new ones, and the second writes them. A
    // failure at entry 5 therefore leaves entries 0 to 4 unwritten. An item named twice is merged
    // from its old bound both times, so the last entry does not build on the one before it.
    bounds& held = bounds_of(t.data, kind);
    std::vector<bound> made;
    made.reserve(targets.size());
    for (std::size_t k = 0; k < targets.size(); ++k)
        made.push_back(given(held[targets[k]], bk, bl, bu, static_cast<int64_t>(k), names_of(kind).bk));
    for (std::size_t k = 0; k < targets.size(); ++k) held[targets[k]] = made[k];
}

// One test serves all targets, since they get the same bound, and it comes before the first write.
// The bound is tested even when there are no targets.
void put_same(task& t, items kind, const std::vector<int32_t>& targets, int32_t bk, double bl, double bu) {
    const bound b = checked_bound(bk, bl, bu, "bk");
    bounds& held = bounds_of(t.data, kind);
    for (int32_t target : targets) held[target] = b;
}

// Repeated indices are allowed here, unlike in a removal. A num of 0 gives an empty list, with sub
// null or not.
std::vector<int32_t> list_targets(const task& t, items kind, int32_t num, const int32_t* sub) {
    require_list("sub", num, sub, count_of(t.data, kind));
    return std::vector<int32_t>(sub, sub + num);
}

// Writes the slice out as a list, so slices and lists share the same writing code: first 2 and
// last 5 give 2, 3, 4. Entry 0 of the caller's arrays then belongs to item first. An empty slice
// gives no targets.
std::vector<int32_t> slice_targets(const task& t, items kind, int32_t first, int32_t last) {
    require_range(first, last, count_of(t.data, kind));
    std::vector<int32_t> targets;
    targets.reserve(last - first);
    for (int32_t k = first; k < last; ++k) targets.push_back(k);
    return targets;
}

// Changes one side and leaves the other, then derives the key anew from both. An item with LO and
// lower value 1 becomes RA when given the upper value 4, and FX when given the upper value 1. With
// finite 0 the argument value is not used.
void change_side(task& t, items kind, int32_t index, int32_t lower, int32_t finite, double value) {
    require_index(names_of(kind).index, index, count_of(t.data, kind));
    if (lower != 0 && lower != 1) fail(ZRQ_RES_ERR_VALUE, "Argument lower is %d, neither 0 nor 1.", lower);
    if (finite != 0 && finite != 1) fail(ZRQ_RES_ERR_VALUE, "Argument finite is %d, neither 0 nor 1.", finite);
    bound& b = bounds_of(t.data, kind)[index];
    // The state of both sides is copied out, because the key must be taken apart into two flags
    // before one of them can change.
    bool binds_lower = b.binds_lower(), binds_upper = b.binds_upper();
    double lower_value = b.lower, upper_value = b.upper;
    // A side that is freed also has its stored value reset to infinity. Freeing the upper side of
    // an item fixed at 3 leaves LO with lower value 3.
    if (lower) {
        binds_lower = finite;
        lower_value = finite ? value : -INFINITY;
    } else {
        binds_upper = finite;
        upper_value = finite ? value : INFINITY;
    }
    // b is assigned only after checked_bound returns, so a refused value leaves the old bound
    // whole. A NaN is refused here, and so is INFINITY as a lower or -INFINITY as an upper value.
    b = checked_bound(key_of_sides(binds_lower, binds_upper, lower_value, upper_value), lower_value, upper_value,
                      "value");
}

// Gives the stored values, not those in force: an item with key UP may still show a finite lower
// value, which the key tells the caller to ignore. Null outputs are skipped.
void get_one(task& t, items kind, int32_t index, int32_t* bk, double* bl, double* bu) {
    require_index(names_of(kind).index, index, count_of(t.data, kind));
    const bound& b = bounds_of(t.data, kind)[index];
    put(bk, b.key);
    put(bl, b.lower);
    put(bu, b.upper);
}

// The output arrays are indexed from the start of the slice, so item first goes to entry 0 and
// each array given needs last - first entries. For the slice [4, 6), items 4 and 5 land in entries
// 0 and 1.
void get_slice(task& t, items kind, int32_t first, int32_t last, int32_t* bk, double* bl, double* bu) {
    require_range(first, last, count_of(t.data, kind));
    const bounds& held = bounds_of(t.data, kind);
    for (int32_t k = first; k < last; ++k) {
        if (bk) bk[k - first] = held[k].key;
        if (bl) bl[k - first] = held[k].lower;
        if (bu) bu[k - first] = held[k].upper;
    }
}

void put_one(task& t, items kind, int32_t index, int32_t bk, double bl, double bu) {
    require_index(names_of(kind).index, index, count_of(t.data, kind));
    // A bound that fails the test throws before the assignment, and the item keeps what it had.
    bounds_of(t.data, kind)[index] = checked_bound(bk, bl, bu, "bk");
}

}  // namespace

extern "C" {

// lower 1 means the lower side and 0 the upper; finite 0 removes that side. Calling it with lower
// 0, finite 1 and value 8 sets the upper side to 8.
int ZRQ_chgconbound(ZRQtask_t task, int32_t i, int32_t lower, int32_t finite, double value) {
    return task_call(task, "ZRQ_chgconbound", {{"i", i}, {"lower", lower}, {"finite", finite}, {"value", value}},
                     [&](zarqo::task& t) { change_side(t, items::constraints, i, lower, finite, value); });
}

int ZRQ_chgvarbound(ZRQtask_t task, int32_t j, int32_t lower, int32_t finite, double value) {
    return task_call(task, "ZRQ_chgvarbound", {{"j", j}, {"lower", lower}, {"finite", finite}, {"value", value}},
                     [&](zarqo::task& t) { change_side(t, items::variables, j, lower, finite, value); });
}

int ZRQ_getconbound(ZRQtask_t task, int32_t i, int32_t* bk, double* bl, double* bu) {
    return task_call(task, "ZRQ_getconbound", {{"i", i}, {"bk", bk}, {"bl", bl}, {"bu", bu}},
                     [&](zarqo::task& t) { get_one(t, items::constraints, i, bk, bl, bu); });
}

int ZRQ_getvarbound(ZRQtask_t task, int32_t j, int32_t* bk, double* bl, double* bu) {
    return task_call(task, "ZRQ_getvarbound", {{"j", j}, {"bk", bk}, {"bl", bl}, {"bu", bu}},
                     [&](zarqo::task& t) { get_one(t, items::variables, j, bk, bl, bu); });
}

// An empty slice, first equal to last, succeeds and writes nothing.
int ZRQ_getconboundslice(ZRQtask_t task, int32_t first, int32_t last, int32_t* bk, double* bl, double* bu) {
    return task_call(task, "ZRQ_getconboundslice",
                     {{"first", first}, {"last", last}, {"bk", bk}, {"bl", bl}, {"bu", bu}},
                     [&](zarqo::task& t) { get_slice(t, items::constraints, first, last, bk, bl, bu); });
}

int ZRQ_getvarboundslice(ZRQtask_t task, int32_t first, int32_t last, int32_t* bk, double* bl, double* bu) {
    return task_call(task, "ZRQ_getvarboundslice",
                     {{"first", first}, {"last", last}, {"bk", bk}, {"bl", bl}, {"bu", bu}},
                     [&](zarqo::task& t) { get_slice(t, items::variables, first, last, bk, bl, bu); });
}

int ZRQ_putconbound(ZRQtask_t task, int32_t i, int32_t bk, double bl, double bu) {
    return task_call(task, "ZRQ_putconbound", {{"i", i}, {"bk", bk}, {"bl", bl}, {"bu", bu}},
                     [&](zarqo::task& t) { put_one(t, items::constraints, i, bk, bl, bu); });
}

int ZRQ_putvarbound(ZRQtask_t task, int32_t j, int32_t bk, double bl, double bu) {
    return task_call(task, "ZRQ_putvarbound", {{"j", j}, {"bk", bk}, {"bl", bl}, {"bu", bu}},
                     [&](zarqo::task& t) { put_one(t, items::variables, j, bk, bl, bu); });
}

// bkc, blc and buc are matched to sub by position: with sub = {7, 2}, entry 0 goes to constraint
// 7. A null array leaves that part of each listed bound as it was, so the values can be changed
// without repeating the keys.
int ZRQ_putconboundlist(ZRQtask_t task, int32_t num, const int32_t* sub, const int32_t* bkc, const double* blc,
                        const double* buc) {
    return task_call(task, "ZRQ_putconboundlist",
                     {{"num", num}, {"sub", sub}, {"bkc", bkc}, {"blc", blc}, {"buc", buc}}, [&](zarqo::task& t) {
                         // list_targets runs while the arguments are evaluated, so each index has
                         // been tested before put_entries uses it on the bounds.
                         put_entries(t, items::constraints, list_targets(t, items::constraints, num, sub), bkc, blc,
                                     buc);
                     });
}

int ZRQ_putvarboundlist(ZRQtask_t task, int32_t num, const int32_t* sub, const int32_t* bkx, const double* blx,
                        const double* bux) {
    return task_call(task, "ZRQ_putvarboundlist",
                     {{"num", num}, {"sub", sub}, {"bkx", bkx}, {"blx", blx}, {"bux", bux}}, [&](zarqo::task& t) {
                         put_entries(t, items::variables, list_targets(t, items::variables, num, sub), bkx, blx, bux);
                     });
}

int ZRQ_putconboundlistconst(ZRQtask_t task, int32_t num, const int32_t* sub, int32_t bk, double bl, double bu) {
    return task_call(task, "ZRQ_putconboundlistconst",
                     {{"num", num}, {"sub", sub}, {"bk", bk}, {"bl", bl}, {"bu", bu}}, [&](zarqo::task& t) {
                         // A bad index is reported ahead of a bad bound, because the list is
                         // tested before put_same starts.
                         put_same(t, items::constraints, list_targets(t, items::constraints, num, sub), bk, bl, bu);
                     });
}

int ZRQ_putvarboundlistconst(ZRQtask_t task, int32_t num, const int32_t* sub, int32_t bk, double bl, double bu) {
    return task_call(task, "ZRQ_putvarboundlistconst",
                     {{"num", num}, {"sub", sub}, {"bk", bk}, {"bl", bl}, {"bu", bu}}, [&](zarqo::task& t) {
                         put_same(t, items::variables, list_targets(t, items::variables, num, sub), bk, bl, bu);
                     });
}

// The arrays hold last - first entries, counted from the start of the slice and not from
// constraint 0.
int ZRQ_putconboundslice(ZRQtask_t task, int32_t first, int32_t last, const int32_t* bkc, const double* blc,
                         const double* buc) {
    return task_call(task, "ZRQ_putconboundslice",
                     {{"first", first}, {"last", last}, {"bkc", bkc}, {"blc", blc}, {"buc", buc}},
                     [&](zarqo::task& t) {
                         put_entries(t, items::constraints, slice_targets(t, items::constraints, first, last), bkc,
                                     blc, buc);
                     });
}

int ZRQ_putvarboundslice(ZRQtask_t task, int32_t first, int32_t last, const int32_t* bkx, const double* blx,
                         const double* bux) {
    return task_call(task, "ZRQ_putvarboundslice",
                     {{"first", first}, {"last", last}, {"bkx", bkx}, {"blx", blx}, {"bux", bux}},
                     [&](zarqo::task& t) {
                         // A message about a bad entry counts from the start of the slice: in the
                         // slice [10, 20), a bad bound of variable 12 is reported at entry 2.
                         put_entries(t, items::variables, slice_targets(t, items::variables, first, last), bkx, blx,
                                     bux);
                     });
}

int ZRQ_putconboundsliceconst(ZRQtask_t task, int32_t first, int32_t last, int32_t bk, double bl, double bu) {
    return task_call(task, "ZRQ_putconboundsliceconst",
                     {{"first", first}, {"last", last}, {"bk", bk}, {"bl", bl}, {"bu", bu}}, [&](zarqo::task& t) {
                         put_same(t, items::constraints, slice_targets(t, items::constraints, first, last), bk, bl,
                                  bu);
                     });
}

// Sets the same bound on the variables first to last - 1. Unlike in the array forms, all three
// parts are replaced, since plain values cannot be left out.
int ZRQ_putvarboundsliceconst(ZRQtask_t task, int32_t first, int32_t last, int32_t bk, double bl, double bu) {
    return task_call(task, "ZRQ_putvarboundsliceconst",
                     {{"first", first}, {"last", last}, {"bk", bk}, {"bl", bl}, {"bu", bu}}, [&](zarqo::task& t) {
                         put_same(t, items::variables, slice_targets(t, items::variables, first, last), bk, bl, bu);
                     });
}

}  // extern "C"
