/*
 * Assembles the extension module, readying both types first so that a failure there leaves no
 * module to release.
 */
#include "module.hpp"

#include "objects.hpp"

namespace zrq {

PyObject* create_module(const char* name, const char* doc) {
    // Static because the module keeps pointing at its definition.
    static PyModuleDef definition = {
        PyModuleDef_HEAD_INIT, name, doc, -1, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    if (!ready_env_type() || !ready_task_type()) return nullptr;
    PyObject* module = PyModule_Create2(&definition, 1013);
    if (!module) return nullptr;
    // PyModule_AddObject takes over one reference on success; the static type keeps its own.
    Py_INCREF(&EnvType);
    PyModule_AddObject(module, "Env", reinterpret_cast<PyObject*>(&EnvType));
    Py_INCREF(&TaskType);
    PyModule_AddObject(module, "Task", reinterpret_cast<PyObject*>(&TaskType));
    return module;
}

}  // namespace zrq
