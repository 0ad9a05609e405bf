// Names for a whole list of items from a format, a shape and named axes:
// one routine for every kind.
#include <climits>
#include <string>
#include <vector>

#include "calls.hpp"
#include "item_counts.hpp"

using namespace zarqo;

namespace {

// A format as literal text and placeholders: piece k is text[k] followed,
// when axis[k] >= 0, by that axis's index or name.
struct name_format {
    // The two lists have equal length, and the last piece has axis -1 for the text behind the
    // final placeholder. "x{0}_{1}" becomes text "x", "_", "" with axis 0, 1, -1.
    std::vector<std::string> text;
    std::vector<int32_t> axis;
};

name_format parse_format(const char* fmt, int32_t ndims) {
    name_format f;
    std::string text;
    for (const char* c = fmt; *c; ++c) {
        // A doubled brace stands for one literal brace: the first is appended here and the loop's
        // own step skips the second, so "{{0}}" gives the text "{0}" and no placeholder.
        if ((*c == '{' && c[1] == '{') || (*c == '}' && c[1] == '}')) {
            text += *c++;
            continue;
        }
        if (*c == '}') fail(ZRQ_RES_ERR_NAME_FORMAT, "A '}' without its '{' in fmt.");
        if (*c != '{') {
            text += *c;
            continue;
        }
        const char* digits = ++c;
        int64_t axis = 0;
        // The number stops growing once it reaches INT32_MAX, so a long run of digits cannot
        // overflow the int64. Whatever it stopped at is at least ndims, so the test below still
        // refuses it.
        for (; *c >= '0' && *c <= '9'; ++c) axis = axis < INT32_MAX ? axis * 10 + (*c - '0') : axis;
        // Catches "{}" and "{-1}", which have no digit after the brace, and "{0" or "{0x}", where
        // the digits do not end at a closing brace. On success c rests on that brace and the loop
        // steps past it.
        if (c == digits || *c != '}')
            fail(ZRQ_RES_ERR_NAME_FORMAT, "A placeholder of fmt is not an axis number in braces.");
        if (axis >= ndims)
            fail(ZRQ_RES_ERR_NAME_FORMAT, "fmt names axis %lld of a shape with %d axes.", static_cast<long long>(axis),
                 ndims);
        f.text.push_back(std::move(text));
        f.axis.push_back(static_cast<int32_t>(axis));
        // A moved-from string has an unspecified value, so it is emptied before it collects the
        // next piece.
        text.clear();
    }
    // The tail is pushed even when empty, so an empty fmt still has one piece and yields empty
    // names.
    f.text.push_back(std::move(text));
    f.axis.push_back(-1);
    return f;
}

// The shape: its axes' lengths, row-major strides, the number of positions,
// and for each axis its first name among `names` (-1 for an unnamed axis).
struct shape {
    std::vector<int64_t> dims, strides, first_name;
    int64_t positions = 1;
};

shape read_shape(int32_t ndims, const int32_t* dims, int32_t numnamedaxis, const int32_t* namedaxisidxs,
                 int64_t numnames, const char* const* names) {
    shape s;
    s.dims.assign(dims, dims + ndims);
    s.strides.assign(ndims, 1);
    // Strides build up from the last axis, which varies fastest: dims {2, 3} give strides {3, 1}
    // and 6 positions. With no axes the product stays 1, a single position.
    for (int32_t d = ndims - 1; d >= 0; --d) {
        if (s.dims[d] < 0) fail(ZRQ_RES_ERR_SIZE, "Axis %d of dims has length %lld.", d, static_cast<long long>(s.dims[d]));
        s.strides[d] = s.positions;
        // A zero length skips the division and makes positions 0. Strides of the axes before it
        // are then 0 too, but generate refuses every position of such a shape before name_at could
        // divide by them.
        if (s.dims[d] > 0 && s.positions > INT64_MAX / s.dims[d]) fail(ZRQ_RES_ERR_SIZE, "The shape dims is too large.");
        s.positions *= s.dims[d];
    }
    s.first_name.assign(ndims, -1);
    int64_t needed = 0;
    // Names are dealt out in the order of namedaxisidxs, not in axis order. With dims {2, 3} and
    // namedaxisidxs {1, 0}, axis 1 takes names 0 to 2 and axis 0 takes names 3 and 4.
    for (int32_t k = 0; k < numnamedaxis; ++k) {
        const int32_t axis = namedaxisidxs[k];
        require_index("namedaxisidxs", axis, ndims);
        if (s.first_name[axis] >= 0) fail(ZRQ_RES_ERR_INCONSISTENT, "Axis %d is named twice in namedaxisidxs.", axis);
        s.first_name[axis] = needed;
        needed += s.dims[axis];
    }
    if (numnames < needed)
        fail(ZRQ_RES_ERR_SIZE, "The named axes need %lld names, %lld given.", static_cast<long long>(needed),
             static_cast<long long>(numnames));
    // Surplus names beyond the needed ones are accepted and not looked at, so they may be null.
    for (int64_t k = 0; k < needed; ++k)
        if (!names[k]) fail(ZRQ_RES_ERR_NULL_ARGUMENT, "Entry %lld of names is null.", static_cast<long long>(k));
    return s;
}

// The position must lie within the shape, which generate tests first. For dims {2, 3} without
// named axes, position 4 has index 4 / 3 % 2 = 1 on axis 0 and 4 / 1 % 3 = 1 on axis 1, so
// "x{0}_{1}" gives "x1_1".
std::string name_at(const name_format& f, const shape& s, const char* const* names, int64_t position) {
    std::string name;
    for (std::size_t k = 0; k < f.text.size(); ++k) {
        name += f.text[k];
        const int32_t axis = f.axis[k];
        if (axis < 0) continue;
        const int64_t index = position / s.strides[axis] % s.dims[axis];
        if (s.first_name[axis] >= 0)
            name += names[s.first_name[axis] + index];
        else
            name += std::to_string(index);
    }
    return name;
}

// Every test before the first name is given, so that a failure names nothing.
template <class Index>
void generate(task& t, item_kind kind, int64_t num, const Index* sub, const char* fmt, int32_t ndims,
              const int32_t* dims, const int64_t* sp, int32_t numnamedaxis, const int32_t* namedaxisidxs,
              int64_t numnames, const char* const* names) {
    // The counts come first because the array tests and the loops below rely on them.
    require_count("num", num);
    require_count("ndims", ndims);
    require_count("numnamedaxis", numnamedaxis);
    require_count("numnames", numnames);
    require_array("sub", sub, num);
    require_array("fmt", fmt, 1);
    require_array("dims", dims, ndims);
    require_array("namedaxisidxs", namedaxisidxs, numnamedaxis);
    require_array("names", names, numnames);
    const name_format f = parse_format(fmt, ndims);
    const shape s = read_shape(ndims, dims, numnamedaxis, namedaxisidxs, numnames, names);
    const int64_t items = item_count(t.data, kind);
    // Finished names wait here until the whole list has passed; the table is touched only by the
    // last loop.
    std::vector<std::string> made(num);
    for (int64_t k = 0; k < num; ++k) {
        require_index("sub", sub[k], items);
        // Without sp, item k of the list takes position k, so num may then not exceed the number
        // of positions.
        const int64_t position = sp ? sp[k] : k;
        if (position < 0 || position >= s.positions)
            fail(ZRQ_RES_ERR_INDEX, "Position %lld of item %lld lies outside the shape's %lld positions.",
                 static_cast<long long>(position), static_cast<long long>(k), static_cast<long long>(s.positions));
        made[k] = name_at(f, s, names, position);
    }
    name_table& table = t.data.names.of(kind);
    // An item listed twice in sub keeps the name made for its later entry, as put overwrites.
    for (int64_t k = 0; k < num; ++k) table.put(sub[k], std::move(made[k]));
}

// Index is the width of the caller's list; num arrives widened to int64_t, so one body serves both
// widths. The arguments go to task_call by name, beside the work to run.
template <class Index>
int generator(ZRQtask_t task, const char* function, item_kind kind, int64_t num, const Index* sub, const char* fmt,
              int32_t ndims, const int32_t* dims, const int64_t* sp, int32_t numnamedaxis,
              const int32_t* namedaxisidxs, int64_t numnames, const char* const* names) {
    return task_call(task, function,
                     {{"num", num},
                      {"sub", sub},
                      {"fmt", fmt},
                      {"ndims", ndims},
                      {"dims", dims},
                      {"sp", sp},
                      {"numnamedaxis", numnamedaxis},
                      {"namedaxisidxs", namedaxisidxs},
                      {"numnames", numnames},
                      {"names", names}},
                     [&](zarqo::task& t) {
                         generate(t, kind, num, sub, fmt, ndims, dims, sp, numnamedaxis, namedaxisidxs, numnames,
                                  names);
                     });
}

}  // namespace

