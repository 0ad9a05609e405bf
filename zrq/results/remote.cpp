// Optimization on a server, directly or as an asynchronous job known by
// its token, and the server host of the task.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(optimizermt_ss_3, ZRQ_optimizermt);

// The library writes the token, up to ZRQ_TOKEN_LEN bytes and its NUL.
ZRQ_METHOD(asyncoptimize_ssO_3, "token",
           [](method& m, task_handle task, const char* server, const char* port, name_buffer& token) {
               m.fit(token, ZRQ_TOKEN_LEN);
               return m.call(ZRQ_asyncoptimize, task, server, port, token).result();
           });

ZRQ_FORWARD(asyncstop_sss_4, ZRQ_asyncstop);
ZRQ_FORWARD(asyncpoll_sss_4, ZRQ_asyncpoll);
ZRQ_FORWARD(asyncgetresult_sss_4, ZRQ_asyncgetresult);
ZRQ_FORWARD(putfarsolverhost_s_2, ZRQ_putfarsolverhost);

}  // namespace
}  // namespace zrq
