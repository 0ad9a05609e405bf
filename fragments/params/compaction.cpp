// Compaction of a compiled expression: the expression on the operand stack
// with its compiled programs on the scratch stack, copied to the result
// stack without its zero entries and the elements left without entries.
// The sizing pass makes the fill pass's walk and only counts.
#include "../frame/fragments.hpp"
#include "atoms.hpp"

namespace fragments {
namespace {

// What of an entry goes to the result.
enum class kept : uint8_t {
    nothing,     // left out
    first_atom,  // its fixed term and the first atom of its program
    empty_atom,  // its fixed term and (10 0.0): it has no atom of its own
    all_atoms,   // fixed term 0.0 and its whole program
};

// f nonzero means f < 0 or f > 0, so a NaN counts as zero. An entry
// without atoms never reads a first atom: that belongs to the next entry.
kept classify(double f, int64_t length, const i32& code, int64_t first) {
    if (f < 0 || f > 0) return length > 0 ? kept::first_atom : kept::empty_atom;
    if (length >= 2) return kept::all_atoms;
    if (length <= 0) return kept::nothing;
    return code[first] == opcode::empty ? kept::nothing : kept::all_atoms;
}

int64_t kept_atoms(kept k, int64_t length) { return k == kept::all_atoms ? length : 1; }

struct compiled_source {
    i32 ptr;      // row pointer (wi32)
    f64 cof;      // fixed terms (wf64)
    i32 codeptr;  // compiled program pointer (xi32)
    i32 code;     // compiled opcodes (xi32)
};

// Calls entry(e, kept, first atom, length) for every entry that goes to the
// result and element(s) after each element that keeps one.
template <class Entry, class Element>
void walk(const compiled_source& src, int64_t nelem, Entry entry, Element element) {
    for (int64_t s = 0; s < nelem; ++s) {
        bool any = false;
        for (int64_t e = src.ptr[s], end = src.ptr[s + 1]; e < end; ++e) {
            const int64_t first = src.codeptr[e], length = int64_t{src.codeptr[e + 1]} - first;
            const kept k = classify(src.cof[e], length, src.code, first);
            if (k == kept::nothing) continue;
            entry(e, k, first, length);
            any = true;
        }
        if (any) element(s);
    }
}

std::tuple<int, int, int> size_compaction(int cof, int nelem, int ptr, int rncodeatom, int rnelem, int rnnz,
                                          f64 wf64, i32 wi32, int xcode, int xcodeptr, i32 xi32) {
    int64_t atoms_total = rncodeatom, elements = rnelem, entries = rnnz;
    walk({wi32.from(ptr), wf64.from(cof), xi32.from(xcodeptr), xi32.from(xcode)}, nelem,
         [&](int64_t, kept k, int64_t, int64_t length) {
             atoms_total += kept_atoms(k, length);
             ++entries;
         },
         [&](int64_t) { ++elements; });
    return {wrap_to_int32(atoms_total), wrap_to_int32(elements), wrap_to_int32(entries)};
}

// With rhassp the result lists the elements that remain in its pattern (a
// dense source gives its element numbers); without, they are renumbered.
std::tuple<int, int, int> compact_expression(int rncodeatom, int cof, int rnelem, bool hassp, int nelem, int nidxs,
                                             int rnnz, int ptr, int rcconst, int rcode, int rcodeptr, int rcof,
                                             f64 rf64, bool rhassp, i32 ri32, i64 ri64, int rnidxs, int rptr,
                                             int rsp, int sp, f64 wf64, i32 wi32, i64 wi64, int xcconst, int xcode,
                                             int xcodeptr, f64 xf64, i32 xi32) {
    const atoms source{xi32.from(xcode), xf64.from(xcconst)};
    const atoms target{ri32.from(rcode), rf64.from(rcconst)};
    const i64 nidx = wi64.from(nidxs), pattern = wi64.from(sp);
    const f64 fixed = wf64.from(cof);
    const i64 result_nidx = ri64.from(rnidxs), result_pattern = ri64.from(rsp);
    const f64 result_fixed = rf64.from(rcof);
    const i32 result_ptr = ri32.from(rptr), result_codeptr = ri32.from(rcodeptr);
    int64_t a = rncodeatom, u = rnelem, t = rnnz;
    walk({wi32.from(ptr), fixed, xi32.from(xcodeptr), source.code}, nelem,
         [&](int64_t e, kept k, int64_t first, int64_t length) {
             result_nidx[t] = nidx[e];
             const double f = fixed[e];
             result_fixed[t] = f < 0 || f > 0 ? f : 0.0;
             switch (k) {
                 case kept::first_atom: a = target.append_copy(a, source, first, 1); break;
                 case kept::empty_atom: a = target.append_empty(a); break;
                 default: a = target.append_copy(a, source, first, length); break;
             }
             result_codeptr[t + 1] = wrap_to_int32(a);
             ++t;
         },
         [&](int64_t s) {
             result_ptr[u + 1] = wrap_to_int32(t);
             if (rhassp) result_pattern[u] = hassp ? pattern[s] : s;
             ++u;
         });
    return {wrap_to_int32(a), wrap_to_int32(u), wrap_to_int32(t)};
}

}  // namespace

FRAGMENTS_KERNEL(size_compaction, "wf64 wi32 xi32", 385);
FRAGMENTS_KERNEL(compact_expression, "rf64 ri32 ri64 wf64 wi32 wi64 xf64 xi32", 389);

}  // namespace fragments
