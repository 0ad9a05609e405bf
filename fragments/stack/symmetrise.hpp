// Shared by the kernels that replace an expression by its symmetric part
// (X + X^T) / 2 over the two matrix axes of its block view. A result
// element holds the entries of a diagonal element unchanged, or those of
// an element and of its mirror, each scaled by 0.5; nothing is merged.
//
// The fill passes visit with a `symmetric_writer`, the sparse sizing pass
// walks the same merge with a `symmetric_counter`.
#pragma once

#include <cstdint>
#include <tuple>

#include "block_view.hpp"
#include "expression.hpp"

namespace fragments {

inline constexpr double symmetric_half = 0.5;

struct symmetric_writer : result_writer {
    operand_expression x;
    bool programs;

    symmetric_writer(const result_parts& r, int64_t codeatom, int64_t ielem, int64_t innz,
                     const operand_expression& x, bool programs)
        : result_writer{r, codeatom, ielem, innz}, x(x), programs(programs) {}

    // The entries of operand element e, halved or (on the diagonal) as
    // they are.
    void element(int64_t e, bool scaled) {
        if (scaled) {
            scale_element(x, e, symmetric_half, programs);
        } else {
            copy_element(x, e, programs ? program_copy::unchanged : program_copy::none);
        }
    }
};

// Counts what a symmetric_writer writes: a halved entry costs its own
// atoms plus (2 0.5)(5), an unchanged one its own atoms.
struct symmetric_counter {
    operand_extent x;
    bool programs;
    int64_t atoms;
    int64_t elements;
    int64_t entries;

    void element(int64_t e, bool scaled) {
        const int64_t n = x.entries(e);
        entries += n;
        if (programs) atoms += x.atoms_of(e) + (scaled ? 2 * n : 0);
    }
    void close(int64_t) { ++elements; }
};

// The stored elements of a sparse operand in two orders: pattern order,
// keyed by the pattern, and transposed order (the permutation `perm`),
// keyed by the transposed indices `tsp`.
struct pattern_and_transpose {
    i64 sp;
    i32 perm;
    i64 tsp;
    int64_t nelem;
};

// Merges the two orders from cursors w (pattern order) and t (transposed
// order) to their ends: each key of the union of the pattern and its
// transpose becomes one result element, in increasing key order. Equal
// keys meet an element's mirror, or the element itself on the diagonal.
template <class Visitor>
void merge_with_transpose(const pattern_and_transpose& s, int64_t& w, int64_t& t, Visitor& v) {
    const int64_t n = s.nelem;
    while (w < n || t < n) {
        const int64_t x = t < n ? s.perm[t] : -1;
        if (w < n && (t == n || s.sp[w] < s.tsp[x])) {
            v.element(w, true);
            v.close(s.sp[w]);
            ++w;
        } else if (t < n && (w == n || s.tsp[x] < s.sp[w])) {
            v.element(x, true);
            v.close(s.tsp[x]);
            ++t;
        } else {
            if (x == w) {
                v.element(w, false);
            } else {
                v.element(w, true);
                v.element(x, true);
            }
            v.close(s.sp[w]);
            ++w;
            ++t;
        }
    }
}

}  // namespace fragments
