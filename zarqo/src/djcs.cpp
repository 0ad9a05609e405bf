// Disjunctive constraints: capacity, appending, filling one DJC or a
// slice, and reading them back one at a time or all together.
#include <algorithm>

#include "calls.hpp"

using namespace zarqo;

namespace {

long long ll(int64_t v) { return static_cast<long long>(v); }

// Returns the position after the last element written, so that calls can be chained to lay lists
// end to end. A null target stays null, which skips that output throughout.
template <class T>
T* copy_out(const std::vector<T>& from, T* to) {
    return to ? std::copy(from.begin(), from.end(), to) : nullptr;
}

// The reader gets the AFE count as it is now and a reference to the task's domains, so it is meant
// for use within the same call.
djc_reader reader_of(const task& t, const djc_lists& lists) {
    return djc_reader(lists, t.data.domains, t.data.afes.count());
}

// A count of DJC djcidx.
template <class Count>
int djc_count_query(ZRQtask_t task, const char* name, int64_t djcidx, int64_t* n, Count count) {
    // at checks djcidx before the count is taken, so a bad index fails without writing n.
    return task_call(task, name, {{"djcidx", djcidx}, {"n", n}},
                     [&](zarqo::task& t) { put(n, count(t.data.djcs.at(djcidx))); });
}

// A count over all DJCs.
template <class Count>
int djc_total_query(ZRQtask_t task, const char* name, int64_t* n, Count count) {
    // The store keeps these totals up to date on each replace, so no walk over the DJCs is needed.
    return task_call(task, name, {{"n", n}}, [&](zarqo::task& t) { put(n, count(t.data.djcs)); });
}

// One list of DJC djcidx into a caller array.
template <class T, class List>
int djc_list_read(ZRQtask_t task, const char* name, const char* key, int64_t djcidx, T* out, List list) {
    // No length is passed in, so the caller's array must have room for the whole list; the
    // matching count query gives its size.
    return task_call(task, name, {{"djcidx", djcidx}, {key, out}},
                     [&](zarqo::task& t) { copy_out(list(t.data.djcs.at(djcidx)), out); });
}

int64_t size_of(const std::vector<int64_t>& v) { return static_cast<int64_t>(v.size()); }

}  // namespace

