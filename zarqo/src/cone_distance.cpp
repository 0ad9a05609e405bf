/*
 * Measures by how much a vector breaks the inequality that defines a cone. Both distance overloads
 * first reduce their argument to a shape, so that domains and listed cones share one set of
 * formulas. For the dual side only the kind is swapped, while size and exponents stay, and
 * violation then picks the formula. The functions share no state and do not check the length of v,
 * which has to match the shape's size.
 */
#include "cone_distance.hpp"

#include <algorithm>
#include <cmath>

#include "dense.hpp"
#include "solution_values.hpp"

namespace zarqo {
namespace {

enum class kind { whole, plus, minus, zero, quadratic, rotated, exponential, dual_exponential, power, dual_power, psd };

// A cone as the measures below see it: its kind, its size and, for the
// power cones, the exponents of the leading entries (summing to 1).
struct shape {
    kind type;
    int64_t n;
    std::vector<double> alpha;
};

// Applying it twice gives back the kind it started from. The power exponents need no change, since
// the dual formula uses the same ones.
kind dual_of(kind k) {
    switch (k) {
        case kind::whole: return kind::zero;
        case kind::zero: return kind::whole;
        case kind::exponential: return kind::dual_exponential;
        case kind::dual_exponential: return kind::exponential;
        case kind::power: return kind::dual_power;
        case kind::dual_power: return kind::power;
        default: return k;  // the orthants and the other cones are self-dual
    }
}

// Dividing by the sum lets a domain carry exponents of any scale: (1, 3) becomes (0.25, 0.75).
std::vector<double> normalised(std::vector<double> alpha) {
    double sum = 0.0;
    for (double a : alpha) sum += a;
    for (double& a : alpha) a /= sum;
    return alpha;
}

shape shape_of(const domain& dom) {
    switch (dom.type) {
        case ZRQ_DOMAIN_R: return {kind::whole, dom.n, {}};
        case ZRQ_DOMAIN_RPLUS: return {kind::plus, dom.n, {}};
        case ZRQ_DOMAIN_RMINUS: return {kind::minus, dom.n, {}};
        case ZRQ_DOMAIN_RZERO: return {kind::zero, dom.n, {}};
        case ZRQ_DOMAIN_QUADRATIC_CONE: return {kind::quadratic, dom.n, {}};
        case ZRQ_DOMAIN_RQUADRATIC_CONE: return {kind::rotated, dom.n, {}};
        case ZRQ_DOMAIN_PRIMAL_EXP_CONE: return {kind::exponential, dom.n, {}};
        case ZRQ_DOMAIN_DUAL_EXP_CONE: return {kind::dual_exponential, dom.n, {}};
        case ZRQ_DOMAIN_PRIMAL_POWER_CONE: return {kind::power, dom.n, normalised(dom.alpha)};
        case ZRQ_DOMAIN_DUAL_POWER_CONE: return {kind::dual_power, dom.n, normalised(dom.alpha)};
        case ZRQ_DOMAIN_PRIMAL_GEO_MEAN_CONE:
        case ZRQ_DOMAIN_DUAL_GEO_MEAN_CONE: {
            const kind k = dom.type == ZRQ_DOMAIN_PRIMAL_GEO_MEAN_CONE ? kind::power : kind::dual_power;
            // The n - 1 leading entries get equal exponents and the last entry is the one they
            // bound: n = 4 gives three exponents of 1/3.
            return {k, dom.n, std::vector<double>(dom.n - 1, 1.0 / static_cast<double>(dom.n - 1))};
        }
        default: return {kind::psd, dom.n, {}};
    }
}

shape shape_of(const cone& c) {
    const auto n = static_cast<int64_t>(c.members.size());
    switch (c.type) {
        case ZRQ_CT_QUAD: return {kind::quadratic, n, {}};
        case ZRQ_CT_RQUAD: return {kind::rotated, n, {}};
        case ZRQ_CT_PEXP: return {kind::exponential, n, {}};
        case ZRQ_CT_DEXP: return {kind::dual_exponential, n, {}};
        // Two exponents make the first two members the leading entries; the others go into the
        // norm, which is 0 for a cone of two members.
        case ZRQ_CT_PPOW: return {kind::power, n, {c.parameter, 1.0 - c.parameter}};
        default: return {kind::dual_power, n, {c.parameter, 1.0 - c.parameter}};
    }
}

double norm(const double* v, int64_t n) {
    double sum = 0.0;
    for (int64_t k = 0; k < n; ++k) sum += v[k] * v[k];
    return std::sqrt(sum);
}

// max over the rows of f(v[k]).
template <class F>
double row_wise(const double* v, int64_t n, F&& f) {
    // Starting from 0 makes the result 0 both for no rows and for rows that all hold.
    double worst = 0.0;
    for (int64_t k = 0; k < n; ++k) worst = std::max(worst, f(v[k]));
    return worst;
}

// With one entry the norm is 0 and the measure is -v[0] where that is positive. For (3, 3, 4) it
// is 5 - 3 = 2.
double quadratic(const double* v, int64_t n) { return n == 0 ? 0.0 : std::max(0.0, norm(v + 1, n - 1) - v[0]); }

// Turning the first two entries by 45 degrees gives the quadratic cone with t as its bound. For
// (1, 1, 2), t is about 1.414, d is 0 and rest is 2, so the measure is about 0.586. It reads v[0]
// and v[1], so n must be at least 2.
double rotated(const double* v, int64_t n) {
    const double t = (v[0] + v[1]) / std::sqrt(2.0);
    const double d = (v[0] - v[1]) / std::sqrt(2.0);
    const double rest = norm(v + 2, n - 2);
    return std::max(0.0, std::sqrt(d * d + rest * rest) - t);
}

double exponential(const double* v) {
    // A negative v[0] needs no test of its own here, because the exponential term is positive and
    // the difference already exceeds -v[0]. For (1, 1, 1) the result is e - 1, about 1.718.
    if (v[1] > 0.0) return std::max(0.0, v[1] * std::exp(v[2] / v[1]) - v[0]);
    // With v[1] not positive the quotient cannot be used, so the point is measured against the
    // face v[1] = 0, v[0] >= 0, v[2] <= 0.
    return std::max({0.0, -v[1], -v[0], v[2]});
}

double dual_exponential(const double* v) {
    // For (1, -1, -1) the exponent is 1 - 1 = 0, so the difference is 1 - 1 = 0 and the point lies
    // on the boundary.
    if (v[2] < 0.0) return std::max(0.0, -v[2] * std::exp(v[1] / v[2] - 1.0) - v[0]);
    return std::max({0.0, v[2], -v[0], -v[1]});
}

double power(const double* v, int64_t n, const std::vector<double>& alpha, bool dual) {
    const auto k = static_cast<int64_t>(alpha.size());
    double product = 1.0, negative = 0.0;
    for (int64_t i = 0; i < k; ++i) {
        negative = std::max(negative, -v[i]);
        // Negative entries count as 0 here, since pow of a negative base with a fractional
        // exponent is not a number; their size is kept in negative instead. With exponents (0.5,
        // 0.5) and v = (4, 1, 3) the product is 2 and the measure 1; in the dual the bases are 8
        // and 2, the product is 4 and the measure 0.
        const double base = std::max(v[i], 0.0) / (dual ? alpha[i] : 1.0);
        product *= std::pow(base, alpha[i]);
    }
    return std::max({0.0, negative, norm(v + k, n - k) - product});
}

double psd(const double* v, int64_t n) {
    // Solves n = d(d + 1) / 2 for the order d: n = 6 gives (7 - 1) / 2 = 3. Rounding to nearest
    // absorbs the error of the square root.
    const auto d = static_cast<int32_t>(std::lround((std::sqrt(8.0 * static_cast<double>(n) + 1.0) - 1.0) / 2.0));
    // A copy, because the entries below the diagonal are scaled back before the matrix is
    // unpacked.
    std::vector<double> packed(v, v + n);
    for (int32_t j = 0; j < d; ++j)
        for (int32_t i = j + 1; i < d; ++i) packed[packed_index(d, i, j)] /= std::sqrt(2.0);
    return std::max(0.0, -smallest_eigenvalue(unpacked(packed, d), d));
}

// The kind is passed apart from the shape so that a dual can be measured with the size and
// exponents of the primal.
double violation(const shape& s, kind type, const double* v) {
    switch (type) {
        case kind::whole: return 0.0;
        case kind::plus: return row_wise(v, s.n, [](double x) { return -x; });
        case kind::minus: return row_wise(v, s.n, [](double x) { return x; });
        case kind::zero: return row_wise(v, s.n, [](double x) { return std::fabs(x); });
        case kind::quadratic: return quadratic(v, s.n);
        case kind::rotated: return rotated(v, s.n);
        case kind::exponential: return exponential(v);
        case kind::dual_exponential: return dual_exponential(v);
        case kind::power: return power(v, s.n, s.alpha, false);
        case kind::dual_power: return power(v, s.n, s.alpha, true);
        case kind::psd: return psd(v, s.n);
    }
    return 0.0;
}

}  // namespace

double distance(const domain& dom, const double* v, cone_side side) {
    const shape s = shape_of(dom);
    return violation(s, side == cone_side::dual ? dual_of(s.type) : s.type, v);
}

double distance(const cone& k, const double* v, cone_side side) {
    const shape s = shape_of(k);
    return violation(s, side == cone_side::dual ? dual_of(s.type) : s.type, v);
}

}  // namespace zarqo
