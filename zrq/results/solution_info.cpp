// The information items of one solution, recomputed.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(updatesolutioninfo_i_2, ZRQ_updatesolutioninfo);

}  // namespace
}  // namespace zrq
