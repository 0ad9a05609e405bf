// A test-only module: the _zrq frame with probe methods of its own, for
// the argument kinds, parameter kinds and response formats that no method
// of _zrq uses yet. The bodies make no library call unless they say so.
#include "frame/module.hpp"
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// An enum array whose length a slice fixes.
template <class V>
PyObject* keys_probe(method& m, task_handle, int32_t first, int32_t last, out<V, int32_t>& bk) {
    return m.slice_keys(bk, first, last).result();
}
ZRQ_TWINS(keys_iiO, 4, 3, "bk", keys_probe);

// A slice length in a bytearray variant.
ZRQ_METHOD(slice_iiO_3, "val", [](method& m, task_handle, int32_t first, int32_t last, bytearray<double>& val) {
    return m.slice(val, first, last).result();
});

// Both bytearrays type-tested before either is resized.
ZRQ_METHOD(pair_iOO_2, "symname str",
           [](method& m, task_handle, int32_t size, bytearray<char>& symname, bytearray<char>& str) {
               m.expect_bytearrays(symname, str);
               return m.length(symname, size).length(str, size).result();
           });

// An object the body examines itself.
ZRQ_METHOD(isnone_O_2, "", [](method& m, task_handle, PyObject* object) {
    return m.result(int32_t{object == Py_None});
});

// Static methods and the response formats of several values.
ZRQ_STATIC_METHOD(env, values_idL_3, "", [](method& m, int32_t i, double d, int64_t l) {
    return m.result(i, d, l);
});
ZRQ_STATIC_METHOD(env, single_L_1, "", [](method& m, int64_t l) { return m.result(l); });
ZRQ_STATIC_METHOD(env, newlist__0, "", [](method& m) { return m.result(PyList_New(0)); });

// An Env method forwarded through the env handle.
ZRQ_FORWARD(enablegarcolenv__1, ZRQ_enablegarcolenv);

}  // namespace
}  // namespace zrq

PyMODINIT_FUNC PyInit__zrq_probe() { return zrq::create_module("_zrq_probe", ""); }
