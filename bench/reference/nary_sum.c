/* The n-ary weighted sum as plain C loops over the same strided memory:
 * the k-way merge of sparse operands (_c_closure_523) and the fill pass of
 * a dense operand through fill pointers (_c_closure_521). */
#include <stdlib.h>

#include "references.h"

/* The index counts elements, since REF_AT multiplies it by the view's stride. Each macro expands
   to an lvalue, so it serves for loads and stores alike. */
#define I32(v, k) REF_AT(int32_t, v, k)
#define I64(v, k) REF_AT(int64_t, v, k)
#define F64(v, k) REF_AT(double, v, k)

/* An operand's parts and a result's parts as typed pointers already at
 * their positions, with the element strides of their stacks. */
typedef struct {
    /* These three step by s32, nidxs by s64 and the two double arrays by sf. codeptr, code and
       cconst stay NULL unless programs is 2, so they may be followed only in that case. */
    const int32_t *ptr, *codeptr, *code;
    const int64_t* nidxs;
    const double *cof, *cconst;
    int64_t s32, s64, sf;
    double w;
    int programs; /* 0: none in the result, 1: placeholder, 2: scaled */
} operand;

typedef struct {
    int32_t *codeptr, *code;
    int64_t* nidxs;
    double *cof, *cconst;
    int64_t t32, t64, tf;
} target;

/* The terms of element e of x appended at entry q and atom a, by the sum
 * rule: with programs, an operand's own atoms and then (2 w)(5), or the
 * placeholder (2 0.0) for an operand without them. */
static inline __attribute__((always_inline)) void append_terms(const target r, const operand x, int64_t e,
                                                               int64_t* q_io, int64_t* a_io) {
    /* Bounds of the element's terms, counted from the operand's own nidxs and cof. Equal bounds
       append nothing and leave both counters as they were. */
    const int64_t first = x.ptr[e * x.s32], last = x.ptr[(e + 1) * x.s32];
    int64_t q = *q_io, a = *a_io;
    /* Without programs neither codeptr nor the atom counter is touched, so the caller's a comes
       back unchanged. */
    if (!x.programs) {
        for (int64_t j = first; j < last; ++j, ++q) {
            r.nidxs[q * r.t64] = x.nidxs[j * x.s64];
            r.cof[q * r.tf] = x.w * x.cof[j * x.sf];
        }
        *q_io = q;
        return;
    }
    for (int64_t j = first; j < last; ++j, ++q) {
        r.nidxs[q * r.t64] = x.nidxs[j * x.s64];
        r.cof[q * r.tf] = x.w * x.cof[j * x.sf];
        if (x.programs == 2) {
            /* Atom bounds count from the operand's own code start, while a counts in the result.
               With atoms 3 to 5 (end excluded) and a = 10, the copies land in 10 and 11, the pair
               2 and 5 in 12 and 13, and a becomes 14. */
            const int64_t from = x.codeptr[j * x.s32], to = x.codeptr[(j + 1) * x.s32];
            for (int64_t m = from; m < to; ++m, ++a) {
                r.code[a * r.t32] = x.code[m * x.s32];
                r.cconst[a * r.tf] = x.cconst[m * x.sf];
            }
            /* The weight goes into the atom with code 2. The atom with code 5 takes no constant,
               so its cconst slot keeps what it held. */
            r.code[a * r.t32] = 2;
            r.cconst[a * r.tf] = x.w;
            r.code[(a + 1) * r.t32] = 5;
            a += 2;
        } else {
            r.code[a * r.t32] = 2;
            r.cconst[a * r.tf] = 0.0;
            a += 1;
        }
        /* Only the end of term q is stored, and it doubles as the start of term q + 1. The start
           of the very first term must therefore be in codeptr already. */
        r.codeptr[(q + 1) * r.t32] = (int32_t)a;
    }
    *q_io = q;
    *a_io = a;
}

/* Pointer to element pos of a view. The stride is applied to pos here and must be applied again to
   each index from that pointer, as in x.ptr[e * x.s32]. */
#define AT(type, v, pos) ((type*)(v).data + (int64_t)(pos) * (v).stride)

/* Turns row k of the operand table into direct pointers. The views in t are picked by number, so
   both callers must pass them in the order listed below. */
static operand operand_of(int p, const ref_view* t, int64_t k, ref_view wi32, ref_view wi64, ref_view wf64) {
    /* t: cconst code codeptr cof_base ncodeatom nidxs_base ptr_base w */
    operand x = {AT(int32_t, wi32, I32(t[6], k)), NULL, NULL, AT(int64_t, wi64, I32(t[5], k)),
                 AT(double, wf64, I32(t[3], k)), NULL, wi32.stride, wi64.stride, wf64.stride, F64(t[7], k), 0};
    /* ncodeatom decides between copied atoms and placeholders: with p set, a count of 0 gives
       programs 1 and a count of 4 gives 2. The code positions of the table are read only for 2. */
    if (p) {
        x.programs = I32(t[4], k) > 0 ? 2 : 1;
        if (x.programs == 2) {
            x.codeptr = AT(int32_t, wi32, I32(t[2], k));
            x.code = AT(int32_t, wi32, I32(t[1], k));
            x.cconst = AT(double, wf64, I32(t[0], k));
        }
    }
    return x;
}