extern "C" {

int ZRQ_putmaxnumdjc(ZRQtask_t task, int64_t maxnumdjc) {
    return task_call(task, "ZRQ_putmaxnumdjc", {{"maxnumdjc", maxnumdjc}}, [&](zarqo::task& t) {
        require_capacity("maxnumdjc", maxnumdjc, t.data.djcs.count());
        t.data.djcs.set_capacity(maxnumdjc);
    });
}

int ZRQ_appenddjcs(ZRQtask_t task, int64_t num) {
    return task_call(task, "ZRQ_appenddjcs", {{"num", num}}, [&](zarqo::task& t) {
        // A negative num has to stop here, because the store adds it to an unsigned size.
        require_count("num", num);
        t.data.djcs.append(num);
    });
}

int ZRQ_getnumdjc(ZRQtask_t task, int64_t* num) {
    return task_call(task, "ZRQ_getnumdjc", {{"num", num}}, [&](zarqo::task& t) { put(num, t.data.djcs.count()); });
}

int ZRQ_getdjcnumdomain(ZRQtask_t task, int64_t djcidx, int64_t* n) {
    return djc_count_query(task, "ZRQ_getdjcnumdomain", djcidx, n, [](const djc& d) { return size_of(d.domains); });
}

int ZRQ_getdjcnumafe(ZRQtask_t task, int64_t djcidx, int64_t* n) {
    return djc_count_query(task, "ZRQ_getdjcnumafe", djcidx, n, [](const djc& d) { return size_of(d.afes); });
}

int ZRQ_getdjcnumterm(ZRQtask_t task, int64_t djcidx, int64_t* n) {
    return djc_count_query(task, "ZRQ_getdjcnumterm", djcidx, n, [](const djc& d) { return size_of(d.term_sizes); });
}

int ZRQ_getdjcnumdomaintot(ZRQtask_t task, int64_t* n) {
    return djc_total_query(task, "ZRQ_getdjcnumdomaintot", n, [](const djc_store& s) { return s.domain_total(); });
}

int ZRQ_getdjcnumafetot(ZRQtask_t task, int64_t* n) {
    return djc_total_query(task, "ZRQ_getdjcnumafetot", n, [](const djc_store& s) { return s.afe_total(); });
}

int ZRQ_getdjcnumtermtot(ZRQtask_t task, int64_t* n) {
    return djc_total_query(task, "ZRQ_getdjcnumtermtot", n, [](const djc_store& s) { return s.term_total(); });
}

int ZRQ_putdjc(ZRQtask_t task, int64_t djcidx, int64_t numdomidx, const int64_t* domidxlist, int64_t numafeidx,
               const int64_t* afeidxlist, const double* b, int64_t numterms, const int64_t* termsizelist) {
    return task_call(task, "ZRQ_putdjc",
                     {{"djcidx", djcidx}, {"numdomidx", numdomidx}, {"domidxlist", domidxlist},
                      {"numafeidx", numafeidx}, {"afeidxlist", afeidxlist}, {"b", b}, {"numterms", numterms},
                      {"termsizelist", termsizelist}},
                     [&](zarqo::task& t) {
                         // Called just for its index check; replace indexes the store without one.
                         t.data.djcs.at(djcidx);
                         djc_reader lists =
                             reader_of(t, {numdomidx, domidxlist, numafeidx, afeidxlist, b, numterms, termsizelist});
                         std::vector<djc> one;
                         // take_all insists that the lists are used up exactly, so no finish is
                         // needed after it.
                         one.push_back(lists.take_all());
                         // The held DJC is overwritten after the new one has been read in full, so
                         // refused lists leave it unchanged.
                         t.data.djcs.replace(djcidx, std::move(one));
                     });
}

int ZRQ_putdjcslice(ZRQtask_t task, int64_t idxfirst, int64_t idxlast, int64_t numdomidx, const int64_t* domidxlist,
                    int64_t numafeidx, const int64_t* afeidxlist, const double* b, int64_t numterms,
                    const int64_t* termsizelist, const int64_t* termsindjc) {
    return task_call(task, "ZRQ_putdjcslice",
                     {{"idxfirst", idxfirst}, {"idxlast", idxlast}, {"numdomidx", numdomidx},
                      {"domidxlist", domidxlist}, {"numafeidx", numafeidx}, {"afeidxlist", afeidxlist}, {"b", b},
                      {"numterms", numterms}, {"termsizelist", termsizelist}, {"termsindjc", termsindjc}},
                     [&](zarqo::task& t) {
                         // The slice is half open and may be empty, even at the end: with 3 DJCs
                         // held, [3, 3) passes and [3, 4) fails. After this check the length is
                         // known to be non-negative and at most the count.
                         if (idxfirst < 0 || idxfirst > idxlast || idxlast > t.data.djcs.count())
                             fail(ZRQ_RES_ERR_INDEX, "The DJC slice [%lld, %lld) is not within [0, %lld].",
                                  ll(idxfirst), ll(idxlast), ll(t.data.djcs.count()));
                         require_array("termsindjc", termsindjc, idxlast - idxfirst);
                         djc_reader lists =
                             reader_of(t, {numdomidx, domidxlist, numafeidx, afeidxlist, b, numterms, termsizelist});
                         std::vector<djc> slice;
                         slice.reserve(idxlast - idxfirst);
                         // Entry k of termsindjc says how many term sizes the DJC idxfirst + k
                         // takes. For the slice [4, 6) with termsindjc {2, 1} and termsizelist {1,
                         // 2, 1}, DJC 4 gets the terms of sizes 1 and 2, so 3 domains, and DJC 5
                         // gets the fourth domain.
                         for (int64_t k = 0; k < idxlast - idxfirst; ++k) slice.push_back(lists.take(termsindjc[k]));
                         // Must come before replace: entries left over are then refused while the
                         // store still holds the old slice.
                         lists.finish();
                         t.data.djcs.replace(idxfirst, std::move(slice));
                     });
}

// The lambda's const auto& return type hands on the stored list by reference; a plain auto would
// copy the vector first.
int ZRQ_getdjcdomainidxlist(ZRQtask_t task, int64_t djcidx, int64_t* domidxlist) {
    return djc_list_read(task, "ZRQ_getdjcdomainidxlist", "domidxlist", djcidx, domidxlist,
                         [](const djc& d) -> const auto& { return d.domains; });
}

int ZRQ_getdjcafeidxlist(ZRQtask_t task, int64_t djcidx, int64_t* afeidxlist) {
    return djc_list_read(task, "ZRQ_getdjcafeidxlist", "afeidxlist", djcidx, afeidxlist,
                         [](const djc& d) -> const auto& { return d.afes; });
}

int ZRQ_getdjcb(ZRQtask_t task, int64_t djcidx, double* b) {
    return djc_list_read(task, "ZRQ_getdjcb", "b", djcidx, b, [](const djc& d) -> const auto& { return d.b; });
}

int ZRQ_getdjctermsizelist(ZRQtask_t task, int64_t djcidx, int64_t* termsizelist) {
    return djc_list_read(task, "ZRQ_getdjctermsizelist", "termsizelist", djcidx, termsizelist,
                         [](const djc& d) -> const auto& { return d.term_sizes; });
}

// Each array must have room for its list over all DJCs, as given by the three total queries, with
// b as long as the AFE list and numterms one entry per DJC. The results have the layout that
// ZRQ_putdjcslice reads, with numterms in the place of termsindjc.
int ZRQ_getdjcs(ZRQtask_t task, int64_t* domidxlist, int64_t* afeidxlist, double* b, int64_t* termsizelist,
                int64_t* numterms) {
    return task_call(task, "ZRQ_getdjcs",
                     {{"domidxlist", domidxlist}, {"afeidxlist", afeidxlist}, {"b", b},
                      {"termsizelist", termsizelist}, {"numterms", numterms}},
                     [&](zarqo::task& t) {
                         // The parameters themselves serve as write positions: they are captured
                         // by reference and move on with each DJC. If the first DJC has 2 domains
                         // and the second 3, the second starts at domidxlist[2].
                         t.data.djcs.each([&](const djc& d) {
                             domidxlist = copy_out(d.domains, domidxlist);
                             afeidxlist = copy_out(d.afes, afeidxlist);
                             b = copy_out(d.b, b);
                             termsizelist = copy_out(d.term_sizes, termsizelist);
                             // Writes one number per DJC, which is what lets a reader split
                             // termsizelist again; a DJC without terms gives a 0.
                             if (numterms) *numterms++ = size_of(d.term_sizes);
                         });
                     });
}

}  // extern "C"
