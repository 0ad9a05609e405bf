// What every parameter product shares: an expression E on the operand stack
// times a parameter operand P on the scratch stack, written as a new
// expression R on the result stack.
//
// Each R entry is one E entry met by one stored entry of P: the native
// index of the E entry, fixed term 0.0 (which some fills leave to the
// caller) and the program (2 c) [Q (3)] (1 p) (5), worth (c + Q) times
// parameter p, Q being the E entry's program when E carries programs.
// Entries are neither merged nor dropped.
//
// A product's walk over its operands is a template over a visitor:
//
//   pair(s, q)     every entry of E's element s, times the parameter that
//                  P holds at index q of its parameter indices
//   close(linear)  closes an element of R: its pattern entry and the end
//                  of its entries in the row pointer
//
// The fill pass walks with a `param_writer`, its sizing pass with a
// `param_counter`, so the two cannot disagree about what is written. The
// walks are built from the row groups of P, the column groups of a column
// order and the merge-join below.
//
// Counters and cursors are int32 in the kernels' arguments and results;
// they are kept in 64 bits while a kernel runs and wrap on the way out.
#pragma once

#include <cstdint>
#include <tuple>

#include "../frame/fragments.hpp"
#include "atoms.hpp"

namespace fragments {

inline int param_counter_value(int64_t v) { return static_cast<int32_t>(v); }

// ---- operands ----------------------------------------------------------------

// E's element extents: the row pointer and, when E carries programs, its
// program pointer.
struct param_operand_extent {
    i32 ptr;
    i32 codeptr;
    bool programs;  // ncodeatom > 0; otherwise codeptr and the atoms are never read

    int64_t first_entry(int64_t s) const { return ptr[s]; }
    int64_t end_entry(int64_t s) const { return ptr[s + 1]; }
};

// E with everything a fill pass reads of it.
struct param_operand_expression : param_operand_extent {
    i64 nidxs;
    f64 cof;
    atoms program;

    // The program of E's entry t times parameter p, appended to `out` at
    // atom a; returns the atom cursor after it.
    int64_t append_term(const atoms& out, int64_t a, int64_t t, int32_t p) const {
        if (programs) return out.append_parameter_product(a, cof[t], &program, codeptr[t], codeptr[t + 1], p);
        return out.append_parameter_product(a, cof[t], nullptr, 0, 0, p);
    }
};

inline param_operand_extent param_operand_extent_at(i32 wi32, int codeptr, int ncodeatom, int ptr) {
    return {wi32.from(ptr), wi32.from(codeptr), ncodeatom > 0};
}

inline param_operand_expression param_operand_at(i32 wi32, i64 wi64, f64 wf64, int cconst, int code, int codeptr,
                                                 int cof, int ncodeatom, int nidxs, int ptr) {
    return {param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), wi64.from(nidxs), wf64.from(cof),
            atoms{wi32.from(code), wf64.from(cconst)}};
}

// The key list of P: strictly increasing linear indices row * pncols +
// column of its stored entries.
struct param_keys {
    i64 keys;
    int64_t pncols;
    // The bound (row + 1) * pncols of a row group in 32 bits, wrapping,
    // where a kernel forms it so; otherwise in 64 bits.
    bool bound32 = false;

    int64_t row(int64_t q) const { return keys[q] / pncols; }
    int64_t column(int64_t q) const { return keys[q] % pncols; }

    // End of the row group that starts at q: q and the following positions
    // whose key is below (row + 1) * pncols, up to `end`.
    int64_t row_group_end(int64_t q, int64_t end) const {
        const int64_t r = row(q);
        const int64_t bound = bound32 ? wrap_mul32(wrap_add32(static_cast<int32_t>(r), 1),
                                                   static_cast<int32_t>(pncols))
                                      : wrap_mul64(r + 1, pncols);
        int64_t g = q + 1;
        while (g < end && keys[g] < bound) ++g;
        return g;
    }
};

inline param_keys param_keys_at(i64 xi64, int xsp, int pncols, bool bound32 = false) {
    return {xi64.from(xsp), pncols, bound32};
}

// Calls group(label(g0), g0, g1) for the consecutive groups of positions
// from `from` up to `end`, each ending where group_end(g0) says; returns
// the position after the last one (`from` when there is none).
template <class End, class Label, class Group>
int64_t for_each_group(int64_t from, int64_t end, End group_end, Label label, Group group) {
    while (from < end) {
        const int64_t next = group_end(from);
        group(label(from), from, next);
        from = next;
    }
    return from;
}

