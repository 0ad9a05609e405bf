// Questions a caller asks of an operand table before an n-ary sum, and the
// shape that the sum's result takes.
#include "common.hpp"

namespace fragments {
namespace {

bool any_operand_has_programs(bool p, int n, i32 ncodeatom) {
    for (int64_t k = 0; k < n && !p; ++k) p = ncodeatom[k] > 0;
    return p;
}

bool same_shape(const i32& wi32, int64_t nd, int64_t first, int64_t other) {
    for (int64_t j = 0; j < nd; ++j)
        if (wi32[first + j] != wi32[other + j]) return false;
    return true;
}

// Every operand has operand 0's shape; a false flag passed in stays false
// and reads nothing.
bool all_operands_same_shape(int n, i32 nd, bool p, i32 shape_base, i32 wi32) {
    for (int64_t k = 1; k < n && p; ++k)
        p = nd[k] == nd[0] && same_shape(wi32, nd[0], shape_base[0], shape_base[k]);
    return p;
}

void copy_first_operand_shape(i32 nd, i32 ri32, int rshape, i32 shape_base, i32 wi32) {
    const int64_t axes = nd[0], from = shape_base[0];
    for (int64_t j = 0; j < axes; ++j) ri32[rshape + j] = wi32[from + j];
}

}  // namespace

FRAGMENTS_KERNEL(any_operand_has_programs, "ncodeatom", 510);
FRAGMENTS_KERNEL(all_operands_same_shape, "nd shape_base wi32", 509);
FRAGMENTS_KERNEL(copy_first_operand_shape, "nd ri32 shape_base wi32", 513);

}  // namespace fragments
