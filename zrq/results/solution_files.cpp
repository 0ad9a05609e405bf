// Solutions to and from files: one, every defined one, JSON, compressed.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(readsolution_is_3, ZRQ_readsolution);
ZRQ_FORWARD(writesolution_is_3, ZRQ_writesolution);
ZRQ_FORWARD(readsolutionfile_s_2, ZRQ_readsolutionfile);
ZRQ_FORWARD(writesolutionfile_s_2, ZRQ_writesolutionfile);
ZRQ_FORWARD(readjsonsol_s_2, ZRQ_readjsonsol);
ZRQ_FORWARD(writejsonsol_s_2, ZRQ_writejsonsol);
ZRQ_FORWARD(readbsolution_si_3, ZRQ_readbsolution);
ZRQ_FORWARD(writebsolution_si_3, ZRQ_writebsolution);

}  // namespace
}  // namespace zrq
