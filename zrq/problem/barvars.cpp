// PSD variables: appending, removal, capacity, order and packed length.
#include "problem/common.hpp"

namespace zrq {
namespace {

ZRQ_METHOD(appendbarvars_O_2, "dim", counted_list<ZRQ_appendbarvars>);
ZRQ_METHOD(removebarvars_O_2, "subset", counted_list<ZRQ_removebarvars>);
ZRQ_FORWARD(getnumbarvar__1, ZRQ_getnumbarvar);
ZRQ_FORWARD(getmaxnumbarvar__1, ZRQ_getmaxnumbarvar);
ZRQ_FORWARD(putmaxnumbarvar_i_2, ZRQ_putmaxnumbarvar);
ZRQ_FORWARD(getdimbarvarj_i_2, ZRQ_getdimbarvarj);
ZRQ_FORWARD(getlenbarvarj_i_2, ZRQ_getlenbarvarj);

}  // namespace
}  // namespace zrq