/* Unlike an operand's, the result's positions come straight from the call's arguments, not from a
   table. */
static target target_of(ref_view ri32, ref_view ri64, ref_view rf64, int64_t rnidxs, int64_t rcof, int64_t rcodeptr,
                        int64_t rcode, int64_t rcconst) {
    const target r = {AT(int32_t, ri32, rcodeptr), AT(int32_t, ri32, rcode), AT(int64_t, ri64, rnidxs),
                      AT(double, rf64, rcof), AT(double, rf64, rcconst), ri32.stride, ri64.stride, rf64.stride};
    return r;
}

/* Keeps one cursor per operand. Each round finds the smallest index under the cursors, appends the
   terms of the operands that stand on it in operand order, and moves just those cursors. Patterns
   1, 4 and 4, 7 give the result elements 1, 4, 7, with both operands contributing to 4. The
   patterns must be ascending for the result to be. */
static PyObject* merge_sum(PyObject* self, PyObject* args) {
    (void)self;
    int p, n, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, rsp;
    PyObject *o_cconst, *o_code, *o_codeptr, *o_cof_base, *o_ncodeatom, *o_nelem, *o_nidxs_base, *o_ptr_base;
    PyObject *o_rf64, *o_ri32, *o_ri64, *o_sp_base, *o_w, *o_wf64, *o_wi32, *o_wi64;
    if (!PyArg_ParseTuple(args, "pOOOOiOOOOiiiiOOOiiiOOOOO", &p, &o_cconst, &o_code, &o_codeptr, &o_cof_base, &n,
                          &o_ncodeatom, &o_nelem, &o_nidxs_base, &o_ptr_base, &rcconst, &rcode, &rcodeptr, &rcof,
                          &o_rf64, &o_ri32, &o_ri64, &rnidxs, &rptr, &rsp, &o_sp_base, &o_w, &o_wf64, &o_wi32,
                          &o_wi64))
        return NULL;
    /* The places here fix the numbers used for v below, and types and names must follow the same
       order. */
    PyObject* objects[16] = {o_cconst, o_code, o_codeptr, o_cof_base, o_ncodeatom, o_nelem, o_nidxs_base,
                             o_ptr_base, o_rf64, o_ri32, o_ri64, o_sp_base, o_w, o_wf64, o_wi32, o_wi64};
    static const int types[16] = {REF_INT32, REF_INT32, REF_INT32, REF_INT32, REF_INT32, REF_INT32,
                                  REF_INT32, REF_INT32, REF_FLOAT64, REF_INT32, REF_INT64, REF_INT32,
                                  REF_FLOAT64, REF_FLOAT64, REF_INT32, REF_INT64};
    static const char* names[16] = {"cconst", "code", "codeptr", "cof_base", "ncodeatom", "nelem", "nidxs_base",
                                    "ptr_base", "rf64", "ri32", "ri64", "sp_base", "w", "wf64", "wi32", "wi64"};
    ref_view v[16];
    if (!ref_acquire_all(objects, v, types, names, 16)) return NULL;
    if (n > 0) {
        /* Each operand's table row read once: its positioned parts, weight,
         * element count, pattern position and cursor. */
        operand* ops = malloc((size_t)n * sizeof(operand));
        /* One zeroed block holds three arrays of n: the cursors, which have to start at 0, then
           the counts, then the pattern positions. */
        int64_t* cursor = calloc((size_t)n, 3 * sizeof(int64_t));
        /* A failed allocation skips the merge but still reaches the frees and the release below;
           the pending exception then makes the function return NULL. */
        if (!ops || !cursor) {
            PyErr_NoMemory();
        } else {
            /* operand_of's order: v[5] (nelem) and v[11] (sp_base) are left out because the loop
               below reads them itself. */
            const ref_view table[8] = {v[0], v[1], v[2], v[3], v[4], v[6], v[7], v[12]};
            const ref_view ri32 = v[9], ri64 = v[10], wi64 = v[15];
            int64_t *cur = cursor, *count = cursor + n, *pattern = cursor + 2 * n;
            for (int64_t k = 0; k < n; ++k) {
                ops[k] = operand_of(p, table, k, v[14], wi64, v[13]);
                count[k] = I32(v[5], k);
                pattern[k] = I32(v[11], k);
            }
            const target r = target_of(ri32, ri64, v[8], rnidxs, rcof, rcodeptr, rcode, rcconst);
            int64_t e = 0, q = 0, a = 0;
            for (;;) {
                /* -1 means that no operand has an element left, so the pattern indices must not be
                   negative. */
                int64_t key = -1;
                for (int64_t k = 0; k < n; ++k) {
                    if (cur[k] < count[k]) {
                        const int64_t s = I64(wi64, pattern[k] + cur[k]);
                        if (key < 0 || s < key) key = s;
                    }
                }
                if (key < 0) break;
                for (int64_t k = 0; k < n; ++k) {
                    /* The count test comes first, so an exhausted operand's pattern is not read
                       past its end. */
                    if (cur[k] < count[k] && I64(wi64, pattern[k] + cur[k]) == key) {
                        append_terms(r, ops[k], cur[k], &q, &a);
                        ++cur[k];
                    }
                }
                /* Stores the row's end only. The slot at rptr itself is not written, and q starts
                   at 0, so that slot has to hold 0 for the first row to be read rightly. */
                I32(ri32, rptr + e + 1) = (int32_t)q;
                I64(ri64, rsp + e) = key;
                ++e;
            }
        }
        free(ops);
        free(cursor);
    }
    ref_release_all(v, 16);
    if (PyErr_Occurred()) return NULL;
    Py_RETURN_NONE;
}

