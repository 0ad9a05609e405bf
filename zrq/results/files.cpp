// Task data to and from files and texts, the summary of the last read,
// and a file linked to a task stream.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(readdataformat_sii_4, ZRQ_readdataformat);
ZRQ_FORWARD(readdataautoformat_s_2, ZRQ_readdataautoformat);
ZRQ_FORWARD(readtask_s_2, ZRQ_readtask);
ZRQ_FORWARD(writedata_s_2, ZRQ_writedata);
ZRQ_FORWARD(writetask_s_2, ZRQ_writetask);
ZRQ_FORWARD(readsummary_i_2, ZRQ_readsummary);
ZRQ_FORWARD(readopfstring_s_2, ZRQ_readopfstring);
ZRQ_FORWARD(readlpstring_s_2, ZRQ_readlpstring);
ZRQ_FORWARD(readjsonstring_s_2, ZRQ_readjsonstring);
ZRQ_FORWARD(readptfstring_s_2, ZRQ_readptfstring);
ZRQ_FORWARD(linkfiletotaskstream_isi_4, ZRQ_linkfiletotaskstream);

}  // namespace
}  // namespace zrq
