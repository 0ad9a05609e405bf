/* The binding's fixed path written by hand: each function does what a _zrq
 * method does around its library call (take the arguments, take the
 * buffers of the memoryviews, test their lengths, release the interpreter
 * lock around the call, build the response tuple) in plain C, the quickest
 * way the C API offers: the arguments straight from the tuple, the
 * response built item by item. Also a plain copy of a triplet list, the
 * floor for a bulk write or read of one.
 *
 * standin_bound(task, name) gives the function of that name with the
 * _zrq.Task object as its self, as the binding's methods have it. */
#include <Python.h>

#include <stdint.h>
#include <string.h>

#include "references.h"
#include "zarqo.h"

/* The leading fields of the binding's Task object. */
typedef struct {
    PyObject_HEAD
    ZRQtask_t task;
} task_object;

static ZRQtask_t task_of(PyObject* self) { return ((task_object*)self)->task; }

/* (first, second), taking both references; NULL if either is. */
static PyObject* pair(PyObject* first, PyObject* second) {
    PyObject* tuple = first && second ? PyTuple_New(2) : NULL;
    if (!tuple) {
        Py_XDECREF(first);
        Py_XDECREF(second);
        return NULL;
    }
    PyTuple_SET_ITEM(tuple, 0, first);
    PyTuple_SET_ITEM(tuple, 1, second);
    return tuple;
}

static PyObject* response(int code) { return pair(PyLong_FromLong(code), Py_NewRef(Py_None)); }

/* getnumcon__1 */
static PyObject* getnumcon(PyObject* self, PyObject* unused) {
    (void)unused;
    ZRQtask_t task = task_of(self);
    int32_t numcon = 0;
    int code;
    Py_BEGIN_ALLOW_THREADS
    code = ZRQ_getnumcon(task, &numcon);
    Py_END_ALLOW_THREADS
    if (code != 0) return response(code);
    return pair(PyLong_FromLong(0), PyLong_FromLong(numcon));
}

/* A memoryview with first stride `width`, or None (no buffer, length 0). */
static int view(PyObject* object, Py_buffer* buffer, Py_ssize_t width, int writable, const char* name) {
    if (object == Py_None) return 1;
    if (!PyMemoryView_Check(object)) {
        PyErr_Format(PyExc_TypeError, "Expected a memoryview object for argument %s", name);
        return 0;
    }
    if (PyObject_GetBuffer(object, buffer, PyBUF_FULL_RO) < 0) return 0;
    if (buffer->ndim < 1 || buffer->strides[0] != width || (writable && buffer->readonly)) {
        PyBuffer_Release(buffer);
        PyErr_Format(PyExc_TypeError, "Expected a continuous memoryview object for argument %s", name);
        return 0;
    }
    return 1;
}

static Py_ssize_t length_of(PyObject* object, const Py_buffer* buffer) {
    return object == Py_None ? -1 : buffer->shape[0];
}

static void release(PyObject* const* objects, Py_buffer* buffers, int n) {
    for (int k = 0; k < n; ++k)
        if (objects[k] != Py_None) PyBuffer_Release(&buffers[k]);
}

/* Three memoryviews of one length (or None): int32, int32, double. */
typedef struct {
    PyObject* objects[3];
    Py_buffer buffers[3];
    int64_t n;
} triplet_views;

static int triplets(PyObject* args, triplet_views* t, int writable) {
    static const char* names[3] = {"subi", "subj", "val"};
    static const Py_ssize_t widths[3] = {sizeof(int32_t), sizeof(int32_t), sizeof(double)};
    if (PyTuple_GET_SIZE(args) != 3) {
        PyErr_Format(PyExc_TypeError, "function takes exactly 3 arguments (%zd given)", PyTuple_GET_SIZE(args));
        return 0;
    }
    for (int k = 0; k < 3; ++k) t->objects[k] = PyTuple_GET_ITEM(args, k);
    for (int k = 0; k < 3; ++k)
        if (!view(t->objects[k], &t->buffers[k], widths[k], writable, names[k])) {
            release(t->objects, t->buffers, k);
            return 0;
        }
    t->n = -1;
    for (int k = 0; k < 3; ++k) {
        const Py_ssize_t len = length_of(t->objects[k], &t->buffers[k]);
        if (len < 0) continue;
        if (t->n >= 0 && len != t->n) {
            release(t->objects, t->buffers, 3);
            PyErr_SetString(PyExc_TypeError, "Mismatching lengths of arguments subi,subj,valij");
            return 0;
        }
        t->n = len;
    }
    if (t->n < 0) t->n = 0;
    return 1;
}

