// One merge step of a merge sort of entry numbers by int32 keys: the runs
// src[lo, mid) and src[mid, hi), each ascending by vals[entry], merged into
// tgt[lo, hi). On equal keys the second run's item goes first.
#include "common.hpp"

namespace fragments {
namespace {

void merge_runs(int lo, int mid, int hi, i32 src, i32 tgt, i32 vals) {
    int64_t out = lo, first = lo, second = mid;
    const int64_t first_end = mid, second_end = hi;
    while (first < first_end && second < second_end)
        tgt[out++] = vals[src[first]] < vals[src[second]] ? src[first++] : src[second++];
    while (first < first_end) tgt[out++] = src[first++];
    while (second < second_end) tgt[out++] = src[second++];
}

}  // namespace

FRAGMENTS_KERNEL(merge_runs, "src tgt vals", 129);

}  // namespace fragments
