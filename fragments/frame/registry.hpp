// The kernels built into the module, each with the names it is reachable
// under. Registrations are made by FRAGMENTS_KERNEL next to each kernel;
// the module's method table is built from them at import.
#pragma once

#include <Python.h>

#include <initializer_list>
#include <vector>

namespace fragments {

struct registered_name {
    int number;          // the kernel is _c_closure_<number>
    PyCFunction call;    // shared by every name of one kernel
    const char* format;  // argument format string
    const char* kernel;  // C++ name of the kernel
};

// Every name registered so far, in registration order.
const std::vector<registered_name>& registered_names();

struct registration {
    registration(PyCFunction call, const char* format, const char* kernel, std::initializer_list<int> numbers);
};

// The method table: one entry per registered name, in descending order of
// number, then the terminating empty entry. Built once, lives as long as
// the process.
PyMethodDef* method_table();

}  // namespace fragments
