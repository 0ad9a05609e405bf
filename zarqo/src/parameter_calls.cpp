// The parameter functions: by identifier, by name and from text, the name
// tests, the counts and the defaults.
#include <cstring>

#include "calls.hpp"

using namespace zarqo;

namespace {

// Guards the unchecked indexing of the parameter arrays and tables by a caller's identifier.
// Identifiers run from 0 to the count less one, so the count itself is refused along with negative
// values.
void require_parameter(param_kind kind, int32_t id) {
    if (id < 0 || id >= parameter_count(kind))
        fail(ZRQ_RES_ERR_PARAM_UNKNOWN, "No parameter of this kind has the identifier %d.", id);
}

// The identifier of the parameter named `name`, which must be of `kind`.
int32_t named(param_kind kind, const char* name) {
    // The conversion to string_view in find_parameter measures the string, so the pointer is
    // checked before the lookup.
    require_array("parname", name, 1);
    const auto found = find_parameter(name);
    // The lookup spans all kinds, so a name that exists under another kind is refused with the
    // same code as an unknown one: ZRQ_IPAR_LOG given to ZRQ_putnadouparam ends here.
    if (!found || found->kind != kind)
        fail(ZRQ_RES_ERR_PARAM_UNKNOWN, "No parameter of this kind is named '%s'.", name);
    return found->id;
}

// T picks the set_parameter overload and with it the array written, while `kind` only decides the
// range check. The two must therefore agree: double with dou, int32_t with integer.
template <class T>
int put_by_id(ZRQtask_t task, const char* function, param_kind kind, int32_t param, T value) {
    return task_call(task, function, {{"param", param}, {"parvalue", value}}, [&](zarqo::task& t) {
        require_parameter(kind, param);
        set_parameter(t.params, param, value);
    });
}

// An identifier from find_parameter is in range by construction, so this path needs no
// require_parameter; `kind` and T must agree as in put_by_id.
template <class T>
int put_by_name(ZRQtask_t task, const char* function, param_kind kind, const char* name, T value) {
    return task_call(task, function, {{"parname", name}, {"parvalue", value}},
                     [&](zarqo::task& t) { set_parameter(t.params, named(kind, name), value); });
}

// A name of another kind, or of none, makes named throw before put is reached, so `param` is not
// written. A "no" is thus an error, not a value.
int is_name(ZRQtask_t task, const char* function, param_kind kind, const char* name, int32_t* param) {
    return task_call(task, function, {{"parname", name}, {"param", param}},
                     [&](zarqo::task&) { put(param, named(kind, name)); });
}

// Neither std::string nor std::string_view can be built from a null pointer, so callers pass their
// text through here before converting it.
const char* text_of(const char* value) {
    require_array("parvalue", value, 1);
    return value;
}

}  // namespace

