// Task dimensions: sizes, capacities, counts and removal.
#include "problem/common.hpp"

namespace zrq {
namespace {

// Forwards the calls that grow, reserve or count parts of a task, as they take only scalars.
// Removal is the exception: it takes a list of indices.
ZRQ_FORWARD(appendcons_i_2, ZRQ_appendcons);
ZRQ_FORWARD(appendvars_i_2, ZRQ_appendvars);
ZRQ_FORWARD(putmaxnumcon_i_2, ZRQ_putmaxnumcon);
ZRQ_FORWARD(putmaxnumvar_i_2, ZRQ_putmaxnumvar);
ZRQ_FORWARD(putmaxnumanz_L_2, ZRQ_putmaxnumanz);
ZRQ_FORWARD(resizetask_iiiLL_6, ZRQ_resizetask);

ZRQ_FORWARD(getnumcon__1, ZRQ_getnumcon);
ZRQ_FORWARD(getnumvar__1, ZRQ_getnumvar);
ZRQ_FORWARD(getnumanz__1, ZRQ_getnumanz);
ZRQ_FORWARD(getnumanz64__1, ZRQ_getnumanz64);
ZRQ_FORWARD(getmaxnumcon__1, ZRQ_getmaxnumcon);
ZRQ_FORWARD(getmaxnumvar__1, ZRQ_getmaxnumvar);
ZRQ_FORWARD(getmaxnumanz64__1, ZRQ_getmaxnumanz64);
ZRQ_FORWARD(getprobtype__1, ZRQ_getprobtype);

// The length of subset is found by counted_list, so the caller passes no count of its own.
ZRQ_METHOD(removecons_O_2, "subset", counted_list<ZRQ_removecons>);
ZRQ_METHOD(removevars_O_2, "subset", counted_list<ZRQ_removevars>);

}  // namespace
}  // namespace zrq
