// The _zrq module: the Env and Task types and nothing else at module level.
#include "frame/module.hpp"

PyMODINIT_FUNC PyInit__zrq() { return zrq::create_module("_zrq", "Low level ZARQO optimizer API"); }
