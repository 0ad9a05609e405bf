// Shared by the products of expressions with constant matrices.
//
// Each product walks its operands once in a template over a visitor that
// receives the pairs (element of E, index of the M value it meets) and
// the closed result elements. The fill pass visits with a `product_writer`, its sizing pass
// with a `product_counter`, so the two cannot disagree about what is
// written.
#pragma once

#include <cstdint>
#include <tuple>

#include "../frame/fragments.hpp"
#include "../stack/expression.hpp"

namespace fragments {

// Fill-pass visitor: every entry of a visited E element becomes one result
// entry scaled by the M value, its program followed by (2 m)(5).
struct product_writer : result_writer {
    operand_expression e;
    f64 mval;
    bool programs;

    product_writer(const operand_expression& e, f64 mval, const result_parts& r, bool programs, int64_t codeatom,
                   int64_t ielem, int64_t innz)
        : result_writer{r, codeatom, ielem, innz}, e(e), mval(mval), programs(programs) {}

    // The entries of E's element `element` times mval[m].
    void pair(int64_t element, int64_t m) { scale_element(e, element, mval[m], programs); }

    void term(int64_t q, double value) { append_scaled_entry(r, e, q, value, programs, codeatom, innz); }
};

// Sizing-pass visitor: counts what a product_writer writes for the same
// walk, added to the counts passed in.
struct product_counter {
    operand_extent e;
    bool programs;
    int64_t atoms;
    int64_t elements;
    int64_t entries;

    void pair(int64_t element, int64_t) {
        const int64_t n = e.entries(element);
        entries += n;
        if (programs) atoms += 2 * n + e.atoms_of(element);
    }
    void close() { ++elements; }
    void close(int64_t) { ++elements; }

    // (atoms, elements, entries) as the sizing passes return them.
    std::tuple<int, int, int64_t> totals() const { return {as_int(atoms), as_int(elements), entries}; }
};

// End (exclusive) of the row run of a triplet matrix that starts at entry
// `first`: the consecutive entries with the same row, up to `end`.
inline int64_t row_run_end(i32 msubi, int64_t first, int64_t end) {
    const int32_t row = msubi[first];
    int64_t k = first + 1;
    while (k < end && msubi[k] == row) ++k;
    return k;
}

// Merge join of two runs sorted by an inner index: the side with the
// smaller index advances, equal indices are matched once and both sides
// advance. Returns whether any pair matched.
template <class KeyA, class KeyB, class Match>
bool merge_join(int64_t a, int64_t a_end, int64_t b, int64_t b_end, KeyA key_a, KeyB key_b, Match match) {
    bool matched = false;
    while (a < a_end && b < b_end) {
        const int64_t ka = key_a(a), kb = key_b(b);
        if (ka < kb) {
            ++a;
        } else if (ka > kb) {
            ++b;
        } else {
            matched = true;
            match(a, b);
            ++a;
            ++b;
        }
    }
    return matched;
}

// Column bucket: the items 0 .. n-1 grouped by column key(item) in
// [0, ncols), stable, into `perm`, with the start of each column's slots
// and one end pointer in `colptr` (a counting sort pass whose end pointers
// are shifted back into start pointers).
template <class Key>
void build_column_bucket(i32 colptr, i32 perm, int ncols, int64_t n, Key key) {
    fill_slots(colptr, row_pointer_slots(ncols), 0);
    for (int64_t e = 0; e < n; ++e) colptr[key(e) + 1] += 1;
    for (int64_t c = 0; c < ncols; ++c) colptr[c + 1] += colptr[c];
    for (int64_t e = 0; e < n; ++e) perm[colptr[key(e)]++] = static_cast<int32_t>(e);
    for (int64_t c = ncols; c >= 1; --c) colptr[c] = colptr[c - 1];
    colptr[0] = 0;
}

}  // namespace fragments
