/* Contiguous fills and copies of stack parts as C does them best: wmemset
 * (wchar_t is a 32-bit int here) for the sentinel fill _c_closure_608 and
 * memcpy for the row-pointer copy _c_closure_380; a strided view takes the
 * plain loop. */
#include <wchar.h>

#include "references.h"

static PyObject* fill_int32_sentinel(PyObject* self, PyObject* args) {
    (void)self;
    PyObject* o_target;
    int n, pos;
    if (!PyArg_ParseTuple(args, "Oii", &o_target, &n, &pos)) return NULL;
    ref_view target;
    if (!ref_acquire(o_target, &target, REF_INT32, 1, 1, "i32")) return NULL;
    if (n > 0) {
        if (target.stride == 1) {
            wmemset((wchar_t*)target.data + pos, 99999, (size_t)n);
        } else {
            for (int64_t k = 0; k < n; ++k) REF_AT(int32_t, target, pos + k) = 99999;
        }
    }
    ref_release(&target);
    Py_RETURN_NONE;
}

static PyObject* copy_row_pointer(PyObject* self, PyObject* args) {
    (void)self;
    PyObject *o_ri32, *o_wi32;
    int nelem, ptr, rptr;
    if (!PyArg_ParseTuple(args, "iiOiO", &nelem, &ptr, &o_ri32, &rptr, &o_wi32)) return NULL;
    ref_view ri32, wi32;
    if (!ref_acquire(o_ri32, &ri32, REF_INT32, 1, 1, "ri32")) return NULL;
    if (!ref_acquire(o_wi32, &wi32, REF_INT32, 1, 1, "wi32")) {
        ref_release(&ri32);
        return NULL;
    }
    const int64_t slots = nelem >= 0 ? (int64_t)nelem + 1 : 0;
    if (slots > 0) {
        if (ri32.stride == 1 && wi32.stride == 1) {
            memcpy((int32_t*)ri32.data + rptr, (int32_t*)wi32.data + ptr, (size_t)slots * sizeof(int32_t));
        } else {
            for (int64_t k = 0; k < slots; ++k) REF_AT(int32_t, ri32, rptr + k) = REF_AT(int32_t, wi32, ptr + k);
        }
    }
    ref_release(&wi32);
    ref_release(&ri32);
    Py_RETURN_NONE;
}

PyMethodDef ref_stack_parts_methods[] = {
    {"_c_closure_608", fill_int32_sentinel, METH_VARARGS, "int32 sentinel fill"},
    {"_c_closure_380", copy_row_pointer, METH_VARARGS, "row-pointer copy"},
    {NULL, NULL, 0, NULL},
};
