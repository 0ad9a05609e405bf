// Item kinds that solutions have values for but that no store holds yet:
// cones (skn) and the rows of affine conic constraints (doty). A task has
// none of them; the store that brings a kind replaces its functions here.
#include "calls.hpp"
#include "items.hpp"

namespace zarqo {

int32_t cone_count(const task_data&) { return 0; }
int64_t acc_row_count(const task_data&) { return 0; }

}  // namespace zarqo

using namespace zarqo;

extern "C" {

int ZRQ_getnumcone(ZRQtask_t task, int32_t* numcone) {
    return task_call(task, "ZRQ_getnumcone", {{"numcone", numcone}},
                     [&](zarqo::task& t) { put(numcone, cone_count(t.data)); });
}

int ZRQ_getaccntot(ZRQtask_t task, int64_t* accntot) {
    return task_call(task, "ZRQ_getaccntot", {{"accntot", accntot}},
                     [&](zarqo::task& t) { put(accntot, acc_row_count(t.data)); });
}

}  // extern "C"
