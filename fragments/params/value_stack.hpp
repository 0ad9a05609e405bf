// The value stack on which the evaluators run programs: doubles in the
// caller's scratch array from a base position, `height` values on it, the
// top at slot height - 1. Nothing is checked: the programs are well formed
// by construction and the room is the caller's duty.
#pragma once

#include <cstdint>

#include "../frame/views.hpp"
#include "atoms.hpp"

namespace fragments {

struct value_stack {
    f64 slot;  // xf64 seen from the stack base
    int64_t height;

    void push(double v) { slot[height++] = v; }

    // Pops the top n values and pushes their sum, accumulated from 0.0
    // top first; n at most 0 pushes 0.0.
    void sum_top(int64_t n) {
        double total = 0.0;
        if (n >= 1) {
            int64_t k = height - 1;
            const int64_t stop = height - n;
            // Eight slots per step, still added one after another in order.
            for (; k - 7 >= stop; k -= 8) {
                total += slot[k];
                total += slot[k - 1];
                total += slot[k - 2];
                total += slot[k - 3];
                total += slot[k - 4];
                total += slot[k - 5];
                total += slot[k - 6];
                total += slot[k - 7];
            }
            for (; k >= stop; --k) total += slot[k];
            height = stop;
        }
        push(total);
    }

    // Applies one atom. `index()` gives its int32 operand (parameter index
    // or sum count) and `constant()` the value a constant atom pushes; each
    // is read only by the opcodes that use it. Opcodes other than 1 to 6
    // and 8 do nothing.
    template <class Index, class Constant>
    void apply(int32_t op, const f64& params, Index index, Constant constant) {
        switch (op) {
            case opcode::parameter: push(params[index()]); break;
            case opcode::constant: push(constant()); break;
            case opcode::add:
                slot[height - 2] = slot[height - 1] + slot[height - 2];
                --height;
                break;
            case opcode::negate: slot[height - 1] = -slot[height - 1]; break;
            case opcode::multiply:
                slot[height - 2] = slot[height - 1] * slot[height - 2];
                --height;
                break;
            case opcode::reciprocal: slot[height - 1] = 1.0 / slot[height - 1]; break;
            case opcode::sum: sum_top(index()); break;
            default: break;
        }
    }

    // Runs the parallel-form atoms [first, last) of `program`.
    void run(const atoms& program, int64_t first, int64_t last, const f64& params) {
        for (int64_t a = first; a < last; ++a) {
            apply(program.code[a], params, [&] { return operand_int32(program.cconst[a]); },
                  [&] { return program.cconst[a]; });
        }
    }

    // Runs the pair-form atoms of words [first, last): ceil((last - first) / 2)
    // pairs from word `first`.
    void run(const pair_atoms& program, int64_t first, int64_t last, const f64& params) {
        for (int64_t w = first; w < last; w += 2) {
            apply(program.opcode_at(w), params, [&] { return program.operand_word(w); },
                  [&] { return program.constant_at(w); });
        }
    }
};

}  // namespace fragments
