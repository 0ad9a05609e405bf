// Gathering a list of entries into compressed lines: counted into lines,
// placed, each line sorted by the method that suits it, repeats dropped.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <tuple>
#include <utility>

#include "compressed_lines.hpp"

namespace zarqo {
namespace {

// Whether positions [b, e) hold strictly ascending indices.
bool ascending(const int32_t* index, int64_t b, int64_t e) {
    for (int64_t k = b + 1; k < e; ++k)
        if (index[k] <= index[k - 1]) return false;
    return true;
}

// Lines at most this long are sorted by insertion.
constexpr int64_t short_line = 32;

// Sorts the positions [b, e) of a line by index, equal indices keeping
// their order, by the method that suits the line's length and index
// range. Its scratch space grows as the lines need.
class line_sorter {
public:
    void sort(int32_t* index, double* value, int64_t b, int64_t e) {
        const int64_t n = e - b;
        // Insertion sorts a line in order with one look at each entry.
        if (n <= short_line) return insertion(index + b, value + b, n);
        if (ascending(index, b, e)) return;
        const auto [low, high] = std::minmax_element(index + b, index + e);
        const int64_t range = int64_t{*high} - *low + 1;
        if (range <= 4 * n)
            counting(index + b, value + b, n, *low, range);
        else
            keyed(index + b, value + b, n);
    }

private:
    static void insertion(int32_t* index, double* value, int64_t n) {
        for (int64_t k = 1; k < n; ++k) {
            const int32_t i = index[k];
            const double v = value[k];
            int64_t at = k;
            for (; at > 0 && index[at - 1] > i; --at) {
                index[at] = index[at - 1];
                value[at] = value[at - 1];
            }
            index[at] = i;
            value[at] = v;
        }
    }

    // Indices of a narrow range: counted, then placed.
    void counting(int32_t* index, double* value, int64_t n, int32_t low, int64_t range) {
        counts_.assign(static_cast<std::size_t>(range) + 1, 0);
        for (int64_t k = 0; k < n; ++k) ++counts_[index[k] - low + 1];
        for (int64_t r = 0; r < range; ++r) counts_[r + 1] += counts_[r];
        keys_.resize(n);
        values_.resize(n);
        for (int64_t k = 0; k < n; ++k) {
            const int64_t at = counts_[index[k] - low]++;
            keys_[at] = static_cast<uint64_t>(index[k]);
            values_[at] = value[k];
        }
        for (int64_t k = 0; k < n; ++k) {
            index[k] = static_cast<int32_t>(keys_[k]);
            value[k] = values_[k];
        }
    }

    // Any other: sorted by index and position, one 64-bit key each.
    void keyed(int32_t* index, double* value, int64_t n) {
        keys_.resize(n);
        values_.assign(value, value + n);
        for (int64_t k = 0; k < n; ++k) keys_[k] = uint64_t{static_cast<uint32_t>(index[k])} << 32 | static_cast<uint64_t>(k);
        std::sort(keys_.begin(), keys_.end());
        for (int64_t k = 0; k < n; ++k) {
            index[k] = static_cast<int32_t>(keys_[k] >> 32);
            value[k] = values_[keys_[k] & 0xffffffffu];
        }
    }

    std::vector<int64_t> counts_;
    std::vector<uint64_t> keys_;
    std::vector<double> values_;
};

// The entries that gather() places: entry k at index[k] of line
// line_of[k], its value at most tolzero in magnitude placed as zero.
struct entries_in {
    const int32_t* line_of;
    const int32_t* index;
    const double* value;
    double tolzero;
};

// Places entries [b, e) at out.starts[line]++.
void place(const entries_in& in, int64_t b, int64_t e, compressed_lines& out) {
    int64_t* next = out.starts.data();
    int32_t* index = out.index.data();
    double* value = out.value.data();
    for (int64_t k = b; k < e; ++k) {
        const int64_t at = next[in.line_of[k]]++;
        const double v = in.value[k];
        index[at] = in.index[k];
        value[at] = std::fabs(v) > in.tolzero ? v : 0.0;
    }
}

// Many entries over many lines scatter each write to a memory line of
// its own, and lines of random order cost a sort each. Placed first by
// groups of neighbouring lines (a few streams of writes), each group then
// fits the caches, and is sorted there by line and index in a few
// counting passes, straight into its place.
constexpr int32_t groups = 64;
constexpr int64_t by_groups_from = 1 << 16;

// The grouping: group g holds lines [g << shift, (g + 1) << shift); an
// entry's key is its line within the group, then its index, in 32 bits.
struct grouping {
    int shift = 0;
    int index_bits = 0;

