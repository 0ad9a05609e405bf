// Ordering the entries of every row (element) by native index, as a row
// permutation that the duplicate merge walks. Both sorts are stable: equal
// native indices keep their entry order.
#include <algorithm>
#include <utility>

#include "../frame/fragments.hpp"

namespace fragments {
namespace {

// One pass of a bottom-up merge sort over `length` items: runs of `width`
// items of src are merged pairwise into the same offsets of dst, the left
// run winning ties; a trailing run without a partner is copied.
template <class I32, class Key>
void merge_pass(const I32& src, const I32& dst, int64_t length, int64_t width, Key key) {
    int64_t start = 0;
    for (; start + width < length; start += 2 * width) {
        const int64_t middle = start + width, end = std::min(start + 2 * width, length);
        int64_t left = start, right = middle, out = start;
        while (left < middle && right < end)
            dst[out++] = key(src[left]) <= key(src[right]) ? src[left++] : src[right++];
        while (left < middle) dst[out++] = src[left++];
        while (right < end) dst[out++] = src[right++];
    }
    for (; start < length; ++start) dst[start] = src[start];
}

// Counting sort of entries s..e-1 whose keys lie in [lo, lo + span], with
// span below the row length: span + 2 counters.
template <class I32, class I64>
void counting_sort_row(const I64& key, const I32& order, const I32& counters, int64_t s, int64_t e, int64_t lo,
                       int64_t span) {
    for (int64_t c = 0; c <= span + 1; ++c) counters[c] = 0;
    for (int64_t k = s; k < e; ++k) ++counters[wrap_sub64(key[k], lo) + 1];
    for (int64_t c = 0; c <= span; ++c) counters[c + 1] += counters[c];
    for (int64_t k = s; k < e; ++k) order[s + counters[wrap_sub64(key[k], lo)]++] = static_cast<int32_t>(k);
}

// Rows up to this long whose keys are too spread out for the counting sort
// are sorted by rank, which beats the merge sort's passes there.
constexpr int64_t short_row = 16;

// Sort of a short row by rank: an entry's place is the number of entries
// that go before it, those with a smaller key and those with an equal key
// and a smaller offset. The comparisons carry no branch, so random keys
// cost no mispredictions. The scratch is left as the merge sort would use
// it, two buffers of the row's length: the identity in the first, the
// sorted offsets in the second.
template <class I32, class I64>
void rank_sort_row(const I64& key, const I32& order, const I32& scratch, int64_t s, int64_t length) {
    int64_t keys[short_row];
    int32_t offsets[short_row];
    for (int64_t j = 0; j < length; ++j) keys[j] = key[s + j];
    for (int64_t j = 0; j < length; ++j) {
        const int64_t k = keys[j];
        int64_t rank = 0;
        for (int64_t i = 0; i < j; ++i) rank += keys[i] <= k;
        for (int64_t i = j + 1; i < length; ++i) rank += keys[i] < k;
        offsets[rank] = static_cast<int32_t>(j);
    }
    const I32 identity = scratch, sorted = scratch.from(length);
    for (int64_t j = 0; j < length; ++j) {
        identity[j] = static_cast<int32_t>(j);
        sorted[j] = offsets[j];
        order[s + j] = static_cast<int32_t>(s + offsets[j]);
    }
}

// Merge sort of a row's entry offsets, ping-ponging between two scratch
// buffers of `length` slots each.
template <class I32, class I64>
void merge_sort_row(const I64& key, const I32& order, const I32& scratch, int64_t s, int64_t length) {
    I32 src = scratch, dst = scratch.from(length);
    for (int64_t j = 0; j < length; ++j) src[j] = static_cast<int32_t>(j);
    const auto key_of_offset = [&](int32_t offset) { return key[s + offset]; };
    for (int64_t width = 1; width < length; width *= 2) {
        merge_pass(src, dst, length, width, key_of_offset);
        std::swap(src, dst);
    }
    for (int64_t j = 0; j < length; ++j) order[s + j] = static_cast<int32_t>(s + src[j]);
}

// Each row's order into its slots of the permutation, by the row's length
// and key span.
template <class I32, class I64>
void sort_each_row(int64_t nelem, I64 key, I32 order, I32 rows, I32 scratch) {
    for (int64_t i = 0; i < nelem; ++i) {
        const int64_t s = rows[i], e = rows[i + 1], length = e - s;
        if (length <= 0) continue;
        if (length == 1) {
            order[s] = static_cast<int32_t>(s);
            continue;
        }
        if (length == 2) {
            const bool in_order = key[s] <= key[s + 1];
            order[s] = static_cast<int32_t>(in_order ? s : s + 1);
            order[s + 1] = static_cast<int32_t>(in_order ? s + 1 : s);
            continue;
        }
        int64_t lo = key[s], hi = key[s];
        for (int64_t k = s + 1; k < e; ++k) {
            lo = std::min(lo, key[k]);
            hi = std::max(hi, key[k]);
        }
        // The span taken unsigned is exact for any two int64 keys.
        const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
        if (span < static_cast<uint64_t>(length))
            counting_sort_row(key, order, scratch, s, e, lo, static_cast<int64_t>(span));
        else if (length <= short_row)
            rank_sort_row(key, order, scratch, s, length);
        else
            merge_sort_row(key, order, scratch, s, length);
    }
}

// Writes each row's order into its slots of the permutation on the scratch
// stack. Scratch from xbuf: twice the longest row serves every row.
void sort_rows(int nelem, int nidxs, int perm, int ptr, i32 wi32, i64 wi64, int xbuf, i32 xi32) {
    with_unit_strides(
        [&](auto key, auto order, auto rows, auto scratch) { sort_each_row(nelem, key, order, rows, scratch); },
        wi64.from(nidxs), xi32.from(perm), wi32.from(ptr), xi32.from(xbuf));
}

// Numbers all entries 0..nnz-1 into the permutation on the operand stack,
// then merge-sorts each row's stretch of it, using the same offsets from
// permbuf as the second buffer.
void number_and_sort_rows(int nelem, int nidxs, int nnz, int perm, int permbuf, int ptr, i32 wi32, i64 wi64) {
    const i64 key = wi64.from(nidxs);
    const i32 order = wi32.from(perm), spare = wi32.from(permbuf), rows = wi32.from(ptr);
    for (int64_t j = 0; j < nnz; ++j) order[j] = static_cast<int32_t>(j);
    const auto key_of_entry = [&](int32_t entry) { return key[entry]; };
    for (int64_t i = 0; i < nelem; ++i) {
        const int64_t s = rows[i], length = rows[i + 1] - s;
        if (length < 2) continue;
        i32 src = order.from(s), dst = spare.from(s);
        bool sorted_in_spare = false;
        // floor(log2 length) + 1 passes; the last one may only copy.
        for (int64_t width = 1; width <= length; width *= 2) {
            merge_pass(src, dst, length, width, key_of_entry);
            std::swap(src, dst);
            sorted_in_spare = !sorted_in_spare;
        }
        if (sorted_in_spare)
            for (int64_t j = 0; j < length; ++j) order[s + j] = src[j];
    }
}

int longest_row(int maxlen, int nelem, int ptr, i32 wi32) {
    const i32 rows = wi32.from(ptr);
    for (int64_t i = 0; i < nelem; ++i) maxlen = std::max(maxlen, wrap_sub32(rows[i + 1], rows[i]));
    return maxlen;
}

}  // namespace

FRAGMENTS_KERNEL(sort_rows, "wi32 wi64 xi32", 391);
FRAGMENTS_KERNEL(number_and_sort_rows, "wi32 wi64", 392);
FRAGMENTS_KERNEL(longest_row, "wi32", 390);

}  // namespace fragments
