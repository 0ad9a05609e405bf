/* Buffer views as a hand-written extension function takes them: a
 * memoryview per present argument, its dimension count and the first
 * character of its item format tested, data address, strides and length
 * taken, released newest first. The reference functions of the benchmarks
 * use these, so that they pay what any C extension pays for its arguments. */
#ifndef BENCH_REFERENCE_VIEWS_H
#define BENCH_REFERENCE_VIEWS_H

#include <Python.h>

#include <stdint.h>
#include <string.h>

enum ref_element { REF_INT32, REF_INT64, REF_FLOAT64, REF_OBJECT };

typedef struct {
    PyObject* view; /* NULL when absent */
    char* data;
    int64_t stride; /* first stride, in elements */
    int64_t col_stride;
    int64_t size;   /* byte length over the element width */
    int64_t rows;
} ref_view;

static inline int ref_admits(const Py_buffer* b, int type) {
    const char* format = b->format ? b->format : "B";
    switch (type) {
        case REF_INT32: return format[0] == 'i' || (format[0] == 'l' && b->itemsize == 4);
        case REF_INT64: return format[0] == 'q';
        case REF_FLOAT64: return format[0] == 'd';
        default: return strcmp(format, "O") == 0;
    }
}

/* 1 on success; 0 with the exception set. */
static inline int ref_acquire(PyObject* arg, ref_view* v, int type, int ndim, int allow_absent, const char* name) {
    memset(v, 0, sizeof *v);
    if (arg == Py_None && allow_absent) return 1;
    PyObject* view = PyMemoryView_FromObject(arg);
    if (!view) return 0;
    const Py_buffer* b = PyMemoryView_GET_BUFFER(view);
    if (b->ndim != ndim || !ref_admits(b, type)) {
        Py_DECREF(view);
        PyErr_Format(PyExc_ValueError, "Invalid array shape or type for argument '%s'", name);
        return 0;
    }
    const int shift = type == REF_INT32 ? 2 : 3;
    v->view = view;
    v->data = b->buf;
    v->stride = (int64_t)((uint64_t)(b->strides ? b->strides[0] : b->itemsize) >> shift);
    if (ndim == 2) {
        v->col_stride = (int64_t)((uint64_t)b->strides[1] >> shift);
        v->rows = b->shape[0];
    }
    v->size = (int64_t)((uint64_t)b->len >> shift);
    return 1;
}

static inline void ref_release(ref_view* v) { Py_CLEAR(v->view); }

/* One-dimensional buffers of the given types and names, in order: 1 when all
 * are held, 0 with the exception set and none held. */
static inline int ref_acquire_all(PyObject* const* args, ref_view* v, const int* types, const char* const* names,
                                  int n) {
    int held = 0;
    while (held < n && ref_acquire(args[held], &v[held], types[held], 1, 1, names[held])) ++held;
    if (held == n) return 1;
    while (held > 0) ref_release(&v[--held]);
    return 0;
}

static inline void ref_release_all(ref_view* v, int n) {
    while (n > 0) ref_release(&v[--n]);
}

/* An object array whose elements are int32 buffers: the array, then each
 * element; `items` is allocated only for a non-empty array. */
typedef struct {
    ref_view array;
    ref_view* items;
    int64_t count;
} ref_buffers;

static inline void ref_release_buffers(ref_buffers* v) {
    for (int64_t k = v->count - 1; k >= 0; --k) ref_release(&v->items[k]);
    PyMem_Free(v->items);
    v->items = NULL;
    v->count = 0;
    ref_release(&v->array);
}

static inline int ref_acquire_buffers(PyObject* arg, ref_buffers* v, const char* name) {
    v->items = NULL;
    v->count = 0;
    if (!ref_acquire(arg, &v->array, REF_OBJECT, 1, 1, name)) return 0;
    if (!v->array.view) return 1;
    const int64_t n = v->array.size;
    if (n == 0) return 1;
    v->items = PyMem_Calloc((size_t)n, sizeof(ref_view));
    if (!v->items) {
        ref_release(&v->array);
        PyErr_NoMemory();
        return 0;
    }
    PyObject** elements = (PyObject**)v->array.data;
    for (int64_t k = 0; k < n; ++k) {
        if (!ref_acquire(elements[k], &v->items[k], REF_INT32, 1, 1, name)) {
            ref_release_buffers(v);
            return 0;
        }
        v->count = k + 1;
    }
    return 1;
}

/* Element k of a one-dimensional view. */
#define REF_AT(type, v, k) (((type*)(v).data)[(int64_t)(k) * (v).stride])

#endif
