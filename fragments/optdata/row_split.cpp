// Rows of a constraint block on the operand stack divided by their signed
// constraint index: 0 and above a linear row of the task, below 0 the one's
// complement of an ACC element number. Split lists and per-kind counts and
// row pointers, and coefficient blocks: for a sorted selection of task
// columns `varidxs`, each row's coefficient of each selected column in one
// slot, d slots per row, slot s belonging to varidxs[s].
//
// Counters and cursors come in as the amounts already written and go out
// advanced, so a block can be processed in several calls.
#include "common.hpp"

namespace fragments {
namespace {

constexpr bool is_conic(int32_t c) { return c < 0; }

// ---- split lists and counts -------------------------------------------------

std::tuple<int, int> split_rows(int ncrow, i32 conidxs, i32 crowidx, int nlrow, i32 lrowidx, int ncon) {
    int64_t nc = ncrow, nl = nlrow;
    for (int64_t r = 0; r < ncon; ++r) {
        const int32_t c = conidxs[r];
        if (is_conic(c)) {
            crowidx[nc++] = ~c;
        } else {
            lrowidx[nl++] = c;
        }
    }
    return {as_int(nc), as_int(nl)};
}

int count_linear_rows(i32 conidxs, int ncon, int nlrow) {
    int64_t nl = nlrow;
    for (int64_t r = 0; r < ncon; ++r) nl += !is_conic(conidxs[r]);
    return as_int(nl);
}

// Adds the entry count of every row to the total of its kind; row r covers
// the entries count(r).
template <class Count>
std::tuple<int, int> entry_totals(int ncnz, i32 conidxs, int nlnz, int ncon, Count count) {
    int64_t cnz = ncnz, lnz = nlnz;
    for (int64_t r = 0; r < ncon; ++r) (is_conic(conidxs[r]) ? cnz : lnz) += count(r);
    return {as_int(cnz), as_int(lnz)};
}

std::tuple<int, int> entry_totals_by_kind(int ncnz, i32 conidxs, int nlnz, int ncon, int wptr, i32 wi32) {
    const operand_extent rows{wi32.from(wptr), {}};
    return entry_totals(ncnz, conidxs, nlnz, ncon, [&](int64_t r) { return rows.entries(r); });
}

// Row r covers the elements welmptr[r] .. welmptr[r + 1] - 1, and with them
// the entries of those elements by the row pointer at wptr.
std::tuple<int, int> element_entry_totals_by_kind(int ncnz, int wptr, i32 conidxs, int nlnz, int ncon, int welmptr,
                                                  i32 wi32) {
    const i32 elements = wi32.from(welmptr), ptr = wi32.from(wptr);
    return entry_totals(ncnz, conidxs, nlnz, ncon,
                        [&](int64_t r) { return int64_t{ptr[elements[r + 1]]} - ptr[elements[r]]; });
}

// A row pointer over the rows first .. last - 1 at xi32[rowptr], continued
// from row `nrow` and entry total `nnz`; slot 0 is the caller's.
std::tuple<int, int> range_row_pointer(int wptr, int nnz, int rowptr, int nrow, int first, int last, i32 wi32,
                                       i32 xi32) {
    const operand_extent rows{wi32.from(wptr), {}};
    const i32 out = xi32.from(rowptr);
    int64_t total = nnz, n = nrow;
    for (int64_t i = first; i < last; ++i) {
        total += rows.entries(i);
        out[++n] = as_int(total);
    }
    return {as_int(total), as_int(n)};
}

std::tuple<int, int> range_row_pointer_nnz_first(int nnz, int rowptr, int nrow, int wptr, int first, int last,
                                                 i32 wi32, i32 xi32) {
    return range_row_pointer(wptr, nnz, rowptr, nrow, first, last, wi32, xi32);
}

std::tuple<int, int> range_row_pointer_wptr_first(int wptr, int nnz, int rowptr, int nrow, int first, int last,
                                                  i32 wi32, i32 xi32) {
    return range_row_pointer(wptr, nnz, rowptr, nrow, first, last, wi32, xi32);
}

// The split lists with a row pointer per kind on the scratch stack.
std::tuple<int, int, int, int> split_rows_with_pointers(int ncrow, int ncnz, i32 conidxs, int crowptr,
                                                        i32 crowidx, int nlrow, int nlnz, int lrowptr,
                                                        i32 lrowidx, int ncon, int wptr, i32 wi32, i32 xi32) {
    const operand_extent rows{wi32.from(wptr), {}};
    const i32 cptr = xi32.from(crowptr), lptr = xi32.from(lrowptr);
    int64_t nc = ncrow, cnz = ncnz, nl = nlrow, lnz = nlnz;
    for (int64_t r = 0; r < ncon; ++r) {
        const int32_t c = conidxs[r];
        if (is_conic(c)) {
            cnz += rows.entries(r);
            crowidx[nc] = ~c;
            cptr[++nc] = as_int(cnz);
        } else {
            lnz += rows.entries(r);
            lrowidx[nl] = c;
            lptr[++nl] = as_int(lnz);
        }
    }
    return {as_int(nc), as_int(cnz), as_int(nl), as_int(lnz)};
}

// ---- coefficient blocks -----------------------------------------------------

// Row r's coefficients of the selected columns into the slots of `block`
// (positioned at the row's first slot): one merge walk over the sorted row
// and the sorted selection. Slots of columns the row lacks are not written.
inline void fill_block_row(const entry_rows& rows, int64_t r, i32 varidxs, f64 block) {
    const int64_t d = varidxs.size, end = rows.end(r);
    for (int64_t k = rows.begin(r), s = 0; k < end && s < d;) {
        const int64_t h = rows.nidxs[k], v = varidxs[s];
        if (h < v) {
            ++k;
        } else if (h > v) {
            ++s;
        } else {
            block[s++] = rows.cof[k++];
        }
    }
}

int coefficient_block(f64 cof, int wcof, int nslot, int nelem, int wnidxs, int wptr, i32 varidxs, f64 wf64, i32 wi32,
                      i64 wi64) {
    const entry_rows rows = rows_at(wi32, wi64, wf64, wcof, wnidxs, wptr);
    const int64_t d = varidxs.size;
    int64_t base = nslot;
    for (int64_t r = 0; r < nelem; ++r, base += d) fill_block_row(rows, r, varidxs, cof.from(base));
    return as_int(base);
}

int coefficient_block_nslot_first(f64 cof, int wcof, int nslot, int nelem, int wnidxs, int wptr, i32 varidxs,
                                  f64 wf64, i32 wi32, i64 wi64) {
    return coefficient_block(cof, wcof, nslot, nelem, wnidxs, wptr, varidxs, wf64, wi32, wi64);
}

int coefficient_block_nelem_first(f64 cof, int wcof, int nelem, int wnidxs, int nslot, int wptr, i32 varidxs,
                                  f64 wf64, i32 wi32, i64 wi64) {
    return coefficient_block(cof, wcof, nslot, nelem, wnidxs, wptr, varidxs, wf64, wi32, wi64);
}

// The conic rows' slots and the linear rows' slots in separate blocks, each
// slot with the row's constraint index beside it (the ACC element number
// for a conic row).
std::tuple<int, int> split_coefficient_blocks(f64 ccof, int ncslot, int wcof, i32 conidxs, i32 csubi, f64 lcof,
                                              int nlslot, i32 lsubi, int nelem, int wnidxs, int wptr, i32 varidxs,
                                              f64 wf64, i32 wi32, i64 wi64) {
    const entry_rows rows = rows_at(wi32, wi64, wf64, wcof, wnidxs, wptr);
    const int64_t d = varidxs.size;
    int64_t cbase = ncslot, lbase = nlslot;
    for (int64_t r = 0; r < nelem; ++r) {
        const int32_t c = conidxs[r];
        const bool conic = is_conic(c);
        int64_t& base = conic ? cbase : lbase;
        fill_block_row(rows, r, varidxs, (conic ? ccof : lcof).from(base));
        fill_slots((conic ? csubi : lsubi).from(base), d, conic ? ~c : c);
        base += d;
    }
    return {as_int(cbase), as_int(lbase)};
}

}  // namespace

FRAGMENTS_KERNEL(split_rows, "conidxs crowidx lrowidx", 39);
FRAGMENTS_KERNEL(count_linear_rows, "conidxs", 31, 26);
FRAGMENTS_KERNEL(entry_totals_by_kind, "conidxs wi32", 34, 27);
FRAGMENTS_KERNEL(element_entry_totals_by_kind, "conidxs wi32", 36, 28);
FRAGMENTS_KERNEL(range_row_pointer_nnz_first, "wi32 xi32", 38, 30);
FRAGMENTS_KERNEL(range_row_pointer_wptr_first, "wi32 xi32", 37, 29);
FRAGMENTS_KERNEL(split_rows_with_pointers, "conidxs crowidx lrowidx wi32 xi32", 35);
FRAGMENTS_KERNEL(coefficient_block_nslot_first, "cof varidxs wf64 wi32 wi64", 41);
FRAGMENTS_KERNEL(coefficient_block_nelem_first, "cof varidxs wf64 wi32 wi64", 32);
FRAGMENTS_KERNEL(split_coefficient_blocks, "ccof conidxs csubi lcof lsubi varidxs wf64 wi32 wi64", 33);

}  // namespace fragments
