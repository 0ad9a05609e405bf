// The semidefinite part barF of the affine expressions: weighted-sum
// entries and block triplets, each form written and read on its own.
#include "afe_input.hpp"
#include "psd_terms.hpp"

using namespace zarqo;

namespace {

// The names for the calls that take a term list. ZRQ_putafebarfentry passes its own set with "n"
// first, because its caller knows the count under that name.
constexpr list_names term_names{"numterm", "termidx", "termweight"};

// The entries of a term list: entry k is PSD variable barvaridx[k] with
// numterm[k] terms from position ptrterm[k] of the m terms given.
std::vector<std::pair<int32_t, weighted_sum>> gather_entries(const task_data& d, int64_t n, const int32_t* barvaridx,
                                                             const int64_t* numterm, const int64_t* ptrterm,
                                                             int64_t m, const int64_t* termidx,
                                                             const double* termweight) {
    // n is used untested here, and reserve would turn a negative n into a huge size. Both callers
    // therefore test it first, one through require_afes and the other through require_count.
    require_array("barvaridx", barvaridx, n);
    require_array("numterm", numterm, n);
    require_array("ptrterm", ptrterm, n);
    require_count("m", m);
    // Unlike the three arrays above, these two hold m elements, shared by the n entries.
    require_array("termidx", termidx, m);
    require_array("termweight", termweight, m);
    std::vector<std::pair<int32_t, weighted_sum>> entries;
    entries.reserve(n);
    for (int64_t k = 0; k < n; ++k) {
        require_barvar(d, "barvaridx", barvaridx[k]);
        // Must come before the at() calls below, which offset the arrays by ptrterm[k]. With m =
        // 5, a start of 3 and a count of 2 takes positions 3 and 4, the last ones there are; a
        // count of 3 would need position 5. Spans are not compared with each other, so two entries
        // may share terms.
        require_span("the term list", k, ptrterm[k], numterm[k], m);
        // Entry k of the result belongs to position k of the input. ZRQ_putafebarfentrylist
        // depends on this when it pairs entries[k] with afeidx[k].
        entries.emplace_back(barvaridx[k], gather_terms(d, term_names, barvaridx[k], numterm[k],
                                                        at(termidx, ptrterm[k]), at(termweight, ptrterm[k])));
    }
    return entries;
}

}  // namespace

