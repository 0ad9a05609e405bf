// Names of a task's items, its objective and itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zarqo {

// The names of one kind of item. Only the items up to the last one named
// are held; every other item has the empty name.
class name_table {
public:
    const std::string& get(int64_t index) const;
    void put(int64_t index, std::string name);
    // The lowest index named `name`; -1 when none is, and for "".
    int64_t find(const std::string& name) const;
    // Drops the names of the marked items; those after them move up.
    void remove(const std::vector<bool>& removed);
    // Drops the names of the items from `count` on.
    void truncate(int64_t count);
    // Items up to the last one named.
    int64_t held() const { return static_cast<int64_t>(names_.size()); }
    // An estimate of the bytes the table holds.
    int64_t bytes() const;

private:
    std::vector<std::string> names_;
    // Each name's lowest index. A change that it cannot follow (renaming
    // the lowest holder, removal) marks it stale, and the next lookup
    // rebuilds it.
    mutable std::unordered_map<std::string, int64_t> lowest_;
    mutable bool stale_ = false;
};

enum class item_kind { constraint, variable, cone, barvar, domain, djc, acc };
constexpr int num_item_kinds = 7;

struct task_names {
    std::array<name_table, num_item_kinds> items;
    std::string objective;
    std::string task;

    name_table& of(item_kind kind) { return items[static_cast<int>(kind)]; }
    const name_table& of(item_kind kind) const { return items[static_cast<int>(kind)]; }
};

}  // namespace zarqo