extern "C" {

int ZRQ_getdouparam(ZRQtask_t task, int32_t param, double* parvalue) {
    return task_call(task, "ZRQ_getdouparam", {{"param", param}, {"parvalue", parvalue}}, [&](zarqo::task& t) {
        require_parameter(param_kind::dou, param);
        put(parvalue, t.params.dou[param]);
    });
}

int ZRQ_getintparam(ZRQtask_t task, int32_t param, int32_t* parvalue) {
    return task_call(task, "ZRQ_getintparam", {{"param", param}, {"parvalue", parvalue}}, [&](zarqo::task& t) {
        require_parameter(param_kind::integer, param);
        put(parvalue, t.params.integer[param]);
    });
}

int ZRQ_getstrparamlen(ZRQtask_t task, int32_t param, int32_t* len) {
    return task_call(task, "ZRQ_getstrparamlen", {{"param", param}, {"len", len}}, [&](zarqo::task& t) {
        require_parameter(param_kind::str, param);
        // The length leaves out the terminating zero, so a buffer for ZRQ_getstrparam needs one
        // byte more: for "a.prm" this gives 5 and maxlen must be at least 6.
        put(len, static_cast<int32_t>(t.params.str[param].size()));
    });
}

int ZRQ_getstrparam(ZRQtask_t task, int32_t param, int32_t maxlen, int32_t* len, char* parvalue) {
    return task_call(task, "ZRQ_getstrparam", {{"param", param}, {"maxlen", maxlen}, {"len", len}, {"parvalue", parvalue}},
                     [&](zarqo::task& t) {
                         require_parameter(param_kind::str, param);
                         const std::string& value = t.params.str[param];
                         // A null parvalue skips both the space check and the copy, so a call can
                         // ask for the length alone, whatever maxlen is.
                         if (parvalue) {
                             // The negative test comes first because the cast to size_t would turn
                             // -1 into a huge number that passes the comparison.
                             if (maxlen < 0 || static_cast<std::size_t>(maxlen) < value.size() + 1)
                                 fail(ZRQ_RES_ERR_SPACE, "The value needs %zu bytes, %d given.", value.size() + 1,
                                      maxlen);
                             std::memcpy(parvalue, value.data(), value.size());
                             // The copy above takes only the characters, so the terminating zero
                             // is added by hand; it lands in the extra byte that the space check
                             // counted.
                             parvalue[value.size()] = '\0';
                         }
                         // Written last: when the buffer is too small the refusal above throws,
                         // and neither parvalue nor len is changed.
                         put(len, static_cast<int32_t>(value.size()));
                     });
}

int ZRQ_getnumparam(ZRQtask_t task, int32_t partype, int32_t* numparam) {
    return task_call(task, "ZRQ_getnumparam", {{"partype", partype}, {"numparam", numparam}}, [&](zarqo::task&) {
        // Each known type returns from inside the switch, so only a value that is none of the
        // three reaches the refusal below it.
        switch (partype) {
            case ZRQ_PARAMTYPE_DOU: return put(numparam, parameter_count(param_kind::dou));
            case ZRQ_PARAMTYPE_INT: return put(numparam, parameter_count(param_kind::integer));
            case ZRQ_PARAMTYPE_STR: return put(numparam, parameter_count(param_kind::str));
        }
        fail(ZRQ_RES_ERR_VALUE, "%d is no parameter type.", partype);
    });
}

int ZRQ_putdouparam(ZRQtask_t task, int32_t param, double parvalue) {
    return put_by_id(task, "ZRQ_putdouparam", param_kind::dou, param, parvalue);
}
int ZRQ_putintparam(ZRQtask_t task, int32_t param, int32_t parvalue) {
    return put_by_id(task, "ZRQ_putintparam", param_kind::integer, param, parvalue);
}
int ZRQ_putstrparam(ZRQtask_t task, int32_t param, const char* parvalue) {
    return task_call(task, "ZRQ_putstrparam", {{"param", param}, {"parvalue", parvalue}}, [&](zarqo::task& t) {
        // The identifier is checked before text_of looks at the value, so when both are bad the
        // error is about the identifier.
        require_parameter(param_kind::str, param);
        set_parameter(t.params, param, std::string(text_of(parvalue)));
    });
}

int ZRQ_putnadouparam(ZRQtask_t task, const char* parname, double parvalue) {
    return put_by_name(task, "ZRQ_putnadouparam", param_kind::dou, parname, parvalue);
}
int ZRQ_putnaintparam(ZRQtask_t task, const char* parname, int32_t parvalue) {
    return put_by_name(task, "ZRQ_putnaintparam", param_kind::integer, parname, parvalue);
}
int ZRQ_putnastrparam(ZRQtask_t task, const char* parname, const char* parvalue) {
    return task_call(task, "ZRQ_putnastrparam", {{"parname", parname}, {"parvalue", parvalue}}, [&](zarqo::task& t) {
        set_parameter(t.params, named(param_kind::str, parname), std::string(text_of(parvalue)));
    });
}

// Takes a parameter of any kind; the kind found decides how the text is read. For ZRQ_IPAR_LOG the
// text "5" stores the integer 5, while "5.5" is refused because not all of it is an integer.
int ZRQ_putparam(ZRQtask_t task, const char* parname, const char* parvalue) {
    return task_call(task, "ZRQ_putparam", {{"parname", parname}, {"parvalue", parvalue}}, [&](zarqo::task& t) {
        require_array("parname", parname, 1);
        const auto found = find_parameter(parname);
        if (!found) fail(ZRQ_RES_ERR_PARAM_UNKNOWN, "No parameter is named '%s'.", parname);
        set_parameter_text(t.params, *found, text_of(parvalue));
    });
}

int ZRQ_isdouparname(ZRQtask_t task, const char* parname, int32_t* param) {
    return is_name(task, "ZRQ_isdouparname", param_kind::dou, parname, param);
}
int ZRQ_isintparname(ZRQtask_t task, const char* parname, int32_t* param) {
    return is_name(task, "ZRQ_isintparname", param_kind::integer, parname, param);
}
int ZRQ_isstrparname(ZRQtask_t task, const char* parname, int32_t* param) {
    return is_name(task, "ZRQ_isstrparname", param_kind::str, parname, param);
}

int ZRQ_setdefaults(ZRQtask_t task) {
    // A freshly constructed set replaces all three arrays, so string parameters go back to their
    // defaults along with the numbers.
    return task_call(task, "ZRQ_setdefaults", {}, [&](zarqo::task& t) { t.params = parameters(); });
}

}  // extern "C"
