// The coefficient-program format, one definition for every kernel that
// writes, compiles, stores or runs programs.
//
// A program is a postfix sequence of atoms, each an int32 opcode and a
// double operand, giving the parametric part of a coefficient: the value of
// a coefficient is its fixed term plus the value its program leaves on an
// empty value stack. Programs come in two layouts:
//
//  - parallel form (stacked expressions, the compiler, compaction, the
//    program store): `code` and `cconst` side by side, atom k being
//    (code[k], cconst[k]); parameter indices and sum counts are held as
//    doubles in the operand;
//  - pair form (the pair-form evaluator): one int32 array of two words per
//    atom, opcode at word 2k and an int32 operand word at 2k + 1 (parameter
//    index, sum count), the constants apart in `consts`, one per pair.
//
// Expression kernels never evaluate programs; they copy and concatenate
// them and append the atoms of the program algebra below.
#pragma once

#include <cstdint>
#include <limits>

#include "../frame/views.hpp"

namespace fragments {

namespace opcode {
constexpr int32_t noop = 0;       // nothing; the compiler drops it
constexpr int32_t parameter = 1;  // push param_value[operand]
constexpr int32_t constant = 2;   // push the operand
constexpr int32_t add = 3;        // pop two, push their sum
constexpr int32_t negate = 4;     // flip the sign of the top value
constexpr int32_t multiply = 5;   // pop two, push their product
constexpr int32_t reciprocal = 6; // top value t becomes 1.0 / t
constexpr int32_t sum = 8;        // replace the top `operand` values by their sum
constexpr int32_t empty = 10;     // a program whose coefficient lies wholly in the fixed term
}  // namespace opcode

// A double operand truncated toward zero to a 32-bit int (parameter
// indices, sum counts). NaN and values whose truncation lies outside the
// int32 range give the int32 minimum, where a plain cast is undefined.
constexpr int32_t operand_int32(double v) {
    if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int32_t>(v);
    return std::numeric_limits<int32_t>::min();
}

// A program of one atom that carries no parametric part: (2 c) or (10 0.0).
// The length is tested first, so an empty program reads no atom.
inline bool trivial_program(int64_t length, const i32& code, int64_t first) {
    return length == 1 && (code[first] | 8) == opcode::empty;
}

// The atom parts of one program area in the parallel form: `code` and
// `cconst`, each already positioned at the start of its part, indexed by
// atom number.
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

    // The program of a coefficient whose whole value lies in its fixed term.
    int64_t append_empty(int64_t a) const {
        put(a, opcode::empty, 0.0);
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

    // The product of an entry with fixed term c by parameter p:
    // (2 c), then with operand programs atoms [first, last) of `src` and
    // (3), then (1 p)(5). The operand slots of (3) and (5) stay unwritten.
    // `src` null: the operand carries no programs. Returns the atom cursor.
    int64_t append_parameter_product(int64_t a, double c, const atoms* src, int64_t first, int64_t last,
                                     int32_t p) const {
        put(a++, opcode::constant, c);
        if (src) {
            a = append_copy(a, *src, first, last - first);
            code[a++] = opcode::add;
        }
        put(a++, opcode::parameter, static_cast<double>(p));
        code[a++] = opcode::multiply;
        return a;
    }
};

// Programs in the pair form, indexed by word.
struct pair_atoms {
    i32 code;     // opcode at an even word w, its operand word at w + 1
    f64 consts;   // the constant of the pair at word w is consts[w / 2]

    int32_t opcode_at(int64_t w) const { return code[w]; }
    int32_t operand_word(int64_t w) const { return code[w + 1]; }
    double constant_at(int64_t w) const { return consts[w / 2]; }
};

}  // namespace fragments
