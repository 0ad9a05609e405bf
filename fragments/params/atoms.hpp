// Coefficient-program atoms as the expression kernels write them.
//
// A program is a postfix sequence of atoms: an int32 opcode in `code` and a
// double operand in `cconst`. Expression kernels never evaluate programs;
// they copy them, concatenate them and append the atoms below.
#pragma once

#include <cstdint>

#include "../frame/views.hpp"

namespace fragments {

namespace opcode {
constexpr int32_t parameter = 1;  // push param_value[operand]
constexpr int32_t constant = 2;   // push the operand
constexpr int32_t add = 3;
constexpr int32_t negate = 4;
constexpr int32_t multiply = 5;   // never reads its operand
constexpr int32_t reciprocal = 6;
constexpr int32_t sum = 8;        // replace the top `operand` values by their sum
constexpr int32_t empty = 10;     // a program that leaves no value
}  // namespace opcode

// The atom parts of one program area: `code` and `cconst`, each already
// positioned at the start of its part, indexed by atom number.
struct atoms {
    i32 code;
    f64 cconst;

    void put(int64_t a, int32_t op, double operand) const {
        code[a] = op;
        cconst[a] = operand;
    }

    // Scaling by c: appends (2 c)(5) at atom a; the multiply atom's operand
    // slot stays unwritten. Returns the atom cursor after them.
    int64_t append_scale(int64_t a, double c) const {
        put(a, opcode::constant, c);
        code[a + 1] = opcode::multiply;
        return a + 2;
    }

    // The program of an entry taken from an operand without programs.
    int64_t append_placeholder(int64_t a) const {
        put(a, opcode::constant, 0.0);
        return a + 1;
    }

    // Closes a merged run of n programs: (8 n).
    int64_t append_sum(int64_t a, int64_t n) const {
        put(a, opcode::sum, static_cast<double>(n));
        return a + 1;
    }

    // Copies atoms [first, first + n) of `src` to atom a; returns a + n.
    int64_t append_copy(int64_t a, const atoms& src, int64_t first, int64_t n) const {
        for (int64_t k = 0; k < n; ++k) put(a + k, src.code[first + k], src.cconst[first + k]);
        return a + n;
    }

    // An entry's program scaled by c: atoms [first, last) of `src`, then
    // (2 c)(5). Returns the atom cursor after them.
    int64_t append_scaled_copy(int64_t a, const atoms& src, int64_t first, int64_t last, double c) const {
        return append_scale(append_copy(a, src, first, last - first), c);
    }
};

}  // namespace fragments
