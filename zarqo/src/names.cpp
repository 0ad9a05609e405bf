// Naming items, the objective and the task, reading the names back and
// finding items by name.
#include <cstring>

#include "calls.hpp"
#include "item_counts.hpp"

namespace zarqo {

// An index past the held names gives a shared empty string, so the reference is valid for unnamed
// items too. A negative index is not tested here; the C functions below test it first. A later
// put, remove or truncate can invalidate the reference.
const std::string& name_table::get(int64_t index) const {
    static const std::string unnamed;
    return index < held() ? names_[index] : unnamed;
}

// Keeps lowest_ in step where that is cheap, and otherwise leaves the work to the next find. The
// index must not be negative, and whether the item exists is for the caller to test.
void name_table::put(int64_t index, std::string name) {
    if (index >= held()) {
        // An unheld item already has the empty name, so growing the vector for it would only use
        // memory.
        if (name.empty()) return;
        names_.resize(index + 1);
    }
    std::string& held_name = names_[index];
    // A stale map is left alone here and below, since find rebuilds it from names_ anyway.
    if (!stale_ && !held_name.empty()) {
        // With "a" on items 2 and 5, renaming 5 leaves the entry 2 correct. Renaming 2 would
        // require a search for 5, so the map is marked stale instead.
        auto it = lowest_.find(held_name);
        // Another item may hold the old name too: only a rebuild tells.
        if (it != lowest_.end() && it->second == index) stale_ = true;
    }
    held_name = std::move(name);
    if (!stale_ && !held_name.empty()) {
        // try_emplace adds the name only when it is new. For a name held at 7, a put at 3 lowers
        // the entry to 3, and a put at 9 leaves it as it was.
        auto [it, added] = lowest_.try_emplace(held_name, index);
        if (!added && index < it->second) it->second = index;
    }
}

// Although const, a lookup may rebuild lowest_ and clear stale_, so two threads must not call it
// on one table at the same time without a lock.
int64_t name_table::find(const std::string& name) const {
    if (name.empty()) return -1;
    if (stale_) {
        lowest_.clear();
        // Indices ascend and try_emplace keeps the first entry, so a repeated name ends up with
        // its lowest index.
        for (int64_t k = 0; k < held(); ++k)
            if (!names_[k].empty()) lowest_.try_emplace(names_[k], k);
        stale_ = false;
    }
    auto it = lowest_.find(name);
    return it == lowest_.end() ? -1 : it->second;
}

// Closes the gaps in place and keeps the order. Names {a, b, c, d} with only item 1 marked become
// {a, c, d}.
void name_table::remove(const std::vector<bool>& removed) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < names_.size(); ++k) {
        // The marks and the held names may differ in length: names beyond the marks are kept, and
        // marks beyond the names concern items that have none.
        if (k < removed.size() && removed[k]) continue;
        // Skipping kept == k avoids moving a string onto itself, which could lose its contents.
        if (kept != k) names_[kept] = std::move(names_[k]);
        ++kept;
    }
    names_.resize(kept);
    // Items after a removed one have new indices, so the stored indices can no longer be relied
    // on.
    stale_ = true;
}

void name_table::truncate(int64_t count) {
    // Nothing is held from count on, so the map stays valid and is not marked for a rebuild.
    if (count >= held()) return;
    names_.resize(count);
    stale_ = true;
}

int64_t name_table::bytes() const {
    int64_t n = static_cast<int64_t>(sizeof(*this) + names_.capacity() * sizeof(std::string));
    // A capacity below the size of the string object is taken to be stored inside it and already
    // counted. A larger one adds its heap block, with one byte for the NUL.
    for (const std::string& s : names_)
        if (s.capacity() >= sizeof(std::string)) n += static_cast<int64_t>(s.capacity() + 1);
    // A node per distinct name and the bucket array.
    n += static_cast<int64_t>(lowest_.size() * (sizeof(std::string) + 2 * sizeof(void*) + sizeof(int64_t)) +
                              lowest_.bucket_count() * sizeof(void*));
    return n;
}

}  // namespace zarqo

using namespace zarqo;

