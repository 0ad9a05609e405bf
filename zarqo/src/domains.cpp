// Domains: appending each kind with its size rule, capacity, and what a
// domain is.
#include <cmath>

#include "calls.hpp"

using namespace zarqo;

namespace {

// Gives the wording for error messages. The default stands for the svec PSD cone, so a new domain
// type needs its own case here and in fits, or it is treated as that cone in both.
const char* kind_name(int32_t type) {
    switch (type) {
        case ZRQ_DOMAIN_R: return "whole space";
        case ZRQ_DOMAIN_RPLUS: return "non-negative orthant";
        case ZRQ_DOMAIN_RMINUS: return "non-positive orthant";
        case ZRQ_DOMAIN_RZERO: return "zero point";
        case ZRQ_DOMAIN_QUADRATIC_CONE: return "quadratic cone";
        case ZRQ_DOMAIN_RQUADRATIC_CONE: return "rotated quadratic cone";
        case ZRQ_DOMAIN_PRIMAL_EXP_CONE: return "primal exponential cone";
        case ZRQ_DOMAIN_DUAL_EXP_CONE: return "dual exponential cone";
        case ZRQ_DOMAIN_PRIMAL_POWER_CONE: return "primal power cone";
        case ZRQ_DOMAIN_DUAL_POWER_CONE: return "dual power cone";
        case ZRQ_DOMAIN_PRIMAL_GEO_MEAN_CONE: return "primal geometric mean cone";
        case ZRQ_DOMAIN_DUAL_GEO_MEAN_CONE: return "dual geometric mean cone";
        default: return "svec PSD cone";
    }
}

bool is_power_cone(int32_t type) { return type == ZRQ_DOMAIN_PRIMAL_POWER_CONE || type == ZRQ_DOMAIN_DUAL_POWER_CONE; }

// n = d(d+1)/2 for some order d >= 1.
bool is_packed_triangle(int64_t n) {
    // Size 0 is refused here, unlike for the linear domains, and the root below gets a positive
    // argument.
    if (n < 1) return false;
    using wide = unsigned __int128;
    // For n near INT64_MAX the product d(d+1) is about 2n, which does not fit in 64 bits, so it is
    // formed in 128.
    auto triangle = [](int64_t d) { return wide(d) * wide(d + 1) / 2; };
    // Solves d(d+1)/2 = n for d and rounds down. The root may be slightly off for large n, so the
    // loops then step d to the largest order whose triangle is at most n. For n = 6 the root is 7
    // and d = 3, whose triangle is 6, so it fits; for n = 7, d is again 3 and 6 differs from 7.
    int64_t d = static_cast<int64_t>((std::sqrt(8.0L * n + 1.0L) - 1.0L) / 2.0L);
    while (d > 1 && triangle(d) > wide(n)) --d;
    while (triangle(d + 1) <= wide(n)) ++d;
    return triangle(d) == wide(n);
}

// The size rule of each type. The linear domains may be empty, while the cones need a least or an
// exact size. nalpha matters for the power cones alone.
bool fits(int32_t type, int64_t n, int64_t nalpha) {
    switch (type) {
        case ZRQ_DOMAIN_R:
        case ZRQ_DOMAIN_RPLUS:
        case ZRQ_DOMAIN_RMINUS:
        case ZRQ_DOMAIN_RZERO: return n >= 0;
        case ZRQ_DOMAIN_QUADRATIC_CONE: return n >= 1;
        case ZRQ_DOMAIN_RQUADRATIC_CONE:
        case ZRQ_DOMAIN_PRIMAL_GEO_MEAN_CONE:
        case ZRQ_DOMAIN_DUAL_GEO_MEAN_CONE: return n >= 2;
        case ZRQ_DOMAIN_PRIMAL_EXP_CONE:
        case ZRQ_DOMAIN_DUAL_EXP_CONE: return n == 3;
        case ZRQ_DOMAIN_PRIMAL_POWER_CONE:
        // At least one entry must be left without an exponent: n = 3 allows 1 or 2 exponents, but
        // not 3.
        case ZRQ_DOMAIN_DUAL_POWER_CONE: return n >= 2 && nalpha >= 1 && nalpha < n;
        default: return is_packed_triangle(n);
    }
}

// The common end of all the append calls. Every check comes before the append, so a refused domain
// neither takes an index nor changes the capacity.
void store_domain(task& t, int32_t type, int64_t n, int64_t nalpha, const double* alpha, int64_t* domidx) {
    require_count("nalpha", nalpha);
    require_array("alpha", alpha, nalpha);
    if (!fits(type, n, nalpha)) {
        // The number of exponents can be the reason for a refusal just for power cones, so it is
        // named in their message alone.
        if (is_power_cone(type))
            fail(ZRQ_RES_ERR_SIZE, "A %s of size %lld with %lld exponents.", kind_name(type),
                 static_cast<long long>(n), static_cast<long long>(nalpha));
        fail(ZRQ_RES_ERR_SIZE, "A %s of size %lld.", kind_name(type), static_cast<long long>(n));
    }
    // Zero, negative, infinite and NaN exponents are refused. Their sum is not checked, and they
    // are stored as given.
    for (int64_t k = 0; k < nalpha; ++k)
        if (!(std::isfinite(alpha[k]) && alpha[k] > 0.0))
            fail(ZRQ_RES_ERR_VALUE, "Exponent alpha[%lld] = %g is not finite and positive.", static_cast<long long>(k),
                 alpha[k]);
    // The index handed back is the domain's position in the order of appending, starting at 0. For
    // the types without exponents alpha is null and nalpha is 0, which makes an empty vector.
    put(domidx, t.data.domains.append({type, n, std::vector<double>(alpha, alpha + nalpha)}));
}

int append_domain(ZRQtask_t task, const char* name, int32_t type, int64_t n, int64_t* domidx) {
    return task_call(task, name, {{"n", n}, {"domidx", domidx}},
                     [&](zarqo::task& t) { store_domain(t, type, n, 0, nullptr, domidx); });
}

// The exponential cones have a single possible size, so the caller gives none and 3 is passed on,
// the value that fits demands.
int append_exp_domain(ZRQtask_t task, const char* name, int32_t type, int64_t* domidx) {
    return task_call(task, name, {{"domidx", domidx}},
                     [&](zarqo::task& t) { store_domain(t, type, 3, 0, nullptr, domidx); });
}

int append_power_domain(ZRQtask_t task, const char* name, int32_t type, int64_t n, int64_t nalpha,
                        const double* alpha, int64_t* domidx) {
    return task_call(task, name, {{"n", n}, {"nalpha", nalpha}, {"alpha", alpha}, {"domidx", domidx}},
                     [&](zarqo::task& t) { store_domain(t, type, n, nalpha, alpha, domidx); });
}

// Checks the index and then runs body on the stored domain. The reference points into the vector,
// so body must not append domains or keep it after the call.
template <class Body>
int with_domain(ZRQtask_t task, const char* name, logged_args args, int64_t domidx, Body&& body) {
    return task_call(task, name, args, [&](zarqo::task& t) {
        require_index("domidx", domidx, t.data.domains.count());
        body(t.data.domains.domains[domidx]);
    });
}

// Keeps the exponent queries from answering for a domain that has none; the message names the kind
// that was found.
const domain& require_power_cone(const domain& d, int64_t domidx) {
    if (!is_power_cone(d.type))
        fail(ZRQ_RES_ERR_VALUE, "Domain %lld is a %s, not a power cone.", static_cast<long long>(domidx),
             kind_name(d.type));
    return d;
}

}  // namespace

