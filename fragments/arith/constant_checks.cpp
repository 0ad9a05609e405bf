// Range and order checks of the constant operands (triplet matrices,
// sparse tensors, sparse vectors). The products trust their operands; these
// checks are how a caller establishes that trust. They never raise and
// never write: findings come back combined with the flags passed in
// (`outofrange` and `unsorted` only ever set, `valid` only ever cleared),
// so several checks can run over one set of flags.
#include "../frame/fragments.hpp"

namespace fragments {
namespace {

// The row and column indices of a triplet matrix. Comparisons are 32-bit;
// a column is read only where the test needs it.
struct triplet_indices {
    i32 subi;
    i32 subj;

    bool out_of_range(int64_t e, int nrows, int ncols) const {
        const int32_t row = subi[e];
        if (row < 0 || row >= nrows) return true;
        const int32_t col = subj[e];
        return col >= ncols || col < 0;
    }

    // Entries e-1, e not strictly increasing in row-major order.
    bool out_of_order(int64_t e) const {
        const int32_t row = subi[e], previous = subi[e - 1];
        return row < previous || (row == previous && subj[e] <= subj[e - 1]);
    }

    bool any_out_of_range(int64_t n, int nrows, int ncols) const {
        for (int64_t e = 0; e < n; ++e)
            if (out_of_range(e, nrows, ncols)) return true;
        return false;
    }

    bool any_out_of_order(int64_t n) const {
        for (int64_t e = 1; e < n; ++e)
            if (out_of_order(e)) return true;
        return false;
    }
};

// Entry count taken from a buffer: its element count as a C int.
int count_of(i32 msubi) { return static_cast<int>(msubi.size); }

bool check_triplet_order(bool unsorted, i32 msubi, i32 msubj) {
    return unsorted || triplet_indices{msubi, msubj}.any_out_of_order(count_of(msubi));
}

bool check_triplet_range(bool outofrange, int nrows, int ncols, i32 msubi, i32 msubj) {
    return outofrange || triplet_indices{msubi, msubj}.any_out_of_range(count_of(msubi), nrows, ncols);
}

bool check_triplet_valid(int nrows, int ncols, i32 msubi, i32 msubj, bool valid) {
    const triplet_indices m{msubi, msubj};
    const int n = count_of(msubi);
    return valid && !m.any_out_of_range(n, nrows, ncols) && !m.any_out_of_order(n);
}

bool check_triplet_order_of(bool unsorted, int mnnz, i32 msubi, i32 msubj) {
    return unsorted || triplet_indices{msubi, msubj}.any_out_of_order(mnnz);
}

bool check_triplet_range_of(bool outofrange, int nrows, int ncols, int mnnz, i32 msubi, i32 msubj) {
    return outofrange || triplet_indices{msubi, msubj}.any_out_of_range(mnnz, nrows, ncols);
}

// Both tests, each setting its own flag.
std::tuple<bool, bool> check_triplet(bool outofrange, bool unsorted, int nrows, int ncols, int mnnz, i32 msubi,
                                     i32 msubj) {
    const triplet_indices m{msubi, msubj};
    return {outofrange || m.any_out_of_range(mnnz, nrows, ncols), unsorted || m.any_out_of_order(mnnz)};
}

// The order is tested only for a matrix found in range, with `outofrange`
// clear on the way in: an out-of-range matrix leaves `unsorted` as passed.
std::tuple<bool, bool> check_triplet_range_first(bool outofrange, bool unsorted, int nrows, int ncols, int mnnz,
                                                 i32 msubi, i32 msubj) {
    const triplet_indices m{msubi, msubj};
    outofrange = outofrange || m.any_out_of_range(mnnz, nrows, ncols);
    if (!outofrange) unsorted = unsorted || m.any_out_of_order(mnnz);
    return {outofrange, unsorted};
}

bool strictly_increasing(i64 index, int64_t n) {
    for (int64_t e = 1; e < n; ++e)
        if (index[e - 1] >= index[e]) return false;
    return true;
}

// Every stored index of a sparse tensor lies in [0, size).
std::tuple<bool, bool> check_sparse_tensor(bool outofrange, bool unsorted, i64 msp, int64_t size) {
    const int64_t n = static_cast<int>(msp.size);
    for (int64_t e = 0; e < n && !outofrange; ++e) outofrange = msp[e] < 0 || msp[e] >= size;
    return {outofrange, unsorted || !strictly_increasing(msp, n)};
}

// Only the first and the last index meet the bounds: for strictly
// increasing indices that bounds them all to [0, size). The last index
// must lie below size, as for the tensor, or the inner product would read
// an element past the end.
std::tuple<bool, bool> check_sparse_vector(bool outofrange, bool unsorted, int64_t size, i64 vsub3) {
    const int64_t n = static_cast<int>(vsub3.size);
    unsorted = unsorted || !strictly_increasing(vsub3, n);
    if (n >= 1) outofrange = outofrange || vsub3[0] < 0 || vsub3[n - 1] >= size;
    return {outofrange, unsorted};
}

}  // namespace

FRAGMENTS_KERNEL(check_triplet_order, "msubi msubj", 498);
FRAGMENTS_KERNEL(check_triplet_range, "msubi msubj", 497);
FRAGMENTS_KERNEL(check_triplet_valid, "msubi msubj", 496);
FRAGMENTS_KERNEL(check_triplet_order_of, "msubi msubj", 475);
FRAGMENTS_KERNEL(check_triplet_range_of, "msubi msubj", 474);
FRAGMENTS_KERNEL(check_triplet_range_first, "msubi msubj", 482);
FRAGMENTS_KERNEL(check_triplet, "msubi msubj", 465, 458, 453);
FRAGMENTS_KERNEL(check_sparse_tensor, "msp", 459);
FRAGMENTS_KERNEL(check_sparse_vector, "vsub3", 445);

}  // namespace fragments
