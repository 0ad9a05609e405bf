// Outer products of a constant vector a with a vector of variables x or
// with an expression E, written to flat expression arrays (compressed
// rows in caller buffers: row starts `ptrb`, per term `subj` and `cof`,
// per element the constant term `bfix` and the element index `inst`);
// E's arrays carry the prefix e. The work stacks are not touched.
//
// a holds A stored values (its element count), at positions `sub` of its
// full length `alen`. Every result element is one product a[k] times an
// x or E element; nothing is merged, dropped or tested.
#include "../frame/fragments.hpp"

namespace fragments {
namespace {

// One term per element, term e of element e. With `transpose` clear the
// variable is the outer index (shape (varlen, alen)), otherwise a's entry
// (shape (alen, varlen)). A sparse a (A differs from alen) also gives the
// element indices, the products formed in 32 bits.
void constant_times_variables(f64 a, f64 cof, int alen, i64 inst, i64 ptrb, i32 sub, i64 subj, bool transpose,
                              int varlen) {
    const int64_t na = a.size;
    const bool dense = static_cast<int>(na) == alen;
    for (int64_t i = 0; i < varlen; ++i) {
        for (int64_t k = 0; k < na; ++k) {
            const int64_t e = transpose ? k * varlen + i : i * na + k;
            subj[e] = i;
            cof[e] = a[k];
            ptrb[e + 1] = e + 1;
            if (!dense) {
                inst[e] = transpose ? int64_t{wrap_mul32(sub[k], varlen)} + i
                                    : int64_t{wrap_mul32(static_cast<int32_t>(i), alen)} + sub[k];
            }
        }
    }
}

// E times a, E's element the outer index: result element i A + k is
// E's element i times a[k], with element index alen einst[i] + sub[k].
// Its terms are written from position 0, its row starts on from the
// ptrb[0] that the caller set. Element indices and constant terms are
// written where their buffers are given.
void expression_times_constant(f64 a, f64 bfix, f64 cof, int alen, f64 ebfix, f64 ecof, i64 einst, i64 eptrb,
                               i64 esubj, i64 inst, i64 ptrb, i32 sub, i64 subj) {
    const int64_t n = einst.size, na = a.size;
    if (n <= 0 || na <= 0) return;
    int64_t z = 0;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t first = eptrb[i], end = eptrb[i + 1];
        const int64_t base = wrap_mul64(alen, einst[i]);
        for (int64_t k = 0; k < na; ++k) {
            const int64_t e = i * na + k;
            if (inst.present) inst[e] = wrap_add64(base, sub[k]);
            ptrb[e + 1] = wrap_add64(ptrb[e], end - first);
            for (int64_t l = first; l < end; ++l, ++z) {
                subj[z] = esubj[l];
                cof[z] = ecof[l] * a[k];
            }
        }
    }
    if (!bfix.present) return;
    for (int64_t i = 0; i < n; ++i)
        for (int64_t k = 0; k < na; ++k) bfix[i * na + k] = a[k] * ebfix[i];
}

// ---- a times E, a's entry the outer index, in pieces ------------------------
//
// Result element k N + i is a[k] times E's element i. The caller drives
// the pieces per stored value k of a; E's subj repeated A times gives the
// variable indices, which no piece writes.

void constant_times_expression_bfix(f64 a, f64 bfix, f64 ebfix, i64 einst) {
    const int64_t n = einst.size, na = a.size;
    if (!bfix.present) return;
    for (int64_t k = 0; k < na; ++k)
        for (int64_t i = 0; i < n; ++i) bfix[k * n + i] = ebfix[i] * a[k];
}

// The coefficients of block idx: E's first ennz coefficients times a[idx],
// from term position pos.
void constant_times_expression_cof(f64 a, f64 cof, f64 ecof, int ennz, int idx, int64_t pos) {
    if (ennz <= 0) return;
    const f64 block = cof.from(pos);
    const double factor = a[idx];
    for (int64_t t = 0; t < ennz; ++t) block[t] = ecof[t] * factor;
}

// The row starts and element indices (alen einst[i] + sub[idx]) of block
// idx, from result element ielem on; returns the element after them. E's
// own indices are only read.
int64_t constant_times_expression_rows(int alen, i64 einst, i64 eptrb, int idx, int64_t ielem, i64 inst, i64 ptrb,
                                       i32 sub) {
    const int64_t n = einst.size;
    if (n <= 0) return ielem;
    const int64_t position = sub[idx];
    for (int64_t i = 0; i < n; ++i, ++ielem) {
        if (inst.present) inst[ielem] = wrap_add64(wrap_mul64(alen, einst[i]), position);
        ptrb[ielem + 1] = wrap_add64(ptrb[ielem], eptrb[i + 1] - eptrb[i]);
    }
    return ielem;
}

}  // namespace

FRAGMENTS_KERNEL(constant_times_variables, "a cof inst ptrb sub subj", 586);
FRAGMENTS_KERNEL(expression_times_constant, "a bfix cof ebfix ecof einst eptrb esubj inst ptrb sub subj", 582);
FRAGMENTS_KERNEL(constant_times_expression_bfix, "a bfix ebfix einst", 585);
FRAGMENTS_KERNEL(constant_times_expression_cof, "a cof ecof", 583);
FRAGMENTS_KERNEL(constant_times_expression_rows, "einst eptrb inst ptrb sub", 584);

}  // namespace fragments
