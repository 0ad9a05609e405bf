// Affine conic constraints: appending, replacing, their b values,
// capacity, counts, and reading back what was set.
#include <algorithm>

#include "afe_input.hpp"

using namespace zarqo;

namespace {

// Where the rows of new ACCs find their AFE indices: one after another in
// a list, or a run of consecutive indices from `first`.
struct afe_rows {
    // Read only when run is false; afe_run leaves it null.
    const int64_t* list;
    int64_t first;
    bool run;
};

afe_rows afe_list(const int64_t* list) { return {list, 0, false}; }
afe_rows afe_run(int64_t first) { return {nullptr, first, true}; }

// Checks the n AFE indices that new ACCs will take, in whichever form they are given, so that
// gather_accs can copy or compute them without further tests.
void require_afe_rows(const task_data& d, const afe_rows& rows, int64_t n) {
    const int64_t numafe = d.afes.count();
    // A list may name AFEs in any order and more than once; only the range of each index is
    // tested.
    if (!rows.run) {
        require_array("afeidxlist", rows.list, n);
        for (int64_t r = 0; r < n; ++r) require_index("afeidxlist", rows.list[r], numafe);
    } else if (n > 0 && (rows.first < 0 || rows.first > numafe - n)) {
        // The test subtracts n from numafe rather than adding it to first, which could overflow.
        // With 5 AFEs and n = 3, first may be 0 to 2; with n = 6 the bound is -1, so every first
        // is refused. An empty run is accepted whatever its first is.
        fail(ZRQ_RES_ERR_INDEX, "The AFE run of %lld from afeidxfirst = %lld lies outside [0, %lld).",
             static_cast<long long>(n), static_cast<long long>(rows.first), static_cast<long long>(numafe));
    }
}

// num new ACCs over domains domidx[k], checked, taking the numafeidx rows
// given one after another; a null b gives zeros.
std::vector<acc> gather_accs(const task_data& d, const char* domidx_name, int64_t num, const int64_t* domidx,
                             int64_t numafeidx, const afe_rows& rows, const double* b) {
    // All checks come before anything is built, and the task is only read here, so a refused call
    // leaves its ACCs as they were. The counts are checked ahead of the arrays and loops that
    // depend on them.
    require_count("numaccs", num);
    require_array(domidx_name, domidx, num);
    require_count("numafeidx", numafeidx);
    int64_t sizes = 0;
    for (int64_t k = 0; k < num; ++k) {
        // The index must be known to be good before the next line uses it to look up the domain's
        // dimension.
        require_index(domidx_name, domidx[k], d.domains.count());
        if (__builtin_add_overflow(sizes, d.domains.domains[domidx[k]].n, &sizes))
            fail(ZRQ_RES_ERR_SIZE, "The sizes of the domains add up beyond 64 bits.");
    }
    // The sizes must match exactly, not merely fit: domains of 2 and 3 dimensions need numafeidx =
    // 5. This equality also keeps the reads of the list and of b below within numafeidx values.
    // With no ACCs, numafeidx must be 0.
    if (sizes != numafeidx)
        fail(ZRQ_RES_ERR_SIZE, "The domains take %lld rows; %lld are given.", static_cast<long long>(sizes),
             static_cast<long long>(numafeidx));
    require_afe_rows(d, rows, numafeidx);
    std::vector<acc> made;
    made.reserve(num);
    // row is the offset of the current ACC in the shared list and in b. For domains of sizes 2 and
    // 3, the first ACC takes positions 0 and 1 and the second 2 to 4; as a run from 10 these are
    // AFEs 10, 11 and 12, 13, 14.
    for (int64_t k = 0, row = 0; k < num; ++k) {
        const int64_t n = d.domains.domains[domidx[k]].n;
        // The ACC gets exactly as many rows as its domain has dimensions, and b starts as zeros,
        // which stand when the caller passes none.
        acc a{domidx[k], std::vector<int64_t>(n), std::vector<double>(n, 0.0)};
        for (int64_t r = 0; r < n; ++r) a.afe[r] = rows.run ? rows.first + row + r : rows.list[row + r];
        if (b) std::copy_n(b + row, n, a.b.begin());
        row += n;
        made.push_back(std::move(a));
    }
    return made;
}

void require_acc(const task_data& d, const char* name, int64_t accidx) { require_index(name, accidx, d.accs.count()); }

// Replaces the ACCs at[k], none named twice.
void replace_accs(task_data& d, const char* name, std::vector<int64_t> at, std::vector<acc> replacements) {
    // The duplicates are sought in a sorted copy, since at itself must keep its order to stay
    // paired with replacements. A repeated ACC cannot be let through: the solutions would be
    // resized twice from the same old row count, while the store is changed only afterwards.
    std::vector<int64_t> sorted = at;
    std::sort(sorted.begin(), sorted.end());
    const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    if (twice != sorted.end())
        fail(ZRQ_RES_ERR_INCONSISTENT, "ACC %lld stands twice in %s.", static_cast<long long>(*twice), name);
    // The solutions' doty rows follow, the last ACC first, so that the row
    // starts of those before it stay as they were.
    std::vector<int64_t> starts(d.accs.count(), 0);
    // starts[k] is the number of the first row of ACC k under the old sizes: ACCs of 2, 3 and 1
    // rows start at 0, 2 and 5.
    for (int64_t k = 1; k < d.accs.count(); ++k) starts[k] = starts[k - 1] + d.accs[k - 1].rows();
    // order holds positions in at, not ACC indices, so that at[k] and replacements[k] can be
    // reached together after sorting. For at = {0, 2} it becomes {1, 0}, which handles ACC 2
    // before ACC 0.
    std::vector<std::size_t> order(at.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t p, std::size_t q) { return at[p] > at[q]; });
    // In the example above, ACC 2 is resized at row 5 and then ACC 0 at row 0. Taken the other way
    // round, growing ACC 0 from 2 to 4 rows would move ACC 2 to row 7 and make its start of 5
    // wrong.
    for (std::size_t k : order)
        d.sols.resize_acc_rows(starts[at[k]], d.accs[at[k]].rows(), replacements[k].rows());
    // This has to come after the loop, which reads the old row counts from the store and the new
    // ones from replacements, emptied by the move.
    d.accs.replace(at, std::move(replacements));
}

