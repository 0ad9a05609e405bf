// Programs in the pair form: evaluation into an accumulator, and the
// relocation of their constant references.
#include "../frame/fragments.hpp"
#include "value_stack.hpp"

namespace fragments {
namespace {

// Program g (words ptr[g] up to ptr[g + 1] - 1) adds its value into
// target[offset + g]. Values stay on the stack, one slot per program. An
// empty program adds nothing, and nothing is read below the stack base.
int evaluate_pair_programs(f64 P, i32 code, f64 consts, int offset, i32 ptr, int stackbase, int stacktop,
                           f64 target, f64 xf64) {
    value_stack stack{xf64.from(stackbase), stacktop};
    const pair_atoms program{code, consts};
    const f64 sums = target.from(offset);
    for (int64_t g = 0; g + 1 < ptr.size; ++g) {
        const int64_t first = ptr[g], last = ptr[g + 1];
        if (first >= last) continue;
        stack.run(program, first, last, P);
        if (stack.height > 0) sums[g] += stack.slot[stack.height - 1];
    }
    return wrap_to_int32(stack.height);
}

// Shifts the operand word of every constant atom whose pair starts below
// word n; the evaluator reads constants by pair number, so these words
// only matter to callers that keep their own references in them.
void relocate_pair_constants(i32 code, int delta, int n) {
    for (int64_t k = 0; k < (int64_t{n} + 1) / 2; ++k) {
        if (code[2 * k] == opcode::constant) code[2 * k + 1] = wrap_add32(code[2 * k + 1], delta);
    }
}

}  // namespace

FRAGMENTS_KERNEL(evaluate_pair_programs, "P code consts ptr target xf64", 290);
FRAGMENTS_KERNEL(relocate_pair_constants, "code", 289);

}  // namespace fragments
