// Weighted sum mul1·X + mul2·Y of two expressions given by their part
// positions. In a result element fed by both, X's terms come first.
#include "common.hpp"

namespace fragments {
namespace {

// An operand with programs always carries them into the result; one without
// gets placeholders only when the result carries programs.
weighted_operand positioned_operand(int ptr, int nidxs, int cof, int codeptr, int code, int cconst,
                                    int ncodeatom, double weight, int rncodeatom, i32 wi32, i64 wi64,
                                    f64 wf64) {
    // The operand's own atoms are tested first, so one with programs is scaled even when
    // rncodeatom is 0. With ncodeatom 0 the result decides: rncodeatom 7 gives placeholder,
    // rncodeatom 0 gives none.
    const program_rule rule = ncodeatom > 0    ? program_rule::scaled
                              : rncodeatom > 0 ? program_rule::placeholder
                                               : program_rule::none;
    // The program views are formed under every rule, but append_element reads them only under
    // scaled, so codeptr, code and cconst matter only for an operand with atoms.
    return {wi32.from(ptr), wi64.from(nidxs), wf64.from(cof), wi32.from(codeptr),
            {wi32.from(code), wf64.from(cconst)}, weight, rule};
}

// X, Y and the result's term parts, from the position arguments that every
// two-operand sum takes (in the kernels' own order).
struct two_operand_sum {
    weighted_operand x, y;
    term_target target;
};

// Both operands lie on the same wi32, wi64 and wf64 stacks and differ only in their positions,
// while rncodeatom is shared, so the two rules are chosen against the same result.
two_operand_sum set_up_sum(int cconst1, int cconst2, int code1, int code2, int codeptr1, int codeptr2,
                           int cof1, int cof2, double mul1, double mul2, int ncodeatom1, int ncodeatom2,
                           int nidxs1, int nidxs2, int ptr1, int ptr2, int rcconst, int rcode,
                           int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom,
                           int rnidxs, f64 wf64, i32 wi32, i64 wi64) {
    return {positioned_operand(ptr1, nidxs1, cof1, codeptr1, code1, cconst1, ncodeatom1, mul1, rncodeatom,
                               wi32, wi64, wf64),
            positioned_operand(ptr2, nidxs2, cof2, codeptr2, code2, cconst2, ncodeatom2, mul2, rncodeatom,
                               wi32, wi64, wf64),
            result_terms(rnidxs, rcof, rcodeptr, rcode, rcconst, rf64, ri32, ri64)};
}

// Merges two sorted patterns from the start of the result, taking no cursors and returning none.
// Both patterns must be strictly increasing, since the merge only ever compares the two current
// keys.
void sparse_plus_sparse(int cconst1, int cconst2, int code1, int code2, int codeptr1, int codeptr2,
                        int cof1, int cof2, double mul1, double mul2, int ncodeatom1, int ncodeatom2,
                        int nelem1, int nelem2, int nidxs1, int nidxs2, int ptr1, int ptr2, int rcconst,
                        int rcode, int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom,
                        int rnidxs, int rptr, int rsp, int sp1, int sp2, f64 wf64, i32 wi32, i64 wi64) {
    const auto [x, y, target] = set_up_sum(cconst1, cconst2, code1, code2, codeptr1, codeptr2, cof1, cof2, mul1,
                                           mul2, ncodeatom1, ncodeatom2, nidxs1, nidxs2, ptr1, ptr2, rcconst,
                                           rcode, rcodeptr, rcof, rf64, ri32, ri64, rncodeatom, rnidxs, wf64,
                                           wi32, wi64);
    const i32 row_pointer = ri32.from(rptr);
    const i64 pattern = ri64.from(rsp);
    const i64 keys1 = wi64.from(sp1), keys2 = wi64.from(sp2);

    // The loops write only the slots after the current element and term, so slot 0 of each pointer
    // table is set here. Without programs the program pointer is left untouched.
    row_pointer[0] = 0;
    if (rncodeatom > 0) target.codeptr[0] = 0;
    // Cursors: e counts result elements, q entries and a atoms; i1 and i2 are the next stored
    // elements of X and Y.
    int64_t e = 0, q = 0, a = 0, i1 = 0, i2 = 0;
    auto close_element = [&](int64_t key) {
        row_pointer[e + 1] = static_cast<int32_t>(q);
        pattern[e] = key;
        ++e;
    };
    while (i1 < nelem1 && i2 < nelem2) {
        const int64_t s1 = keys1[i1], s2 = keys2[i2];
        // Equal keys pass both tests, so the two elements land in one result element. Both keys
        // were read before either cursor moved. With keys {1, 4} and {4, 6}, the loop writes 1
        // from X, then 4 from X and Y; 6 is left to the tail loop.
        if (s1 <= s2) append_element(target, x, i1++, q, a);
        if (s2 <= s1) append_element(target, y, i2++, q, a);
        close_element(s1 < s2 ? s1 : s2);
    }
    // At most one of the two tail loops runs, as the merge stops only once an operand is used up.
    for (; i1 < nelem1; ++i1) {
        append_element(target, x, i1, q, a);
        close_element(keys1[i1]);
    }
    for (; i2 < nelem2; ++i2) {
        append_element(target, y, i2, q, a);
        close_element(keys2[i2]);
    }
}

// Elements that sparse_plus_sparse writes: the size of the union of the
// two patterns, added to rnelem.
int sparse_plus_sparse_elements(int nelem1, int nelem2, int rnelem, int sp1, int sp2, i64 wi64) {
    const i64 keys1 = wi64.from(sp1), keys2 = wi64.from(sp2);
    int64_t count = rnelem, i1 = 0, i2 = 0;
    // Must step exactly as the merge in sparse_plus_sparse does, or the count and the written
    // elements disagree. Keys {1, 4} and {4, 6} take two rounds and leave one element of Y, so 3
    // is added.
    while (i1 < nelem1 && i2 < nelem2) {
        ++count;
        const int64_t s1 = keys1[i1], s2 = keys2[i2];
        if (s1 <= s2) ++i1;
        if (s2 <= s1) ++i2;
    }
    return static_cast<int>(count + (nelem1 - i1) + (nelem2 - i2));
}

// Resumable: the cursors say how far X (by position), Y (by stored element)
// and the result have got.
std::tuple<int, int, int, int, int> dense_plus_sparse(
    int cconst1, int cconst2, int code1, int code2, int codeatom, int codeptr1, int codeptr2, int cof1,
    int cof2, int ielem, int ipos1, int ipos2, double mul1, double mul2, int ncodeatom1, int ncodeatom2,
    int nelem1, int nelem2, int nidxs1, int nidxs2, int innz, int ptr1, int ptr2, int rcconst, int rcode,
    int rcodeptr, int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom, int rnidxs, int rptr, int sp2,
    f64 wf64, i32 wi32, i64 wi64) {
    const auto [x, y, target] = set_up_sum(cconst1, cconst2, code1, code2, codeptr1, codeptr2, cof1, cof2, mul1,
                                           mul2, ncodeatom1, ncodeatom2, nidxs1, nidxs2, ptr1, ptr2, rcconst,
                                           rcode, rcodeptr, rcof, rf64, ri32, ri64, rncodeatom, rnidxs, wf64,
                                           wi32, wi64);
    const i32 row_pointer = ri32.from(rptr);
    const i64 keys2 = wi64.from(sp2);

    // Row pointer slot ielem and program pointer slot innz are not written here; they must already
    // hold the ends reached so far.
    int64_t e = ielem, q = innz, a = codeatom, i1 = ipos1, i2 = ipos2;
    for (;;) {
        const bool x_left = i1 < nelem1, y_left = i2 < nelem2;
        if (!x_left && !y_left) break;
        // The 0 is a filler that keeps the read inside Y's pattern; it decides nothing, because
        // take_x accepts any position once Y is used up.
        const int64_t s2 = y_left ? keys2[i2] : 0;
        // X is dense, so its element number is also its linear index and can be compared with Y's
        // key directly. With three elements in X and Y's only key 1, element 1 gets X's terms and
        // then Y's, and elements 0 and 2 get X's alone.
        const bool take_x = x_left && (!y_left || i1 <= s2);
        const bool take_y = y_left && (!x_left || s2 <= i1);
        if (take_x) append_element(target, x, i1++, q, a);
        if (take_y) append_element(target, y, i2++, q, a);
        // Written also when the element got no terms; it then repeats the previous end.
        row_pointer[e + 1] = static_cast<int32_t>(q);
        ++e;
    }
    // The order is atoms, elements, X position, Y element, entries; a caller that resumes must
    // hand each back to its own cursor.
    return {static_cast<int>(a), static_cast<int>(e), static_cast<int>(i1), static_cast<int>(i2),
            static_cast<int>(q)};
}

// Both operands store every element, so equal element numbers meet and no keys are compared. Both
// need at least rnelem elements.
std::tuple<int, int> dense_plus_dense(int cconst1, int cconst2, int code1, int code2, int codeatom,
                                      int codeptr1, int codeptr2, int cof1, int cof2, int innz, double mul1,
                                      double mul2, int ncodeatom1, int ncodeatom2, int nidxs1, int nidxs2,
                                      int ptr1, int ptr2, int rcconst, int rcode, int rcodeptr, int rcof,
                                      f64 rf64, i32 ri32, i64 ri64, int rncodeatom, int rnelem, int rnidxs,
                                      int rptr, f64 wf64, i32 wi32, i64 wi64) {
    const auto [x, y, target] = set_up_sum(cconst1, cconst2, code1, code2, codeptr1, codeptr2, cof1, cof2, mul1,
                                           mul2, ncodeatom1, ncodeatom2, nidxs1, nidxs2, ptr1, ptr2, rcconst,
                                           rcode, rcodeptr, rcof, rf64, ri32, ri64, rncodeatom, rnidxs, wf64,
                                           wi32, wi64);
    const i32 row_pointer = ri32.from(rptr);

    int64_t q = innz, a = codeatom;
    // Only entries and atoms continue from cursors; elements start at 0, so row pointer slots 1 to
    // rnelem are written and slot 0 is the caller's.
    for (int64_t e = 0; e < rnelem; ++e) {
        append_element(target, x, e, q, a);
        append_element(target, y, e, q, a);
        row_pointer[e + 1] = static_cast<int32_t>(q);
    }
    return {static_cast<int>(a), static_cast<int>(q)};
}

}  // namespace

// Each string lists the kernel's buffer parameters in the order of its signature, so a change to
// one calls for a change to the other.
FRAGMENTS_KERNEL(sparse_plus_sparse, "rf64 ri32 ri64 wf64 wi32 wi64", 508);
FRAGMENTS_KERNEL(sparse_plus_sparse_elements, "wi64", 506);
FRAGMENTS_KERNEL(dense_plus_sparse, "rf64 ri32 ri64 wf64 wi32 wi64", 504);
FRAGMENTS_KERNEL(dense_plus_dense, "rf64 ri32 ri64 wf64 wi32 wi64", 502);

}  // namespace fragments
