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
// fits the caches: sorted there by index, a few counting passes, and put
// in its lines, it comes out in order at a fraction of the cost.
constexpr int32_t groups = 64;
constexpr int64_t by_groups_from = 1 << 16;

// Entries of one group on their way: index, value and line.
struct group_entries {
    std::vector<int32_t> index, line;
    std::vector<double> value;
    void resize(int64_t n) {
        index.resize(n);
        line.resize(n);
        value.resize(n);
    }
};

// Sorts the n entries of `a` by their indices of `bits` bits, stably, in
// counting passes of at most 11 bits; `b` is scratch of the same size.
// The result is in `a`.
void sort_by_index(group_entries& a, group_entries& b, int64_t n, int bits, std::vector<int64_t>& counts) {
    const int passes = (bits + 10) / 11;
    if (passes == 0) return;
    const int digit = (bits + passes - 1) / passes;
    const uint32_t mask = (uint32_t{1} << digit) - 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = pass * digit;
        counts.assign(std::size_t{mask} + 2, 0);
        for (int64_t k = 0; k < n; ++k) ++counts[((static_cast<uint32_t>(a.index[k]) >> shift) & mask) + 1];
        for (uint32_t d = 0; d <= mask; ++d) counts[d + 1] += counts[d];
        for (int64_t k = 0; k < n; ++k) {
            const int64_t at = counts[(static_cast<uint32_t>(a.index[k]) >> shift) & mask]++;
            b.index[at] = a.index[k];
            b.line[at] = a.line[k];
            b.value[at] = a.value[k];
        }
        std::swap(a.index, b.index);
        std::swap(a.line, b.line);
        std::swap(a.value, b.value);
    }
}

// Places every entry, each line sorted by index (of equal indices in the
// order given).
void place_by_groups(const entries_in& in, int64_t n, int32_t indices, compressed_lines& out) {
    const int32_t lines = out.lines();
    int shift = 0;
    while (((lines - 1) >> shift) >= groups) ++shift;
    // Group g holds lines [g << shift, (g + 1) << shift), where they will lie.
    std::array<int64_t, groups + 1> group_next{};
    for (int32_t g = 0; g <= groups; ++g) group_next[g] = out.starts[std::min<int64_t>(int64_t{g} << shift, lines)];
    const std::array<int64_t, groups + 1> group_start = group_next;
    std::vector<int32_t> line_at(n);
    {
        int32_t* index = out.index.data();
        double* value = out.value.data();
        for (int64_t k = 0; k < n; ++k) {
            const int32_t line = in.line_of[k];
            const int64_t at = group_next[line >> shift]++;
            const double v = in.value[k];
            index[at] = in.index[k];
            value[at] = std::fabs(v) > in.tolzero ? v : 0.0;
            line_at[at] = line;
        }
    }
    int64_t largest = 0;
    for (int32_t g = 0; g < groups; ++g) largest = std::max(largest, group_start[g + 1] - group_start[g]);
    group_entries a, b;
    a.resize(largest);
    b.resize(largest);
    std::vector<int64_t> counts;
    const int bits = std::bit_width(static_cast<uint32_t>(std::max(indices, 1) - 1));
    for (int32_t g = 0; g < groups; ++g) {
        const int64_t first = group_start[g], size = group_start[g + 1] - first;
        std::copy_n(out.index.begin() + first, size, a.index.begin());
        std::copy_n(out.value.begin() + first, size, a.value.begin());
        std::copy_n(line_at.begin() + first, size, a.line.begin());
        sort_by_index(a, b, size, bits, counts);
        // The values are truncated already.
        place({a.line.data(), a.index.data(), a.value.data(), -1.0}, 0, size, out);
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
    if (!in_order && n >= by_groups_from && lines >= 4 * groups && n >= 4 * int64_t{lines}) {
        place_by_groups(given, n, indices, out);
        in_order = true;
    } else {
        place(given, 0, n, out);
    }
    back_to_starts(out.starts);
    // Each line sorted, then of equal indices the last kept.
    line_sorter sorter;
    int32_t* index_at = out.index.data();
    double* value_at = out.value.data();
    int64_t kept = 0;
    int64_t b = 0;
    for (int32_t k = 0; k < lines; ++k) {
        const int64_t e = out.starts[k + 1];
        if (!in_order) sorter.sort(index_at, value_at, b, e);
        for (int64_t at = b; at < e; ++at) {
            if (at + 1 < e && index_at[at + 1] == index_at[at]) continue;
            index_at[kept] = index_at[at];
            value_at[kept] = value_at[at];
            ++kept;
        }
        b = e;
        out.starts[k + 1] = kept;
    }
    out.index.resize(kept);
    out.value.resize(kept);
    return out;
}

}  // namespace zarqo
