/*
 * Gathers method definitions one at a time and turns them into a null-terminated table per type.
 * Registrations append to one shared list, from which method_table picks those of its type. A
 * method must be registered before its type's table is first built, since a finished table is
 * handed back as it is.
 */
#include "registry.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zrq {
namespace {

struct registered {
    owner type;
    PyMethodDef def;
};

// A local static is constructed on first use, so registrations from other files work in whatever
// order their initialisers run.
std::vector<registered>& registrations() {
    static std::vector<registered> all;
    return all;
}

}  // namespace

registration::registration(owner type, const char* name, PyCFunction function, int flags) {
    registrations().push_back({type, {name, function, flags, nullptr}});
}

PyMethodDef* method_table(owner type, std::initializer_list<PyMethodDef> frame_methods) {
    static std::vector<PyMethodDef> tables[2];
    std::vector<PyMethodDef>& table = tables[static_cast<int>(type)];
    if (!table.empty()) return table.data();

    std::vector<PyMethodDef> library_backed;
    for (const registered& r : registrations())
        if (r.type == type) library_backed.push_back(r.def);
    std::sort(library_backed.begin(), library_backed.end(),
              [](const PyMethodDef& a, const PyMethodDef& b) { return std::strcmp(a.ml_name, b.ml_name) < 0; });
    table.assign(frame_methods);
    table.insert(table.end(), library_backed.begin(), library_backed.end());

    // Sorting a separate list of names brings duplicates side by side without disturbing the
    // table's order.
    std::vector<const char*> names;
    for (const PyMethodDef& d : table) names.push_back(d.ml_name);
    std::sort(names.begin(), names.end(), [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    for (std::size_t k = 1; k < names.size(); ++k)
        if (std::strcmp(names[k - 1], names[k]) == 0) {
            PyErr_Format(PyExc_SystemError, "method %s is defined twice", names[k]);
            table.clear();
            return nullptr;
        }
    // Appending may move the storage, so the pointer is taken afterwards.
    table.push_back({nullptr, nullptr, 0, nullptr});
    return table.data();
}

}  // namespace zrq
