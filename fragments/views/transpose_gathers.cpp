// Putting the entries of a view produced out of order back in order: the
// caller sorts an identity permutation by the new linear indices, then
// gathers the pattern and the native indices through it.
#include "../index/radix_pass.hpp"

namespace fragments {
namespace {

void identity_permutation(int n, i64 perm) { write_identity(perm, n); }

// to[k] = from[perm[k]] for k = 0 .. n-1; `to` and `from` are distinct.
void gather_through(i64 to, i64 from, i64 perm, int64_t n) {
    for (int64_t k = 0; k < n; ++k) to[k] = from[perm[k]];
}

void gather_pattern(int n, i64 perm, i64 rsp, i64 sp) { gather_through(sp, rsp, perm, n); }
void gather_native_indices(int n, i64 nidxs, i64 perm, i64 rnidxs) { gather_through(nidxs, rnidxs, perm, n); }

}  // namespace

FRAGMENTS_KERNEL(identity_permutation, "perm", 152);
FRAGMENTS_KERNEL(gather_pattern, "perm rsp sp", 166);
FRAGMENTS_KERNEL(gather_native_indices, "nidxs perm rnidxs", 165);

}  // namespace fragments
