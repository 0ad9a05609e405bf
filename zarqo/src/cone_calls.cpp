// Appending, replacing, removing and reading the cones of a task.
#include "calls.hpp"

using namespace zarqo;

namespace {

// The total is read from the task at this point, so call it after the list has changed: adding 2
// cones to a task of 3 logs 5.
void log_count(const task& t, const char* what, int32_t n) {
    emit(t, ZRQ_STREAM_LOG, text("%s %d cone%s; the task has %d.\n", what, n, n == 1 ? "" : "s", t.data.cones.count()));
}

// Shared by the three append calls, which hand over cones already checked. The count is taken
// before the move, since the vector's contents are gone afterwards. The list is extended first
// because it can refuse the cones for exceeding the limit, and the solutions should gain entries
// only for cones that were accepted.
void append_cones(task& t, std::vector<cone> added) {
    const int32_t n = static_cast<int32_t>(added.size());
    t.data.cones.append(std::move(added));
    t.data.sols.add_cones(n);
    log_count(t, "Appended", n);
}

}  // namespace

extern "C" {

int ZRQ_appendcone(ZRQtask_t task, int32_t ct, double conepar, int32_t nummem, const int32_t* submem) {
    return task_call(task, "ZRQ_appendcone",
                     {{"ct", ct}, {"conepar", conepar}, {"nummem", nummem}, {"submem", submem}},
                     [&](zarqo::task& t) {
                         std::vector<cone> added;
                         // The cone is built and checked in full before the task changes, so a bad
                         // type, parameter, size or member leaves the list as it was.
                         added.push_back(make_cone(ct, conepar, nummem, submem, t.data.numvar));
                         append_cones(t, std::move(added));
                     });
}

int ZRQ_appendconeseq(ZRQtask_t task, int32_t ct, double conepar, int32_t nummem, int32_t j) {
    return task_call(task, "ZRQ_appendconeseq", {{"ct", ct}, {"conepar", conepar}, {"nummem", nummem}, {"j", j}},
                     [&](zarqo::task& t) {
                         std::vector<cone> added;
                         added.push_back(make_cone_seq(ct, conepar, nummem, j, t.data.numvar));
                         append_cones(t, std::move(added));
                     });
}

// Adds num cones whose members are consecutive variables, each cone starting where the one before
// it ended: j = 4 with nummem = {3, 2} gives members 4, 5, 6 and then 7, 8. A null conepar stands
// for 0 throughout, which the power cones refuse because their parameter must lie strictly between
// 0 and 1.
int ZRQ_appendconesseq(ZRQtask_t task, int32_t num, const int32_t* ct, const double* conepar, const int32_t* nummem,
                       int32_t j) {
    return task_call(task, "ZRQ_appendconesseq",
                     {{"num", num}, {"ct", ct}, {"conepar", conepar}, {"nummem", nummem}, {"j", j}},
                     [&](zarqo::task& t) {
                         require_count("num", num);
                         require_array("ct", ct, num);
                         require_array("nummem", nummem, num);
                         std::vector<cone> added;
                         added.reserve(num);
                         // Held in 64 bits so that a sum of sizes past the int32_t range stays
                         // exact and is refused by the index check in make_cone_seq instead of
                         // wrapping round.
                         int64_t first = j;
                         for (int32_t k = 0; k < num; ++k) {
                             added.push_back(make_cone_seq(ct[k], conepar ? conepar[k] : 0.0, nummem[k], first,
                                                           t.data.numvar));
                             // The size has just passed make_cone_seq, so it is at least 1 and the
                             // next cone starts beyond this one.
                             first += nummem[k];
                         }
                         // Reached only when all the cones were built; a failure at a later one
                         // adds none of the earlier ones.
                         append_cones(t, std::move(added));
                     });
}

int ZRQ_putcone(ZRQtask_t task, int32_t k, int32_t ct, double conepar, int32_t nummem, const int32_t* submem) {
    return task_call(task, "ZRQ_putcone",
                     {{"k", k}, {"ct", ct}, {"conepar", conepar}, {"nummem", nummem}, {"submem", submem}},
                     [&](zarqo::task& t) {
                         // Called only for its check. A bad k is thus reported before any fault in
                         // the new cone, which make_cone would otherwise find first.
                         t.data.cones.at(k);
                         t.data.cones.replace(k, make_cone(ct, conepar, nummem, submem, t.data.numvar));
                     });
}

int ZRQ_removecones(ZRQtask_t task, int32_t num, const int32_t* subset) {
    return task_call(task, "ZRQ_removecones", {{"num", num}, {"subset", subset}}, [&](zarqo::task& t) {
        // The marks are made against the count before removal, and the same marks then go to the
        // cone list, the names and the solutions, so that all three go on numbering the cones
        // alike.
        const std::vector<bool> marks = marked_subset(num, subset, t.data.cones.count());
        t.data.cones.remove(marks);
        t.data.names.of(item_kind::cone).remove(marks);
        t.data.sols.remove_cones(marks);
        log_count(t, "Removed", num);
    });
}

int ZRQ_getcone(ZRQtask_t task, int32_t k, int32_t* ct, double* conepar, int32_t* nummem, int32_t* submem) {
    return task_call(task, "ZRQ_getcone", {{"k", k}, {"submem", submem}}, [&](zarqo::task& t) {
        const cone& c = t.data.cones.at(k);
        put(ct, c.type);
        put(conepar, c.parameter);
        put(nummem, static_cast<int32_t>(c.members.size()));
        // The caller's array needs room for as many entries as the cone has members, which
        // ZRQ_getnumconemem or ZRQ_getconeinfo tells beforehand. With a null submem the members
        // are left out.
        if (submem) std::copy(c.members.begin(), c.members.end(), submem);
    });
}

int ZRQ_getconeinfo(ZRQtask_t task, int32_t k, int32_t* ct, double* conepar, int32_t* nummem) {
    return task_call(task, "ZRQ_getconeinfo", {{"k", k}}, [&](zarqo::task& t) {
        const cone& c = t.data.cones.at(k);
        put(ct, c.type);
        put(conepar, c.parameter);
        put(nummem, static_cast<int32_t>(c.members.size()));
    });
}

int ZRQ_getnumconemem(ZRQtask_t task, int32_t k, int32_t* nummem) {
    return task_call(task, "ZRQ_getnumconemem", {{"k", k}}, [&](zarqo::task& t) {
        put(nummem, static_cast<int32_t>(t.data.cones.at(k).members.size()));
    });
}

int ZRQ_getnumcone(ZRQtask_t task, int32_t* numcone) {
    return task_call(task, "ZRQ_getnumcone", {{"numcone", numcone}},
                     [&](zarqo::task& t) { put(numcone, t.data.cones.count()); });
}

int ZRQ_putmaxnumcone(ZRQtask_t task, int32_t maxnumcone) {
    return task_call(task, "ZRQ_putmaxnumcone", {{"maxnumcone", maxnumcone}}, [&](zarqo::task& t) {
        require_capacity("maxnumcone", maxnumcone, t.data.cones.count());
        // Only the number is stored and no memory is reserved. Reading it back gives the larger of
        // it and the cone count: after putting 5, a task grown to 8 cones reports 8.
        t.data.cones.set_capacity(maxnumcone);
    });
}

int ZRQ_getmaxnumcone(ZRQtask_t task, int32_t* maxnumcone) {
    return task_call(task, "ZRQ_getmaxnumcone", {{"maxnumcone", maxnumcone}},
                     [&](zarqo::task& t) { put(maxnumcone, t.data.cones.capacity()); });
}

int ZRQ_strtoconetype(ZRQtask_t task, const char* str, int32_t* conetype) {
    // The lookup uses no task data. It runs before conetype is written, so a null or unknown name
    // leaves the output untouched.
    return task_call(task, "ZRQ_strtoconetype", {{"str", str}},
                     [&](zarqo::task&) { put(conetype, cone_type_named(str)); });
}

}  // extern "C"