namespace {

struct kind_terms {
    const char* index;  // the index argument's name
    const char* plural;
};

// The index word matches the parameter name in the C functions, so an error names the argument the
// caller knows. Without a default label, compilers can warn when a new kind has no case; the last
// return covers values outside the enumeration.
kind_terms terms(item_kind kind) {
    switch (kind) {
        case item_kind::constraint: return {"i", "constraints"};
        case item_kind::variable: return {"j", "variables"};
        case item_kind::cone: return {"j", "cones"};
        case item_kind::barvar: return {"j", "semidefinite variables"};
        case item_kind::domain: return {"domidx", "domains"};
        case item_kind::djc: return {"djcidx", "disjunctive constraints"};
        case item_kind::acc: return {"accidx", "affine conic constraints"};
    }
    return {"index", "items"};
}

// The limit is the number of items, not of held names, so an existing item that has no name passes
// and reads as "".
void require_item(const task& t, item_kind kind, int64_t index) {
    require_index(terms(kind).index, index, item_count(t.data, kind));
}

// The NUL is not counted: a caller needs a buffer of this length plus one for write_name.
int32_t length_of(const std::string& name) { return static_cast<int32_t>(name.size()); }

// Writes `name` and its NUL into size bytes at out (null: nothing).
void write_name(const std::string& name, int32_t size, char* out) {
    if (!out) return;
    // The sign is tested first because a negative size would turn into a huge unsigned one. "abc"
    // needs size 4; a smaller buffer fails before a byte is written, so no name is cut short.
    if (size < 0 || static_cast<std::size_t>(size) < name.size() + 1)
        fail(ZRQ_RES_ERR_SPACE, "The name needs %zu bytes, %d given.", name.size() + 1, size);
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
}

template <class Index>
int put_item_name(ZRQtask_t task, const char* function, item_kind kind, Index index, const char* name) {
    return task_call(task, function, {{terms(kind).index, index}, {"name", name}}, [&](zarqo::task& t) {
        require_item(t, kind, index);
        require_array("name", name, 1);
        // The characters are copied into a string here, so the caller may reuse its buffer after
        // the call.
        t.data.names.of(kind).put(index, name);
    });
}

template <class Index>
int item_name_length(ZRQtask_t task, const char* function, item_kind kind, Index index, int32_t* len) {
    return task_call(task, function, {{terms(kind).index, index}, {"len", len}}, [&](zarqo::task& t) {
        require_item(t, kind, index);
        // An item without a name reports length 0 and is not an error.
        put(len, length_of(t.data.names.of(kind).get(index)));
    });
}

template <class Index>
int item_name(ZRQtask_t task, const char* function, item_kind kind, Index index, int32_t size, char* name) {
    return task_call(task, function, {{terms(kind).index, index}, {"sizename", size}, {"name", name}},
                     [&](zarqo::task& t) {
                         require_item(t, kind, index);
                         write_name(t.data.names.of(kind).get(index), size, name);
                     });
}

// A name that is not found is no error: asgn becomes 0 and index -1. The empty name ends the same
// way, even though unnamed items exist.
int item_by_name(ZRQtask_t task, const char* function, item_kind kind, const char* name, int32_t* asgn,
                 int32_t* index) {
    return task_call(task, function, {{"somename", name}, {"asgn", asgn}, {"index", index}}, [&](zarqo::task& t) {
        require_array("somename", name, 1);
        const int64_t found = t.data.names.of(kind).find(name);
        put(asgn, int32_t{found >= 0});
        // The narrowing fits the kinds that use this lookup below, whose items have int32_t
        // indices.
        put(index, static_cast<int32_t>(found));
    });
}

// The objective's and the task's own name.
using own_name = std::string task_names::*;

// The member pointer picks the string, so one body serves the objective's name and the task's
// name. No index test or lookup map is involved.
int put_own_name(ZRQtask_t task, const char* function, own_name which, const char* name) {
    return task_call(task, function, {{"name", name}}, [&](zarqo::task& t) {
        require_array("name", name, 1);
        // Assignment replaces the old name; "" clears it.
        t.data.names.*which = name;
    });
}

int own_name_length(ZRQtask_t task, const char* function, own_name which, int32_t* len) {
    return task_call(task, function, {{"len", len}},
                     [&](zarqo::task& t) { put(len, length_of(t.data.names.*which)); });
}

// Follows the same buffer rule as item names, including success without writing when name is null.
int get_own_name(ZRQtask_t task, const char* function, own_name which, int32_t size, char* name) {
    return task_call(task, function, {{"sizename", size}, {"name", name}},
                     [&](zarqo::task& t) { write_name(t.data.names.*which, size, name); });
}

}  // namespace

