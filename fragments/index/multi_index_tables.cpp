// Multi-indices and linear positions: table rows linearised in Horner or
// dot form, single indices unravelled, int32 index arrays picked by table
// rows, tables and position lists tested against a shape, box sizes.
//
// Rows of a table are its first dimension; the kernels that walk all
// columns take the second dimension. The range tests OR into the flag
// passed in, never stop early and never clear it.
#include "boxes.hpp"
#include "table_rows.hpp"

namespace fragments {
namespace {

// ---- linearising -------------------------------------------------------------

void ravel_table_rows(i32 dims_, i64 inst_, i32_table sub) {
    for (int64_t r = 0; r < sub.rows; ++r) inst_[r] = row_horner(sub, r, dims_, sub.cols);
}

// The Horner value of key[1 .. m) continued from lin: with lin = key[0],
// the linear index of the whole key.
int64_t continue_horner(i32 key, int64_t lin, i32 shape) {
    return horner(lin, shape, 1, key.size, [&](int64_t k) { return int64_t{key[k]}; });
}

// The first-axis-fastest position of (indexes[0], ..., indexes[nd-2], lin),
// value j of extent shape[j+1]: lin is folded in outermost and indexes[0]
// last. indexes[nd-1] and shape[0] are not read.
int64_t first_axis_fastest_position(i32 indexes, int64_t lin, int nd, i32 shape) {
    for (int64_t k = int64_t{nd} - 1; k >= 1; --k) lin = wrap_add64(wrap_mul64(lin, shape[k]), indexes[k - 1]);
    return lin;
}

int64_t row_offset(int row, int64_t lin, i32_table midxs, int nd, i64 strides) {
    return row_dot(lin, midxs, row, nd, strides);
}

// In 32 bits: only the low 32 bits of each stride take part.
int offset32(i32 idxa, int lin, int nd, i64 strides) {
    for (int64_t k = 0; k < nd; ++k) lin = wrap_add32(lin, wrap_mul32(idxa[k], wrap_to_int32(strides[k])));
    return lin;
}

// Adds into whatever sp holds: the caller chooses the base of each row.
void add_row_offsets(int n, int nd, i64 s, i64 sp, i32_table sparsity) {
    for (int64_t r = 0; r < n; ++r) sp[r] = row_dot(sp[r], sparsity, r, nd, s);
}

void pick_by_rows(i32 idxs, i32_table midxs, int nd, i32 nidxs, i64 strides) {
    for (int64_t r = 0; r < midxs.rows; ++r) idxs[r] = nidxs[row_dot(0, midxs, r, nd, strides)];
}

// ---- unravelling ----------------------------------------------------------------

inline auto coordinates_into(i32 c) {
    return [c](int64_t k, int64_t v) { c[k] = static_cast<int32_t>(v); };
}

// With no shape entries (None or empty) the whole index goes to res[0].
void unravel_into_res(int64_t lin, i32 res, i32 shape) {
    if (shape.size == 0) {
        res[0] = wrap_to_int32(lin);
        return;
    }
    unravel(lin, shape, shape.size, coordinates_into(res));
}

// Axes 1 .. nd-1 into k; the quotient left for axis 0 is the result.
int64_t unravel_inner_axes(i32 k, int nd, int64_t lin, i32 shape) {
    int64_t axis0 = lin;
    unravel(lin, shape, nd, [&](int64_t j, int64_t c) {
        if (j == 0) {
            axis0 = c;
        } else {
            k[j] = static_cast<int32_t>(c);
        }
    });
    return axis0;
}

// With no shape entries nothing is written.
void unravel_into_dest(i32 dest, int64_t lin, i32 shape) { unravel(lin, shape, shape.size, coordinates_into(dest)); }

// ---- range tests ------------------------------------------------------------------

// Every row and every column of the table against the extent of its column.
bool table_outside(bool bad, i32_table t, i32 extents) {
    for (int64_t r = 0; r < t.rows; ++r)
        for (int64_t c = 0; c < t.cols; ++c) bad = outside_extent(t(r, c), extents[c]) || bad;
    return bad;
}

bool table_outside_dims(i32 dims_, bool bad, i32_table sub) { return table_outside(bad, sub, dims_); }
bool table_outside_shape(bool bad, i32_table midxs, i32 shape) { return table_outside(bad, midxs, shape); }

// Positions along the first axis: every entry against shape[0] alone.
bool positions_outside_first_axis(i32 idxs, bool bad, i32 shape) {
    for (int64_t j = 0; j < idxs.size; ++j) bad = outside_extent(idxs[j], shape[0]) || bad;
    return bad;
}

// ---- box size -----------------------------------------------------------------------

int box_size_of(i32 firsta, i32 lasta, int nd, int seed) { return box_size32(seed, firsta, lasta, nd); }

}  // namespace

FRAGMENTS_KERNEL(ravel_table_rows, "dims_ inst_ sub", 613);
FRAGMENTS_KERNEL(continue_horner, "key shape", 269);
FRAGMENTS_KERNEL(first_axis_fastest_position, "indexes shape", 312, 311);
FRAGMENTS_KERNEL(row_offset, "midxs strides", 309, 308, 178, 177);
FRAGMENTS_KERNEL(offset32, "idxa strides", 258);
FRAGMENTS_KERNEL(add_row_offsets, "s sp sparsity", 577, 575);
FRAGMENTS_KERNEL(pick_by_rows, "idxs midxs nidxs strides", 307);
FRAGMENTS_KERNEL(unravel_into_res, "res shape", 272);
FRAGMENTS_KERNEL(unravel_inner_axes, "k shape", 271);
FRAGMENTS_KERNEL(unravel_into_dest, "dest shape", 270);
FRAGMENTS_KERNEL(table_outside_dims, "dims_ sub", 612);
FRAGMENTS_KERNEL(table_outside_shape, "midxs shape", 305, 174);
FRAGMENTS_KERNEL(positions_outside_first_axis, "idxs shape", 310, 179);
FRAGMENTS_KERNEL(box_size_of, "firsta lasta", 259);

}  // namespace fragments
