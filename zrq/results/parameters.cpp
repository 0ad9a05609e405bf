// Parameters: by identifier, by name and from text, the name tests, the
// defaults and parameter files.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

ZRQ_FORWARD(getdouparam_i_2, ZRQ_getdouparam);
ZRQ_FORWARD(getintparam_i_2, ZRQ_getintparam);
ZRQ_FORWARD(getstrparamlen_i_2, ZRQ_getstrparamlen);
ZRQ_FORWARD(getnumparam_i_2, ZRQ_getnumparam);
ZRQ_FORWARD(putdouparam_id_3, ZRQ_putdouparam);
ZRQ_FORWARD(putintparam_ii_3, ZRQ_putintparam);
ZRQ_FORWARD(putstrparam_is_3, ZRQ_putstrparam);
ZRQ_FORWARD(putnadouparam_sd_3, ZRQ_putnadouparam);
ZRQ_FORWARD(putnaintparam_si_3, ZRQ_putnaintparam);
ZRQ_FORWARD(putnastrparam_ss_3, ZRQ_putnastrparam);
ZRQ_FORWARD(putparam_ss_3, ZRQ_putparam);
ZRQ_FORWARD(isdouparname_s_2, ZRQ_isdouparname);
ZRQ_FORWARD(isintparname_s_2, ZRQ_isintparname);
ZRQ_FORWARD(isstrparname_s_2, ZRQ_isstrparname);
ZRQ_FORWARD(setdefaults__1, ZRQ_setdefaults);
ZRQ_FORWARD(readparamfile_s_2, ZRQ_readparamfile);
ZRQ_FORWARD(writeparamfile_s_2, ZRQ_writeparamfile);

// A name buffer like the name getters', returning the length that the
// second call reports.
ZRQ_METHOD(getstrparam_iO_2, "parvalue", [](method& m, task_handle task, int32_t param, name_buffer& parvalue) {
    int32_t len = 0;
    m.call(ZRQ_getstrparamlen, task, param, &len);
    m.fit(parvalue, len);
    int32_t parvaluelen = 0;
    return m.call(ZRQ_getstrparam, task, param, parvalue.capacity(), &parvaluelen, parvalue).result(parvaluelen);
});

}  // namespace
}  // namespace zrq
