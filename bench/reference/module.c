/* The benchmarks' reference module: plain C extension functions that take
 * the same arguments as the kernels they stand beside. `noops` maps each
 * kernel shape (format, buffer kinds, result kind, buffer names) to its
 * no-op; the work references are module functions named after the kernel
 * they do the work of. */
#include "noops.h"
#include "references.h"

static PyModuleDef reference_module = {
    PyModuleDef_HEAD_INIT, "_bench_reference", "", -1, NULL, NULL, NULL, NULL, NULL,
};

PyMODINIT_FUNC PyInit__bench_reference(void) {
    PyObject* module = PyModule_Create(&reference_module);
    if (!module) return NULL;
    if (PyModule_AddFunctions(module, ref_stack_parts_methods) < 0 ||
        PyModule_AddFunctions(module, ref_nary_sum_methods) < 0 ||
        PyModule_AddFunctions(module, ref_row_normal_methods) < 0 ||
        PyModule_AddFunctions(module, ref_standin_methods) < 0) {
        Py_DECREF(module);
        return NULL;
    }
    PyObject* noops = PyDict_New();
    if (!noops || PyModule_AddObject(module, "noops", noops) < 0) {
        Py_XDECREF(noops);
        Py_DECREF(module);
        return NULL;
    }
    for (int k = 0; k < ref_noop_count; ++k) {
        const ref_noop* n = &ref_noops[k];
        PyObject* function = PyCFunction_NewEx((PyMethodDef*)&n->method, module, NULL);
        PyObject* key = Py_BuildValue("(ssss)", n->format, n->views, n->result, n->buffers);
        const int failed = !function || !key || PyDict_SetItem(noops, key, function) < 0;
        Py_XDECREF(function);
        Py_XDECREF(key);
        if (failed) {
            Py_DECREF(module);
            return NULL;
        }
    }
    return module;
}
