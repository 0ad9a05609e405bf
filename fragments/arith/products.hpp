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
#include "../params/atoms.hpp"

namespace fragments {

// Cursors and counters are int32 in the kernels' arguments and results;
// they are kept in 64 bits while a kernel runs and wrap on the way out.
inline int as_int(int64_t v) { return static_cast<int32_t>(v); }

// What a product takes of E's elements: their entries and their atoms.
struct operand_extent {
    i32 ptr;      // E's row pointer
    i32 codeptr;  // E's program pointer

    int64_t entries(int64_t e) const { return int64_t{ptr[e + 1]} - ptr[e]; }
    int64_t atoms_of(int64_t e) const { return int64_t{codeptr[ptr[e + 1]]} - codeptr[ptr[e]]; }
};

inline operand_extent operand_extent_at(i32 wi32, int codeptr, int ptr) {
    return {wi32.from(ptr), wi32.from(codeptr)};
}

// The operand E on the operand stack, each part seen from its position.
struct operand_expression : operand_extent {
    i64 nidxs;
    f64 cof;
    atoms program;
};

inline operand_expression operand_at(i32 wi32, i64 wi64, f64 wf64, int cconst, int code, int codeptr,
                                     int cof, int nidxs, int ptr) {
    return {operand_extent_at(wi32, codeptr, ptr), wi64.from(nidxs), wf64.from(cof),
            atoms{wi32.from(code), wf64.from(cconst)}};
}

// The product's parts on the result stack. `sp` is used by sparse results only.
struct result_parts {
    i32 ptr;
    i64 sp;
    i64 nidxs;
    f64 cof;
    i32 codeptr;
    atoms program;
};

inline result_parts result_at(i32 ri32, i64 ri64, f64 rf64, int rcconst, int rcode, int rcodeptr, int rcof,
                              int rnidxs, int rptr, int rsp = 0) {
    return {ri32.from(rptr), ri64.from(rsp),      ri64.from(rnidxs),
            rf64.from(rcof), ri32.from(rcodeptr), atoms{ri32.from(rcode), rf64.from(rcconst)}};
}

// Fill-pass visitor: every entry of a visited E element becomes one result
// entry scaled by the M value, its program followed by (2 m)(5).
struct product_writer {
    operand_expression e;
    f64 mval;
    result_parts r;
    bool programs;
    int64_t codeatom;
    int64_t ielem;
    int64_t innz;

    // The entries of E's element `element` times mval[m].
    void pair(int64_t element, int64_t m) {
        const double value = mval[m];
        for (int64_t q = e.ptr[element], end = e.ptr[element + 1]; q < end; ++q) term(q, value);
    }

    void term(int64_t q, double value) {
        r.nidxs[innz] = e.nidxs[q];
        r.cof[innz] = e.cof[q] * value;
        if (programs) {
            codeatom = r.program.append_scaled_copy(codeatom, e.program, e.codeptr[q], e.codeptr[q + 1], value);
            r.codeptr[innz + 1] = as_int(codeatom);
        }
        ++innz;
    }

    // Closes an element of a dense result.
    void close() {
        r.ptr[ielem + 1] = as_int(innz);
        ++ielem;
    }

    // Closes an element of a sparse result at its linear index.
    void close(int64_t linear) {
        r.sp[ielem] = linear;
        close();
    }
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
