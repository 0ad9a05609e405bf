// Setting and reading entries of the parameter value vector by index list.
#include "../frame/fragments.hpp"

namespace fragments {
namespace {

// param_value[idxs[k]] = vals[k] in order, so a repeated index keeps the
// last value.
void set_param_values(i32 idxs, f64 param_value, f64 vals) {
    for (int64_t k = 0; k < idxs.size; ++k) param_value[idxs[k]] = vals[k];
}

void get_param_values(i32 idxs, f64 param_value, f64 res) {
    for (int64_t k = 0; k < idxs.size; ++k) res[k] = param_value[idxs[k]];
}

}  // namespace

FRAGMENTS_KERNEL(set_param_values, "idxs param_value vals", 102);
FRAGMENTS_KERNEL(get_param_values, "idxs param_value res", 101);

}  // namespace fragments
