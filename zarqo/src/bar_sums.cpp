// barA and barC as weighted sums: setting entries one at a time, as a
// list and by rows, and reading them by entry index.
#include <algorithm>
#include <set>

#include "psd_terms.hpp"

using namespace zarqo;

namespace {

void require_constraint(const task_data& d, const char* name, int32_t i) { require_index(name, i, d.numcon); }

// A term range [first, last) of a list: it starts at 0 or later and ends
// no earlier than it starts.
void require_term_range(const char* list, int64_t k, int64_t first, int64_t last) {
    // An empty range such as [4, 4) passes, while [-1, 2) and [5, 3) fail. With both ends
    // nonnegative and in order, last - first can neither overflow nor be negative, and callers use
    // it as a count. The end cannot be compared with the length of the term arrays, which the
    // caller does not pass.
    if (first < 0 || first > last)
        fail(ZRQ_RES_ERR_INCONSISTENT, "Item %lld of %s has the term range [%lld, %lld).", static_cast<long long>(k),
             list, static_cast<long long>(first), static_cast<long long>(last));
}

struct new_entry {
    int32_t row;
    int32_t barvar;
    weighted_sum terms;
};

// The entries of a row list: row k is constraint subi[k] with the entries
// at positions [ptrb[k], ptre[k]) of subj and nummat. The entries' terms
// are taken one after another in the order the rows and their entries
// are listed.
std::vector<std::pair<int32_t, std::vector<std::pair<int32_t, weighted_sum>>>> gather_rows(
    const task_data& d, int32_t num, const int32_t* subi, const int64_t* ptrb, const int64_t* ptre,
    const int32_t* subj, const int64_t* nummat, const int64_t* matidx, const double* weights) {
    require_count("num", num);
    require_array("subi", subi, num);
    require_array("ptrb", ptrb, num);
    require_array("ptre", ptre, num);
    std::vector<std::pair<int32_t, std::vector<std::pair<int32_t, weighted_sum>>>> rows;
    rows.reserve(num);
    std::set<int32_t> listed;
    // Position in matidx and weights where the next entry's terms start. It advances in the order
    // entries are visited and does not depend on ptrb. With ptrb {0, 2}, ptre {2, 3} and nummat
    // {2, 1, 3}, the entries take terms 0-1, 2 and 3-5. Positions of nummat outside the row ranges
    // are not counted, so the term arrays must be packed in visiting order.
    int64_t next_term = 0;
    for (int32_t k = 0; k < num; ++k) {
        require_constraint(d, "subi", subi[k]);
        // insert reports false in second when the constraint is already in the set. Without the
        // check, the later row would silently replace the earlier one when the rows are stored.
        if (!listed.insert(subi[k]).second)
            fail(ZRQ_RES_ERR_INCONSISTENT, "Constraint %d stands twice in subi.", subi[k]);
        // Must come before the subtractions below: a negative length would turn into a huge
        // unsigned size in reserve.
        require_term_range("the row list", k, ptrb[k], ptre[k]);
        require_array("subj", subj, ptre[k] - ptrb[k]);
        require_array("nummat", nummat, ptre[k] - ptrb[k]);
        std::vector<std::pair<int32_t, weighted_sum>> entries;
        entries.reserve(ptre[k] - ptrb[k]);
        for (int64_t l = ptrb[k]; l < ptre[k]; ++l) {
            require_barvar(d, "subj", subj[l]);
            // A negative count would also move next_term backwards, onto terms that earlier
            // entries have used.
            require_count("nummat", nummat[l]);
            entries.emplace_back(subj[l], gather_terms(d, {"nummat", "matidx", "weights"}, subj[l], nummat[l],
                                                       at(matidx, next_term), at(weights, next_term)));
            // The builtin stores the sum in next_term and returns true if it does not fit. It runs
            // after gather_terms, which needs the start of this entry and not of the next.
            if (__builtin_add_overflow(next_term, nummat[l], &next_term))
                fail(ZRQ_RES_ERR_SIZE, "The term counts nummat add up beyond 64 bits.");
        }
        // Sorting has to wait until the terms are taken, since their positions follow the listed
        // order. It puts equal variables side by side, so comparing neighbours finds each repeat:
        // 4, 1, 4 becomes 1, 4, 4, and the last two match.
        std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (std::size_t e = 1; e < entries.size(); ++e)
            if (entries[e].first == entries[e - 1].first)
                fail(ZRQ_RES_ERR_INCONSISTENT, "PSD variable %d stands twice in the row of constraint %d.",
                     entries[e].first, subi[k]);
        // A row with an empty range is kept with no entries, so it still reaches replace_row and
        // is replaced by an empty row.
        rows.emplace_back(subi[k], std::move(entries));
    }
    return rows;
}

// barA or barC.
using sums_of = indexed_sums bar_store::*;

// Entry idx of barA or barC.
template <class Body>
int with_entry(ZRQtask_t task, const char* name, logged_args args, sums_of which, int64_t idx, Body&& body) {
    return task_call(task, name, args, [&](zarqo::task& t) {
        indexed_sums& sums = t.data.bars.*which;
        require_index("idx", idx, sums.count());
        body(sums.at(idx));
    });
}

// The terms of an entry into room for maxnum of them.
void write_terms(const weighted_sum& terms, int64_t maxnum, int64_t* num, int64_t* sub, double* weights) {
    // Runs before anything is written, and also when sub and weights are both null, so maxnum must
    // cover the terms even if only num is wanted.
    require_space(maxnum, static_cast<int64_t>(terms.size()));
    put(num, static_cast<int64_t>(terms.size()));
    for (std::size_t k = 0; k < terms.size(); ++k) {
        // Each array is tested on its own, so a caller can ask for the matrix indices without the
        // weights, or the reverse.
        if (sub) sub[k] = terms[k].matidx;
        if (weights) weights[k] = terms[k].weight;
    }
}

// The entry indices 0, 1, ..., count - 1 into room for maxnum of them.
int write_sparsity(ZRQtask_t task, const char* name, sums_of which, int64_t maxnum, int64_t* numnz, int64_t* idx) {
    return task_call(task, name, {{"maxnum", maxnum}, {"numnz", numnz}, {"idx", idx}}, [&](zarqo::task& t) {
        // Entry indices have no gaps, so the count alone determines the list: three entries give
        // 0, 1, 2. The numbering itself is not needed, and at() is not called.
        const int64_t n = (t.data.bars.*which).count();
        require_space(maxnum, n);
        put(numnz, n);
        if (idx)
            for (int64_t k = 0; k < n; ++k) idx[k] = k;
    });
}

}  // namespace