/* Adds the terms of the single operand k, whose element e goes to result element e, so no indices
   are compared. The fill pointers are advanced in memory, so a later call for another operand
   continues behind the terms placed by this one. */
static PyObject* fill_dense(PyObject* self, PyObject* args) {
    (void)self;
    int p, k, rcconst, rcode, rcodeptr, rcof, rnidxs, rptr, xcodeptr;
    PyObject *o_cconst, *o_code, *o_codeptr, *o_cof_base, *o_ncodeatom, *o_nelem, *o_nidxs_base, *o_ptr_base;
    PyObject *o_rf64, *o_ri32, *o_ri64, *o_w, *o_wf64, *o_wi32, *o_wi64, *o_xi32;
    if (!PyArg_ParseTuple(args, "pOOOOiOOOOiiiiOOOiiOOOOiO", &p, &o_cconst, &o_code, &o_codeptr, &o_cof_base, &k,
                          &o_ncodeatom, &o_nelem, &o_nidxs_base, &o_ptr_base, &rcconst, &rcode, &rcodeptr, &rcof,
                          &o_rf64, &o_ri32, &o_ri64, &rnidxs, &rptr, &o_w, &o_wf64, &o_wi32, &o_wi64, &xcodeptr,
                          &o_xi32))
        return NULL;
    PyObject* objects[16] = {o_cconst, o_code, o_codeptr, o_cof_base, o_ncodeatom, o_nelem, o_nidxs_base,
                             o_ptr_base, o_rf64, o_ri32, o_ri64, o_w, o_wf64, o_wi32, o_wi64, o_xi32};
    static const int types[16] = {REF_INT32, REF_INT32, REF_INT32, REF_INT32, REF_INT32, REF_INT32,
                                  REF_INT32, REF_INT32, REF_FLOAT64, REF_INT32, REF_INT64, REF_FLOAT64,
                                  REF_FLOAT64, REF_INT32, REF_INT64, REF_INT32};
    static const char* names[16] = {"cconst", "code", "codeptr", "cof_base", "ncodeatom", "nelem", "nidxs_base",
                                    "ptr_base", "rf64", "ri32", "ri64", "w", "wf64", "wi32", "wi64", "xi32"};
    ref_view v[16];
    if (!ref_acquire_all(objects, v, types, names, 16)) return NULL;
    /* w is v[11] here and v[12] in merge_sum, since this function takes no sp_base. */
    const ref_view table[8] = {v[0], v[1], v[2], v[3], v[4], v[6], v[7], v[11]};
    const ref_view ri32 = v[9], xi32 = v[15];
    const operand x = operand_of(p, table, k, v[13], v[14], v[12]);
    const target r = target_of(ri32, v[10], v[8], rnidxs, rcof, rcodeptr, rcode, rcconst);
    const int64_t count = I32(v[5], k);
    /* The entry fill pointers live in the result's own ri32 stack, the atom fill pointers in the
       scratch xi32, which is read and written only when p is set. */
    int32_t* entry_fill = AT(int32_t, ri32, rptr);
    int32_t* atom_fill = AT(int32_t, xi32, xcodeptr);
    const int64_t t32 = ri32.stride, x32 = xi32.stride;
    for (int64_t e = 0; e < count; ++e) {
        int64_t a = p ? atom_fill[e * x32] : 0;
        /* The pointer gives the next free entry of element e. At 7 with three terms to add,
           entries 7, 8 and 9 are written and 10 is stored back. */
        int64_t q = entry_fill[e * t32];
        append_terms(r, x, e, &q, &a);
        if (p) atom_fill[e * x32] = (int32_t)a;
        entry_fill[e * t32] = (int32_t)q;
    }
    ref_release_all(v, 16);
    Py_RETURN_NONE;
}

PyMethodDef ref_nary_sum_methods[] = {
    {"_c_closure_523", merge_sum, METH_VARARGS, "k-way merge of sparse operands"},
    {"_c_closure_521", fill_dense, METH_VARARGS, "fill pass of a dense operand"},
    {NULL, NULL, 0, NULL},
};
