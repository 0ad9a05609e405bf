// Measuring and releasing rows of the program store. Releasing empties a
// row's range (0 to 0) and lowers the totals; its terms and atoms stay in
// place as free room for the caller to reclaim.
#include "store.hpp"

namespace fragments {
namespace {

int64_t stored_atoms(i32 param_code_sizes, int64_t first, int64_t end) {
    int64_t total = 0;
    for (int64_t t = first; t < end; ++t) total += param_code_sizes[t];
    return total;
}

// codelen plus the program lengths of row irow's terms. Both range arrays
// are always read, so neither has an absent form.
int row_code_length(int codelen, int irow, i32 param_code_sizes, required<i32> row_param_ptrb,
                    required<i32> row_param_ptre) {
    return wrap_to_int32(codelen + stored_atoms(param_code_sizes, row_param_ptrb[irow], row_param_ptre[irow]));
}

// Releases every row listed in nativeidxs; a row already released lowers
// nothing. Does nothing without row_param_ptrb.
std::tuple<int, int> release_listed_rows(int ntermcode, i32 nativeidxs, i32 param_code_sizes, i32 row_param_ptrb,
                                         i32 row_param_ptre, int nterm) {
    int64_t atoms_total = ntermcode, terms = nterm;
    if (row_param_ptrb.present) {
        for (int64_t k = 0; k < nativeidxs.size; ++k) {
            const int64_t r = nativeidxs[k];
            const int64_t first = row_param_ptrb[r], end = row_param_ptre[r];
            if (first < end) atoms_total -= stored_atoms(param_code_sizes, first, end);
            terms -= end - first;
            row_param_ptrb[r] = 0;
            row_param_ptre[r] = 0;
        }
    }
    return {wrap_to_int32(atoms_total), wrap_to_int32(terms)};
}

// Releases the rows nativeidxs[0] to nativeidxs[nrow - 1]. It receives no
// program sizes, so the atom total is the caller's to lower. Does nothing
// without row_code_ptr.
int release_leading_rows(int nterm, i32 nativeidxs, int nrow, i32 row_code_ptr, i32 row_param_ptrb,
                         i32 row_param_ptre) {
    int64_t terms = nterm;
    if (row_code_ptr.present) {
        for (int64_t i = 0; i < nrow; ++i) {
            const int64_t r = nativeidxs[i];
            terms -= int64_t{row_param_ptre[r]} - row_param_ptrb[r];
            row_param_ptrb[r] = 0;
            row_param_ptre[r] = 0;
        }
    }
    return wrap_to_int32(terms);
}

}  // namespace

FRAGMENTS_KERNEL(row_code_length, "param_code_sizes row_param_ptrb row_param_ptre", 139);
FRAGMENTS_KERNEL(release_listed_rows, "nativeidxs param_code_sizes row_param_ptrb row_param_ptre", 138);
FRAGMENTS_KERNEL(release_leading_rows, "nativeidxs row_code_ptr row_param_ptrb row_param_ptre", 144);

}  // namespace fragments
