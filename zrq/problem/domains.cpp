// Domains: appending each kind, capacity, count, and what a domain is.
#include "problem/common.hpp"

namespace zrq {
namespace {

// Gives Python the library's domain calls on a task. ZRQ_FORWARD passes calls with plain arguments
// straight on; the power cones have code of their own because an exponent array goes with them.
// power_domain takes the count from that array and hands back the new domain's index, while
// getpowerdomainalpha asks the library for the count, sizes the output by it and then has it
// filled.
ZRQ_FORWARD(appendrdomain_L_2, ZRQ_appendrdomain);
ZRQ_FORWARD(appendrplusdomain_L_2, ZRQ_appendrplusdomain);
ZRQ_FORWARD(appendrminusdomain_L_2, ZRQ_appendrminusdomain);
ZRQ_FORWARD(appendrzerodomain_L_2, ZRQ_appendrzerodomain);
ZRQ_FORWARD(appendquadraticconedomain_L_2, ZRQ_appendquadraticconedomain);
ZRQ_FORWARD(appendrquadraticconedomain_L_2, ZRQ_appendrquadraticconedomain);
ZRQ_FORWARD(appendprimalgeomeanconedomain_L_2, ZRQ_appendprimalgeomeanconedomain);
ZRQ_FORWARD(appenddualgeomeanconedomain_L_2, ZRQ_appenddualgeomeanconedomain);
ZRQ_FORWARD(appendsvecpsdconedomain_L_2, ZRQ_appendsvecpsdconedomain);
ZRQ_FORWARD(appendprimalexpconedomain__1, ZRQ_appendprimalexpconedomain);
ZRQ_FORWARD(appenddualexpconedomain__1, ZRQ_appenddualexpconedomain);

ZRQ_FORWARD(putmaxnumdomain_L_2, ZRQ_putmaxnumdomain);
ZRQ_FORWARD(getnumdomain__1, ZRQ_getnumdomain);
ZRQ_FORWARD(getdomaintype_L_2, ZRQ_getdomaintype);
ZRQ_FORWARD(getdomainn_L_2, ZRQ_getdomainn);
ZRQ_FORWARD(getpowerdomaininfo_L_2, ZRQ_getpowerdomaininfo);

// The exponents' count is the length of alpha; the library relates it to n.
template <auto Append>
PyObject* power_domain(method& m, task_handle task, int64_t n, array<double>& alpha) {
    const int64_t nalpha = m.group(alpha);
    int64_t domidx = 0;
    return m.call(Append, task, n, nalpha, alpha, &domidx).result(domidx);
}
ZRQ_METHOD(appendprimalpowerconedomain_LO_3, "alpha", power_domain<ZRQ_appendprimalpowerconedomain>);
ZRQ_METHOD(appenddualpowerconedomain_LO_3, "alpha", power_domain<ZRQ_appenddualpowerconedomain>);

template <class V>
PyObject* getpowerdomainalpha(method& m, task_handle task, int64_t domidx, out<V, double>& alpha) {
    // n is fetched because the query reports both numbers; nalpha alone sizes alpha. With n 5 and
    // nalpha 2, alpha gets two entries.
    int64_t n = 0, nalpha = 0;
    m.call(ZRQ_getpowerdomaininfo, task, domidx, &n, &nalpha);
    m.length(alpha, nalpha);
    // No length goes with alpha in this call, so the sizing above must come first.
    return m.call(ZRQ_getpowerdomainalpha, task, domidx, alpha).result();
}
ZRQ_TWINS(getpowerdomainalpha_LO, 3, 2, "alpha", getpowerdomainalpha);

}  // namespace
}  // namespace zrq
