// The cones of a task: each makes a list of member variables belong to a
// cone of one type with one parameter.
#pragma once

#include <cstdint>
#include <vector>

namespace zarqo {

struct cone {
    int32_t type;
    double parameter;
    std::vector<int32_t> members;  // in the order given
};

class cone_list {
public:
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    // Whether the task holds any cone (the solve takes none).
    bool any() const { return !items_.empty(); }
    // Never below the number held nor the last capacity put.
    int32_t capacity() const { return capacity_ > count() ? capacity_ : count(); }
    void set_capacity(int32_t maxnumcone) { capacity_ = maxnumcone; }

    const cone& at(int32_t k) const;  // ZRQ_RES_ERR_INDEX outside [0, count)
    void append(std::vector<cone> added);
    void replace(int32_t k, cone c);
    // Drops the marked cones; the others keep their order.
    void remove(const std::vector<bool>& marked);
    // The marked variables leave their cones; the members after each
    // removed variable are renumbered.
    void remove_variables(const std::vector<bool>& removed);

private:
    std::vector<cone> items_;
    int32_t capacity_ = 0;
};

// A cone checked against its type and the numvar variables of the task.
cone make_cone(int32_t type, double parameter, int32_t nummem, const int32_t* members, int32_t numvar);
// The members first, first + 1, ..., first + nummem - 1.
cone make_cone_seq(int32_t type, double parameter, int32_t nummem, int64_t first, int32_t numvar);
// ZRQ_RES_ERR_VALUE for a name that is no cone type.
int32_t cone_type_named(const char* name);

}  // namespace zarqo
