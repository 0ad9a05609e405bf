// The program compiler: every coefficient's program read into a tree with
// its constants folded and written back in postfix, leaving each
// coefficient purely fixed (program (10 0.0)) or purely parametric (fixed
// term 0.0, moved into the program as (2 f)(3)).
#include "program_tree.hpp"

namespace fragments {
namespace {

// Atoms of the longest of the n programs.
int64_t longest_program(const i32& ptr, int64_t n) {
    int64_t longest = 0;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t length = int64_t{ptr[i + 1]} - ptr[i];
        if (length > longest) longest = length;
    }
    return longest;
}

// Compiles coefficients 0 to n - 1 until one fails: error is then the index
// of its last refused atom, or its node count when it leaves no value or
// more than one, and later coefficients stay untouched. Returns (cursor,
// error, stacktop, treesize); nothing is done for n <= 0 or error >= 0.
fallible<std::tuple<int, int, int, int>> compile_programs(
    int args, int argsptr, i32 code, int code_base, f64 code_consts, int code_consts_base, int cursor, int error,
    f64 fixterm, int fixterm_base, int n, i32 ptr, int ptr_base, int stack, int stacktop, i32 target_code,
    int target_code_base, f64 target_const, int target_const_base, i32 target_ptr, int target_ptr_base, int tree,
    int treekind, int treesize, f64 xf64, i32 xi32) {
    if (n <= 0 || error >= 0) return std::tuple{cursor, error, stacktop, treesize};

    const i32 program_ptr = ptr.from(ptr_base);
    // A sum of two or more values needs at least three atoms and takes at
    // most all values but its own atom's.
    const int64_t longest = longest_program(program_ptr, n);
    scratch<int32_t> gather(longest >= 3 ? longest - 1 : 0);
    if (gather.failed()) return out_of_memory;

    const i32 opcodes = code.from(code_base);
    const f64 operands = code_consts.from(code_consts_base), fixed = fixterm.from(fixterm_base);
    const atoms out{target_code.from(target_code_base), target_const.from(target_const_base)};
    const i32 ends = target_ptr.from(target_ptr_base + int64_t{1});
    program_tree t(xi32.from(treekind), xf64.from(tree), xi32.from(argsptr), xi32.from(args), xi32.from(stack),
                   gather.data());

    int64_t w = cursor;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t first = program_ptr[i], last = program_ptr[i + 1];
        t.start(last - first);
        bool failed = false;
        for (int64_t a = first; a < last; ++a) {
            if (t.read(opcodes[a], operands[a])) continue;
            error = wrap_to_int32(a);
            failed = true;
        }
        if (!failed && t.height() != 1) {
            error = wrap_to_int32(t.size());
            failed = true;
        }
        if (failed) return std::tuple{wrap_to_int32(w), error, wrap_to_int32(t.height()), wrap_to_int32(t.size())};

        const int64_t root = t.take_root();
        if (t.is_constant(root)) {
            fixed[i] += t.value(root);
            w = out.append_empty(w);
        } else {
            w = t.write_postfix(root, out, w);
            const double f = fixed[i];
            if (f != 0.0 && f == f) {
                out.put(w++, opcode::constant, f);
                out.put(w++, opcode::add, 0.0);
                fixed[i] = 0.0;
            }
        }
        ends[i] = wrap_to_int32(w);
    }
    return std::tuple{wrap_to_int32(w), error, wrap_to_int32(t.height()), wrap_to_int32(t.size())};
}

}  // namespace

FRAGMENTS_KERNEL(compile_programs, "code code_consts fixterm ptr target_code target_const target_ptr xf64 xi32",
                 379);

}  // namespace fragments
