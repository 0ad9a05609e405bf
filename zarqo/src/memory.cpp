// Memory figures and the consistency check of a task's stores.
#include "memory.hpp"

#include <algorithm>

#include "calls.hpp"
#include "item_counts.hpp"

namespace zarqo {
namespace {

// A node of the map that holds one quadratic term.
constexpr int64_t term_bytes = sizeof(entry) + 4 * sizeof(void*);

// Counts capacity rather than size, since spare room is allocated too. What the elements
// themselves own elsewhere is not included.
template <class T>
int64_t vector_bytes(const std::vector<T>& v) {
    return static_cast<int64_t>(v.capacity() * sizeof(T));
}

// A short string lives inside its object, so only a longer one adds its buffer and the closing
// zero byte. With a 32-byte string object, capacity 15 counts 0 and capacity 40 counts 41.
int64_t string_bytes(const std::string& s) {
    return s.capacity() >= sizeof(std::string) ? static_cast<int64_t>(s.capacity() + 1) : 0;
}

// The text goes in as an argument, so a percent sign in it is not read as a format. The first
// disagreement ends check_stores here.
[[noreturn]] void broken(const char* what) { fail(ZRQ_RES_ERR_STORE, "%s", what); }

}  // namespace

int64_t task_bytes(const task& t) {
    const task_data& d = t.data;
    int64_t n = sizeof(t);
    n += d.a.bytes();
    n += vector_bytes(d.obj.c) + vector_bytes(d.con_bounds) + vector_bytes(d.var_bounds);
    n += vector_bytes(d.vartypes.types) + d.quad.nonzeros() * term_bytes;
    for (const solution& s : d.sols.slots) n += s.bytes();
    for (const name_table& table : d.names.items) n += table.bytes();
    n += string_bytes(d.names.objective) + string_bytes(d.names.task) + string_bytes(t.last_message);
    for (const std::string& s : t.params.str) n += string_bytes(s);
    return n;
}

// The order matters: the counts come first, as later tests measure the stores against them, and
// the shape of A is settled before the loop reads it column by column.
void check_stores(const task& t) {
    const task_data& d = t.data;
    if (d.numcon < 0 || d.numvar < 0) broken("A count of constraints or variables is negative.");
    if (d.maxnumcon < d.numcon || d.maxnumvar < d.numvar) broken("A capacity is below what the task holds.");
    if (d.a.rows() != d.numcon || d.a.columns() != d.numvar)
        broken("A has not one row per constraint and one column per variable.");
    // Rows must rise strictly, so a row held twice, as in 2, 2, fails as well as one out of order.
    for (int32_t j = 0; j < d.numvar; ++j) {
        const line column = d.a.column(j);
        for (std::size_t k = 0; k < column.size(); ++k)
            if (column[k].index < 0 || column[k].index >= d.numcon || (k > 0 && column[k - 1].index >= column[k].index))
                broken("A column of A holds a row outside the constraints or out of order.");
    }
    if (std::ssize(d.obj.c) != d.numvar) broken("The objective has not one coefficient per variable.");
    if (std::ssize(d.vartypes.types) != d.numvar) broken("The variable types are not one per variable.");
    if (std::ssize(d.quad.constraints) != d.numcon) broken("The quadratic terms are not one matrix per constraint.");
    for (const solution& s : d.sols.slots)
        if (s.defined && (std::ssize(s.xc) != d.numcon || std::ssize(s.xx) != d.numvar))
            broken("A solution has not one value per constraint and variable.");
    if (std::ssize(d.con_bounds) != d.numcon || std::ssize(d.var_bounds) != d.numvar)
        broken("The bounds are not one per constraint and variable.");
    for (const auto* bounds : {&d.con_bounds, &d.var_bounds})
        for (const bound& b : *bounds)
            if (b.key < ZRQ_BK_LO || b.key > ZRQ_BK_RA) broken("A bound has no bound key.");
    // A table may hold fewer names than there are items; only one that exceeds the count fails.
    for (int k = 0; k < num_item_kinds; ++k)
        if (d.names.items[k].held() > item_count(t.data, static_cast<item_kind>(k)))
            broken("A name table holds names of items that do not exist.");
    if (!parameters_valid(t.params)) broken("A parameter holds an invalid value.");
}

// Constraints count from 0, so index numcon is one past the last and the name belongs to no
// constraint.
void damage_stores(task& t) { t.data.names.of(item_kind::constraint).put(t.data.numcon, "damaged"); }

}  // namespace zarqo

using namespace zarqo;

extern "C" {

int ZRQ_getmemusagetask(ZRQtask_t task, int64_t* meminuse, int64_t* maxmemuse) {
    return task_call(task, "ZRQ_getmemusagetask", {{"meminuse", meminuse}, {"maxmemuse", maxmemuse}},
                     [&](zarqo::task& t) {
                         const int64_t now = task_bytes(t);
                         // The peak is raised before it is reported, so maxmemuse is never below
                         // meminuse. It reflects only the moments at which the task was measured.
                         t.memory_peak = std::max(t.memory_peak, now);
                         put(meminuse, now);
                         put(maxmemuse, t.memory_peak);
                     });
}

int ZRQ_checkmemtask(ZRQtask_t task, const char* file, int32_t line) {
    return task_call(task, "ZRQ_checkmemtask", {{"file", file}, {"line", line}}, [&](zarqo::task& t) {
        // Measured before the check, so a task that fails it still has its peak brought up to
        // date.
        t.memory_peak = std::max(t.memory_peak, task_bytes(t));
        try {
            check_stores(t);
        } catch (const error& e) {
            // Keeps the error's code and puts the caller's file and line before its text; a null
            // file shows as a question mark.
            fail(e.code, "%s:%d: %s", file ? file : "?", line, e.message.c_str());
        }
    });
}

}  // extern "C"
