// Compile-time checks of the shared index arithmetic (sizes, strides,
// Horner and dot forms, unravel, axis coordinates): the build fails when
// one of them does not hold.
#include <array>
#include <cstdint>

#include "fragments/index/common.hpp"

namespace fragments {
namespace {

using shape3 = std::array<int32_t, 3>;
using coords3 = std::array<int64_t, 3>;

constexpr shape3 shape_234{2, 3, 4};

// ---- sizes

static_assert(size_product64(1, shape_234, 0, 3) == 24);
static_assert(size_product64(5, shape_234, 0, 3) == 120);
static_assert(size_product64(0, shape_234, 0, 3) == 0);
static_assert(size_product64(7, shape_234, 2, 2) == 7);  // empty range: the seed
static_assert(size_product64(1, shape_234, 1, 3) == 12);  // the axes after axis 0
static_assert(size_product64(1, std::array<int32_t, 2>{-2, 3}, 0, 2) == -6);  // sign-extended
static_assert(size_product64(1, std::array<int32_t, 2>{65536, 65536}, 0, 2) == int64_t{1} << 32);
static_assert(size_product32(1, std::array<int32_t, 2>{65536, 65536}, 0, 2) == 0);  // wraps
static_assert(size_product32(1, std::array<int32_t, 2>{65536, 32768}, 0, 2) == INT32_MIN);

// ---- strides

template <class T>
constexpr std::array<T, 3> strides_of(shape3 shape, T last) {
    std::array<T, 3> s{};
    s[2] = last;
    row_major_strides(s, shape, 3);
    return s;
}

static_assert(strides_of<int64_t>(shape_234, 1) == std::array<int64_t, 3>{12, 4, 1});
static_assert(strides_of<int64_t>(shape_234, 5) == std::array<int64_t, 3>{60, 20, 5});
static_assert(strides_of<int64_t>({2, 0, 4}, 1) == std::array<int64_t, 3>{0, 4, 1});
static_assert(strides_of<int64_t>({0, 3, 4}, 1) == std::array<int64_t, 3>{12, 4, 1});
static_assert(strides_of<int64_t>({1, 65536, 65536}, 1)[0] == int64_t{1} << 32);
static_assert(strides_of<int32_t>({1, 65536, 65536}, 1)[0] == 0);

// ---- Horner and dot forms

constexpr int64_t ravel(shape3 shape, coords3 c) {
    return horner(0, shape, 0, 3, [&](int64_t k) { return c[k]; });
}

static_assert(ravel(shape_234, {1, 2, 3}) == 23);
static_assert(ravel({99, 3, 4}, {1, 2, 3}) == 23);  // shape[0] multiplies 0
// Continuing from axis 1 with c[0] folded in already.
static_assert(horner(1, shape_234, 1, 3, [](int64_t k) { return k + 1; }) == 23);
static_assert(ravel(shape_234, {0, 0, -1}) == -1);

constexpr int64_t dot(int64_t seed, coords3 c, coords3 s) {
    return dot_offset(seed, 3, [&](int64_t k) { return c[k]; }, [&](int64_t k) { return s[k]; });
}

static_assert(dot(0, {1, 2, 3}, {12, 4, 1}) == 23);
static_assert(dot(5, {1, 2, 3}, {1, 12, 4}) == 42);  // strides of a permuted view
static_assert(dot(7, {1, 2, 3}, {0, 0, 0}) == 7);

// ---- unravel and axis coordinates

constexpr coords3 unravelled(int64_t lin, shape3 shape) {
    coords3 c{-7, -7, -7};
    unravel(lin, shape, 3, [&](int64_t k, int64_t v) { c[k] = v; });
    return c;
}

static_assert(unravelled(23, shape_234) == coords3{1, 2, 3});
static_assert(unravelled(24, shape_234) == coords3{2, 0, 0});   // axis 0 not reduced
static_assert(unravelled(-1, shape_234) == coords3{0, 0, -1});  // truncation toward zero
static_assert(unravelled(0, shape_234) == coords3{0, 0, 0});

constexpr bool unravel_inverts_horner() {
    for (int64_t lin = 0; lin < 24; ++lin)
        if (ravel(shape_234, unravelled(lin, shape_234)) != lin) return false;
    return true;
}
static_assert(unravel_inverts_horner());

constexpr bool nothing_unravelled_without_axes() {
    bool called = false;
    unravel(5, shape_234, 0, [&](int64_t, int64_t) { called = true; });
    return !called;
}
static_assert(nothing_unravelled_without_axes());

static_assert(axis_coordinate(23, 12, 2) == 1);
static_assert(axis_coordinate(23, 4, 3) == 2);
static_assert(axis_coordinate(23, 1, 4) == 3);
static_assert(axis_coordinate(-5, 4, 3) == -1);

}  // namespace
}  // namespace fragments