// One kind's generator; its list is of int32 or int64 indices.
#define ZRQ_NAME_GENERATOR(word, kind, Index)                                                              \
    int ZRQ_generate##word##names(ZRQtask_t task, Index num, const Index* sub, const char* fmt, int32_t ndims,  \
                                  const int32_t* dims, const int64_t* sp, int32_t numnamedaxis,              \
                                  const int32_t* namedaxisidxs, int64_t numnames, const char* const* names) { \
        return generator(task, "ZRQ_generate" #word "names", kind, num, sub, fmt, ndims, dims, sp, numnamedaxis, \
                         namedaxisidxs, numnames, names);                                                     \
    }

extern "C" {

// This line defines ZRQ_generatevarnames. The third macro argument sets the type of both num and
// the entries of sub.
ZRQ_NAME_GENERATOR(var, item_kind::variable, int32_t)
ZRQ_NAME_GENERATOR(con, item_kind::constraint, int32_t)
ZRQ_NAME_GENERATOR(cone, item_kind::cone, int32_t)
ZRQ_NAME_GENERATOR(barvar, item_kind::barvar, int32_t)
ZRQ_NAME_GENERATOR(acc, item_kind::acc, int64_t)
ZRQ_NAME_GENERATOR(djc, item_kind::djc, int64_t)

}  // extern "C"
