// The fragments module: no state, no documentation, one function per
// registered kernel name.
#include <Python.h>

#include "frame/registry.hpp"

namespace {

PyModuleDef fragments_module = {
    PyModuleDef_HEAD_INIT,
    "fragments",  // m_name
    "",           // m_doc
    -1,           // m_size: no per-module state
    nullptr,      // m_methods: filled in at import
    nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

PyMODINIT_FUNC PyInit_fragments() {
    fragments_module.m_methods = fragments::method_table();
    return PyModule_Create2(&fragments_module, 1013);
}