static void* data_of(const triplet_views* t, int k) {
    return t->objects[k] == Py_None ? NULL : t->buffers[k].buf;
}

/* putaijlist64_OOO_4 */
static PyObject* putaijlist64(PyObject* self, PyObject* args) {
    triplet_views t;
    if (!triplets(args, &t, 0)) return NULL;
    ZRQtask_t task = task_of(self);
    int code;
    Py_BEGIN_ALLOW_THREADS
    code = ZRQ_putaijlist64(task, t.n, data_of(&t, 0), data_of(&t, 1), data_of(&t, 2));
    Py_END_ALLOW_THREADS
    release(t.objects, t.buffers, 3);
    return response(code);
}

/* getatrip_OOO_4: the count query, then the triplets into the views. */
static PyObject* getatrip(PyObject* self, PyObject* args) {
    triplet_views t;
    if (!triplets(args, &t, 1)) return NULL;
    ZRQtask_t task = task_of(self);
    int64_t nz = 0;
    int code;
    Py_BEGIN_ALLOW_THREADS
    code = ZRQ_getnumanz64(task, &nz);
    Py_END_ALLOW_THREADS
    static const char* names[3] = {"subi", "subj", "val"};
    for (int k = 0; code == 0 && k < 3; ++k)
        if (t.objects[k] != Py_None && t.buffers[k].shape[0] != nz) {
            release(t.objects, t.buffers, 3);
            PyErr_Format(PyExc_TypeError, "Array is too short in argument %s", names[k]);
            return NULL;
        }
    if (code == 0) {
        Py_BEGIN_ALLOW_THREADS
        code = ZRQ_getatrip(task, nz, data_of(&t, 0), data_of(&t, 1), data_of(&t, 2));
        Py_END_ALLOW_THREADS
    }
    release(t.objects, t.buffers, 3);
    return response(code);
}

static PyMethodDef task_functions[] = {
    {"getnumcon__1", getnumcon, METH_NOARGS, NULL},
    {"putaijlist64_OOO_4", putaijlist64, METH_VARARGS, NULL},
    {"getatrip_OOO_4", getatrip, METH_VARARGS, NULL},
    {NULL, NULL, 0, NULL},
};

static PyObject* standin_bound(PyObject* module, PyObject* args) {
    (void)module;
    PyObject* task;
    const char* name;
    if (!PyArg_ParseTuple(args, "Os", &task, &name)) return NULL;
    for (PyMethodDef* def = task_functions; def->ml_name; ++def)
        if (strcmp(def->ml_name, name) == 0) return PyCFunction_New(def, task);
    PyErr_Format(PyExc_KeyError, "%s", name);
    return NULL;
}

/* triplet_copy(subi, subj, val, to_subi, to_subj, to_val): memcpy of each. */
static PyObject* triplet_copy(PyObject* module, PyObject* args) {
    (void)module;
    PyObject* objects[6];
    Py_buffer buffers[6];
    if (!PyArg_ParseTuple(args, "OOOOOO", &objects[0], &objects[1], &objects[2], &objects[3], &objects[4],
                          &objects[5]))
        return NULL;
    for (int k = 0; k < 6; ++k)
        if (PyObject_GetBuffer(objects[k], &buffers[k], k < 3 ? PyBUF_SIMPLE : PyBUF_WRITABLE) < 0) {
            for (int r = 0; r < k; ++r) PyBuffer_Release(&buffers[r]);
            return NULL;
        }
    Py_BEGIN_ALLOW_THREADS
    for (int k = 0; k < 3; ++k) {
        const Py_ssize_t n = buffers[k].len < buffers[k + 3].len ? buffers[k].len : buffers[k + 3].len;
        memcpy(buffers[k + 3].buf, buffers[k].buf, (size_t)n);
    }
    Py_END_ALLOW_THREADS
    for (int k = 0; k < 6; ++k) PyBuffer_Release(&buffers[k]);
    Py_RETURN_NONE;
}

PyMethodDef ref_standin_methods[] = {
    {"standin_bound", standin_bound, METH_VARARGS, NULL},
    {"triplet_copy", triplet_copy, METH_VARARGS, NULL},
    {NULL, NULL, 0, NULL},
};