    grouping(int32_t lines, int32_t indices) : index_bits(std::bit_width(static_cast<uint32_t>(std::max(indices, 1) - 1))) {
        while (((lines - 1) >> shift) >= groups) ++shift;
    }
    bool fits() const { return shift + index_bits <= 32; }
    uint32_t key(int32_t line, int32_t index) const {
        const uint32_t within = static_cast<uint32_t>(line) & ((uint32_t{1} << shift) - 1);
        return static_cast<uint32_t>(uint64_t{within} << index_bits | static_cast<uint32_t>(index));
    }
    int32_t index_of(uint32_t key) const { return static_cast<int32_t>(key & ((uint64_t{1} << index_bits) - 1)); }
};

// Sorts n keys with their values, stably, in counting passes of at most
// 11 bits over the low `bits` bits, from (key, value) through the scratch
// spaces by turns; returns where they are.
std::pair<uint32_t*, double*> sort_keys(uint32_t* key, double* value, int64_t n, int bits,
                                        std::array<std::pair<uint32_t*, double*>, 2> scratch,
                                        std::vector<int64_t>& counts) {
    const int passes = std::max(1, (bits + 10) / 11);
    const int digit = (bits + passes - 1) / passes;
    const uint32_t mask = (uint32_t{1} << digit) - 1;
    std::pair<uint32_t*, double*> source{key, value};
    for (int pass = 0; pass < passes; ++pass) {
        const auto [to_key, to_value] = scratch[pass % 2];
        const int shift = pass * digit;
        counts.assign(std::size_t{mask} + 2, 0);
        for (int64_t k = 0; k < n; ++k) ++counts[((source.first[k] >> shift) & mask) + 1];
        for (uint32_t d = 0; d <= mask; ++d) counts[d + 1] += counts[d];
        for (int64_t k = 0; k < n; ++k) {
            const int64_t at = counts[(source.first[k] >> shift) & mask]++;
            to_key[at] = source.first[k];
            to_value[at] = source.second[k];
        }
        source = scratch[pass % 2];
    }
    return source;
}

// Places every entry in its line, each line sorted by index (of equal
// indices in the order given), the line starts left as they were.
void place_by_groups(const entries_in& in, int64_t n, const grouping& by, compressed_lines& out) {
    const int32_t lines = out.lines();
    std::array<int64_t, groups + 1> group_next{};
    for (int32_t g = 0; g <= groups; ++g) group_next[g] = out.starts[std::min<int64_t>(int64_t{g} << by.shift, lines)];
    const std::array<int64_t, groups + 1> group_start = group_next;
    // The keys go where the indices will be, until each group is sorted.
    auto* keys = reinterpret_cast<uint32_t*>(out.index.data());
    double* value = out.value.data();
    for (int64_t k = 0; k < n; ++k) {
        const int32_t line = in.line_of[k];
        const int64_t at = group_next[line >> by.shift]++;
        const double v = in.value[k];
        keys[at] = by.key(line, in.index[k]);
        value[at] = std::fabs(v) > in.tolzero ? v : 0.0;
    }
    int64_t largest = 0;
    for (int32_t g = 0; g < groups; ++g) largest = std::max(largest, group_start[g + 1] - group_start[g]);
    std::vector<uint32_t> key_space(2 * largest);
    std::vector<double> value_space(2 * largest);
    const std::array<std::pair<uint32_t*, double*>, 2> scratch{
        {{key_space.data(), value_space.data()}, {key_space.data() + largest, value_space.data() + largest}}};
    std::vector<int64_t> counts;
    for (int32_t g = 0; g < groups; ++g) {
        const int64_t first = group_start[g], size = group_start[g + 1] - first;
        const auto [sorted_key, sorted_value] =
            sort_keys(keys + first, value + first, size, by.shift + by.index_bits, scratch, counts);
        for (int64_t k = 0; k < size; ++k) {
            out.index[first + k] = by.index_of(sorted_key[k]);
            out.value[first + k] = sorted_value[k];
        }
    }
}

}  // namespace

compressed_lines gather(int32_t lines, int32_t indices, int64_t n, const int32_t* line_of, const int32_t* index,
                        const double* value, double tolzero) {
    compressed_lines out;
    out.starts.assign(static_cast<std::size_t>(lines) + 1, 0);
    // Entries given by index, or by line and then index, fall into their
    // lines in order.
    bool by_index = true, by_line = true;
    for (int64_t k = 0; k < n; ++k) {
        ++out.starts[line_of[k]];
        if (k > 0) {
            by_index = by_index && index[k] >= index[k - 1];
            by_line = by_line && (line_of[k] > line_of[k - 1] || (line_of[k] == line_of[k - 1] && index[k] >= index[k - 1]));
        }
    }
    to_starts(out.starts);
    out.index.resize(n);
    out.value.resize(n);
    const entries_in given{line_of, index, value, tolzero};
    bool in_order = by_index || by_line;
    const grouping by(lines, indices);
    if (!in_order && n >= by_groups_from && lines >= 4 * groups && n >= 4 * int64_t{lines} && by.fits()) {
        place_by_groups(given, n, by, out);
        in_order = true;
    } else {
        place(given, 0, n, out);
        back_to_starts(out.starts);
    }
    // Each line sorted, then of equal indices the last kept.
    if (!in_order) {
        line_sorter sorter;
        for (int32_t k = 0; k < lines; ++k) sorter.sort(out.index.data(), out.value.data(), out.begin(k), out.end(k));
    }
    out.keep_if([&](int32_t k, int64_t p) { return p + 1 == out.end(k) || out.index[p + 1] != out.index[p]; });
    return out;
}

}  // namespace zarqo
