/*
 * Gathers kernel names as static registrations run, then turns them into CPython's method table on
 * the first request; names registered later are left out.
 */
#include "registry.hpp"

#include <algorithm>
#include <string>

namespace fragments {
namespace {

std::vector<registered_name>& names() {
    // Constructed on first use, so registrations in different source files may run in any order
    // during static initialization.
    static std::vector<registered_name> all;
    return all;
}

}  // namespace

const std::vector<registered_name>& registered_names() { return names(); }

registration::registration(PyCFunction call, kernel_signature signature, const char* kernel,
                           std::initializer_list<int> numbers) {
    for (int n : numbers) names().push_back({n, call, signature.format, kernel, signature.views, signature.result,
                                           signature.buffers});
}

PyMethodDef* method_table() {
    static std::vector<std::string> method_names;
    static std::vector<PyMethodDef> table;
    // The terminator makes a built table non-empty even with no kernels.
    if (!table.empty()) return table.data();

    std::vector<registered_name> sorted = names();
    std::sort(sorted.begin(), sorted.end(),
              [](const registered_name& a, const registered_name& b) { return a.number > b.number; });
    // The table keeps c_str() pointers into these strings, so the vector must not reallocate once
    // they are taken: moving a short string moves its characters.
    method_names.reserve(sorted.size());
    for (const registered_name& r : sorted) method_names.push_back("_c_closure_" + std::to_string(r.number));
    table.reserve(sorted.size() + 1);
    for (std::size_t k = 0; k < sorted.size(); ++k)
        table.push_back({method_names[k].c_str(), sorted[k].call, METH_VARARGS, ""});
    table.push_back({nullptr, nullptr, 0, nullptr});
    return table.data();
}

}  // namespace fragments