extern "C" {

int ZRQ_putafebarfentry(ZRQtask_t task, int64_t afeidx, int32_t barvaridx, int64_t n, const int64_t* termidx,
                        const double* termweight) {
    return task_call(task, "ZRQ_putafebarfentry",
                     {{"afeidx", afeidx}, {"barvaridx", barvaridx}, {"n", n}, {"termidx", termidx},
                      {"termweight", termweight}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_afe(d, "afeidx", afeidx);
                         require_barvar(d, "barvaridx", barvaridx);
                         // The weighted sum is an argument of put, so it is gathered in full
                         // before the store is touched.
                         d.afes.barf.put(afeidx, barvaridx,
                                         gather_terms(d, {"n", "termidx", "termweight"}, barvaridx, n, termidx,
                                                      termweight));
                     });
}

int ZRQ_putafebarfentrylist(ZRQtask_t task, int64_t n, const int64_t* afeidx, const int32_t* barvaridx,
                            const int64_t* numterm, const int64_t* ptrterm, int64_t m, const int64_t* termidx,
                            const double* termweight) {
    return task_call(task, "ZRQ_putafebarfentrylist",
                     {{"n", n}, {"afeidx", afeidx}, {"barvaridx", barvaridx}, {"numterm", numterm},
                      {"ptrterm", ptrterm}, {"m", m}, {"termidx", termidx}, {"termweight", termweight}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         // Tests n as well as the indices, which gather_entries needs before it
                         // reserves room.
                         require_afes(d, "afeidx", n, afeidx);
                         // Gathers the whole list before the first put, so that a bad entry near
                         // the end is met while barf is still as it was. A put inside the
                         // gathering loop would leave the earlier entries written.
                         auto entries = gather_entries(d, n, barvaridx, numterm, ptrterm, m, termidx, termweight);
                         // In list order, so that a pair given twice keeps the last.
                         for (int64_t k = 0; k < n; ++k)
                             d.afes.barf.put(afeidx[k], entries[k].first, std::move(entries[k].second));
                     });
}

// Replaces the weighted sums of one row and leaves that row's block triplets in barf_blocks alone.
// A caller who wants the row to hold nothing else calls ZRQ_emptyafebarfrow first, which clears
// both forms.
int ZRQ_putafebarfrow(ZRQtask_t task, int64_t afeidx, int32_t n, const int32_t* barvaridx, const int64_t* numterm,
                      const int64_t* ptrterm, int64_t m, const int64_t* termidx, const double* termweight) {
    return task_call(task, "ZRQ_putafebarfrow",
                     {{"afeidx", afeidx}, {"n", n}, {"barvaridx", barvaridx}, {"numterm", numterm},
                      {"ptrterm", ptrterm}, {"m", m}, {"termidx", termidx}, {"termweight", termweight}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_afe(d, "afeidx", afeidx);
                         // There is no list of rows here, so require_afes does not run and n needs
                         // a test of its own.
                         require_count("n", n);
                         auto entries = gather_entries(d, n, barvaridx, numterm, ptrterm, m, termidx, termweight);
                         // Sorting puts equal PSD variables side by side, so one pass over
                         // neighbours finds a repeat: 4, 1, 4 becomes 1, 4, 4 and fails at k = 2.
                         // The order that std::sort leaves among equals does not matter, since
                         // such a row is refused. It also means that replace_row gets its entries
                         // in ascending order of PSD variable.
                         std::sort(entries.begin(), entries.end(),
                                   [](const auto& x, const auto& y) { return x.first < y.first; });
                         // Starts at 1 so that k - 1 exists; a row of no entries or one entry
                         // skips the loop.
                         for (std::size_t k = 1; k < entries.size(); ++k)
                             if (entries[k].first == entries[k - 1].first)
                                 fail(ZRQ_RES_ERR_INCONSISTENT, "PSD variable %d stands twice in barvaridx.",
                                      entries[k].first);
                         // Reached only once the row has passed every test. With n = 0 the vector
                         // is empty and the row is replaced by nothing.
                         d.afes.barf.replace_row(afeidx, std::move(entries));
                     });
}

// Goes through clear_barf_row of the store, which empties the weighted sums and the block triplets
// together; calling barf.clear_row alone would leave the triplets behind.
int ZRQ_emptyafebarfrow(ZRQtask_t task, int64_t afeidx) {
    return task_call(task, "ZRQ_emptyafebarfrow", {{"afeidx", afeidx}}, [&](zarqo::task& t) {
        require_afe(t.data, "afeidx", afeidx);
        t.data.afes.clear_barf_row(afeidx);
    });
}

int ZRQ_emptyafebarfrowlist(ZRQtask_t task, int64_t n, const int64_t* afeidxlist) {
    return task_call(task, "ZRQ_emptyafebarfrowlist", {{"n", n}, {"afeidxlist", afeidxlist}}, [&](zarqo::task& t) {
        // The whole list is tested before the first row is cleared, so a bad index at its end
        // costs no row its contents.
        require_afes(t.data, "afeidxlist", n, afeidxlist);
        for (int64_t k = 0; k < n; ++k) t.data.afes.clear_barf_row(afeidxlist[k]);
    });
}

int ZRQ_putafebarfblocktriplet(ZRQtask_t task, int64_t n, const int64_t* afeidx, const int32_t* barvaridx,
                               const int32_t* subk, const int32_t* subl, const double* valkl) {
    return task_call(task, "ZRQ_putafebarfblocktriplet",
                     {{"n", n}, {"afeidx", afeidx}, {"barvaridx", barvaridx}, {"subk", subk}, {"subl", subl},
                      {"valkl", valkl}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         // The rows are tested here because gather_blocks gets them only through
                         // the lambda, and the names it is given cover just the other four arrays.
                         require_afes(d, "afeidx", n, afeidx);
                         const auto given = gather_blocks<int64_t>(
                             d, {"barvaridx", "subk", "subl", "valkl"}, n, [&](int64_t k) { return afeidx[k]; },
                             barvaridx, subk, subl, valkl);
                         // Writes to barf_blocks only, after all n triplets have been gathered;
                         // the weighted sums of the same rows stay as they are.
                         for (const auto& [p, v] : given) d.afes.barf_blocks.put(p, v);
                     });
}

int ZRQ_getafebarfnumblocktriplets(ZRQtask_t task, int64_t* numtrip) {
    // Counts the block store alone. Terms written as weighted sums are not in this number, so a
    // task can have barF entries and still report 0 here.
    return task_call(task, "ZRQ_getafebarfnumblocktriplets", {{"numtrip", numtrip}},
                     [&](zarqo::task& t) { put(numtrip, t.data.afes.barf_blocks.count()); });
}

int ZRQ_getafebarfblocktriplet(ZRQtask_t task, int64_t n, int64_t* numtrip, int64_t* afeidx, int32_t* barvaridx,
                               int32_t* subk, int32_t* subl, double* valkl) {
    return task_call(task, "ZRQ_getafebarfblocktriplet",
                     {{"n", n}, {"numtrip", numtrip}, {"afeidx", afeidx}, {"barvaridx", barvaridx}, {"subk", subk},
                      {"subl", subl}, {"valkl", valkl}},
                     [&](zarqo::task& t) {
                         const block_triplets<int64_t>& blocks = t.data.afes.barf_blocks;
                         // n is the room in the caller's arrays. It has to be tested here, before
                         // anything is written, because write_all is given no length and could not
                         // notice arrays that are too short.
                         require_space(n, blocks.count());
                         put(numtrip, blocks.count());
                         blocks.write_all(afeidx, barvaridx, subk, subl, valkl);
                     });
}

int ZRQ_getafebarfnumrowentries(ZRQtask_t task, int64_t afeidx, int32_t* numentry) {
    return task_call(task, "ZRQ_getafebarfnumrowentries", {{"afeidx", afeidx}, {"numentry", numentry}},
                     [&](zarqo::task& t) {
                         require_afe(t.data, "afeidx", afeidx);
                         // The row's weighted-sum entries, without its block triplets.
                         put(numentry, t.data.afes.barf.row_entries(afeidx));
                     });
}

// Gives the sizes a caller needs before ZRQ_getafebarfrow: numentry for barvaridx, ptrterm and
// numterm, and numtermtot for termidx and termweight.
int ZRQ_getafebarfrowinfo(ZRQtask_t task, int64_t afeidx, int32_t* numentry, int64_t* numtermtot) {
    return task_call(task, "ZRQ_getafebarfrowinfo",
                     {{"afeidx", afeidx}, {"numentry", numentry}, {"numtermtot", numtermtot}}, [&](zarqo::task& t) {
                         require_afe(t.data, "afeidx", afeidx);
                         put(numentry, t.data.afes.barf.row_entries(afeidx));
                         put(numtermtot, t.data.afes.barf.row_terms(afeidx));
                     });
}

int ZRQ_getafebarfrow(ZRQtask_t task, int64_t afeidx, int32_t* barvaridx, int64_t* ptrterm, int64_t* numterm,
                      int64_t* termidx, double* termweight) {
    return task_call(task, "ZRQ_getafebarfrow",
                     {{"afeidx", afeidx}, {"barvaridx", barvaridx}, {"ptrterm", ptrterm}, {"numterm", numterm},
                      {"termidx", termidx}, {"termweight", termweight}},
                     [&](zarqo::task& t) {
                         require_afe(t.data, "afeidx", afeidx);
                         // No lengths are passed in, so the arrays must already have the room that
                         // ZRQ_getafebarfrowinfo reports for this row.
                         t.data.afes.barf.write_row(afeidx, barvaridx, ptrterm, numterm, termidx, termweight);
                     });
}

}  // extern "C"
