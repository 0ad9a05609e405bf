// Creating a module that holds the Env and Task types.
#pragma once

#include <Python.h>

namespace zrq {

// Readies Env, then Task, creates the module (API version 1013, no
// per-module state, no module-level functions) and adds Env and then Task.
// Called once per extension module.
PyObject* create_module(const char* name, const char* doc);

}  // namespace zrq
