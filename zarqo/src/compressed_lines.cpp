/*
 * Builds, merges and transposes sparse matrices held as compressed lines: the entries of line k
 * lie in index and value from starts[k] up to, but not including, starts[k + 1]. The transposing
 * functions count entries per line, turn the counts into starts with to_starts and then use the
 * starts as write cursors, which back_to_starts can undo. find and overlay need the indices of
 * each line in ascending order; transpose produces that order by visiting its input line by line.
 */
#include "compressed_lines.hpp"

#include <algorithm>

namespace zarqo {

// Expects one count per line and a last element of 0, and leaves the total in that last element:
// {2, 0, 3, 0} becomes {0, 2, 2, 5}.
void to_starts(bulk_array<int64_t>& starts) {
    int64_t total = 0;
    for (int64_t& s : starts) {
        const int64_t count = s;
        s = total;
        total += count;
    }
}

// After a scatter each start has advanced to the start of the next line, so shifting by one place
// restores them: {2, 2, 5, 5} becomes {0, 2, 2, 5}. The loop runs downwards so that it reads each
// element before overwriting it.
void back_to_starts(bulk_array<int64_t>& starts) {
    for (std::size_t k = starts.size() - 1; k > 0; --k) starts[k] = starts[k - 1];
    starts[0] = 0;
}

// Returns a position in the whole index and value arrays, not within the line, or -1 when the line
// has no such entry.
int64_t compressed_lines::find(int32_t k, int32_t i) const {
    const auto first = index.begin() + begin(k), last = index.begin() + end(k);
    const auto at = std::lower_bound(first, last, i);
    return at != last && *at == i ? at - index.begin() : -1;
}

// Counts capacity rather than size, thus the memory held and not just the part in use.
int64_t compressed_lines::bytes() const {
    return static_cast<int64_t>(starts.capacity() * sizeof(int64_t) + index.capacity() * sizeof(int32_t) +
                                value.capacity() * sizeof(double));
}

// Merges line by line; where both have an index, the entry of top replaces that of base. With
// drop_zeros a zero in top deletes: base {1: 5, 3: 2} under top {3: 0, 4: 7} gives {1: 5, 4: 7}.
// Lines that top leaves alone are copied whole, including any zeros stored there. Top needs at
// least as many lines as base.
compressed_lines overlay(const compressed_lines& base, const compressed_lines& top, bool drop_zeros) {
    compressed_lines out;
    const int32_t lines = base.lines();
    out.starts.resize(static_cast<std::size_t>(lines) + 1);
    // Room for the case without shared or dropped entries; the arrays are cut to the true length
    // at the end.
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

// The argument lines is the number of lines of the result, so each index in a must be below it.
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

// Writes lines first to last - 1 as triplets, with the first entry at position 0 of each output. A
// null output is skipped.
void write_triplets(const compressed_lines& a, int32_t first, int32_t last, int32_t* line_out, int32_t* index_out,
                    double* value_out) {
    const int64_t b = a.starts[first], e = a.starts[last];
    if (line_out)
        for (int32_t k = first; k < last; ++k) std::fill(line_out + (a.begin(k) - b), line_out + (a.end(k) - b), k);
    if (index_out) std::copy(a.index.begin() + b, a.index.begin() + e, index_out);
    if (value_out) std::copy(a.value.begin() + b, a.value.begin() + e, value_out);
}

// Gives the triplets of the transposed lines first to last - 1 without building the transpose.
// Counting and scattering must skip the same indices, or the cursors would run into a neighbouring
// line.
void transpose_into(const compressed_lines& a, int32_t first, int32_t last, int32_t* line_out, int32_t* index_out,
                    double* value_out) {
    bulk_array<int64_t> starts(static_cast<std::size_t>(last - first) + 1, 0);
    for (int32_t i : a.index)
        if (i >= first && i < last) ++starts[i - first];
    to_starts(starts);
    // The line of each entry follows from the starts and is written in
    // order: only the indices and values are scattered.
    if (line_out)
        for (int32_t i = first; i < last; ++i)
            std::fill(line_out + starts[i - first], line_out + starts[i - first + 1], i);
    // From here on the starts move as cursors, so the line numbers had to be written before.
    for (int32_t k = 0; k < a.lines(); ++k)
        for (int64_t p = a.begin(k); p < a.end(k); ++p) {
            const int32_t i = a.index[p];
            if (i < first || i >= last) continue;
            const int64_t to = starts[i - first]++;
            if (index_out) index_out[to] = k;
            if (value_out) value_out[to] = a.value[p];
        }
}

}  // namespace zarqo
