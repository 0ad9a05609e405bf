// barA and barC as block triplets: setting them and reading them back.
#include "psd_terms.hpp"

using namespace zarqo;

namespace {

// Argument names handed to gather_blocks along with the arrays. The constraint index has no place
// among them, so subi is checked by the code that sets barA itself.
constexpr block_names bara_names{"subj", "subk", "subl", "valijkl"};
constexpr block_names barc_names{"subj", "subk", "subl", "valjkl"};

// The room is checked before num is written, so a call with too little room leaves num as it was.
// Both readers call it ahead of write_all, which is not told maxnum.
void require_room(int64_t maxnum, const block_triplets<int32_t>& blocks, int64_t* num) {
    require_space(maxnum, blocks.count());
    put(num, blocks.count());
}

}  // namespace

extern "C" {

int ZRQ_putbarablocktriplet(ZRQtask_t task, int64_t num, const int32_t* subi, const int32_t* subj,
                            const int32_t* subk, const int32_t* subl, const double* valijkl) {
    return task_call(task, "ZRQ_putbarablocktriplet",
                     {{"num", num}, {"subi", subi}, {"subj", subj}, {"subk", subk}, {"subl", subl},
                      {"valijkl", valijkl}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_count("num", num);
                         require_array("subi", subi, num);
                         // The whole list is gathered and checked before the first put, so a bad
                         // item anywhere in it leaves the stored triplets unchanged. The callback
                         // turns a list position into a row number and checks that row on the way,
                         // which lets barA and barC share gather_blocks.
                         const auto given = gather_blocks<int32_t>(
                             d, bara_names, num,
                             [&](int64_t k) {
                                 require_index("subi", subi[k], d.numcon);
                                 return subi[k];
                             },
                             subj, subk, subl, valijkl);
                         // Nothing is cleared beforehand: only the places named in the list are
                         // handed to put. The weighted sums in d.bars.a are a separate form and
                         // are not touched.
                         for (const auto& [p, v] : given) d.bars.a_blocks.put(p, v);
                     });
}

int ZRQ_putbarcblocktriplet(ZRQtask_t task, int64_t num, const int32_t* subj, const int32_t* subk,
                            const int32_t* subl, const double* valjkl) {
    return task_call(task, "ZRQ_putbarcblocktriplet",
                     {{"num", num}, {"subj", subj}, {"subk", subk}, {"subl", subl}, {"valjkl", valjkl}},
                     [&](zarqo::task& t) {
                         task_data& d = t.data;
                         require_count("num", num);
                         // barC has no row argument, so the callback ignores the position and
                         // returns objective_row for each item. The triplets are thus keyed as in
                         // barA, with row 0 throughout.
                         const auto given = gather_blocks<int32_t>(
                             d, barc_names, num, [](int64_t) { return bar_store::objective_row; }, subj, subk, subl,
                             valjkl);
                         for (const auto& [p, v] : given) d.bars.c_blocks.put(p, v);
                     });
}

// Counts block triplets only; the weighted-sum entries of barA are counted by ZRQ_getnumbaranz.
// The result is the smallest maxnum that suits ZRQ_getbarablocktriplet, as long as the triplets do
// not change in between.
int ZRQ_getnumbarablocktriplets(ZRQtask_t task, int64_t* num) {
    return task_call(task, "ZRQ_getnumbarablocktriplets", {{"num", num}},
                     [&](zarqo::task& t) { put(num, t.data.bars.a_blocks.count()); });
}

int ZRQ_getnumbarcblocktriplets(ZRQtask_t task, int64_t* num) {
    return task_call(task, "ZRQ_getnumbarcblocktriplets", {{"num", num}},
                     [&](zarqo::task& t) { put(num, t.data.bars.c_blocks.count()); });
}

int ZRQ_getbarablocktriplet(ZRQtask_t task, int64_t maxnum, int64_t* num, int32_t* subi, int32_t* subj,
                            int32_t* subk, int32_t* subl, double* valijkl) {
    return task_call(task, "ZRQ_getbarablocktriplet",
                     {{"maxnum", maxnum}, {"num", num}, {"subi", subi}, {"subj", subj}, {"subk", subk},
                      {"subl", subl}, {"valijkl", valijkl}},
                     [&](zarqo::task& t) {
                         const block_triplets<int32_t>& blocks = t.data.bars.a_blocks;
                         require_room(maxnum, blocks, num);
                         // Writes as many items as require_room has just reported, so each array
                         // given must have room for that count.
                         blocks.write_all(subi, subj, subk, subl, valijkl);
                     });
}

int ZRQ_getbarcblocktriplet(ZRQtask_t task, int64_t maxnum, int64_t* num, int32_t* subj, int32_t* subk,
                            int32_t* subl, double* valjkl) {
    return task_call(task, "ZRQ_getbarcblocktriplet",
                     {{"maxnum", maxnum}, {"num", num}, {"subj", subj}, {"subk", subk}, {"subl", subl},
                      {"valjkl", valjkl}},
                     [&](zarqo::task& t) {
                         const block_triplets<int32_t>& blocks = t.data.bars.c_blocks;
                         require_room(maxnum, blocks, num);
                         // The row position gets nullptr because the rows of barC are all
                         // objective_row, and the caller has no array for them.
                         blocks.write_all(nullptr, subj, subk, subl, valjkl);
                     });
}

}  // extern "C"
