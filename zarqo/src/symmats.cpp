// The symmetric matrix store: storing sparse symmetric matrices, one or a
// list at a time, and reading them back.
#include <algorithm>
#include <climits>

#include "psd_terms.hpp"

using namespace zarqo;

namespace {

// An order of at least 1 and nz triplets of its lower triangle, no
// position twice.
void require_symmat(int32_t dim, int64_t nz, const int32_t* subi, const int32_t* subj, const double* valij) {
    // These checks run in order: the counts and pointers must be good before the loop reads nz
    // entries from the three arrays.
    if (dim < 1) fail(ZRQ_RES_ERR_SIZE, "The matrix order %d is below 1.", dim);
    require_count("nz", nz);
    require_array("subi", subi, nz);
    require_array("subj", subj, nz);
    require_array("valij", valij, nz);
    // Duplicates are found by sorting position numbers, so the cost follows nz and not the square
    // of dim, which may be large for a very sparse matrix.
    std::vector<int64_t> positions;
    positions.reserve(nz);
    for (int64_t k = 0; k < nz; ++k) {
        require_lower_triangle("triplet", dim, subi[k], subj[k]);
        // Numbers the positions row by row: with dim 4, the entry (2, 1) becomes 2 * 4 + 1 = 9.
        // Different entries get different numbers only while subj is below dim, so the triplet is
        // checked first. The product is formed in 64 bits because dim * dim can exceed 32.
        positions.push_back(int64_t{subi[k]} * dim + subj[k]);
    }
    // Equal numbers end up side by side, so one pass finds them: 9, 4, 9 sorts to 4, 9, 9. A
    // duplicate refuses the matrix; its values are not added up.
    std::sort(positions.begin(), positions.end());
    if (std::adjacent_find(positions.begin(), positions.end()) != positions.end())
        fail(ZRQ_RES_ERR_INCONSISTENT, "A position stands twice in the triplets of one matrix.");
}

// The number of triplets of num matrices; no count negative, the sum
// within 64 bits.
int64_t triplet_total(int32_t num, const int64_t* nz) {
    int64_t total = 0;
    for (int32_t k = 0; k < num; ++k) {
        if (nz[k] < 0) fail(ZRQ_RES_ERR_SIZE, "nz[%d] is negative (%lld).", k, static_cast<long long>(nz[k]));
        // Compares with the room that is left instead of adding first, since signed overflow is
        // undefined. With total at INT64_MAX - 5, a count of 5 passes and 6 is refused. The
        // negative test above keeps total from falling below zero, so the subtraction cannot
        // overflow either.
        if (nz[k] > INT64_MAX - total) fail(ZRQ_RES_ERR_SIZE, "The triplet counts nz add up beyond 64 bits.");
        total += nz[k];
    }
    return total;
}

}  // namespace

extern "C" {

int ZRQ_appendsparsesymmat(ZRQtask_t task, int32_t dim, int64_t nz, const int32_t* subi, const int32_t* subj,
                           const double* valij, int64_t* idx) {
    return task_call(task, "ZRQ_appendsparsesymmat",
                     {{"dim", dim}, {"nz", nz}, {"subi", subi}, {"subj", subj}, {"valij", valij}, {"idx", idx}},
                     [&](zarqo::task& t) {
                         symmat_store& store = t.data.symmats;
                         require_symmat(dim, nz, subi, subj, valij);
                         // The memory is obtained while the store is still unchanged. If this
                         // throws, no matrix has been added, and the append that follows needs no
                         // further allocation.
                         store.reserve(1, nz);
                         put(idx, store.append(dim, nz, subi, subj, valij));
                     });
}

int ZRQ_appendsparsesymmatlist(ZRQtask_t task, int32_t num, const int32_t* dims, const int64_t* nz,
                               const int32_t* subi, const int32_t* subj, const double* valij, int64_t* idx) {
    return task_call(task, "ZRQ_appendsparsesymmatlist",
                     {{"num", num}, {"dims", dims}, {"nz", nz}, {"subi", subi}, {"subj", subj}, {"valij", valij},
                      {"idx", idx}},
                     [&](zarqo::task& t) {
                         symmat_store& store = t.data.symmats;
                         // num is checked before it serves as the length of dims and nz, and nz
                         // before triplet_total reads it.
                         require_count("num", num);
                         require_array("dims", dims, num);
                         require_array("nz", nz, num);
                         // The triplets of all matrices lie one after another in subi, subj and
                         // valij, so those arrays must hold the sum of the counts. For nz = {2, 3}
                         // that is 5, and the second matrix starts at offset 2.
                         const int64_t total = triplet_total(num, nz);
                         require_array("subi", subi, total);
                         require_array("subj", subj, total);
                         require_array("valij", valij, total);
                         // Every matrix is checked before any is stored.
                         for (int64_t k = 0, offset = 0; k < num; offset += nz[k++])
                             require_symmat(dims[k], nz[k], at(subi, offset), at(subj, offset), at(valij, offset));
                         // One reservation for the whole list, so that the loop below cannot run
                         // out of memory with some matrices stored and others not.
                         store.reserve(num, total);
                         // The step adds the count of the matrix just stored and then moves k on.
                         // For nz = {2, 0, 3} the offsets are 0, 2 and 2.
                         for (int64_t k = 0, offset = 0; k < num; offset += nz[k++]) {
                             const int64_t stored =
                                 store.append(dims[k], nz[k], at(subi, offset), at(subj, offset), at(valij, offset));
                             // The indices are consecutive: a store that held 4 matrices gives 4,
                             // 5, 6 to a list of three. A caller that passes null for idx can work
                             // them out from the count before the call.
                             if (idx) idx[k] = stored;
                         }
                     });
}

int ZRQ_getnumsymmat(ZRQtask_t task, int64_t* num) {
    return task_call(task, "ZRQ_getnumsymmat", {{"num", num}},
                     [&](zarqo::task& t) { put(num, t.data.symmats.count()); });
}

int ZRQ_getsymmatinfo(ZRQtask_t task, int64_t idx, int32_t* dim, int64_t* nz, int32_t* mattype) {
    return task_call(task, "ZRQ_getsymmatinfo", {{"idx", idx}, {"dim", dim}, {"nz", nz}, {"mattype", mattype}},
                     [&](zarqo::task& t) {
                         const symmat_store& store = t.data.symmats;
                         // The store's accessors index their vector without a check, so the range
                         // is tested here.
                         require_index("idx", idx, store.count());
                         put(dim, store.dim(idx));
                         put(nz, store.nonzeros(idx));
                         put(mattype, int32_t{ZRQ_SYMMAT_TYPE_SPARSE});
                     });
}

int ZRQ_getsparsesymmat(ZRQtask_t task, int64_t idx, int64_t maxlen, int32_t* subi, int32_t* subj, double* valij) {
    return task_call(task, "ZRQ_getsparsesymmat",
                     {{"idx", idx}, {"maxlen", maxlen}, {"subi", subi}, {"subj", subj}, {"valij", valij}},
                     [&](zarqo::task& t) {
                         const symmat_store& store = t.data.symmats;
                         require_index("idx", idx, store.count());
                         // write copies all nonzeros of the matrix and knows nothing of maxlen, so
                         // the room is tested before any array is touched.
                         require_space(maxlen, store.nonzeros(idx));
                         store.write(idx, subi, subj, valij);
                     });
}

}  // extern "C"
