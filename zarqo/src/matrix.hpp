// The sparse constraint matrix A of a task.
//
// A is held by columns in compressed form, the form the solvers take. The
// changes since the last merge wait beside it: entries set (a zero
// removes) and rows or columns cleared, each stamped with the order it
// came in. A read that needs all of A merges them in one linear pass; a
// read of one entry or one column looks at them directly, so that writing
// and reading entry by entry never costs a pass over the matrix. A bulk
// write of many entries is merged at once, in time linear in what it
// writes and what A holds. Row reads go through the rows of the merged
// matrix, made by transposing it once and kept until the next change;
// all of A as triplets by rows is written straight from the columns.
//
// Reads are const and may run on several threads at once: the merge they
// trigger is guarded. Writes are not made concurrently with anything else
// on the same task.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "compressed_lines.hpp"

namespace zarqo {

struct entry {
    int32_t index;  // the column of a row entry, the row of a column entry
    double value;
};
// The entries of one row or column, in ascending index order.
using line = std::vector<entry>;

class matrix {
public:
    matrix() = default;
    matrix(const matrix& other);
    matrix(matrix&& other) noexcept;
    matrix& operator=(const matrix& other);
    matrix& operator=(matrix&& other) noexcept;

    int32_t rows() const { return s_.rows; }
    int32_t columns() const { return s_.cols.lines(); }
    int64_t nonzeros() const;
    void add_rows(int32_t n);
    void add_columns(int32_t n);

    // Room for nonzeros: what was reserved, or what A holds if that is more.
    int64_t capacity() const;
    void reserve(int64_t n) { s_.reserved = n; }

    double get(int32_t i, int32_t j) const;
    // A zero value removes the entry.
    void set(int32_t i, int32_t j, double value);
    // Entries (subi[k], subj[k]) in the order given: of one position the
    // last wins; a value of magnitude at most tolzero removes. The indices
    // are in range.
    void set_list(int64_t n, const int32_t* subi, const int32_t* subj, const double* values, double tolzero = 0.0);

    line column(int32_t j) const;
    line row(int32_t i) const;
    void replace_column(int32_t j, const line& entries) { replace_columns({j}, {entries}); }
    void replace_row(int32_t i, const line& entries) { replace_rows({i}, {entries}); }
    // Line targets[k] becomes lines[k]; a target named twice keeps the last.
    void replace_columns(const std::vector<int32_t>& targets, const std::vector<line>& lines);
    void replace_rows(const std::vector<int32_t>& targets, const std::vector<line>& lines);

    // Drops the marked rows or columns; those after them move up.
    void remove_rows(const std::vector<bool>& removed);
    void remove_columns(const std::vector<bool>& removed);

    // Nonzeros in rows [firsti, lasti) and columns [firstj, lastj).
    int64_t count(int32_t firsti, int32_t lasti, int32_t firstj, int32_t lastj) const;

    // All of A by columns (line j: the rows of column j) or by rows (line
    // i: the columns of row i). Valid until the next change of A.
    const compressed_lines& by_columns() const;
    const compressed_lines& by_rows() const;

    // Rows [first, last) as triplets, row by row, columns ascending: the
    // row to subi, the column to subj, the value to val (a null one is
    // skipped); as many as the rows hold.
    void row_triplets(int32_t first, int32_t last, int32_t* subi, int32_t* subj, double* val) const;

    // The whole matrix by columns: column j holds the entries at positions
    // starts[j] to starts[j + 1] - 1 of rows and values, rows ascending.
    void export_columns(std::vector<int64_t>& starts, std::vector<int32_t>& rows, std::vector<double>& values) const;

    int64_t bytes() const;

private:
    // A change waiting for the merge: the entry's new value and its stamp.
    struct change {
        double value;
        int64_t stamp;
    };
    struct state {
        int32_t rows = 0;
        compressed_lines cols;  // A as of the last merge
        // Entries set since, by column then row.
        std::map<uint64_t, change> pending;
        // The stamp of each row's and column's last clearing; those at most
        // `merged` are in cols already.
        std::vector<int64_t> row_cleared, col_cleared;
        bool cleared = false;  // any line cleared since the merge
        int64_t clock = 0;
        int64_t merged = 0;
        int64_t reserved = 0;
        // The rows of cols, made on demand.
        compressed_lines by_rows;
        bool rows_made = false;

        bool waiting() const { return cleared || !pending.empty(); }
        // Whether a change stamped `stamp` at (i, j) outlives the clearing
        // of its row and column.
        bool alive(int32_t i, int32_t j, int64_t stamp) const {
            return stamp > row_cleared[i] && stamp > col_cleared[j];
        }
        bool merged_entry_cleared(int32_t i, int32_t j) const {
            return row_cleared[i] > merged || col_cleared[j] > merged;
        }
        // Merges the waiting changes and then the n entries of a bulk write
        // (newer than any change waiting).
        void merge(int64_t n = 0, const int32_t* subi = nullptr, const int32_t* subj = nullptr,
                   const double* values = nullptr, double tolzero = 0.0);
        void merge_if_waiting() {
            if (waiting()) merge();
        }
        const compressed_lines& rows_of_merged();
        // The rows made go with any change.
        void changed() {
            if (!rows_made) return;
            by_rows = compressed_lines{};
            rows_made = false;
        }
        // Merges once the waiting changes outgrow what a merge costs.
        void merge_if_large();
        void clear_lines(std::vector<int64_t>& cleared_at, const std::vector<int32_t>& targets);
    };

    // The state with every change merged in, under the lock.
    const state& merged() const;
    void replace_lines(bool rows, const std::vector<int32_t>& targets, const std::vector<line>& lines);

    mutable std::mutex lock_;
    mutable state s_;
};

}  // namespace zarqo
