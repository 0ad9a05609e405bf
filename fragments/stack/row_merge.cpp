// Merging entries with one native index: each row is walked in permutation
// order, and every run of equal native indices becomes one entry whose
// fixed term is the run's sum and whose program is the run's programs
// followed by one sum atom.
#include "../frame/fragments.hpp"
#include "../params/atoms.hpp"

namespace fragments {
namespace {

// Walks rows 0..nelem-1 in permutation order, one run at a time: a run is
// a slot and the following slots of the row whose entries share its native
// index. Calls on_run(first, end) per run and on_row_end(i) after row i;
// the sizing and the fill pass both walk this way, so they agree.
template <class OnRun, class OnRowEnd>
void walk_runs(const i32& rows, const i32& order, const i64& nidx, int64_t nelem, OnRun on_run,
               OnRowEnd on_row_end) {
    for (int64_t i = 0; i < nelem; ++i) {
        const int64_t e = rows[i + 1];
        for (int64_t first = rows[i], end; first < e; first = end) {
            const int64_t x = nidx[order[first]];
            end = first + 1;
            while (end < e && nidx[order[end]] == x) ++end;
            on_run(first, end);
        }
        on_row_end(i);
    }
}

// Without programs: each row in one pass over its slots in permutation
// order, with no branch on where a run ends (unpredictable when duplicates
// are scattered). For every slot whose run has a nonzero fixed term so far,
// emit(q, x, sum) is called with the merged-entry slot q that the run
// takes, its native index and its sum so far, so the run's last call leaves
// its merged entry; a run of zero terms is never emitted. The merged entry
// count so far goes to on_row_end(i, q) after row i; returns the final one.
template <class I32, class I64, class F64, class Emit, class OnRowEnd>
int64_t merge_fixed_terms(I32 rows, I32 order, I64 nidx, F64 fixed, int64_t nelem, int64_t q, Emit emit,
                          OnRowEnd on_row_end) {
    for (int64_t i = 0; i < nelem; ++i) {
        const int64_t first = rows[i], e = rows[i + 1];
        bool nonzero = false;
        double sum = 0.0;
        int64_t previous = 0;
        for (int64_t k = first; k < e; ++k) {
            const int32_t entry = order[k];
            const int64_t x = nidx[entry];
            const double c = fixed[entry];
            const bool starts = k == first || x != previous;
            q += starts & nonzero;
            sum = (starts ? 0.0 : sum) + c;
            nonzero = (!starts & nonzero) | (c != 0.0);
            if (nonzero) emit(q, x, sum);
            previous = x;
        }
        q += nonzero;
        on_row_end(i, q);
    }
    return q;
}

// Fixed terms of a run, added in slot order from 0.0; `nonzero` tells
// whether any of them differs from 0.0 (NaN does, -0.0 does not).
struct run_total {
    double sum = 0.0;
    bool nonzero = false;
};

run_total add_run(const i32& order, const f64& cof, int64_t first, int64_t end) {
    run_total t;
    for (int64_t k = first; k < end; ++k) {
        const double c = cof[order[k]];
        t.sum += c;
        t.nonzero = t.nonzero || c != 0.0;
    }
    return t;
}

// Without programs a run of zero fixed terms yields no entry; with them
// every run does, since its programs still hold a value.
std::tuple<int, int> merged_size(int cof, int ncodeatom, int nelem, int nidxs, int perm, int ptr, int rncodeatom,
                                 int rnnz, f64 wf64, i32 wi32, i64 wi64, i32 xi32) {
    const i64 nidx = wi64.from(nidxs);
    const f64 fixed = wf64.from(cof);
    const i32 order = xi32.from(perm), rows = wi32.from(ptr);
    const bool programs = ncodeatom > 0;
    if (!programs) {
        const int64_t entries = with_unit_strides(
            [&](auto rows, auto order, auto nidx, auto fixed) {
                return merge_fixed_terms(rows, order, nidx, fixed, nelem, rnnz, [](int64_t, int64_t, double) {},
                                         [](int64_t, int64_t) {});
            },
            rows, order, nidx, fixed);
        return {rncodeatom, static_cast<int>(entries)};
    }
    int64_t atoms_total = rncodeatom, entries_total = rnnz;
    walk_runs(
        rows, order, nidx, nelem,
        [&](int64_t first, int64_t end) {
            if (!programs && !add_run(order, fixed, first, end).nonzero) return;
            ++entries_total;
            if (programs && end - first >= 2) ++atoms_total;
        },
        [](int64_t) {});
    return {static_cast<int>(atoms_total), static_cast<int>(entries_total)};
}

std::tuple<int, int> merge_rows(int cconst, int code, int codeatom, int codeptr, int cof, int ncodeatom, int nelem,
                                int nidxs, int innz, int perm, int ptr, int rcconst, int rcode, int rcodeptr,
                                int rcof, f64 rf64, i32 ri32, i64 ri64, int rncodeatom, int rnidxs, int rptr,
                                f64 wf64, i32 wi32, i64 wi64, i32 xi32) {
    const i64 nidx = wi64.from(nidxs);
    const f64 fixed = wf64.from(cof);
    const i32 order = xi32.from(perm), rows = wi32.from(ptr), program_pointer = wi32.from(codeptr);
    const atoms source{wi32.from(code), wf64.from(cconst)};
    const atoms target{ri32.from(rcode), rf64.from(rcconst)};
    const i64 merged_nidx = ri64.from(rnidxs);
    const f64 merged_fixed = rf64.from(rcof);
    const i32 merged_rows = ri32.from(rptr), merged_program_pointer = ri32.from(rcodeptr);
    const bool programs = ncodeatom > 0;

    merged_rows[0] = 0;
    if (rncodeatom > 0) merged_program_pointer[0] = 0;
    if (!programs) {
        const int64_t entries = with_unit_strides(
            [&](auto rows, auto order, auto nidx, auto fixed, auto to_nidx, auto to_fixed, auto to_rows) {
                return merge_fixed_terms(
                    rows, order, nidx, fixed, nelem, innz,
                    [&](int64_t q, int64_t x, double sum) {
                        to_nidx[q] = x;
                        to_fixed[q] = sum;
                    },
                    [&](int64_t i, int64_t q) { to_rows[i + 1] = static_cast<int32_t>(q); });
            },
            rows, order, nidx, fixed, merged_nidx, merged_fixed, merged_rows);
        return {codeatom, static_cast<int>(entries)};
    }
    int64_t q = innz, a = codeatom;
    walk_runs(
        rows, order, nidx, nelem,
        [&](int64_t first, int64_t end) {
            const run_total total = add_run(order, fixed, first, end);
            if (programs) {
                for (int64_t k = first; k < end; ++k) {
                    const int64_t entry = order[k], first_atom = program_pointer[entry];
                    a = target.append_copy(a, source, first_atom, program_pointer[entry + 1] - first_atom);
                }
                if (end - first >= 2) a = target.append_sum(a, end - first);
                merged_program_pointer[q + 1] = static_cast<int32_t>(a);
            } else if (!total.nonzero) {
                return;
            }
            merged_nidx[q] = nidx[order[first]];
            merged_fixed[q] = total.sum;
            ++q;
        },
        [&](int64_t i) { merged_rows[i + 1] = static_cast<int32_t>(q); });
    return {static_cast<int>(a), static_cast<int>(q)};
}

}  // namespace

FRAGMENTS_KERNEL(merged_size, "wf64 wi32 wi64 xi32", 396);
FRAGMENTS_KERNEL(merge_rows, "rf64 ri32 ri64 wf64 wi32 wi64 xi32", 399);

}  // namespace fragments