// New ACCs go to the end, so existing row numbers stay as they are and the solutions need only the
// number of rows added.
void append_accs(task_data& d, std::vector<acc> added) {
    // Counted first, because added gives up its contents to the store in the move below.
    int64_t rows = 0;
    for (const acc& a : added) rows += a.rows();
    d.accs.append(std::move(added));
    d.sols.add_acc_rows(rows);
}

// Runs body on one ACC after checking its index. The ACC is passed as a reference into the store,
// so body may change values in place through the task data but must not append or replace ACCs
// while it still uses the reference.
template <class Body>
int with_acc(ZRQtask_t task, const char* name, logged_args args, int64_t accidx, Body&& body) {
    return task_call(task, name, args, [&](zarqo::task& t) {
        require_acc(t.data, "accidx", accidx);
        body(t.data, t.data.accs[accidx]);
    });
}

}  // namespace

extern "C" {

int ZRQ_putmaxnumacc(ZRQtask_t task, int64_t maxnumacc) {
    return task_call(task, "ZRQ_putmaxnumacc", {{"maxnumacc", maxnumacc}}, [&](zarqo::task& t) {
        // The capacity is checked against the number of ACCs held before it is stored. It is only
        // a number: setting it reserves no memory, and appending past it raises it.
        require_capacity("maxnumacc", maxnumacc, t.data.accs.count());
        t.data.accs.set_capacity(maxnumacc);
    });
}

int ZRQ_appendacc(ZRQtask_t task, int64_t domidx, int64_t numafeidx, const int64_t* afeidxlist, const double* b) {
    return task_call(task, "ZRQ_appendacc",
                     {{"domidx", domidx}, {"numafeidx", numafeidx}, {"afeidxlist", afeidxlist}, {"b", b}},
                     [&](zarqo::task& t) {
                         // One ACC is handled as a list of length 1 by passing the address of
                         // domidx. gather_accs finishes its checks before append_accs starts to
                         // change the task.
                         append_accs(t.data, gather_accs(t.data, "domidx", 1, &domidx, numafeidx,
                                                         afe_list(afeidxlist), b));
                     });
}

int ZRQ_appendaccs(ZRQtask_t task, int64_t numaccs, const int64_t* domidxs, int64_t numafeidx,
                   const int64_t* afeidxlist, const double* b) {
    return task_call(task, "ZRQ_appendaccs",
                     {{"numaccs", numaccs}, {"domidxs", domidxs}, {"numafeidx", numafeidx},
                      {"afeidxlist", afeidxlist}, {"b", b}},
                     [&](zarqo::task& t) {
                         append_accs(t.data, gather_accs(t.data, "domidxs", numaccs, domidxs, numafeidx,
                                                         afe_list(afeidxlist), b));
                     });
}

int ZRQ_appendaccseq(ZRQtask_t task, int64_t domidx, int64_t numafeidx, int64_t afeidxfirst, const double* b) {
    return task_call(task, "ZRQ_appendaccseq",
                     {{"domidx", domidx}, {"numafeidx", numafeidx}, {"afeidxfirst", afeidxfirst}, {"b", b}},
                     [&](zarqo::task& t) {
                         append_accs(t.data,
                                     gather_accs(t.data, "domidx", 1, &domidx, numafeidx, afe_run(afeidxfirst), b));
                     });
}

int ZRQ_appendaccsseq(ZRQtask_t task, int64_t numaccs, const int64_t* domidxs, int64_t numafeidx,
                      int64_t afeidxfirst, const double* b) {
    return task_call(task, "ZRQ_appendaccsseq",
                     {{"numaccs", numaccs}, {"domidxs", domidxs}, {"numafeidx", numafeidx},
                      {"afeidxfirst", afeidxfirst}, {"b", b}},
                     [&](zarqo::task& t) {
                         // The run continues across the ACCs instead of starting again at
                         // afeidxfirst for each one.
                         append_accs(t.data, gather_accs(t.data, "domidxs", numaccs, domidxs, numafeidx,
                                                         afe_run(afeidxfirst), b));
                     });
}

int ZRQ_putacc(ZRQtask_t task, int64_t accidx, int64_t domidx, int64_t numafeidx, const int64_t* afeidxlist,
               const double* b) {
    return task_call(task, "ZRQ_putacc",
                     {{"accidx", accidx}, {"domidx", domidx}, {"numafeidx", numafeidx}, {"afeidxlist", afeidxlist},
                      {"b", b}},
                     [&](zarqo::task& t) {
                         // The index is checked here because replace_accs uses it directly to look
                         // up row starts and sizes.
                         require_acc(t.data, "accidx", accidx);
                         // The new domain may have another dimension than the old one; the rows of
                         // all later ACCs are then renumbered by the difference.
                         replace_accs(t.data, "accidx", {accidx},
                                      gather_accs(t.data, "domidx", 1, &domidx, numafeidx, afe_list(afeidxlist), b));
                     });
}

int ZRQ_putacclist(ZRQtask_t task, int64_t numaccs, const int64_t* accidxs, const int64_t* domidxs,
                   int64_t numafeidx, const int64_t* afeidxlist, const double* b) {
    return task_call(task, "ZRQ_putacclist",
                     {{"numaccs", numaccs}, {"accidxs", accidxs}, {"domidxs", domidxs}, {"numafeidx", numafeidx},
                      {"afeidxlist", afeidxlist}, {"b", b}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_count("numaccs", numaccs);
                         require_array("accidxs", accidxs, numaccs);
                         // Every index is checked before anything is gathered or replaced, so one
                         // bad entry leaves all the listed ACCs untouched.
                         for (int64_t k = 0; k < numaccs; ++k) require_acc(d, "accidxs", accidxs[k]);
                         std::vector<acc> replacements =
                             gather_accs(d, "domidxs", numaccs, domidxs, numafeidx, afe_list(afeidxlist), b);
                         // The k-th index goes with the k-th domain and its share of the rows, so
                         // accidxs need not be sorted.
                         replace_accs(d, "accidxs", std::vector<int64_t>(accidxs, accidxs + numaccs),
                                      std::move(replacements));
                     });
}

int ZRQ_putaccb(ZRQtask_t task, int64_t accidx, int64_t lengthb, const double* b) {
    return with_acc(task, "ZRQ_putaccb", {{"accidx", accidx}, {"lengthb", lengthb}, {"b", b}}, accidx,
                    [&](task_data& d, const acc& a) {
                        // put_b copies as many values as the ACC has rows and never sees lengthb,
                        // so the match is required here. It is required for a null b too, which
                        // sets all the values to zero.
                        if (lengthb != a.rows())
                            fail(ZRQ_RES_ERR_SIZE, "ACC %lld has %lld rows; lengthb is %lld.",
                                 static_cast<long long>(accidx), static_cast<long long>(a.rows()),
                                 static_cast<long long>(lengthb));
                        d.accs.put_b(accidx, b);
                    });
}

int ZRQ_putaccbj(ZRQtask_t task, int64_t accidx, int64_t j, double bj) {
    return with_acc(task, "ZRQ_putaccbj", {{"accidx", accidx}, {"j", j}, {"bj", bj}}, accidx,
                    [&](task_data& d, const acc& a) {
                        // j counts within this ACC from 0, not among the rows of all ACCs.
                        require_index("j", j, a.rows());
                        d.accs.put_b(accidx, j, bj);
                    });
}

int ZRQ_getnumacc(ZRQtask_t task, int64_t* numacc) {
    return task_call(task, "ZRQ_getnumacc", {{"numacc", numacc}},
                     [&](zarqo::task& t) { put(numacc, t.data.accs.count()); });
}

int ZRQ_getaccntot(ZRQtask_t task, int64_t* accntot) {
    return task_call(task, "ZRQ_getaccntot", {{"accntot", accntot}},
                     [&](zarqo::task& t) { put(accntot, t.data.accs.rows()); });
}

int ZRQ_getaccn(ZRQtask_t task, int64_t accidx, int64_t* accn) {
    return with_acc(task, "ZRQ_getaccn", {{"accidx", accidx}, {"accn", accn}}, accidx,
                    [&](const task_data&, const acc& a) { put(accn, a.rows()); });
}

int ZRQ_getaccdomain(ZRQtask_t task, int64_t accidx, int64_t* domidx) {
    return with_acc(task, "ZRQ_getaccdomain", {{"accidx", accidx}, {"domidx", domidx}}, accidx,
                    [&](const task_data&, const acc& a) { put(domidx, a.domain); });
}

int ZRQ_getaccafeidxlist(ZRQtask_t task, int64_t accidx, int64_t* afeidxlist) {
    return with_acc(task, "ZRQ_getaccafeidxlist", {{"accidx", accidx}, {"afeidxlist", afeidxlist}}, accidx,
                    [&](const task_data&, const acc& a) {
                        // The caller's array needs room for the number of rows that ZRQ_getaccn
                        // reports.
                        if (afeidxlist) std::copy(a.afe.begin(), a.afe.end(), afeidxlist);
                    });
}

int ZRQ_getaccb(ZRQtask_t task, int64_t accidx, double* b) {
    return with_acc(task, "ZRQ_getaccb", {{"accidx", accidx}, {"b", b}}, accidx, [&](const task_data&, const acc& a) {
        if (b) std::copy(a.b.begin(), a.b.end(), b);
    });
}

int ZRQ_getaccs(ZRQtask_t task, int64_t* domidxlist, int64_t* afeidxlist, double* b) {
    return task_call(task, "ZRQ_getaccs", {{"domidxlist", domidxlist}, {"afeidxlist", afeidxlist}, {"b", b}},
                     [&](zarqo::task& t) {
                         const acc_store& accs = t.data.accs;
                         // domidxlist takes one entry per ACC, whereas afeidxlist and b take one
                         // per row. For ACCs of 2 and 3 rows that is 2 entries against 5.
                         if (domidxlist)
                             for (int64_t k = 0; k < accs.count(); ++k) domidxlist[k] = accs[k].domain;
                         // The rows come out without marks between ACCs; the dimensions of the
                         // domains tell where each one ends. This is the same layout that
                         // ZRQ_appendaccs takes.
                         accs.for_each_row([&](int64_t row, int64_t afe, double bj) {
                             if (afeidxlist) afeidxlist[row] = afe;
                             if (b) b[row] = bj;
                         });
                     });
}

}  // extern "C"
