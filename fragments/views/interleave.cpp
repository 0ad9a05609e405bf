// Index sets built as one int32 array holding a first set followed by a
// second, and the interleave of n int32 index arrays of one item shape
// into the element-major index array of a constraint block.
#include "../index/common.hpp"

namespace fragments {
namespace {

void copy_first_set(i32 r, i32 set1) { copy_slots(r, set1, set1.size); }

// set1 is read for its length only.
void copy_second_set(i32 r, i32 set1, i32 set2) { copy_slots(r.from(set1.size), set2, set2.size); }

const kernel_error bad_index_list{PyExc_ValueError, "Invalid array shape or type for argument 'nidxlist'"};

// con_nativeidxs[i * n + j] = nidxlist[j][i] over the size elements of the
// item shape (1 for nd <= 0). Every entry of nidxlist has been viewed and
// tested by the frame; each of the first n must be there, since there is
// nothing to read for None or past the list's end.
fallible<void> interleave(i32 con_nativeidxs, int n, int nd, i32_buffers nidxlist, i32 resshape) {
    for (int64_t j = 0; j < n; ++j)
        if (j >= nidxlist.size || !nidxlist[j].present) return bad_index_list;
    const int32_t size = size_product32(1, resshape, 0, nd);
    for (int64_t i = 0; i < size; ++i)
        for (int64_t j = 0; j < n; ++j) con_nativeidxs[i * n + j] = nidxlist[j][i];
    return {};
}

}  // namespace

FRAGMENTS_KERNEL(copy_first_set, "r set1", 274);
FRAGMENTS_KERNEL(copy_second_set, "r set1 set2", 275);
FRAGMENTS_KERNEL(interleave, "con_nativeidxs nidxlist resshape", 256);

}  // namespace fragments
