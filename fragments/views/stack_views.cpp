// Stacking of variable views along an axis d: the operands' shapes
// extended with 1 to a common number of axes, tested against the result
// shape and totalled along d; inner and outer sizes and offsets; and the
// operands' patterns, laid one after another, remapped in place into the
// result's row-major numbering. Along d = 0 the runs follow one another in
// order; along any other axis they interleave and the caller sorts them
// with the axis radix sort.
#include <algorithm>

#include "../index/shapes.hpp"

namespace fragments {
namespace {

// ---- shared rules ------------------------------------------------------------

// Linear index e of an operand of size f along d, at offset o along d, in
// the result of size h along d with inner size b (64-bit, truncating):
// inner part, coordinate along d moved by o, outer part spread by h.
constexpr int64_t stacked_index(int64_t e, int64_t b, int64_t f, int64_t o, int64_t h) {
    const int64_t along = wrap_add64(e / b % f, o);
    return wrap_add64(e % b, wrap_mul64(b, wrap_add64(along, wrap_mul64(h, e / wrap_mul64(b, f)))));
}

// Every entry of a run of n from `run`, through fn.
template <class Fn>
void rewrite_run(i64 run, int64_t n, Fn fn) {
    for (int64_t i = 0; i < n; ++i) run[i] = fn(run[i]);
}

// ---- shapes and their extension with 1 --------------------------------------------

int largest_nd(int n, i32 nds, int seed) { return largest_entry(seed, nds, 0, n); }

void fill_shapes_table(int nops, int nd, i32_table shape) {
    for (int64_t k = 0; k < nops; ++k)
        for (int64_t j = 0; j < nd; ++j) shape(k, j) = 1;
}

void shape_into_table_row(int k, i32_table shape, i32 shpi) {
    for (int64_t j = 0; j < shpi.size; ++j) shape(k, j) = shpi[j];
}

void copy_whole_shape(i32 sh, i32 shape) { copy_slots(shape, sh, sh.size); }

// `sh` gives the length of the shape already copied.
void extend_shape_with_ones(int n, i32 sh, i32 shape) {
    for (int64_t j = sh.size; j < n; ++j) shape[j] = 1;
}

void copy_first_shape(int n, i32 rshape, i32 shape0) { copy_slots(rshape, shape0, n); }

void copy_operand_shape(int n, i32 rshape, i32 shapei) { copy_slots(rshape, shapei, n); }

void ones_between(int lo, int hi, i32 rshape) {
    for (int64_t j = lo; j < hi; ++j) rshape[j] = 1;
}

// ---- sizes, offsets and compatibility ----------------------------------------------

// The operand's size along d (1 without an axis d) into dimsizes[k] and
// the total; the flag ANDed with "the result has size 1 on every axis the
// operand lacks", d excepted. With same_other_axes, the compatibility test.
std::tuple<bool, int> size_along_axis(int d, bool flag, int total, i32 dimsizes, int k, int nd, i32 rshape,
                                      i32 shapei) {
    const int64_t own = shapei.size;
    const int32_t f = d < own ? shapei[d] : 1;
    dimsizes[k] = f;
    total = wrap_add32(total, f);
    for (int64_t j = own; j < nd; ++j)
        if (j != d) flag = flag && rshape[j] == 1;
    return {flag, total};
}

// The flag ANDed with "the operand agrees with the result on its own axes
// other than d".
bool same_other_axes(int d, bool flag, i32 rshape, i32 shapei) {
    for (int64_t j = 0; j < shapei.size; ++j)
        if (j != d) flag = flag && shapei[j] == rshape[j];
    return flag;
}

// rshape[d] += each shape's size along d, 1 for None or a shape of d axes
// or fewer. Every entry is viewed and tested before anything is written.
void add_sizes_along_axis(int d, int n, i32 rshape, i32_buffers shapes) {
    for (int64_t j = 0; j < n; ++j) {
        const i32& entry = shapes[j];
        rshape[d] = wrap_add32(rshape[d], entry.present && entry.size > d ? entry[d] : 1);
    }
}

int total_dim_sizes(int seed, int n, i32 sdims) { return entry_sum32(seed, sdims, 0, n); }

int total_numnz(int n, i32 numnz, int seed) { return entry_sum32(seed, numnz, 0, n); }

// seed times the sizes after axis d.
int inner_size(int seed, int d, i32 shape0) {
    return size_after32(seed, shape0, std::max<int64_t>(d, -1), shape0.size);
}

// seed times the sizes before axis d; axes beyond the shape count 1.
int outer_size(int seed, int d, i32 shape0) { return size_product32(seed, shape0, 0, std::min<int64_t>(d, shape0.size)); }

// offset[0] is the caller's.
void offsets_along_axis(int nops, i32 offset, i32 sdims) {
    for (int64_t k = 1; k < nops; ++k) offset[k] = wrap_add32(offset[k - 1], sdims[k - 1]);
}

// ---- remapping the stacked pattern -------------------------------------------------

// All runs from pos; operands with no stored elements are skipped.
int remap_stacked_runs(int rdimsize, int inner, int pos, int nops, i32 numnz, i32 offset, i64 rsp, i32 sdims) {
    int64_t at = pos;
    for (int64_t k = 0; k < nops; ++k) {
        const int64_t n = numnz[k];
        if (n <= 0) continue;
        const int64_t f = sdims[k], o = offset[k];
        rewrite_run(rsp.from(at), n, [&](int64_t e) { return stacked_index(e, inner, f, o, rdimsize); });
        at += n;
    }
    return static_cast<int32_t>(at);
}

// One run: remapped to offset `base` along d, or shifted by `base`.
// Returns the base of the next operand: base + its size along d, or base
// + its element count.
int64_t remap_or_shift_run(int remap, int64_t inner, int rdimsize, i32 dimsizes, int k, i64 itemsizes, int n,
                           int pos, int64_t base, i64 sp) {
    const i64 run = sp.from(pos);
    if (remap) {
        const int64_t f = dimsizes[k];
        rewrite_run(run, n, [&](int64_t e) { return stacked_index(e, inner, f, base, rdimsize); });
        return wrap_add64(base, f);
    }
    rewrite_run(run, n, [&](int64_t e) { return wrap_add64(e, base); });
    return wrap_add64(base, itemsizes[k]);
}

int shift_run(int k, int pos, int64_t delta, i32 numnz, i64 rsp) {
    const int64_t n = numnz[k];
    if (n <= 0) return pos;
    rewrite_run(rsp.from(pos), n, [&](int64_t e) { return wrap_add64(e, delta); });
    return static_cast<int32_t>(pos + n);
}

}  // namespace

FRAGMENTS_KERNEL(largest_nd, "nds", 228);
FRAGMENTS_KERNEL(fill_shapes_table, "shape", 250);
FRAGMENTS_KERNEL(shape_into_table_row, "shape shpi", 252);
FRAGMENTS_KERNEL(copy_whole_shape, "sh shape", 225);
FRAGMENTS_KERNEL(extend_shape_with_ones, "sh shape", 226);
FRAGMENTS_KERNEL(copy_first_shape, "rshape shape0", 229);
FRAGMENTS_KERNEL(copy_operand_shape, "rshape shapei", 291);
FRAGMENTS_KERNEL(ones_between, "rshape", 230, 213);

FRAGMENTS_KERNEL(size_along_axis, "dimsizes rshape shapei", 293);
FRAGMENTS_KERNEL(same_other_axes, "rshape shapei", 292);
FRAGMENTS_KERNEL(add_sizes_along_axis, "rshape shapes", 231);
FRAGMENTS_KERNEL(total_dim_sizes, "sdims", 233);
FRAGMENTS_KERNEL(total_numnz, "numnz", 251, 227);
FRAGMENTS_KERNEL(inner_size, "shape0", 234);
FRAGMENTS_KERNEL(outer_size, "shape0", 232);
FRAGMENTS_KERNEL(offsets_along_axis, "offset sdims", 236);

FRAGMENTS_KERNEL(remap_stacked_runs, "numnz offset rsp sdims", 238);
FRAGMENTS_KERNEL(remap_or_shift_run, "dimsizes itemsizes sp", 297);
FRAGMENTS_KERNEL(shift_run, "numnz rsp", 235);

}  // namespace fragments