extern "C" {

int ZRQ_appendrdomain(ZRQtask_t task, int64_t n, int64_t* domidx) {
    return append_domain(task, "ZRQ_appendrdomain", ZRQ_DOMAIN_R, n, domidx);
}

int ZRQ_appendrplusdomain(ZRQtask_t task, int64_t n, int64_t* domidx) {
    return append_domain(task, "ZRQ_appendrplusdomain", ZRQ_DOMAIN_RPLUS, n, domidx);
}

int ZRQ_appendrminusdomain(ZRQtask_t task, int64_t n, int64_t* domidx) {
    return append_domain(task, "ZRQ_appendrminusdomain", ZRQ_DOMAIN_RMINUS, n, domidx);
}

int ZRQ_appendrzerodomain(ZRQtask_t task, int64_t n, int64_t* domidx) {
    return append_domain(task, "ZRQ_appendrzerodomain", ZRQ_DOMAIN_RZERO, n, domidx);
}

int ZRQ_appendquadraticconedomain(ZRQtask_t task, int64_t n, int64_t* domidx) {
    return append_domain(task, "ZRQ_appendquadraticconedomain", ZRQ_DOMAIN_QUADRATIC_CONE, n, domidx);
}

int ZRQ_appendrquadraticconedomain(ZRQtask_t task, int64_t n, int64_t* domidx) {
    return append_domain(task, "ZRQ_appendrquadraticconedomain", ZRQ_DOMAIN_RQUADRATIC_CONE, n, domidx);
}

int ZRQ_appendprimalgeomeanconedomain(ZRQtask_t task, int64_t n, int64_t* domidx) {
    return append_domain(task, "ZRQ_appendprimalgeomeanconedomain", ZRQ_DOMAIN_PRIMAL_GEO_MEAN_CONE, n, domidx);
}

int ZRQ_appenddualgeomeanconedomain(ZRQtask_t task, int64_t n, int64_t* domidx) {
    return append_domain(task, "ZRQ_appenddualgeomeanconedomain", ZRQ_DOMAIN_DUAL_GEO_MEAN_CONE, n, domidx);
}

// n is the length of the packed triangle, not the order of the matrix: a matrix of order 3 needs n
// = 6, and n = 5 is refused.
int ZRQ_appendsvecpsdconedomain(ZRQtask_t task, int64_t n, int64_t* domidx) {
    return append_domain(task, "ZRQ_appendsvecpsdconedomain", ZRQ_DOMAIN_SVEC_PSD_CONE, n, domidx);
}

int ZRQ_appendprimalexpconedomain(ZRQtask_t task, int64_t* domidx) {
    return append_exp_domain(task, "ZRQ_appendprimalexpconedomain", ZRQ_DOMAIN_PRIMAL_EXP_CONE, domidx);
}

int ZRQ_appenddualexpconedomain(ZRQtask_t task, int64_t* domidx) {
    return append_exp_domain(task, "ZRQ_appenddualexpconedomain", ZRQ_DOMAIN_DUAL_EXP_CONE, domidx);
}

// n counts all entries of the cone and nalpha the exponents among them, so n = 5 with nalpha = 2
// leaves three entries without one.
int ZRQ_appendprimalpowerconedomain(ZRQtask_t task, int64_t n, int64_t nalpha, const double* alpha,
                                    int64_t* domidx) {
    return append_power_domain(task, "ZRQ_appendprimalpowerconedomain", ZRQ_DOMAIN_PRIMAL_POWER_CONE, n, nalpha,
                               alpha, domidx);
}

int ZRQ_appenddualpowerconedomain(ZRQtask_t task, int64_t n, int64_t nalpha, const double* alpha,
                                  int64_t* domidx) {
    return append_power_domain(task, "ZRQ_appenddualpowerconedomain", ZRQ_DOMAIN_DUAL_POWER_CONE, n, nalpha, alpha,
                               domidx);
}

int ZRQ_putmaxnumdomain(ZRQtask_t task, int64_t maxnumdomain) {
    return task_call(task, "ZRQ_putmaxnumdomain", {{"maxnumdomain", maxnumdomain}}, [&](zarqo::task& t) {
        require_capacity("maxnumdomain", maxnumdomain, t.data.domains.count());
        // Sets the number alone and allocates nothing. A later append raises it again when needed:
        // with a capacity of 2 and two domains held, the next append makes it 3.
        t.data.domains.capacity = maxnumdomain;
    });
}

int ZRQ_getnumdomain(ZRQtask_t task, int64_t* numdomain) {
    return task_call(task, "ZRQ_getnumdomain", {{"numdomain", numdomain}},
                     [&](zarqo::task& t) { put(numdomain, t.data.domains.count()); });
}

int ZRQ_getdomaintype(ZRQtask_t task, int64_t domidx, int32_t* domtype) {
    return with_domain(task, "ZRQ_getdomaintype", {{"domidx", domidx}, {"domtype", domtype}}, domidx,
                       [&](const domain& d) { put(domtype, d.type); });
}

int ZRQ_getdomainn(ZRQtask_t task, int64_t domidx, int64_t* n) {
    return with_domain(task, "ZRQ_getdomainn", {{"domidx", domidx}, {"n", n}}, domidx,
                       [&](const domain& d) { put(n, d.n); });
}

int ZRQ_getpowerdomaininfo(ZRQtask_t task, int64_t domidx, int64_t* n, int64_t* nalpha) {
    return with_domain(task, "ZRQ_getpowerdomaininfo", {{"domidx", domidx}, {"n", n}, {"nalpha", nalpha}}, domidx,
                       [&](const domain& d) {
                           // Comes before both writes, so for another kind of domain neither n nor
                           // nalpha is set.
                           require_power_cone(d, domidx);
                           put(n, d.n);
                           put(nalpha, static_cast<int64_t>(d.alpha.size()));
                       });
}

int ZRQ_getpowerdomainalpha(ZRQtask_t task, int64_t domidx, double* alpha) {
    return with_domain(task, "ZRQ_getpowerdomainalpha", {{"domidx", domidx}, {"alpha", alpha}}, domidx,
                       [&](const domain& d) {
                           require_power_cone(d, domidx);
                           // A null alpha is skipped without an error. Otherwise the array must
                           // hold as many entries as ZRQ_getpowerdomaininfo reports in nalpha,
                           // since no length is passed here.
                           if (alpha) std::copy(d.alpha.begin(), d.alpha.end(), alpha);
                       });
}

}  // extern "C"
