// The functions the library calls back: stream trampolines, the progress
// trampoline and the data writer. Each takes the interpreter lock itself,
// so the library may call it from any thread.
#pragma once

#include "zarqo.h"

namespace zrq {

// Linked to stream k of an environment or task, by slot k.
extern const ZRQstreamfunc env_stream_trampolines[4];
extern const ZRQstreamfunc task_stream_trampolines[4];

int32_t progress_trampoline(ZRQtask_t task, void* handle, int32_t caller, const double* dinf, const int32_t* iinf,
                            const int64_t* liinf);

// Hands each chunk to the write method of the object given as handle.
size_t data_writer(void* handle, const void* data, size_t count);

}  // namespace zrq
