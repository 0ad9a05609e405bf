#include "compressed_lines.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace zarqo {
namespace {

// Lines at most this long are sorted by insertion.
constexpr int64_t short_line = 32;

// Sorts the positions [b, e) of a line by index, equal indices keeping
// their order, by the method that suits the line's length and index
// range. `keys` and `values` are scratch space that grows as needed.
class line_sorter {
public:
    void sort(int32_t* index, double* value, int64_t b, int64_t e) {
        const int64_t n = e - b;
        if (n <= short_line) return insertion(index + b, value + b, n);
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

// Counts of each line, held at the line's own place, become the line
// starts (the last one the total): placing entries at starts[k]++ then
// moves each start to where the next line starts.
void to_starts(std::vector<int64_t>& starts) {
    int64_t total = 0;
    for (int64_t& s : starts) {
        const int64_t count = s;
        s = total;
        total += count;
    }
}
// Undoes that move once every entry is placed.
void back_to_starts(std::vector<int64_t>& starts) {
    for (std::size_t k = starts.size() - 1; k > 0; --k) starts[k] = starts[k - 1];
    starts[0] = 0;
}

// Whether positions [b, e) hold strictly ascending indices.
bool ascending(const int32_t* index, int64_t b, int64_t e) {
    for (int64_t k = b + 1; k < e; ++k)
        if (index[k] <= index[k - 1]) return false;
    return true;
}

}  // namespace

int64_t compressed_lines::find(int32_t k, int32_t i) const {
    const auto first = index.begin() + begin(k), last = index.begin() + end(k);
    const auto at = std::lower_bound(first, last, i);
    return at != last && *at == i ? at - index.begin() : -1;
}

int64_t compressed_lines::bytes() const {
    return static_cast<int64_t>(starts.capacity() * sizeof(int64_t) + index.capacity() * sizeof(int32_t) +
                                value.capacity() * sizeof(double));
}

compressed_lines gather(int32_t lines, int64_t n, const int32_t* line_of, const int32_t* index, const double* value,
                        double tolzero) {
    compressed_lines out;
    out.starts.assign(static_cast<std::size_t>(lines) + 1, 0);
    for (int64_t k = 0; k < n; ++k) ++out.starts[line_of[k]];
    to_starts(out.starts);
    out.index.resize(n);
    out.value.resize(n);
    for (int64_t k = 0; k < n; ++k) {
        const int64_t at = out.starts[line_of[k]]++;
        const double v = value[k];
        out.index[at] = index[k];
        out.value[at] = std::fabs(v) > tolzero ? v : 0.0;
    }
    back_to_starts(out.starts);
    // Each line sorted, then of equal indices the last kept: a line given
    // in order costs one look.
    line_sorter sorter;
    int32_t* index_at = out.index.data();
    double* value_at = out.value.data();
    int64_t kept = 0;
    int64_t b = 0;
    for (int32_t k = 0; k < lines; ++k) {
        const int64_t e = out.starts[k + 1];
        if (!ascending(index_at, b, e)) sorter.sort(index_at, value_at, b, e);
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

compressed_lines overlay(const compressed_lines& base, const compressed_lines& top, bool drop_zeros) {
    compressed_lines out;
    const int32_t lines = base.lines();
    out.starts.resize(static_cast<std::size_t>(lines) + 1);
    out.index.resize(base.entries() + top.entries());
    out.value.resize(out.index.size());
    int32_t* oi = out.index.data();
    double* ov = out.value.data();
    int64_t at = 0;
    for (int32_t k = 0; k < lines; ++k) {
        int64_t b = base.begin(k), be = base.end(k), t = top.begin(k), te = top.end(k);
        if (t == te) {
            // Nothing laid over the line: it moves as it is.
            std::copy(base.index.begin() + b, base.index.begin() + be, oi + at);
            std::copy(base.value.begin() + b, base.value.begin() + be, ov + at);
            at += be - b;
        } else {
            while (b < be || t < te) {
                int32_t i;
                double v;
                if (t == te || (b < be && base.index[b] < top.index[t])) {
                    i = base.index[b];
                    v = base.value[b++];
                } else {
                    if (b < be && base.index[b] == top.index[t]) ++b;
                    i = top.index[t];
                    v = top.value[t++];
                }
                if (drop_zeros && v == 0.0) continue;
                oi[at] = i;
                ov[at] = v;
                ++at;
            }
        }
        out.starts[k + 1] = at;
    }
    out.index.resize(at);
    out.value.resize(at);
    return out;
}

compressed_lines transpose(const compressed_lines& a, int32_t lines) {
    compressed_lines out;
    out.starts.assign(static_cast<std::size_t>(lines) + 1, 0);
    for (int32_t i : a.index) ++out.starts[i];
    to_starts(out.starts);
    out.index.resize(a.index.size());
    out.value.resize(a.index.size());
    for (int32_t k = 0; k < a.lines(); ++k)
        for (int64_t p = a.begin(k); p < a.end(k); ++p) {
            const int64_t to = out.starts[a.index[p]]++;
            out.index[to] = k;
            out.value[to] = a.value[p];
        }
    back_to_starts(out.starts);
    return out;
}

void write_triplets(const compressed_lines& a, int32_t first, int32_t last, int32_t* line_out, int32_t* index_out,
                    double* value_out) {
    const int64_t b = a.starts[first], e = a.starts[last];
    if (line_out)
        for (int32_t k = first; k < last; ++k) std::fill(line_out + (a.begin(k) - b), line_out + (a.end(k) - b), k);
    if (index_out) std::copy(a.index.begin() + b, a.index.begin() + e, index_out);
    if (value_out) std::copy(a.value.begin() + b, a.value.begin() + e, value_out);
}

void transpose_into(const compressed_lines& a, int32_t first, int32_t last, int32_t* line_out, int32_t* index_out,
                    double* value_out) {
    std::vector<int64_t> starts(static_cast<std::size_t>(last - first) + 1, 0);
    for (int32_t i : a.index)
        if (i >= first && i < last) ++starts[i - first];
    to_starts(starts);
    for (int32_t k = 0; k < a.lines(); ++k)
        for (int64_t p = a.begin(k); p < a.end(k); ++p) {
            const int32_t i = a.index[p];
            if (i < first || i >= last) continue;
            const int64_t to = starts[i - first]++;
            if (line_out) line_out[to] = i;
            if (index_out) index_out[to] = k;
            if (value_out) value_out[to] = a.value[p];
        }
}

}  // namespace zarqo
