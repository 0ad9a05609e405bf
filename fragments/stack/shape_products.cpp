// Sizes of axis ranges of a shape held on the operand stack: products in
// 32 or 64 bits, the largest entry, and an exact product-limit test.
#include <algorithm>

#include "common.hpp"

namespace fragments {
namespace {

int64_t wide_product_between(int64_t acc, int shape, i32 wi32, int first, int last) {
    return range_product(acc, wi32.from(shape), first, last);
}
int64_t wide_product_between_last_first(int64_t acc, int last, int shape, i32 wi32, int first) {
    return range_product(acc, wi32.from(shape), first, last);
}
int64_t wide_product_leading(int64_t acc, int shape, i32 wi32, int naxes) {
    return range_product(acc, wi32.from(shape), -1, naxes);
}
int64_t wide_product_leading_naxes_first(int naxes, int shape, int64_t acc, i32 wi32) {
    return range_product(acc, wi32.from(shape), -1, naxes);
}

int product_between(int acc, int first, int last, int shape, i32 wi32) {
    return range_product(acc, wi32.from(shape), first, last);
}
int product_leading(int acc, int naxes, int shape, i32 wi32) {
    return range_product(acc, wi32.from(shape), -1, naxes);
}

int largest_leading(int maxdim, int naxes, int shape, i32 wi32) { return largest_entry(maxdim, wi32.from(shape), naxes); }

// Whether the product of the first naxes entries exceeds prodmax. The
// product is exact rather than wrapped: its magnitude is capped at 2^32,
// above any int32 limit, so a product too large even for 64 bits still
// counts as over.
bool product_exceeds(int naxes, bool /*over: not read*/, int prodmax, int shape, i32 wi32) {
    constexpr uint64_t cap = uint64_t{1} << 32;
    i32 axes = wi32.from(shape);
    uint64_t magnitude = 1;
    bool negative = false;
    for (int64_t j = 0; j < naxes; ++j) {
        const int64_t x = axes[j];
        negative ^= x < 0;
        magnitude = std::min(cap, magnitude * static_cast<uint64_t>(x < 0 ? -x : x));
    }
    const int64_t product = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return product > prodmax;
}

}  // namespace

FRAGMENTS_KERNEL(wide_product_between_last_first, "wi32", 542);
FRAGMENTS_KERNEL(wide_product_between, "wi32", 541);
FRAGMENTS_KERNEL(wide_product_leading, "wi32", 540);
FRAGMENTS_KERNEL(wide_product_leading_naxes_first, "wi32", 505);
FRAGMENTS_KERNEL(product_between, "wi32", 534, 528, 433, 424);
FRAGMENTS_KERNEL(product_leading, "wi32", 533, 527, 430, 423);
FRAGMENTS_KERNEL(largest_leading, "wi32", 524);
FRAGMENTS_KERNEL(product_exceeds, "wi32", 386);

}  // namespace fragments
