// The information items and their queries.
#include "information.hpp"

#include <climits>

#include "calls.hpp"
#include "item_counts.hpp"

namespace zarqo {
namespace {

// Counts held in 64 bits enter 32-bit items through here and saturate instead of wrapping, so
// 3000000000 is reported as 2147483647. Only the upper end is tested, since a count is not
// negative.
int32_t capped(int64_t n) { return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n); }

// The valid range is half open: 0 passes, end itself fails. Callers index a std::array with
// operator[] right afterwards, which checks nothing, so this has to run first.
void require_item(int32_t item, int32_t end) {
    if (item < 0 || item >= end) fail(ZRQ_RES_ERR_INFO_ITEM, "No information item of this kind has the identifier %d.", item);
}

}  // namespace

// The computed items overwrite a copy of the stored ones, so the task stays unchanged and a value
// stored under one of these identifiers is not what a query returns.
information current_information(const task& t) {
    information now = t.info;
    now.dou[ZRQ_DINF_ATRUNCATETOL] = t.data.tolzero;
    now.integer[ZRQ_IINF_NUMCON] = t.data.numcon;
    now.integer[ZRQ_IINF_NUMVAR] = t.data.numvar;
    now.integer[ZRQ_IINF_NUMCONE] = cone_count(t.data);
    now.integer[ZRQ_IINF_NUMBARVAR] = barvar_count(t.data);
    now.integer[ZRQ_IINF_NUMACC] = capped(acc_count(t.data));
    now.integer[ZRQ_IINF_NUMDJC] = capped(djc_count(t.data));
    now.integer[ZRQ_IINF_NUMINTVAR] = intvar_count(t.data);
    now.integer[ZRQ_IINF_NUMDOMAIN] = capped(domain_count(t.data));
    now.lint[ZRQ_LIINF_NUMANZ] = t.data.a.nonzeros();
    now.lint[ZRQ_LIINF_NUMQNZ] = qnz_count(t.data);
    return now;
}

void set_double_info(task& t, int32_t item, double value) {
    require_item(item, ZRQ_DINF_END);
    t.info.dou[item] = value;
}

void set_int_info(task& t, int32_t item, int32_t value) {
    require_item(item, ZRQ_IINF_END);
    t.info.integer[item] = value;
}

void set_long_info(task& t, int32_t item, int64_t value) {
    require_item(item, ZRQ_LIINF_END);
    t.info.lint[item] = value;
}

// Each solution owns a consecutive block of figures: solution 1, figure 2 lies
// ZRQ_DINF_SOL_FIGURES + 2 past the first. Neither argument is range-checked here.
int32_t solution_info_item(int32_t sol, int32_t figure) {
    return ZRQ_DINF_SOL_FIRST + sol * ZRQ_DINF_SOL_FIGURES + figure;
}

}  // namespace zarqo

using namespace zarqo;

namespace {

template <class T, std::size_t N>
int query(ZRQtask_t task, const char* function, int32_t item, T* value,
          const std::array<T, N>& (*items)(const information&)) {
    return task_call(task, function, {{"item", item}, {"value", value}}, [&](zarqo::task& t) {
        require_item(item, static_cast<int32_t>(N));
        // The accessor returns a reference into the temporary snapshot, which lives until the end
        // of this statement, so the read must stay within it.
        put(value, items(current_information(t))[item]);
    });
}

}  // namespace

extern "C" {

int ZRQ_getdouinf(ZRQtask_t task, int32_t whichdinf, double* dvalue) {
    // The unary plus turns the lambda into a function pointer, from which the template can deduce
    // T and N.
    return query(task, "ZRQ_getdouinf", whichdinf, dvalue, +[](const information& i) -> const auto& { return i.dou; });
}

int ZRQ_getintinf(ZRQtask_t task, int32_t whichiinf, int32_t* ivalue) {
    return query(task, "ZRQ_getintinf", whichiinf, ivalue,
                 +[](const information& i) -> const auto& { return i.integer; });
}

int ZRQ_getlintinf(ZRQtask_t task, int32_t whichliinf, int64_t* ivalue) {
    return query(task, "ZRQ_getlintinf", whichliinf, ivalue, +[](const information& i) -> const auto& { return i.lint; });
}

}  // extern "C"
