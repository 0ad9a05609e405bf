// Environment routines: the introduction, the version, descriptions of
// response codes, and files linked to environment streams.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(echointro_i_2, ZRQ_echointro);

ZRQ_STATIC_METHOD(env, getversion__0, "", [](method& m) {
    int32_t major = 0, minor = 0, revision = 0;
    return m.call(ZRQ_getversion, &major, &minor, &revision).result(major, minor, revision);
});

// Both texts have room for ZRQ_MAX_STR_LEN bytes; the library ends each
// with a NUL.
ZRQ_STATIC_METHOD(env, getcodedesc_iOO_1, "symname str",
                  [](method& m, int32_t rescode, bytearray<char>& symname, bytearray<char>& str) {
                      m.expect_bytearrays(symname, str);
                      m.length(symname, ZRQ_MAX_STR_LEN).length(str, ZRQ_MAX_STR_LEN);
                      return m.call(ZRQ_getcodedesc, rescode, symname, str).result();
                  });

ZRQ_FORWARD(linkfiletoenvstream_isi_4, ZRQ_linkfiletoenvstream);

}  // namespace
}  // namespace zrq