// Calls group(row, g0, g1) for the row groups of P from position `from` up
// to `end`; returns the position after the last one.
template <class Group>
int64_t for_each_row_group(const param_keys& p, int64_t from, int64_t end, Group group) {
    return for_each_group(
        from, end, [&](int64_t q) { return p.row_group_end(q, end); }, [&](int64_t q) { return p.row(q); }, group);
}

// End of the run of positions from `from` up to `end` that share the
// label of `from`: the groups that are found by comparing neighbours.
template <class Label>
int64_t same_label_end(int64_t from, int64_t end, Label label) {
    const int64_t first = label(from);
    int64_t g = from + 1;
    while (g < end && label(g) == first) ++g;
    return g;
}

// A column order: entry numbers by increasing column key % ncols, input
// order within a column; the keys are those of the entries it lists.
struct column_order {
    i32 perm;
    i64 keys;
    int64_t ncols;

    int64_t entry(int64_t u) const { return perm[u]; }
    int64_t column(int64_t u) const { return keys[perm[u]] % ncols; }
    int64_t row(int64_t u) const { return keys[perm[u]] / ncols; }

    // End of the column group that starts at u: u and the following
    // positions of the same column, up to `end`.
    int64_t column_group_end(int64_t u, int64_t end) const {
        return same_label_end(u, end, [this](int64_t v) { return column(v); });
    }
};

// P's column order at xperm over its keys at xsp.
inline column_order param_columns_at(i32 xi32, int xperm, i64 xi64, int xsp, int pncols) {
    return {xi32.from(xperm), xi64.from(xsp), pncols};
}

// Calls group(column, u0, u1) for the column groups of positions `from`
// up to `end`, in order; returns the position after the last one.
template <class Group>
int64_t for_each_column_group(const column_order& order, int64_t from, int64_t end, Group group) {
    return for_each_group(
        from, end, [&](int64_t u) { return order.column_group_end(u, end); },
        [&](int64_t u) { return order.column(u); }, group);
}

// The stored elements of a sparse E as a matrix of `ncols` columns:
// element s lies in row sp[s] / ncols and column sp[s] % ncols.
struct pattern_matrix {
    i64 sp;
    int64_t ncols;

    int64_t row(int64_t s) const { return sp[s] / ncols; }
    int64_t column(int64_t s) const { return sp[s] % ncols; }

    // End of the row group that starts at s: s and the following stored
    // elements of the same row, up to `end`.
    int64_t row_group_end(int64_t s, int64_t end) const {
        return same_label_end(s, end, [this](int64_t t) { return row(t); });
    }
};

// Calls group(row, s0, s1) for the row groups of E's stored elements from
// `from` up to `end`; returns the position after the last one.
template <class Group>
int64_t for_each_row_group(const pattern_matrix& e, int64_t from, int64_t end, Group group) {
    return for_each_group(
        from, end, [&](int64_t s) { return e.row_group_end(s, end); }, [&](int64_t s) { return e.row(s); }, group);
}

// Merge-join of two runs sorted by a shared index: the side with the
// smaller index advances; on equal indices match(a, b) is called and both
// advance. Stops when either run is exhausted, leaving the cursors `a` and
// `b` where the walk got; returns the number of matches.
template <class KeyA, class KeyB, class Match>
int64_t merge_join(int64_t& a, int64_t a_end, int64_t& b, int64_t b_end, KeyA key_a, KeyB key_b, Match match) {
    int64_t matches = 0;
    while (a < a_end && b < b_end) {
        const int64_t ka = key_a(a), kb = key_b(b);
        if (ka < kb) {
            ++a;
        } else if (kb < ka) {
            ++b;
        } else {
            match(a, b);
            ++matches;
            ++a;
            ++b;
        }
    }
    return matches;
}

// The same over runs that start at a and b, without the cursors.
template <class KeyA, class KeyB, class Match>
int64_t merge_join_runs(int64_t a, int64_t a_end, int64_t b, int64_t b_end, KeyA key_a, KeyB key_b, Match match) {
    return merge_join(a, a_end, b, b_end, key_a, key_b, match);
}

// ---- result ------------------------------------------------------------------

// R's parts on the result stack, each seen from its position. `cof` is
// written only where `fixed_terms` is set (some fills leave the fixed
// terms to the caller); `ptr` and `sp` only by the kernels that close
// elements.
struct param_result {
    i64 nidxs;
    f64 cof;
    bool fixed_terms;
    i32 codeptr;
    atoms program;
    i32 ptr;
    i64 sp;

