// Names: setting and reading them, finding items by name, and naming
// whole lists from a format.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// Sets, reads and looks up the names of a task's items, and names whole lists from a format.
// Setting a name, asking its length and finding an index are forwarded directly. Reading a name
// takes two library calls, the length and then the text, which item_name does for indexed items
// and own_name for the objective and the task. generator serves the list methods: it counts each
// array and passes the counts along with the format.
ZRQ_FORWARD(putconname_is_3, ZRQ_putconname);
ZRQ_FORWARD(putvarname_is_3, ZRQ_putvarname);
ZRQ_FORWARD(putconename_is_3, ZRQ_putconename);
ZRQ_FORWARD(putbarvarname_is_3, ZRQ_putbarvarname);
ZRQ_FORWARD(putdomainname_Ls_3, ZRQ_putdomainname);
ZRQ_FORWARD(putdjcname_Ls_3, ZRQ_putdjcname);
ZRQ_FORWARD(putaccname_Ls_3, ZRQ_putaccname);
ZRQ_FORWARD(putobjname_s_2, ZRQ_putobjname);
ZRQ_FORWARD(puttaskname_s_2, ZRQ_puttaskname);

ZRQ_FORWARD(getconnamelen_i_2, ZRQ_getconnamelen);
ZRQ_FORWARD(getvarnamelen_i_2, ZRQ_getvarnamelen);
ZRQ_FORWARD(getconenamelen_i_2, ZRQ_getconenamelen);
ZRQ_FORWARD(getbarvarnamelen_i_2, ZRQ_getbarvarnamelen);
ZRQ_FORWARD(getdomainnamelen_L_2, ZRQ_getdomainnamelen);
ZRQ_FORWARD(getdjcnamelen_L_2, ZRQ_getdjcnamelen);
ZRQ_FORWARD(getaccnamelen_L_2, ZRQ_getaccnamelen);
ZRQ_FORWARD(getobjnamelen__1, ZRQ_getobjnamelen);
ZRQ_FORWARD(gettasknamelen__1, ZRQ_gettasknamelen);

ZRQ_FORWARD(getconnameindex_s_2, ZRQ_getconnameindex);
ZRQ_FORWARD(getvarnameindex_s_2, ZRQ_getvarnameindex);
ZRQ_FORWARD(getconenameindex_s_2, ZRQ_getconenameindex);
ZRQ_FORWARD(getbarvarnameindex_s_2, ZRQ_getbarvarnameindex);

// The length query, then the name into a buffer of that length plus one.
template <auto Length, auto Get, class Index>
PyObject* item_name(method& m, task_handle task, Index index, name_buffer& name) {
    int32_t len = 0;
    m.call(Length, task, index, &len);
    // The buffer must be fitted before the next call, which passes its capacity on as the
    // library's limit: a name of 5 characters gets 6, the last for the terminating NUL.
    m.fit(name, len);
    return m.call(Get, task, index, name.capacity(), name).result();
}
ZRQ_METHOD(getconname_iO_2, "name", item_name<ZRQ_getconnamelen, ZRQ_getconname, int32_t>);
ZRQ_METHOD(getvarname_iO_2, "name", item_name<ZRQ_getvarnamelen, ZRQ_getvarname, int32_t>);
ZRQ_METHOD(getconename_iO_2, "name", item_name<ZRQ_getconenamelen, ZRQ_getconename, int32_t>);
ZRQ_METHOD(getbarvarname_iO_2, "name", item_name<ZRQ_getbarvarnamelen, ZRQ_getbarvarname, int32_t>);
// These three kinds are indexed by int64, the four above by int32.
ZRQ_METHOD(getdomainname_LO_2, "name", item_name<ZRQ_getdomainnamelen, ZRQ_getdomainname, int64_t>);
ZRQ_METHOD(getdjcname_LO_2, "name", item_name<ZRQ_getdjcnamelen, ZRQ_getdjcname, int64_t>);
ZRQ_METHOD(getaccname_LO_2, "name", item_name<ZRQ_getaccnamelen, ZRQ_getaccname, int64_t>);

template <auto Length, auto Get>
PyObject* own_name(method& m, task_handle task, name_buffer& name) {
    // The objective and the task have one name each, so the steps are those of item_name without
    // an index.
    int32_t len = 0;
    m.call(Length, task, &len);
    m.fit(name, len);
    return m.call(Get, task, name.capacity(), name).result();
}
ZRQ_METHOD(getobjname_O_1, "objname", own_name<ZRQ_getobjnamelen, ZRQ_getobjname>);
ZRQ_METHOD(gettaskname_O_1, "taskname", own_name<ZRQ_gettasknamelen, ZRQ_gettaskname>);

// The list's count goes to the library as int32 for int32 lists, int64
// for `sub`; `sp`, when given, has one position per item.
template <auto Generate, class Index>
PyObject* generator(method& m, task_handle task, array<Index>& items, const char* fmt, array<int32_t>& dims,
                    array<int64_t>& sp, array<int32_t>& namedaxisidxs, string_list& names) {
    m.length(sp, items.size());
    const auto num = [&] {
        // The branches return different types, so if constexpr is needed to drop one of them: with
        // a plain if the lambda would have two return types and not compile.
        if constexpr (sizeof(Index) == sizeof(int32_t))
            return m.group32(items);
        else
            return m.group(items);
    }();
    // Dimensions and named axes are counted separately, each from its own array, so their lengths
    // need not agree: dims {2, 3} gives ndims 2 whatever namedaxisidxs holds.
    const int32_t ndims = m.group32(dims);
    const int32_t numnamedaxis = m.group32(namedaxisidxs);
    return m.call(Generate, task, num, items, fmt, ndims, dims, sp, numnamedaxis, namedaxisidxs, names.size(), names)
        .result();
}
ZRQ_METHOD(generatevarnames_OsOOOOO_7, "subj dims sp namedaxisidxs names", generator<ZRQ_generatevarnames, int32_t>);
ZRQ_METHOD(generatebarvarnames_OsOOOOO_7, "subj dims sp namedaxisidxs names",
           generator<ZRQ_generatebarvarnames, int32_t>);
ZRQ_METHOD(generateconnames_OsOOOOO_7, "subi dims sp namedaxisidxs names", generator<ZRQ_generateconnames, int32_t>);
ZRQ_METHOD(generateconenames_OsOOOOO_7, "subk dims sp namedaxisidxs names",
           generator<ZRQ_generateconenames, int32_t>);
// The int64 lists take the m.group branch, so their count is not narrowed to 32 bits.
ZRQ_METHOD(generateaccnames_OsOOOOO_7, "sub dims sp namedaxisidxs names", generator<ZRQ_generateaccnames, int64_t>);
ZRQ_METHOD(generatedjcnames_OsOOOOO_7, "sub dims sp namedaxisidxs names", generator<ZRQ_generatedjcnames, int64_t>);

}  // namespace
}  // namespace zrq
