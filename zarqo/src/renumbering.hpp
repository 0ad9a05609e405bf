// The numbers that items keep when some of them are removed.
#pragma once

#include <cstddef>
#include <vector>

namespace zarqo {

// renumbered[k]: item k's old number less the removed items before it, -1
// when it is removed itself. So the kept items stay in order.
template <class Number>
std::vector<Number> numbers_after_removal(const std::vector<bool>& removed) {
    std::vector<Number> renumbered(removed.size());
    Number next = 0;
    for (std::size_t k = 0; k < removed.size(); ++k) renumbered[k] = removed[k] ? Number{-1} : next++;
    return renumbered;
}

}  // namespace zarqo
