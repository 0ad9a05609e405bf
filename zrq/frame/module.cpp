// The _zrq module: the Env and Task types and nothing else at module level.
#include "objects.hpp"

namespace {

PyModuleDef zrq_module = {
    PyModuleDef_HEAD_INIT,
    "_zrq",                          // m_name
    "Low level ZARQO optimizer API",  // m_doc
    -1,                              // m_size: no per-module state
    nullptr, nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

PyMODINIT_FUNC PyInit__zrq() {
    if (!zrq::ready_env_type() || !zrq::ready_task_type()) return nullptr;
    PyObject* module = PyModule_Create2(&zrq_module, 1013);
    if (!module) return nullptr;
    Py_INCREF(&zrq::EnvType);
    PyModule_AddObject(module, "Env", reinterpret_cast<PyObject*>(&zrq::EnvType));
    Py_INCREF(&zrq::TaskType);
    PyModule_AddObject(module, "Task", reinterpret_cast<PyObject*>(&zrq::TaskType));
    return module;
}