extern "C" {

int ZRQ_putbaraij(ZRQtask_t task, int32_t i, int32_t j, int64_t num, const int64_t* sub, const double* weights) {
    return task_call(task, "ZRQ_putbaraij",
                     {{"i", i}, {"j", j}, {"num", num}, {"sub", sub}, {"weights", weights}}, [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_constraint(d, "i", i);
                         require_barvar(d, "j", j);
                         // put starts only after gather_terms has returned, so terms that fail to
                         // gather leave the old entry in place. At worst change() has marked the
                         // numbering stale, which costs one rebuild.
                         d.bars.a.change().put(i, j, gather_terms(d, {"num", "sub", "weights"}, j, num, sub, weights));
                     });
}

int ZRQ_putbarcj(ZRQtask_t task, int32_t j, int64_t num, const int64_t* sub, const double* weights) {
    return task_call(task, "ZRQ_putbarcj", {{"j", j}, {"num", num}, {"sub", sub}, {"weights", weights}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_barvar(d, "j", j);
                         // The objective is stored under row 0 of its own store, so it does not
                         // collide with constraint 0 of barA.
                         d.bars.c.change().put(bar_store::objective_row, j,
                                               gather_terms(d, {"num", "sub", "weights"}, j, num, sub, weights));
                     });
}

int ZRQ_putbaraijlist(ZRQtask_t task, int32_t num, const int32_t* subi, const int32_t* subj,
                      const int64_t* alphaptrb, const int64_t* alphaptre, const int64_t* matidx,
                      const double* weights) {
    return task_call(task, "ZRQ_putbaraijlist",
                     {{"num", num}, {"subi", subi}, {"subj", subj}, {"alphaptrb", alphaptrb},
                      {"alphaptre", alphaptre}, {"matidx", matidx}, {"weights", weights}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_count("num", num);
                         require_array("subi", subi, num);
                         require_array("subj", subj, num);
                         require_array("alphaptrb", alphaptrb, num);
                         require_array("alphaptre", alphaptre, num);
                         // Entries are collected here first and stored in a second pass, so a
                         // failure at any item leaves barA unchanged.
                         std::vector<weighted_sum> given;
                         given.reserve(num);
                         for (int32_t k = 0; k < num; ++k) {
                             require_constraint(d, "subi", subi[k]);
                             require_barvar(d, "subj", subj[k]);
                             require_term_range("the entry list", k, alphaptrb[k], alphaptre[k]);
                             // Each entry has its own term range, so ranges may overlap or come in
                             // any order, unlike the packed terms of ZRQ_putbararowlist. With
                             // alphaptrb {0, 2} and alphaptre {2, 2}, entry 0 takes terms 0 and 1,
                             // and entry 1 has none.
                             given.push_back(gather_terms(d, {"alphaptre", "matidx", "weights"}, subj[k],
                                                          alphaptre[k] - alphaptrb[k], at(matidx, alphaptrb[k]),
                                                          at(weights, alphaptrb[k])));
                         }
                         // In list order, so that an entry given twice keeps the last.
                         weighted_sums<int32_t>& a = d.bars.a.change();
                         // Moving is fine because each element of given is used once.
                         for (int32_t k = 0; k < num; ++k) a.put(subi[k], subj[k], std::move(given[k]));
                     });
}

int ZRQ_putbararowlist(ZRQtask_t task, int32_t num, const int32_t* subi, const int64_t* ptrb, const int64_t* ptre,
                       const int32_t* subj, const int64_t* nummat, const int64_t* matidx, const double* weights) {
    return task_call(task, "ZRQ_putbararowlist",
                     {{"num", num}, {"subi", subi}, {"ptrb", ptrb}, {"ptre", ptre}, {"subj", subj},
                      {"nummat", nummat}, {"matidx", matidx}, {"weights", weights}},
                     [&](zarqo::task& t) {
                         // Everything is checked and gathered before change() is called, so a bad
                         // row leaves barA and its numbering as they were.
                         auto rows = gather_rows(t.data, num, subi, ptrb, ptre, subj, nummat, matidx, weights);
                         // Use this reference without calling at() in between: at() marks the
                         // numbering as current, and a later write through the same reference
                         // would not mark it stale again.
                         weighted_sums<int32_t>& a = t.data.bars.a.change();
                         for (auto& [i, entries] : rows) a.replace_row(i, std::move(entries));
                     });
}

// The indices hold until barA's entries change. With entries at (0, 2) and (1, 0), index 1 means
// (1, 0); after an entry is put at (0, 5), index 1 means that one and (1, 0) moves to 2.
int ZRQ_getbarasparsity(ZRQtask_t task, int64_t maxnum, int64_t* numnz, int64_t* idxij) {
    return write_sparsity(task, "ZRQ_getbarasparsity", &bar_store::a, maxnum, numnz, idxij);
}

int ZRQ_getbarcsparsity(ZRQtask_t task, int64_t maxnum, int64_t* numnz, int64_t* idxj) {
    return write_sparsity(task, "ZRQ_getbarcsparsity", &bar_store::c, maxnum, numnz, idxj);
}

// Gives the number of terms in the entry, which is the smallest maxnum ZRQ_getbaraidx accepts for
// it.
int ZRQ_getbaraidxinfo(ZRQtask_t task, int64_t idx, int64_t* num) {
    return with_entry(task, "ZRQ_getbaraidxinfo", {{"idx", idx}, {"num", num}}, &bar_store::a, idx,
                      [&](const indexed_sums::entry& e) { put(num, static_cast<int64_t>(e.terms.size())); });
}

int ZRQ_getbaraidxij(ZRQtask_t task, int64_t idx, int32_t* i, int32_t* j) {
    return with_entry(task, "ZRQ_getbaraidxij", {{"idx", idx}, {"i", i}, {"j", j}}, &bar_store::a, idx,
                      [&](const indexed_sums::entry& e) {
                          put(i, e.row);
                          put(j, e.barvar);
                      });
}

int ZRQ_getbaraidx(ZRQtask_t task, int64_t idx, int64_t maxnum, int32_t* i, int32_t* j, int64_t* num, int64_t* sub,
                   double* weights) {
    return with_entry(task, "ZRQ_getbaraidx",
                      {{"idx", idx}, {"maxnum", maxnum}, {"i", i}, {"j", j}, {"num", num}, {"sub", sub},
                       {"weights", weights}},
                      &bar_store::a, idx, [&](const indexed_sums::entry& e) {
                          // The terms go first because write_terms may refuse for lack of room; i
                          // and j are then still untouched.
                          write_terms(e.terms, maxnum, num, sub, weights);
                          put(i, e.row);
                          put(j, e.barvar);
                      });
}

int ZRQ_getbarcidxinfo(ZRQtask_t task, int64_t idx, int64_t* num) {
    return with_entry(task, "ZRQ_getbarcidxinfo", {{"idx", idx}, {"num", num}}, &bar_store::c, idx,
                      [&](const indexed_sums::entry& e) { put(num, static_cast<int64_t>(e.terms.size())); });
}

// idx is a position among the stored entries, not a variable number: if PSD variable 3 has the
// only entry, it is found at idx 0.
int ZRQ_getbarcidxj(ZRQtask_t task, int64_t idx, int32_t* j) {
    return with_entry(task, "ZRQ_getbarcidxj", {{"idx", idx}, {"j", j}}, &bar_store::c, idx,
                      [&](const indexed_sums::entry& e) { put(j, e.barvar); });
}

int ZRQ_getbarcidx(ZRQtask_t task, int64_t idx, int64_t maxnum, int32_t* j, int64_t* num, int64_t* sub,
                   double* weights) {
    return with_entry(task, "ZRQ_getbarcidx",
                      {{"idx", idx}, {"maxnum", maxnum}, {"j", j}, {"num", num}, {"sub", sub}, {"weights", weights}},
                      &bar_store::c, idx, [&](const indexed_sums::entry& e) {
                          // As in ZRQ_getbaraidx, the room check inside comes before any output.
                          // The row is left out of the results, since it is objective_row for each
                          // entry.
                          write_terms(e.terms, maxnum, num, sub, weights);
                          put(j, e.barvar);
                      });
}

// Counts entries, not terms: a constraint and variable pair with three weighted matrices counts
// once. Block triplets are not included.
int ZRQ_getnumbaranz(ZRQtask_t task, int64_t* num) {
    return task_call(task, "ZRQ_getnumbaranz", {{"num", num}},
                     [&](zarqo::task& t) { put(num, t.data.bars.a.count()); });
}

int ZRQ_getnumbarcnz(ZRQtask_t task, int64_t* num) {
    return task_call(task, "ZRQ_getnumbarcnz", {{"num", num}},
                     [&](zarqo::task& t) { put(num, t.data.bars.c.count()); });
}

}  // extern "C"
