// Optimization, conversion to conic form, and the reports on the problem,
// its names and its solutions.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(optimizetrm__1, ZRQ_optimizetrm);
ZRQ_FORWARD(toconic__1, ZRQ_toconic);
ZRQ_FORWARD(analyzeproblem_i_2, ZRQ_analyzeproblem);
ZRQ_FORWARD(analyzenames_ii_3, ZRQ_analyzenames);
ZRQ_FORWARD(analyzesolution_ii_3, ZRQ_analyzesolution);
ZRQ_FORWARD(solutionsummary_i_2, ZRQ_solutionsummary);
ZRQ_FORWARD(onesolutionsummary_ii_3, ZRQ_onesolutionsummary);
ZRQ_FORWARD(optimizersummary_i_2, ZRQ_optimizersummary);
ZRQ_FORWARD(infeasibilityreport_ii_3, ZRQ_infeasibilityreport);

}  // namespace
}  // namespace zrq