    // The same parts, with the fixed terms written from rcof.
    param_result writing_fixed_terms(f64 rf64, int rcof) const {
        param_result r = *this;
        r.cof = rf64.from(rcof);
        r.fixed_terms = true;
        return r;
    }

    // The same parts, with the elements closed at rptr and rsp.
    param_result closing_elements(i32 ri32, int rptr, i64 ri64, int rsp) const {
        param_result r = *this;
        r.ptr = ri32.from(rptr);
        r.sp = ri64.from(rsp);
        return r;
    }
};

// The entry parts: native indices and programs.
inline param_result param_result_at(f64 rf64, i32 ri32, i64 ri64, int rcconst, int rcode, int rcodeptr, int rnidxs) {
    return {ri64.from(rnidxs), {}, false, ri32.from(rcodeptr), atoms{ri32.from(rcode), rf64.from(rcconst)}, {}, {}};
}

// Fill-pass visitor.
struct param_writer {
    param_operand_expression e;
    i32 params;  // P's parameter indices
    param_result r;
    int64_t codeatoms;  // rncodeatom
    int64_t elements;   // rnelem
    int64_t entries;    // rnnz

    // One result entry: E's entry q times parameter p.
    void entry(int64_t q, int32_t p) {
        r.nidxs[entries] = e.nidxs[q];
        if (r.fixed_terms) r.cof[entries] = 0.0;
        codeatoms = e.append_term(r.program, codeatoms, q, p);
        r.codeptr[entries + 1] = param_counter_value(codeatoms);
        ++entries;
    }

    void pair(int64_t s, int64_t q) {
        const int32_t p = params[q];
        for (int64_t t = e.first_entry(s), end = e.end_entry(s); t < end; ++t) entry(t, p);
    }

    void close(int64_t linear) {
        r.sp[elements] = linear;
        r.ptr[elements + 1] = param_counter_value(entries);
        ++elements;
    }

    // (rncodeatom, rnelem, rnnz), as param_counter::totals gives them.
    std::tuple<int, int, int> totals() const {
        return {param_counter_value(codeatoms), param_counter_value(elements), param_counter_value(entries)};
    }
};

// The writer of the fills that write fixed terms 0.0, starting from the
// counters given.
[[gnu::always_inline]] inline param_writer fixed_term_writer(int cconst, int code, int rncodeatom, int codeptr, int cof, int rnelem,
                                      int ncodeatom, int nidxs, int rnnz, int xparam, int ptr, int rcconst,
                                      int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs,
                                      f64 wf64, i32 wi32, i64 wi64, i32 xi32) {
    const param_result r =
        param_result_at(rf64, ri32, ri64, rcconst, rcode, rcodeptr, rnidxs).writing_fixed_terms(rf64, rcof);
    return {param_operand_at(wi32, wi64, wf64, cconst, code, codeptr, cof, ncodeatom, nidxs, ptr), xi32.from(xparam),
            r, rncodeatom, rnelem, rnnz};
}

// The same, closing elements at rptr and rsp.
[[gnu::always_inline]] inline param_writer closing_writer(int cconst, int code, int rncodeatom, int codeptr, int cof, int rnelem,
                                   int ncodeatom, int nidxs, int rnnz, int xparam, int ptr, int rcconst, int rcode,
                                   int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int rptr,
                                   int rsp, f64 wf64, i32 wi32, i64 wi64, i32 xi32) {
    param_writer w = fixed_term_writer(cconst, code, rncodeatom, codeptr, cof, rnelem, ncodeatom, nidxs, rnnz, xparam,
                                       ptr, rcconst, rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, wf64, wi32,
                                       wi64, xi32);
    w.r = w.r.closing_elements(ri32, rptr, ri64, rsp);
    return w;
}

// Sizing-pass visitor: counts what a param_writer writes for the same
// walk, added to the counters passed in.
struct param_counter {
    param_operand_extent e;
    int64_t codeatoms;
    int64_t elements;
    int64_t entries;

    void pair(int64_t s, int64_t) {
        const int64_t first = e.first_entry(s), end = e.end_entry(s), d = end - first;
        entries += d;
        codeatoms += e.programs ? 4 * d + (int64_t{e.codeptr[end]} - e.codeptr[first]) : 3 * d;
    }
    void close(int64_t) { ++elements; }

    // (rncodeatom, rnelem, rnnz), as the sizing passes return them.
    std::tuple<int, int, int> totals() const {
        return {param_counter_value(codeatoms), param_counter_value(elements), param_counter_value(entries)};
    }
};

}  // namespace fragments
