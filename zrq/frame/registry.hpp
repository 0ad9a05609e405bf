// The library-backed methods, registered from the files that define them;
// the method tables of Env and Task are built from them at import.
#pragma once

#include <Python.h>

#include <initializer_list>

namespace zrq {

enum class owner { env, task };

struct registration {
    registration(owner type, const char* name, PyCFunction function, int flags);
};

// The frame methods first, in their given order, then the registered
// methods of `type` by name, then the end marker. Lives as long as the
// process. Null with SystemError set when two methods share a name.
PyMethodDef* method_table(owner type, std::initializer_list<PyMethodDef> frame_methods);

}  // namespace zrq
