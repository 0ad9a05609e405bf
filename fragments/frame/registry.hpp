// The kernels built into the module, each with the names it is reachable
// under. Registrations are made by FRAGMENTS_KERNEL next to each kernel;
// the module's method table is built from them at import.
#pragma once

#include <Python.h>

#include <initializer_list>
#include <vector>

namespace fragments {

// What the frame derived from a kernel's function type (signature.hpp
// gives the codes of the views and the result).
struct kernel_signature {
    const char* format;   // argument format string
    const char* views;    // kind of each buffer argument
    const char* result;   // kind of the result
    const char* buffers;  // names of the buffer arguments, space-separated
};

struct registered_name {
    int number;          // the kernel is _c_closure_<number>
    PyCFunction call;    // shared by every name of one kernel
    const char* format;  // argument format string
    const char* kernel;  // C++ name of the kernel
    const char* views;   // kind of each buffer argument
    const char* result;  // kind of the result
    const char* buffers; // names of the buffer arguments, space-separated
};

// Every name registered so far, in registration order.
const std::vector<registered_name>& registered_names();

struct registration {
    registration(PyCFunction call, kernel_signature signature, const char* kernel, std::initializer_list<int> numbers);
};

// The method table: one entry per registered name, in descending order of
// number, then the terminating empty entry. Built once, lives as long as
// the process.
PyMethodDef* method_table();

}  // namespace fragments
