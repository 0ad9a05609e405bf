// Element-wise and inner products of an expression E with a parameter
// operand P of the same shape: P's keys are matched with E's linear
// indices (the element numbers of a dense E, the pattern of a sparse
// one), and every entry of a matched element is written once with the
// parameter of its P entry. The element-wise product closes one element
// per match; the inner product writes the entries only, as one run that
// the caller closes as a single element. The fills write fixed terms 0.0.
//
// A dense E meets every P entry; a sparse E is merged with P by linear
// index, and its fills go from the cursors epos and ppos to eend and pend,
// stop as soon as either run is exhausted and return both cursors.
#include "param_products.hpp"

namespace fragments {
namespace {

// A visitor seen by the inner product: its pairs, and no closed elements.
template <class Visitor>
struct entries_only {
    Visitor& v;
    void pair(int64_t s, int64_t q) { v.pair(s, q); }
    void close(int64_t) {}
};

// Every P entry q meets E's element keys[q].
template <class Visitor>
void dense_elementwise(Visitor& v, i64 keys, int64_t pnnz) {
    for (int64_t q = 0; q < pnnz; ++q) {
        const int64_t linear = keys[q];
        v.pair(linear, q);
        v.close(linear);
    }
}

// E's stored elements from epos merged with P's entries from ppos by
// linear index; the cursors come back where either run ended.
template <class Visitor>
void sparse_elementwise(Visitor& v, i64 sp, int64_t& epos, int64_t eend, i64 keys, int64_t& ppos, int64_t pend) {
    merge_join(
        epos, eend, ppos, pend, [&](int64_t s) { return sp[s]; }, [&](int64_t q) { return keys[q]; },
        [&](int64_t s, int64_t q) {
            v.pair(s, q);
            v.close(sp[s]);
        });
}

// The sizing walk of both kinds of E over all of E and of P.
template <class Visitor>
void elementwise_walk(Visitor& v, bool hassp, int nelem, i64 sp, i64 keys, int pnnz) {
    if (hassp) {
        int64_t e = 0, p = 0;
        sparse_elementwise(v, sp, e, nelem, keys, p, pnnz);
    } else {
        dense_elementwise(v, keys, pnnz);
    }
}

// ---- element-wise --------------------------------------------------------------

// R's element q at the fixed positions rsp + q and rptr + q + 1.
std::tuple<int, int> dense_elementwise_fill(int cconst, int code, int rncodeatom, int codeptr, int cof, int ncodeatom,
                                            int nidxs, int rnnz, int xparam, int pnnz, int xsp, int ptr, int rcconst,
                                            int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64,
                                            int rnidxs, int rptr, int rsp, f64 wf64, i32 wi32, i64 wi64, i32 xi32,
                                            i64 xi64) {
    param_writer out = closing_writer(cconst, code, rncodeatom, codeptr, cof, 0, ncodeatom, nidxs, rnnz, xparam, ptr,
                                      rcconst, rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, rptr, rsp, wf64, wi32,
                                      wi64, xi32);
    dense_elementwise(out, xi64.from(xsp), pnnz);
    return {param_counter_value(out.codeatoms), param_counter_value(out.entries)};
}

std::tuple<int, int, int, int, int> sparse_elementwise_fill(int cconst, int code, int rncodeatom, int codeptr,
                                                            int cof, int epos, int rnelem, int ncodeatom, int eend,
                                                            int nidxs, int rnnz, int ppos, int xparam, int pend,
                                                            int xsp, int ptr, int rcconst, int rcode, int rcodeptr,
                                                            int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs,
                                                            int rptr, int rsp, int sp, f64 wf64, i32 wi32, i64 wi64,
                                                            i32 xi32, i64 xi64) {
    param_writer out = closing_writer(cconst, code, rncodeatom, codeptr, cof, rnelem, ncodeatom, nidxs, rnnz, xparam,
                                      ptr, rcconst, rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, rptr, rsp, wf64,
                                      wi32, wi64, xi32);
    int64_t e = epos, p = ppos;
    sparse_elementwise(out, wi64.from(sp), e, eend, xi64.from(xsp), p, pend);
    const auto [atoms, elements, entries] = out.totals();
    return {atoms, param_counter_value(e), elements, entries, param_counter_value(p)};
}

// A dense E gives one element per P entry: rnelem becomes pnnz, not
// pnnz more (nothing for a pnnz below 0, which the fill does not walk).
std::tuple<int, int, int> elementwise_size(int codeptr, bool hassp, int ncodeatom, int nelem, int pnnz, int xsp,
                                           int ptr, int rncodeatom, int rnelem, int rnnz, int sp, i32 wi32, i64 wi64,
                                           i64 xi64) {
    param_counter count{param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), rncodeatom, hassp ? rnelem : 0,
                        rnnz};
    elementwise_walk(count, hassp, nelem, wi64.from(sp), xi64.from(xsp), pnnz);
    return count.totals();
}

// ---- inner ---------------------------------------------------------------------

std::tuple<int, int> dense_inner_fill(int cconst, int code, int rncodeatom, int codeptr, int cof, int ncodeatom,
                                      int nidxs, int rnnz, int xparam, int pnnz, int xsp, int ptr, int rcconst,
                                      int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs,
                                      f64 wf64, i32 wi32, i64 wi64, i32 xi32, i64 xi64) {
    param_writer out = fixed_term_writer(cconst, code, rncodeatom, codeptr, cof, 0, ncodeatom, nidxs, rnnz, xparam,
                                          ptr, rcconst, rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, wf64, wi32,
                                          wi64, xi32);
    entries_only<param_writer> inner{out};
    dense_elementwise(inner, xi64.from(xsp), pnnz);
    return {param_counter_value(out.codeatoms), param_counter_value(out.entries)};
}

std::tuple<int, int, int, int> sparse_inner_fill(int cconst, int code, int rncodeatom, int codeptr, int cof, int epos,
                                                 int ncodeatom, int eend, int nidxs, int rnnz, int ppos, int xparam,
                                                 int pend, int xsp, int ptr, int rcconst, int rcode, int rcodeptr,
                                                 int rcof, f64 rf64, i32 ri32, i64 ri64, int rnidxs, int sp,
                                                 f64 wf64, i32 wi32, i64 wi64, i32 xi32, i64 xi64) {
    param_writer out = fixed_term_writer(cconst, code, rncodeatom, codeptr, cof, 0, ncodeatom, nidxs, rnnz, xparam,
                                          ptr, rcconst, rcode, rcodeptr, rcof, rf64, ri32, ri64, rnidxs, wf64, wi32,
                                          wi64, xi32);
    entries_only<param_writer> inner{out};
    int64_t e = epos, p = ppos;
    sparse_elementwise(inner, wi64.from(sp), e, eend, xi64.from(xsp), p, pend);
    return {param_counter_value(out.codeatoms), param_counter_value(e), param_counter_value(out.entries),
            param_counter_value(p)};
}

std::tuple<int, int> inner_size(int codeptr, bool hassp, int ncodeatom, int nelem, int pnnz, int xsp, int ptr,
                                int rncodeatom, int rnnz, int sp, i32 wi32, i64 wi64, i64 xi64) {
    param_counter count{param_operand_extent_at(wi32, codeptr, ncodeatom, ptr), rncodeatom, 0, rnnz};
    entries_only<param_counter> inner{count};
    elementwise_walk(inner, hassp, nelem, wi64.from(sp), xi64.from(xsp), pnnz);
    return {param_counter_value(count.codeatoms), param_counter_value(count.entries)};
}

}  // namespace

FRAGMENTS_KERNEL(dense_elementwise_fill, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 362);
FRAGMENTS_KERNEL(sparse_elementwise_fill, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 361);
FRAGMENTS_KERNEL(elementwise_size, "wi32 wi64 xi64", 358);
FRAGMENTS_KERNEL(dense_inner_fill, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 357);
FRAGMENTS_KERNEL(sparse_inner_fill, "rf64 ri32 ri64 wf64 wi32 wi64 xi32 xi64", 356);
FRAGMENTS_KERNEL(inner_size, "wi32 wi64 xi64", 354);

}  // namespace fragments
