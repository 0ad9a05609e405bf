// Step kernels of the axis radix sort (radix_pass.hpp) over the stored
// elements of a sparse item, keyed by their linear indices: set A takes
// the bucket count of a pass as `nkeys`, set B reads it from the shape;
// and the whole pass keyed by one column of a multi-index table.
#include "radix_pass.hpp"
#include "shapes.hpp"

namespace fragments {
namespace {

// With no entries to visit, neither the shape nor the strides are read.
axis_digit digit_along(int d, int n, i32 shape, i64 strides, i64 keys) {
    if (n <= 0) return {keys, 1, 1};
    return {keys, strides[d], shape[d]};
}

// ---- set A -----------------------------------------------------------------

void identity_perm(i32 perm, int n) { write_identity(perm, n); }

void zero_buckets(int nkeys, i32 ptr) { zero_digit_buckets(ptr, nkeys); }

void count_axis_digits(int d, i32 ptr, int n, i32 rshape, i64 rstrides, i64 sp) {
    count_digits(ptr, n, digit_along(d, n, rshape, rstrides, sp));
}

void bucket_starts(int nkeys, i32 ptr) { running_sum(ptr, 0, nkeys); }

void scatter_axis_digits(int d, i32 perm, i32 perm2, i32 ptr, int n, i32 rshape, i64 rstrides, i64 sp) {
    scatter_by_digit(ptr, perm, perm2, n, digit_along(d, n, rshape, rstrides, sp));
}

// ---- set B -----------------------------------------------------------------

void identity_curperm(i32 curperm, int n) { write_identity(curperm, n); }

void zero_axis_buckets(int d, i32 ptr, required<i32> rshape) { zero_digit_buckets(ptr, rshape[d]); }

void count_rsp_digits(int d, i32 ptr, int n, i32 rshape, i64 rsp, i64 s) {
    count_digits(ptr, n, digit_along(d, n, rshape, s, rsp));
}

void axis_bucket_starts(int d, i32 ptr, required<i32> rshape) { running_sum(ptr, 0, rshape[d]); }

void scatter_rsp_digits(i32 curperm, int d, i32 ptr, int n, i32 rshape, i64 rsp, i64 s, i32 tgtperm) {
    scatter_by_digit(ptr, curperm, tgtperm, n, digit_along(d, n, rshape, s, rsp));
}

// s[nd-1] is the caller's.
void radix_strides(int nd, i32 rshape, i64 s) { row_major_strides(s, rshape, nd); }

// The largest axis size, at least seed: one pointer slot fewer than a pass needs.
int largest_axis(int seed, int nd, i32 rshape) { return largest_entry(seed, rshape, 0, nd); }

// ---- multi-index column pass -------------------------------------------------

// Pass ipass keys column nd-1-ipass: passes 0 .. nd-1 from the identity
// order the rows lexicographically, equal rows in table order.
void multi_index_column_pass(i32 curperm, int ipass, i32_table midxs, int n, int nd, i32 ptr, i32 shape,
                             i32 tgtperm) {
    const int64_t c = int64_t{nd} - 1 - ipass;
    counting_sort_pass(curperm, tgtperm, ptr, n, shape[c], [&](int64_t e) { return int64_t{midxs(e, c)}; });
}

}  // namespace

FRAGMENTS_KERNEL(identity_perm, "perm", 300);
FRAGMENTS_KERNEL(zero_buckets, "ptr", 301);
FRAGMENTS_KERNEL(count_axis_digits, "ptr rshape rstrides sp", 302);
FRAGMENTS_KERNEL(bucket_starts, "ptr", 303);
FRAGMENTS_KERNEL(scatter_axis_digits, "perm perm2 ptr rshape rstrides sp", 304);

FRAGMENTS_KERNEL(identity_curperm, "curperm", 237, 219, 66, 53);
FRAGMENTS_KERNEL(zero_axis_buckets, "ptr rshape", 241, 220);
FRAGMENTS_KERNEL(count_rsp_digits, "ptr rshape rsp s", 242, 221);
FRAGMENTS_KERNEL(axis_bucket_starts, "ptr rshape", 243, 222);
FRAGMENTS_KERNEL(scatter_rsp_digits, "curperm ptr rshape rsp s tgtperm", 244, 223);
FRAGMENTS_KERNEL(radix_strides, "rshape s", 240, 218);
FRAGMENTS_KERNEL(largest_axis, "rshape", 239);

FRAGMENTS_KERNEL(multi_index_column_pass, "curperm midxs ptr shape tgtperm", 67, 54);

}  // namespace fragments
