// Scaling the off-diagonal elements of every block of an expression by a
// constant, diagonal elements unchanged, in two halves: the fixed terms in
// place, and the programs rebuilt, every entry's program followed by
// (2 f)(5) with f = 1.0 on the diagonal and `scale` elsewhere.
//
// The block view comes as five sizes by value; the suffix steps by 1.
#include "block_view.hpp"
#include "expression.hpp"

namespace fragments {
namespace {

// Every element in storage order as visit(e, on_diagonal): for a sparse
// operand its stored elements, for a dense one the row-major walk of the
// block view, e counting the visited elements.
template <class Visit>
void each_element(const block_view& view, bool hassp, int64_t nelem, i64 pattern, Visit visit) {
    if (hassp) {
        for (int64_t e = 0; e < nelem; ++e) visit(e, view.on_diagonal(pattern[e]));
        return;
    }
    int64_t e = 0;
    view.walk([&](int64_t, int64_t c1, int64_t, int64_t c3, int64_t) { visit(e++, c1 == c3); });
}

void rebuild_scaled_programs(int cconst, int code, int codeptr, int64_t dim0, int64_t dim1, int64_t dim2,
                             int64_t dim3, int64_t dim4, bool hassp, int ncodeatom, int nelem, int ptr, int rcconst,
                             int rcode, int rcodeptr, f64 rf64, i32 ri32, double scale, int sp, f64 wf64, i32 wi32,
                             i64 wi64) {
    if (ncodeatom == 0) return;
    const operand_expression x = operand_at(wi32, wi64, wf64, cconst, code, codeptr, 0, 0, ptr);
    const atoms to{ri32.from(rcode), rf64.from(rcconst)};
    const i32 to_codeptr = ri32.from(rcodeptr);
    to_codeptr[0] = 0;
    int64_t q = 0, a = 0;
    each_element(block_view::of_sizes(dim0, dim1, dim2, dim3, dim4), hassp, nelem, wi64.from(sp),
                 [&](int64_t e, bool diagonal) {
                     const double factor = diagonal ? 1.0 : scale;
                     for (int64_t k = x.ptr[e], end = x.ptr[e + 1]; k < end; ++k) {
                         a = to.append_scaled_copy(a, x.program, x.codeptr[k], x.codeptr[k + 1], factor);
                         to_codeptr[++q] = as_int(a);
                     }
                 });
}

// The expression's rows and fixed terms lie on the result stack, its
// pattern on the operand stack.
void scale_offdiagonal_terms(int64_t dim0, int64_t dim1, int64_t dim2, int64_t dim3, int64_t dim4, bool hassp,
                             int nelem, int rcof, f64 rf64, i32 ri32, int rptr, double scale, int sp, i64 wi64) {
    const i32 rows = ri32.from(rptr);
    const f64 fixed = rf64.from(rcof);
    each_element(block_view::of_sizes(dim0, dim1, dim2, dim3, dim4), hassp, nelem, wi64.from(sp),
                 [&](int64_t e, bool diagonal) {
                     if (diagonal) return;
                     for (int64_t k = rows[e], end = rows[e + 1]; k < end; ++k) fixed[k] *= scale;
                 });
}

}  // namespace

FRAGMENTS_KERNEL(rebuild_scaled_programs, "rf64 ri32 wf64 wi32 wi64", 544);
FRAGMENTS_KERNEL(scale_offdiagonal_terms, "rf64 ri32 wi64", 543);

}  // namespace fragments
