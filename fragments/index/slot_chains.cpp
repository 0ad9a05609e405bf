// Slot chains: doubly linked lists of int32 slot numbers kept in the
// caller's next and prev arrays (-1 marks a tail or a head). The caller
// holds each chain's head, tail and count; these kernels link ranges of
// slots, walk and collect runs, and splice a run to the front of another
// chain. Nothing is tested: every slot named or reached must exist.
#include "common.hpp"

namespace fragments {
namespace {

// Links slots lo .. hi-1 in increasing order; the two ends (prev[lo] and
// next[hi-1]) are not written.
void link_range(i32 next, i32 prev, int64_t lo, int64_t hi) {
    for (int64_t k = lo; k < hi - 1; ++k) {
        next[k] = static_cast<int32_t>(k + 1);
        prev[k + 1] = static_cast<int32_t>(k);
    }
}

void link_first_slots(int n, i32 next, i32 prev) { link_range(next, prev, 0, n); }

void link_slot_range(int lo, int hi, i32 next, i32 prev) { link_range(next, prev, lo, hi); }

// The slot steps links after s.
int32_t follow(i32 next, int32_t s, int64_t steps) {
    for (int64_t k = 0; k < steps; ++k) s = next[s];
    return s;
}

// The last slot of the run of n slots from start.
int last_of_run(int start, i32 next, int n) { return follow(next, start, int64_t{n} - 1); }

// The last slot of the run and the largest slot reached on the way; the
// start slot itself is not compared.
std::tuple<int, int> last_and_largest(int start, int maxslot, i32 next, int n) {
    for (int64_t k = 1; k < n; ++k) {
        start = next[start];
        if (maxslot < start) maxslot = start;
    }
    return {start, maxslot};
}

// The n slots of the run from start into target from pos; next is read
// n - 1 times, so the run may end its chain.
void collect_run(int start, i32 next, int n, int pos, i32 target) {
    if (n <= 0) return;
    const i32 to = target.from(pos);
    int32_t s = start;
    to[0] = s;
    for (int64_t k = 1; k < n; ++k) to[k] = s = next[s];
}

// The same, reading next n times; returns the slot after the run (negative
// when the run ends its chain).
int collect_run_and_follow(int start, i32 next, int n, int pos, i32 target) {
    const i32 to = target.from(pos);
    int32_t s = start;
    for (int64_t k = 0; k < n; ++k) {
        to[k] = s;
        s = next[s];
    }
    return s;
}

// Moves the run of n slots from start out of its chain to the front of the
// destination chain. Returns (dsthead, srchead, dsttail, dstcount); the
// source's tail and count are the caller's to mend, and prev[start] is
// overwritten.
std::tuple<int, int, int, int> splice_to_front(int dsthead, int srchead, int start, int dsttail, i32 next,
                                               int dstcount, int n, i32 prev) {
    const int32_t last = follow(next, start, int64_t{n} - 1);
    const int32_t before = prev[start], after = next[last];
    if (before < 0) {
        srchead = after;
    } else {
        next[before] = after;
    }
    if (after >= 0) prev[after] = before;
    prev[start] = -1;
    next[last] = dsthead;
    if (dsthead >= 0) prev[dsthead] = last;
    dsthead = start;
    if (dsttail < 0) dsttail = last;
    return {dsthead, srchead, dsttail, wrap_add32(dstcount, n)};
}

}  // namespace

FRAGMENTS_KERNEL(link_first_slots, "next prev", 639);
FRAGMENTS_KERNEL(link_slot_range, "next prev", 645);
FRAGMENTS_KERNEL(last_of_run, "next", 644);
FRAGMENTS_KERNEL(last_and_largest, "next", 643);
FRAGMENTS_KERNEL(collect_run, "next target", 642);
FRAGMENTS_KERNEL(collect_run_and_follow, "next target", 641);
FRAGMENTS_KERNEL(splice_to_front, "next prev", 640);

}  // namespace fragments
