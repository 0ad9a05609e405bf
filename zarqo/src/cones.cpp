/*
 * Checks, builds and stores the cones of a task. The two make functions and the name lookup rest
 * on one table of types, and a cone reaches the list only after the caller has built it, as the
 * list itself checks positions and the total count but not the contents of a cone. Members are
 * variable numbers, so they must be renumbered whenever variables are removed.
 */
#include "cones.hpp"

#include <cstring>
#include <iterator>

#include "calls.hpp"

namespace zarqo {
namespace {

struct cone_type {
    int32_t code;
    const char* name;
    // Both bounds are inclusive.
    int32_t least;  // members
    int32_t most;
    bool power;  // the parameter lies strictly between 0 and 1
};

constexpr cone_type cone_types[] = {
    {ZRQ_CT_QUAD, "ZRQ_CT_QUAD", 1, INT32_MAX, false}, {ZRQ_CT_RQUAD, "ZRQ_CT_RQUAD", 2, INT32_MAX, false},
    {ZRQ_CT_PEXP, "ZRQ_CT_PEXP", 3, 3, false},         {ZRQ_CT_DEXP, "ZRQ_CT_DEXP", 3, 3, false},
    {ZRQ_CT_PPOW, "ZRQ_CT_PPOW", 2, INT32_MAX, true},  {ZRQ_CT_DPOW, "ZRQ_CT_DPOW", 2, INT32_MAX, true},
};

// Tests the type first, as the other two checks depend on its row. The parameter test is a negated
// conjunction so that a NaN is refused too; for types other than the power cones the parameter is
// not looked at.
const cone_type& checked_type(int32_t type, double parameter, int32_t nummem) {
    const cone_type* found = nullptr;
    for (const cone_type& t : cone_types)
        if (t.code == type) found = &t;
    if (!found) fail(ZRQ_RES_ERR_VALUE, "%d is no cone type.", type);
    if (found->power && !(parameter > 0.0 && parameter < 1.0))
        fail(ZRQ_RES_ERR_VALUE, "The parameter of a %s cone lies strictly between 0 and 1, not %g.", found->name,
             parameter);
    if (nummem < found->least || nummem > found->most)
        fail(ZRQ_RES_ERR_SIZE, "A %s cone cannot have %d members.", found->name, nummem);
    return *found;
}

}  // namespace

const cone& cone_list::at(int32_t k) const {
    require_index("k", k, count());
    return items_[k];
}

void cone_list::append(std::vector<cone> added) {
    // Summed in 64 bits, since the total may pass INT32_MAX, the most that count() can return.
    if (static_cast<int64_t>(items_.size()) + static_cast<int64_t>(added.size()) > INT32_MAX)
        fail(ZRQ_RES_ERR_SIZE, "More than %d cones.", INT32_MAX);
    items_.insert(items_.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

void cone_list::replace(int32_t k, cone c) {
    require_index("k", k, count());
    items_[k] = std::move(c);
}

void cone_list::remove(const std::vector<bool>& marked) { erase_marked(items_, marked); }

// The marks must cover every variable number in use. With variable 1 of four removed the new
// numbers are 0, -1, 1, 2, and the members (3, 1, 0) become (2, 0).
void cone_list::remove_variables(const std::vector<bool>& removed) {
    // New number of each variable that stays.
    std::vector<int32_t> renumbered(removed.size());
    int32_t next = 0;
    for (std::size_t j = 0; j < removed.size(); ++j) renumbered[j] = removed[j] ? -1 : next++;
    for (cone& c : items_) {
        // Kept members are written over the same vector; kept never passes the member being read,
        // so nothing is overwritten unread.
        std::size_t kept = 0;
        for (int32_t member : c.members)
            if (renumbered[member] >= 0) c.members[kept++] = renumbered[member];
        c.members.resize(kept);
    }
}

cone make_cone(int32_t type, double parameter, int32_t nummem, const int32_t* members, int32_t numvar) {
    // Comes first because it also ensures that nummem is at least 1 before it serves as a length.
    checked_type(type, parameter, nummem);
    require_array("submem", members, nummem);
    for (int32_t k = 0; k < nummem; ++k) require_index("submem", members[k], numvar);
    return {type, parameter, std::vector<int32_t>(members, members + nummem)};
}

cone make_cone_seq(int32_t type, double parameter, int32_t nummem, int64_t first, int32_t numvar) {
    checked_type(type, parameter, nummem);
    if (nummem > 0) {
        require_index("j", first, numvar);
        // The run has no gaps, so checking its two ends covers all members. The 64-bit first keeps
        // this sum from overflowing.
        require_index("j + nummem - 1", first + nummem - 1, numvar);
    }
    cone c{type, parameter, std::vector<int32_t>(nummem)};
    for (int32_t k = 0; k < nummem; ++k) c.members[k] = static_cast<int32_t>(first + k);
    return c;
}

int32_t cone_type_named(const char* name) {
    // Must precede the loop, as strcmp needs a real string. The match is exact, including case.
    if (!name) fail(ZRQ_RES_ERR_NULL_ARGUMENT, "Argument str is null.");
    for (const cone_type& t : cone_types)
        if (std::strcmp(t.name, name) == 0) return t.code;
    fail(ZRQ_RES_ERR_VALUE, "'%s' is no cone type.", name);
}

}  // namespace zarqo
