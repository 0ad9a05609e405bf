// What the optimizer-data kernels share: evaluated rows as they read them,
// the PSD element tables, and the two entry forms they write.
//
// Native index h of a term: above 0 a task column, 0 the constant term,
// below 0 the one's complement ~h of a PSD element number. Rows stand in
// ascending signed order of native index (PSD entries first), which the
// group walks and the sizing passes rely on.
#pragma once

#include <cstdint>

#include "../stack/expression.hpp"

namespace fragments {

// Rows of a stacked expression, each part seen from its stack position:
// row r's entries are k = ptr[r] .. ptr[r + 1] - 1, entry k having the
// native index nidxs[k] and the coefficient cof[k].
struct entry_rows {
    i32 ptr;
    i64 nidxs;
    f64 cof;

    int64_t begin(int64_t r) const { return ptr[r]; }
    int64_t end(int64_t r) const { return ptr[r + 1]; }
};

inline entry_rows rows_at(i32 s32, i64 s64, f64 sf64, int cof, int nidxs, int ptr) {
    return {s32.from(ptr), s64.from(nidxs), sf64.from(cof)};
}

// The low 32 bits of a native index: the task column it stands for.
inline int32_t task_column(int64_t h) { return wrap_to_int32(h); }

// A kept entry at write position p, which advances: its task column and
// coefficient.
inline void keep_entry(i32 subj, f64 cof, int64_t& p, int64_t h, double c) {
    subj[p] = task_column(h);
    cof[p] = c;
    ++p;
}

// A PSD term's coefficient in a triplet of the symmetric matrix: halved off
// the diagonal, where the triplet (i, j) stands for both (i, j) and (j, i).
constexpr double triplet_coefficient(int32_t i, int32_t j, double c) { return i != j ? 0.5 * c : c; }

// The PSD element tables: element e belongs to PSD variable barj[e], at row
// i[e] and column j[e] of its lower triangle.
struct psd_elements {
    i32 barj;
    i32 i;
    i32 j;

    // The triplet of a term on element e with coefficient c, at position t.
    void write_triplet(int64_t e, double c, i32 subi, i32 subj, f64 val, int64_t t) const {
        subi[t] = i[e];
        subj[t] = j[e];
        val[t] = triplet_coefficient(i[e], j[e], c);
    }
};

}  // namespace fragments
