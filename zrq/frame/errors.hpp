// Raising the frame's argument errors: each message ends in the name of
// the argument or arguments it is about.
#pragma once

#include <Python.h>

namespace zrq {

// Sets TypeError with `prefix` followed by `name`; returns false.
bool type_error(const char* prefix, const char* name);
// The same with `suffix` after the name.
bool type_error(const char* prefix, const char* name, const char* suffix);
// Sets ValueError with `prefix` followed by `name`; returns false.
bool value_error(const char* prefix, const char* name);
// Sets MemoryError "Failed to allocate memory"; returns false.
bool memory_error();

}  // namespace zrq
