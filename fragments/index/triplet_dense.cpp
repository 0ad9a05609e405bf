// Constant matrices between triplet and dense form: triplets scattered into
// a dense row-major array, dense elements listed as triplets (zeros
// included) or as a full pattern, and a row-major block copied into
// column-major order with a leading dimension.
#include "common.hpp"

namespace fragments {
namespace {

// visit(i, j) over an nrow x ncol matrix in row-major order; nothing when
// either count is 0 or less.
template <class Visit>
void for_each_cell(int nrow, int ncol, Visit visit) {
    if (nrow <= 0 || ncol <= 0) return;
    for (int64_t i = 0; i < nrow; ++i)
        for (int64_t j = 0; j < ncol; ++j) visit(i, j);
}

// r[ncol * subi[k] + subj[k]] = val[k] for every entry of subi, the
// position in 64 bits; the last of several triplets at one position wins.
void scatter_to_dense(int ncol, f64 r, i32 subi, i32 subj, f64 val) {
    for (int64_t k = 0; k < subi.size; ++k) r[wrap_add64(wrap_mul64(ncol, subi[k]), subj[k])] = val[k];
}

// Appends (i, j) for every element of a full nrow x ncol matrix.
int append_dense_pattern(int nrow, int ncol, int nnz, i32 subi, i32 subj) {
    int64_t count = nnz;
    for_each_cell(nrow, ncol, [&](int64_t i, int64_t j) {
        subi[count] = static_cast<int32_t>(i);
        subj[count] = static_cast<int32_t>(j);
        ++count;
    });
    return wrap_to_int32(count);
}

// The block of data from pos, row-major, to newdata[i + j * ld]; the block
// always starts at newdata[0], so consecutive calls overwrite one block
// while the read position advances. Returns the read position after it.
int to_column_major(f64 data, int nrow, int ncol, f64 newdata, int pos, int ld) {
    const f64 block = data.from(pos);
    for_each_cell(nrow, ncol, [&](int64_t i, int64_t j) { newdata[i + j * ld] = block[i * ncol + j]; });
    if (nrow <= 0 || ncol <= 0) return pos;
    return wrap_to_int32(pos + int64_t{nrow} * ncol);
}

// Every element of data as a triplet, appended from slot nnz.
int append_dense_triplets(f64_table data, int nrow, int ncol, int nnz, i32 subi, i32 subj, f64 val) {
    int64_t count = nnz;
    for_each_cell(nrow, ncol, [&](int64_t i, int64_t j) {
        subi[count] = static_cast<int32_t>(i);
        subj[count] = static_cast<int32_t>(j);
        val[count] = data(i, j);
        ++count;
    });
    return wrap_to_int32(count);
}

// Every element of mx as a triplet at slot i * ncol + j.
void dense_triplets(int nrow, int ncol, i32 msubi, i32 msubj, f64 mval, f64_table mx) {
    for_each_cell(nrow, ncol, [&](int64_t i, int64_t j) {
        const int64_t slot = i * ncol + j;
        msubi[slot] = static_cast<int32_t>(i);
        msubj[slot] = static_cast<int32_t>(j);
        mval[slot] = mx(i, j);
    });
}

}  // namespace

FRAGMENTS_KERNEL(scatter_to_dense, "r subi subj val", 638);
FRAGMENTS_KERNEL(append_dense_pattern, "subi subj", 633);
FRAGMENTS_KERNEL(to_column_major, "data newdata", 632);
FRAGMENTS_KERNEL(append_dense_triplets, "data subi subj val", 629);
FRAGMENTS_KERNEL(dense_triplets, "msubi msubj mval mx", 580, 579, 578);

}  // namespace fragments
