// Two's-complement wrap-around arithmetic. Signed overflow is undefined in
// C++, so kernels whose index arithmetic is meant to wrap (32-bit shape
// products, 32-bit linear indices) go through these.
#pragma once

#include <cstdint>

namespace fragments {

constexpr int32_t wrap_add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrap_sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t wrap_mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int64_t wrap_add64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t wrap_sub64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
// A cursor or total kept in 64 bits while a kernel runs, handed back as
// its int32 argument: the low 32 bits.
constexpr int32_t wrap_to_int32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

constexpr int64_t wrap_mul64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

}  // namespace fragments
