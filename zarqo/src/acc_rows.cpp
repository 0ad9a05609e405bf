// The affine expressions as the ACC rows see them: F, g and the barF
// block triplets of each row's AFE, read from the AFE store when asked,
// the rows numbered 0 ... accntot - 1 in the order of ZRQ_getaccs.
#include "entries.hpp"

using namespace zarqo;

namespace {

// An AFE that several rows name counts once for each of them. With rows over AFEs 4, 4 and 7,
// holding 2 and 3 nonzeros, the count is 2 + 2 + 3 = 7, which is the number of triplets
// ZRQ_getaccftrip writes.
int64_t f_nonzeros(const task_data& d) {
    int64_t n = 0;
    d.accs.for_each_row([&](int64_t, int64_t afe, double) { n += d.afes.f.row_nonzeros(afe); });
    return n;
}

// Counts by row as f_nonzeros does, so the block triplets of a shared AFE are repeated for each
// row naming it.
int64_t barf_blocks(const task_data& d) {
    int64_t n = 0;
    d.accs.for_each_row([&](int64_t, int64_t afe, double) { n += d.afes.barf_blocks.row_count(afe); });
    return n;
}

}  // namespace

extern "C" {

int ZRQ_getaccfnumnz(ZRQtask_t task, int64_t* accfnumnz) {
    return task_call(task, "ZRQ_getaccfnumnz", {{"accfnumnz", accfnumnz}},
                     [&](zarqo::task& t) { put(accfnumnz, f_nonzeros(t.data)); });
}

int ZRQ_getaccftrip(ZRQtask_t task, int64_t* frow, int32_t* fcol, double* fval) {
    // The caller sizes the arrays by ZRQ_getaccfnumnz, since no length is passed in and none is
    // checked.
    return task_call(task, "ZRQ_getaccftrip", {{"frow", frow}, {"fcol", fcol}, {"fval", fval}}, [&](zarqo::task& t) {
        const f_store& f = t.data.afes.f;
        int64_t k = 0;
        t.data.accs.for_each_row([&](int64_t row, int64_t afe, double) {
            const int32_t n = f.row_nonzeros(afe);
            // k is where this row's entries start. Rows with 2, 0 and 3 nonzeros write at 0, 2 and
            // 2, and frow becomes 0 0 2 2 2: the number of the ACC row, not the index of its AFE.
            f.write_row(afe, at(fcol, k), at(fval, k));
            if (frow) std::fill_n(frow + k, n, row);
            k += n;
        });
    });
}

int ZRQ_getaccgvector(ZRQtask_t task, double* g) {
    return task_call(task, "ZRQ_getaccgvector", {{"g", g}}, [&](zarqo::task& t) {
        if (!g) return;
        // This is the plain g of the row's AFE, with the row's b not subtracted; g needs room for
        // one value per ACC row.
        t.data.accs.for_each_row([&](int64_t row, int64_t afe, double) { g[row] = t.data.afes.g[afe]; });
    });
}

int ZRQ_getaccbarfnumblocktriplets(ZRQtask_t task, int64_t* maxnumtrip) {
    return task_call(task, "ZRQ_getaccbarfnumblocktriplets", {{"maxnumtrip", maxnumtrip}},
                     [&](zarqo::task& t) { put(maxnumtrip, barf_blocks(t.data)); });
}

int ZRQ_getaccbarfblocktriplet(ZRQtask_t task, int64_t maxnumtrip, int64_t* numtrip, int64_t* acc_afe,
                               int32_t* bar_var, int32_t* blk_row, int32_t* blk_col, double* blk_val) {
    return task_call(task, "ZRQ_getaccbarfblocktriplet",
                     {{"maxnumtrip", maxnumtrip}, {"numtrip", numtrip}, {"acc_afe", acc_afe}, {"bar_var", bar_var},
                      {"blk_row", blk_row}, {"blk_col", blk_col}, {"blk_val", blk_val}},
                     [&](zarqo::task& t) {
                         const task_data& d = t.data;
                         const int64_t total = barf_blocks(d);
                         // The room is checked against the full count before the first write,
                         // because the loops below fill the arrays without looking at maxnumtrip.
                         require_space(maxnumtrip, total);
                         int64_t k = 0;
                         d.accs.for_each_row([&](int64_t row, int64_t afe, double) {
                             d.afes.barf_blocks.for_each_in_row(
                                 afe, [&](int32_t barvar, int32_t subk, int32_t subl, double value) {
                                     // Despite its name, acc_afe receives the ACC row number; the
                                     // AFE index serves only to find the blocks.
                                     if (acc_afe) acc_afe[k] = row;
                                     if (bar_var) bar_var[k] = barvar;
                                     if (blk_row) blk_row[k] = subk;
                                     if (blk_col) blk_col[k] = subl;
                                     if (blk_val) blk_val[k] = value;
                                     // k advances even when some or all arrays are null, so the
                                     // arrays that are given stay aligned with each other.
                                     ++k;
                                 });
                         });
                         put(numtrip, total);
                     });
}

}  // extern "C"
