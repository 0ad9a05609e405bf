// Information items and the task's memory.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(getdouinf_i_2, ZRQ_getdouinf);
ZRQ_FORWARD(getintinf_i_2, ZRQ_getintinf);
ZRQ_FORWARD(getlintinf_i_2, ZRQ_getlintinf);
ZRQ_FORWARD(getmemusagetask__1, ZRQ_getmemusagetask);
ZRQ_FORWARD(checkmemtask_si_3, ZRQ_checkmemtask);

}  // namespace
}  // namespace zrq