// The setter, length query and getter of one kind's names.
#define ZRQ_ITEM_NAMES(word, kind, Index, index)                                                   \
    int ZRQ_put##word##name(ZRQtask_t task, Index index, const char* name) {                         \
        return put_item_name(task, "ZRQ_put" #word "name", kind, index, name);                       \
    }                                                                                                \
    int ZRQ_get##word##namelen(ZRQtask_t task, Index index, int32_t* len) {                          \
        return item_name_length(task, "ZRQ_get" #word "namelen", kind, index, len);                  \
    }                                                                                                \
    int ZRQ_get##word##name(ZRQtask_t task, Index index, int32_t sizename, char* name) {             \
        return item_name(task, "ZRQ_get" #word "name", kind, index, sizename, name);                 \
    }
// A kind's lookup by name.
#define ZRQ_NAME_INDEX(word, kind)                                                                 \
    int ZRQ_get##word##nameindex(ZRQtask_t task, const char* somename, int32_t* asgn, int32_t* index) { \
        return item_by_name(task, "ZRQ_get" #word "nameindex", kind, somename, asgn, index);         \
    }

extern "C" {

// Defines ZRQ_putconname, ZRQ_getconnamelen and ZRQ_getconname. The last macro argument is only
// the name of the index parameter.
ZRQ_ITEM_NAMES(con, item_kind::constraint, int32_t, i)
ZRQ_ITEM_NAMES(var, item_kind::variable, int32_t, j)
ZRQ_ITEM_NAMES(cone, item_kind::cone, int32_t, j)
ZRQ_ITEM_NAMES(barvar, item_kind::barvar, int32_t, j)
ZRQ_ITEM_NAMES(domain, item_kind::domain, int64_t, domidx)
ZRQ_ITEM_NAMES(djc, item_kind::djc, int64_t, djcidx)
ZRQ_ITEM_NAMES(acc, item_kind::acc, int64_t, accidx)

ZRQ_NAME_INDEX(con, item_kind::constraint)
ZRQ_NAME_INDEX(var, item_kind::variable)
ZRQ_NAME_INDEX(cone, item_kind::cone)
ZRQ_NAME_INDEX(barvar, item_kind::barvar)

int ZRQ_putobjname(ZRQtask_t task, const char* objname) {
    return put_own_name(task, "ZRQ_putobjname", &task_names::objective, objname);
}
int ZRQ_puttaskname(ZRQtask_t task, const char* taskname) {
    return put_own_name(task, "ZRQ_puttaskname", &task_names::task, taskname);
}
// A caller asks for this length, allocates one byte more and then calls ZRQ_getobjname with that
// size.
int ZRQ_getobjnamelen(ZRQtask_t task, int32_t* len) {
    return own_name_length(task, "ZRQ_getobjnamelen", &task_names::objective, len);
}
int ZRQ_gettasknamelen(ZRQtask_t task, int32_t* len) {
    return own_name_length(task, "ZRQ_gettasknamelen", &task_names::task, len);
}
int ZRQ_getobjname(ZRQtask_t task, int32_t sizeobjname, char* objname) {
    return get_own_name(task, "ZRQ_getobjname", &task_names::objective, sizeobjname, objname);
}
int ZRQ_gettaskname(ZRQtask_t task, int32_t sizetaskname, char* taskname) {
    return get_own_name(task, "ZRQ_gettaskname", &task_names::task, sizetaskname, taskname);
}

}  // extern "C"
