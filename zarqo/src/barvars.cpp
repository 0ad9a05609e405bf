// PSD variables: appending, removal, capacity and what each one is.
#include <climits>

#include "psd_terms.hpp"

using namespace zarqo;

extern "C" {

// All tests run before the first change, so a refused call leaves the store and the solutions as
// they were. With num 0 a null dim passes and nothing is added.
int ZRQ_appendbarvars(ZRQtask_t task, int32_t num, const int32_t* dim) {
    return task_call(task, "ZRQ_appendbarvars", {{"num", num}, {"dim", dim}}, [&](zarqo::task& t) {
        barvar_store& barvars = t.data.barvars;
        require_count("num", num);
        require_array("dim", dim, num);
        // The limit is moved to the right side because count() + num could overflow int32_t. With
        // 5 variables held, num may be at most INT32_MAX - 5.
        if (num > INT32_MAX - barvars.count()) fail(ZRQ_RES_ERR_SIZE, "More than %d PSD variables.", INT32_MAX);
        for (int32_t k = 0; k < num; ++k)
            if (dim[k] < 1) fail(ZRQ_RES_ERR_SIZE, "PSD variable order dim[%d] is %d, below 1.", k, dim[k]);
        barvars.append(dim, num);
        // The vector starts as the orders and is turned into packed lengths in place: orders 2 and
        // 3 become 3 and 6. 64 bits are needed, since order 100000 already gives 5000050000
        // entries.
        std::vector<int64_t> lengths(dim, dim + num);
        for (int64_t& n : lengths) n = barvar_store::packed_length(static_cast<int32_t>(n));
        t.data.sols.add_barvars(lengths);
        emit(t, ZRQ_STREAM_LOG, text("Appended %d PSD variables; the task has %d.\n", num, barvars.count()));
    });
}

// Names and solutions drop their items by the marks, which use the old numbers. The stored terms
// refer to variables by number, so they are renumbered through the map that remove returns.
// Removing variable 1 of four turns 2 into 1 and 3 into 2.
int ZRQ_removebarvars(ZRQtask_t task, int32_t num, const int32_t* subset) {
    return task_call(task, "ZRQ_removebarvars", {{"num", num}, {"subset", subset}}, [&](zarqo::task& t) {
        task_data& d = t.data;
        const std::vector<bool> marks = marked_subset(num, subset, d.barvars.count());
        const barvar_numbers renumbered = d.barvars.remove(marks);
        d.names.of(item_kind::barvar).remove(marks);
        d.afes.renumber_barvars(renumbered);
        d.bars.renumber_barvars(renumbered);
        d.sols.remove_barvars(marks);
        emit(t, ZRQ_STREAM_LOG, text("Removed %d PSD variables; the task has %d.\n", num, d.barvars.count()));
    });
}

int ZRQ_getnumbarvar(ZRQtask_t task, int32_t* numbarvar) {
    return task_call(task, "ZRQ_getnumbarvar", {{"numbarvar", numbarvar}},
                     [&](zarqo::task& t) { put(numbarvar, t.data.barvars.count()); });
}

int ZRQ_getmaxnumbarvar(ZRQtask_t task, int32_t* maxnumbarvar) {
    return task_call(task, "ZRQ_getmaxnumbarvar", {{"maxnumbarvar", maxnumbarvar}},
                     [&](zarqo::task& t) { put(maxnumbarvar, t.data.barvars.capacity); });
}

// This sets only the recorded number and reserves no storage. It may be lowered as far as the
// count held, and a later append raises it again when the count passes it.
int ZRQ_putmaxnumbarvar(ZRQtask_t task, int32_t maxnumbarvar) {
    return task_call(task, "ZRQ_putmaxnumbarvar", {{"maxnumbarvar", maxnumbarvar}}, [&](zarqo::task& t) {
        require_capacity("maxnumbarvar", maxnumbarvar, t.data.barvars.count());
        t.data.barvars.capacity = maxnumbarvar;
    });
}

int ZRQ_getdimbarvarj(ZRQtask_t task, int32_t j, int32_t* dimbarvarj) {
    return task_call(task, "ZRQ_getdimbarvarj", {{"j", j}, {"dimbarvarj", dimbarvarj}}, [&](zarqo::task& t) {
        // The index is tested first because dims[j] checks nothing itself.
        require_barvar(t.data, "j", j);
        put(dimbarvarj, t.data.barvars.dims[j]);
    });
}

int ZRQ_getlenbarvarj(ZRQtask_t task, int32_t j, int64_t* lenbarvarj) {
    return task_call(task, "ZRQ_getlenbarvarj", {{"j", j}, {"lenbarvarj", lenbarvarj}}, [&](zarqo::task& t) {
        require_barvar(t.data, "j", j);
        // The length is computed from the order on each call: order 4 gives 10.
        put(lenbarvarj, barvar_store::packed_length(t.data.barvars.dims[j]));
    });
}

}  // extern "C"
