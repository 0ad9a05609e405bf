// Sparse lines (columns or rows) in compressed form, and the linear-time
// steps that the constraint matrix is built from: gathering a list of
// entries into lines, laying one set of lines over another, and turning
// columns into rows.
#pragma once

#include <cstdint>
#include <vector>

#include "bulk_allocator.hpp"

namespace zarqo {

// Line k holds the entries at positions starts[k] to starts[k + 1] - 1 of
// index and value, indices strictly ascending.
template <class T>
using bulk_array = std::vector<T, bulk_allocator<T>>;

struct compressed_lines {
    bulk_array<int64_t> starts{0};
    bulk_array<int32_t> index;
    bulk_array<double> value;

    int32_t lines() const { return static_cast<int32_t>(starts.size() - 1); }
    int64_t entries() const { return static_cast<int64_t>(index.size()); }
    int64_t begin(int32_t k) const { return starts[k]; }
    int64_t end(int32_t k) const { return starts[k + 1]; }
    void add_lines(int32_t n) { starts.resize(starts.size() + n, starts.back()); }
    void clear_entries() {
        starts.assign(starts.size(), 0);
        index.clear();
        value.clear();
    }
    // The position of index i in line k, or -1.
    int64_t find(int32_t k, int32_t i) const;
    // Keeps, in order and in place, the entries at the positions p of
    // lines k for which keep(k, p) holds; keep may change index[p] first.
    template <class Keep>
    void keep_if(Keep keep);
    int64_t bytes() const;
};

template <class Keep>
void compressed_lines::keep_if(Keep keep) {
    int64_t kept = 0;
    int64_t b = 0;
    for (int32_t k = 0; k < lines(); ++k) {
        const int64_t e = starts[k + 1];
        for (int64_t p = b; p < e; ++p)
            if (keep(k, p)) {
                index[kept] = index[p];
                value[kept] = value[p];
                ++kept;
            }
        b = e;
        starts[k + 1] = kept;
    }
    index.resize(kept);
    value.resize(kept);
}

// A counting sort's bookkeeping: the count of each line, held at the
// line's own place, becomes its start (the last place the total); placing
// entries at starts[line]++ then moves each start to where the next line
// starts, which back_to_starts undoes.
void to_starts(bulk_array<int64_t>& starts);
void back_to_starts(bulk_array<int64_t>& starts);

// n entries, entry k at index[k] (0 <= index < indices) of line
// line_of[k] (0 <= line < lines), as compressed lines: within a line by index, of entries at one index
// the last given kept. Values of magnitude at most tolzero become zeros,
// which are kept too.
compressed_lines gather(int32_t lines, int32_t indices, int64_t n, const int32_t* line_of, const int32_t* index,
                        const double* value, double tolzero);

// The lines of `base` with those of `top` laid over them (both with the
// same number of lines): at an index both hold, top's value wins. With
// drop_zeros, entries of value zero are left out.
compressed_lines overlay(const compressed_lines& base, const compressed_lines& top, bool drop_zeros);

// The same entries by the other lines: entry (k, i) of `a` becomes entry
// (i, k) of the result, which has `lines` lines (every index of `a` below it).
compressed_lines transpose(const compressed_lines& a, int32_t lines);
// Lines [first, last) as triplets, line by line: the line to line_out,
// the index to index_out, the value to value_out (a null one is skipped).
void write_triplets(const compressed_lines& a, int32_t first, int32_t last, int32_t* line_out, int32_t* index_out,
                    double* value_out);

// Lines [first, last) of that transpose, as write_triplets writes them,
// without making it: as many as `a` has entries of index in [first, last).
void transpose_into(const compressed_lines& a, int32_t first, int32_t last, int32_t* line_out, int32_t* index_out,
                    double* value_out);

}  // namespace zarqo
