// Writing a task through the caller's function, one line per chunk, in our
// own small text format:
//     ZARQO TASK 1
//     numcon <m>
//     numvar <n>
//     tolzero <t>
//     cfix <f>
//     c <j> <value>         nonzero objective coefficients
//     a <i> <j> <value>     nonzeros of A, column by column
//     end
#include "calls.hpp"

using namespace zarqo;

extern "C" {

int ZRQ_writedatahandle(ZRQtask_t task, ZRQwritefunc func, void* handle, int32_t format, int32_t compress) {
    return task_call(task, "ZRQ_writedatahandle", {{"func", func}, {"format", format}, {"compress", compress}},
                     [&](zarqo::task& t) {
                         if (!func) fail(ZRQ_RES_ERR_NULL_ARGUMENT, "Argument func is null.");
                         if (format != ZRQ_DATA_FORMAT_TEXT) fail(ZRQ_RES_ERR_FORMAT, "Unknown data format %d.", format);
                         if (compress != ZRQ_COMPRESS_NONE) fail(ZRQ_RES_ERR_FORMAT, "Unknown compression %d.", compress);
                         const task_data& d = t.data;
                         auto write = [&](const std::string& chunk) {
                             const size_t taken = func(handle, chunk.data(), chunk.size());
                             if (taken != chunk.size())
                                 fail(ZRQ_RES_ERR_WRITE, "The writer took %zu of %zu bytes.", taken, chunk.size());
                         };
                         write("ZARQO TASK 1\n");
                         write(text("numcon %d\nnumvar %d\n", d.numcon, d.numvar));
                         write(text("tolzero %.17g\ncfix %.17g\n", d.tolzero, d.obj.cfix));
                         for (int32_t j = 0; j < d.numvar; ++j)
                             if (d.obj.c[j] != 0.0) write(text("c %d %.17g\n", j, d.obj.c[j]));
                         for (int32_t j = 0; j < d.numvar; ++j)
                             for (const entry& e : d.a.column(j)) write(text("a %d %d %.17g\n", e.index, j, e.value));
                         write("end\n");
                     });
}

}  // extern "C"
