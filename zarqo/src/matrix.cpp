/*
 * Keeps a sparse matrix as compressed columns plus a map of waiting changes, and settles the two
 * by stamps from one counter. A small write takes the next stamp and waits in the map; a large one
 * goes straight through state::merge. Clearing a row or column only records a stamp, and what is
 * older counts as gone. Reads of one entry or column work out the answer from both parts, while
 * whole-matrix reads merge first, under the lock.
 */
#include "matrix.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace zarqo {
namespace {

// The column fills the high 32 bits, so ascending keys run by column and then by row, which merge
// and column rely on. Row 3 of column 2 gets 2 * 2^32 + 3 = 8589934595.
uint64_t key_of(int32_t i, int32_t j) { return uint64_t{static_cast<uint32_t>(j)} << 32 | static_cast<uint32_t>(i); }
int32_t row_of(uint64_t key) { return static_cast<int32_t>(key & 0xffffffffu); }
int32_t column_of(uint64_t key) { return static_cast<int32_t>(key >> 32); }

bool any_zero(const bulk_array<double>& values) {
    return std::find(values.begin(), values.end(), 0.0) != values.end();
}

// A node of the map of waiting changes, near enough.
constexpr int64_t change_bytes = 64;

}  // namespace

// ---- the state: merging, and when to merge -------------------------------

void matrix::state::merge(int64_t n, const int32_t* subi, const int32_t* subj, const double* values,
                          double tolzero) {
    const int32_t columns = cols.lines();
    // Applied any later, a clearing would also take away entries written after it. Entries in cols
    // have no stamps of their own; they count as old as the last merge.
    if (cleared) {
        // What a clearing since the last merge removed goes first.
        cols.keep_if([&](int32_t j, int64_t p) { return col_cleared[j] <= merged && row_cleared[cols.index[p]] <= merged; });
    }
    // The waiting entries that outlived the clearings, by column then row
    // as the map holds them; then the bulk write laid over them.
    compressed_lines top;
    top.starts.assign(static_cast<std::size_t>(columns) + 1, 0);
    if (!pending.empty()) {
        top.index.reserve(pending.size());
        top.value.reserve(pending.size());
        for (const auto& [key, c] : pending) {
            const int32_t i = row_of(key), j = column_of(key);
            if (!alive(i, j, c.stamp)) continue;
            ++top.starts[j + 1];
            top.index.push_back(i);
            top.value.push_back(c.value);
        }
        // Until here starts[j + 1] holds the count of column j; the running sum makes positions of
        // them. Counts 2, 0, 1 turn 0, 2, 0, 1 into 0, 2, 2, 3.
        for (int32_t j = 0; j < columns; ++j) top.starts[j + 1] += top.starts[j];
    }
    if (n > 0) {
        compressed_lines written = gather(columns, rows, n, subj, subi, values, tolzero);
        top = top.entries() > 0 ? overlay(top, written, false) : std::move(written);
    }
    if (top.entries() > 0) {
        // With cols empty there is nothing to lay the changes over, so they are taken whole. A
        // zero among them rules this out, as it marks a removal and must not be stored as an
        // entry.
        if (cols.entries() == 0 && !any_zero(top.value))
            cols = std::move(top);
        else
            cols = overlay(cols, top, true);
    }
    // Setting merged to the clock settles the stamps handed out so far; the next change gets a
    // higher one.
    pending.clear();
    cleared = false;
    merged = clock;
    changed();
}

// With 10000 entries in 2000 columns the limit is 4096 + 6000 = 10096, so the 10097th waiting
// change sets off the merge.
void matrix::state::merge_if_large() {
    // A merge costs about a pass over A and its column starts.
    if (static_cast<int64_t>(pending.size()) > 4096 + (cols.entries() + cols.lines()) / 2) merge();
}

const compressed_lines& matrix::state::rows_of_merged() {
    if (!rows_made) {
        by_rows = transpose(cols, rows);
        rows_made = true;
    }
    return by_rows;
}

// Each target gets a fresh stamp, higher than that of any change waiting, so older changes in the
// line are void and later ones live. No entry is touched until the next merge.
void matrix::state::clear_lines(std::vector<int64_t>& cleared_at, const std::vector<int32_t>& targets) {
    for (int32_t target : targets) cleared_at[target] = ++clock;
    cleared = cleared || !targets.empty();
}

// The lock covers the merge, not the use of the returned reference. That stays good until the next
// write, since later reads find nothing waiting and leave cols alone.
const matrix::state& matrix::merged() const {
    std::lock_guard<std::mutex> held(lock_);
    s_.merge_if_waiting();
    return s_;
}

// ---- copies --------------------------------------------------------------

matrix::matrix(const matrix& other) {
    std::lock_guard<std::mutex> held(other.lock_);
    s_ = other.s_;
}

matrix::matrix(matrix&& other) noexcept {
    std::lock_guard<std::mutex> held(other.lock_);
    s_ = std::move(other.s_);
    // Moving leaves plain numbers such as rows and clock behind while the vectors give up their
    // contents; a fresh state makes the source an empty matrix whose parts agree.
    other.s_ = state{};
}

matrix& matrix::operator=(const matrix& other) {
    // Self-assignment must stop here, as it would lock one mutex twice. Taking both locks together
    // keeps a = b and b = a on two threads from deadlocking.
    if (this != &other) {
        std::scoped_lock held(lock_, other.lock_);
        s_ = other.s_;
    }
    return *this;
}

matrix& matrix::operator=(matrix&& other) noexcept {
    if (this != &other) {
        std::scoped_lock held(lock_, other.lock_);
        s_ = std::move(other.s_);
        other.s_ = state{};
    }
    return *this;
}

// ---- shape ---------------------------------------------------------------

void matrix::add_rows(int32_t n) {
    s_.rows += n;
    // A stamp of 0 means never cleared, as the clock hands out 1 first. alive() indexes this
    // vector by row, so it has to grow with the rows.
    s_.row_cleared.resize(s_.rows, 0);
    s_.changed();
}

void matrix::add_columns(int32_t n) {
    s_.cols.add_lines(n);
    s_.col_cleared.resize(s_.cols.lines(), 0);
    s_.changed();
}

void matrix::remove_rows(const std::vector<bool>& removed) {
    state& s = s_;
    // Waiting keys and clearing stamps go by the old numbers, so they are settled before anything
    // is renumbered.
    s.merge_if_waiting();
    // New number of each kept row: its old number less the removed rows before it.
    std::vector<int32_t> renumbered(removed.size());
    int32_t next = 0;
    // Marks of no, yes, no, no give 0, -1, 1, 2. Kept rows hold their order, so columns remain
    // ascending without a sort.
    for (std::size_t i = 0; i < removed.size(); ++i) renumbered[i] = removed[i] ? -1 : next++;
    compressed_lines& c = s.cols;
    c.keep_if([&](int32_t, int64_t p) {
        c.index[p] = renumbered[c.index[p]];
        return c.index[p] >= 0;
    });
    s.rows = next;
    // No clearing is waiting after the merge, so the stamps can restart at 0; the clock runs on
    // and later stamps are still higher.
    s.row_cleared.assign(next, 0);
    s.changed();
}

void matrix::remove_columns(const std::vector<bool>& removed) {
    state& s = s_;
    s.merge_if_waiting();
    compressed_lines& c = s.cols;
    int64_t kept = 0;
    int32_t column = 0;
    // Kept columns slide down in place. column never runs ahead of j, so no start is lost before
    // it is read: starts 0, 2, 5, 6 without the middle column become 0, 2, 3.
    for (int32_t j = 0; j < c.lines(); ++j) {
        if (removed[j]) continue;
        const int64_t b = c.starts[j], e = c.starts[j + 1];
        std::copy(c.index.begin() + b, c.index.begin() + e, c.index.begin() + kept);
        std::copy(c.value.begin() + b, c.value.begin() + e, c.value.begin() + kept);
        kept += e - b;
        c.starts[++column] = kept;
    }
    c.starts.resize(static_cast<std::size_t>(column) + 1);
    c.index.resize(kept);
    c.value.resize(kept);
    s.col_cleared.assign(column, 0);
    s.changed();
}

// ---- writes --------------------------------------------------------------

void matrix::set(int32_t i, int32_t j, double value) { set_list(1, &i, &j, &value); }

void matrix::set_list(int64_t n, const int32_t* subi, const int32_t* subj, const double* values, double tolzero) {
    if (n <= 0) return;
    state& s = s_;
    s.changed();
    // A write large beside A is merged at once, in one linear pass; a small
    // one waits, at a cost that does not grow with A.
    const int64_t held = s.cols.entries() + static_cast<int64_t>(s.pending.size()) + s.cols.lines();
    // With 3000 entries in 200 columns and nothing waiting, held is 3200 and the limit 256 + 200 =
    // 456, so a list of 457 is merged at once.
    if (n > 256 + held / 16) {
        s.merge(n, subi, subj, values, tolzero);
        return;
    }
    for (int64_t k = 0; k < n; ++k) {
        // A removal is stored as a zero, not left out, since it has to hide an entry at the same
        // place in cols. A repeated position overwrites its earlier change.
        const double v = std::fabs(values[k]) > tolzero ? values[k] : 0.0;
        s.pending.insert_or_assign(key_of(subi[k], subj[k]), change{v, ++s.clock});
    }
    s.merge_if_large();
}

void matrix::replace_lines(bool rows, const std::vector<int32_t>& targets, const std::vector<line>& lines) {
    // The last line of each target: sorted by target, later ones first,
    // unless no target comes twice as they stand (a slice, say).
    std::vector<std::size_t> last;
    // No pair is found only when the targets rise strictly, which rules out repeats. Otherwise
    // targets 4, 2, 4 sort to positions 1, 2, 0, and the first of each target, 1 and 2, is kept.
    if (std::adjacent_find(targets.begin(), targets.end(), std::greater_equal<>()) == targets.end()) {
        last.resize(targets.size());
        for (std::size_t k = 0; k < last.size(); ++k) last[k] = k;
    } else {
        std::vector<std::size_t> order(targets.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            return targets[x] != targets[y] ? targets[x] < targets[y] : x > y;
        });
        for (std::size_t k = 0; k < order.size(); ++k)
            if (k == 0 || targets[order[k]] != targets[order[k - 1]]) last.push_back(order[k]);
        std::sort(last.begin(), last.end());
    }
    std::vector<int32_t> cleared;
    cleared.reserve(last.size());
    std::size_t n = 0;
    for (std::size_t k : last) {
        cleared.push_back(targets[k]);
        n += lines[k].size();
    }
    s_.changed();
    // The clearing is stamped before the entries are written, so they outlive it. A target with an
    // empty line is cleared all the same.
    s_.clear_lines(rows ? s_.row_cleared : s_.col_cleared, cleared);
    std::vector<int32_t> subi, subj;
    std::vector<double> values;
    subi.reserve(n);
    subj.reserve(n);
    values.reserve(n);
    for (std::size_t k : last)
        for (const entry& e : lines[k]) {
            subi.push_back(rows ? targets[k] : e.index);
            subj.push_back(rows ? e.index : targets[k]);
            values.push_back(e.value);
        }
    set_list(static_cast<int64_t>(n), subi.data(), subj.data(), values.data());
}

void matrix::replace_columns(const std::vector<int32_t>& targets, const std::vector<line>& lines) {
    replace_lines(false, targets, lines);
}

void matrix::replace_rows(const std::vector<int32_t>& targets, const std::vector<line>& lines) {
    replace_lines(true, targets, lines);
}

// ---- reads ---------------------------------------------------------------

int64_t matrix::nonzeros() const { return merged().cols.entries(); }

int64_t matrix::capacity() const { return std::max(s_.reserved, nonzeros()); }

double matrix::get(int32_t i, int32_t j) const {
    std::lock_guard<std::mutex> held(lock_);
    const state& s = s_;
    if (!s.pending.empty()) {
        const auto it = s.pending.find(key_of(i, j));
        if (it != s.pending.end() && s.alive(i, j, it->second.stamp)) return it->second.value;
    }
    // A waiting change that was not alive also ends here: it is newer than the last merge, so the
    // clearing that voided it is newer still and hides the entry in cols too.
    if (s.cleared && s.merged_entry_cleared(i, j)) return 0.0;
    const int64_t at = s.cols.find(j, i);
    return at < 0 ? 0.0 : s.cols.value[at];
}

line matrix::column(int32_t j) const {
    std::lock_guard<std::mutex> held(lock_);
    const state& s = s_;
    line merged;
    if (!(s.cleared && s.col_cleared[j] > s.merged)) {
        merged.reserve(s.cols.end(j) - s.cols.begin(j));
        for (int64_t p = s.cols.begin(j); p < s.cols.end(j); ++p)
            if (!s.cleared || s.row_cleared[s.cols.index[p]] <= s.merged) merged.push_back({s.cols.index[p], s.cols.value[p]});
    }
    if (s.pending.empty()) return merged;
    // The waiting changes of the column, by row, laid over it.
    line out;
    std::size_t at = 0;
    const auto last = s.pending.lower_bound(key_of(0, j + 1));
    // Both sides ascend by row, so one walk joins them. Merged rows 1, 4, 7 with 4 waiting as 0
    // and 5 as 2.0 come out as rows 1, 5, 7.
    for (auto it = s.pending.lower_bound(key_of(0, j)); it != last; ++it) {
        const int32_t i = row_of(it->first);
        if (!s.alive(i, j, it->second.stamp)) continue;
        for (; at < merged.size() && merged[at].index < i; ++at) out.push_back(merged[at]);
        if (at < merged.size() && merged[at].index == i) ++at;
        if (it->second.value != 0.0) out.push_back({i, it->second.value});
    }
    out.insert(out.end(), merged.begin() + at, merged.end());
    return out;
}

const compressed_lines& matrix::by_columns() const { return merged().cols; }

const compressed_lines& matrix::by_rows() const {
    std::lock_guard<std::mutex> held(lock_);
    // merged() would take the same lock again, which std::mutex does not allow. The transpose is
    // made under this lock too, so readers arriving together make it once.
    s_.merge_if_waiting();
    return s_.rows_of_merged();
}

void matrix::row_triplets(int32_t first, int32_t last, int32_t* subi, int32_t* subj, double* val) const {
    std::lock_guard<std::mutex> held(lock_);
    s_.merge_if_waiting();
    // Made already, the rows are copied; else written without making them.
    if (s_.rows_made)
        write_triplets(s_.by_rows, first, last, subi, subj, val);
    else
        transpose_into(s_.cols, first, last, subi, subj, val);
}

line matrix::row(int32_t i) const {
    const compressed_lines& rows = by_rows();
    line out;
    out.reserve(rows.end(i) - rows.begin(i));
    for (int64_t p = rows.begin(i); p < rows.end(i); ++p) out.push_back({rows.index[p], rows.value[p]});
    return out;
}

int64_t matrix::count(int32_t firsti, int32_t lasti, int32_t firstj, int32_t lastj) const {
    const bool all_rows = firsti == 0 && lasti == rows();
    // One column is read as it stands, merged or not.
    if (all_rows && lastj - firstj == 1) return static_cast<int64_t>(column(firstj).size());
    if (firsti >= lasti || firstj >= lastj) return 0;
    if (firstj == 0 && lastj == columns()) {
        const compressed_lines& rows = by_rows();
        return rows.starts[lasti] - rows.starts[firsti];
    }
    const compressed_lines& cols = by_columns();
    if (all_rows) return cols.starts[lastj] - cols.starts[firstj];
    int64_t n = 0;
    for (int32_t j = firstj; j < lastj; ++j) {
        // Rows ascend within a column, so two binary searches bound the range: for rows 2, 5, 8
        // and the range [3, 8) they stop at 2 and 1, giving 1.
        const auto b = cols.index.begin() + cols.begin(j), e = cols.index.begin() + cols.end(j);
        n += std::lower_bound(b, e, lasti) - std::lower_bound(b, e, firsti);
    }
    return n;
}

void matrix::export_columns(std::vector<int64_t>& starts, std::vector<int32_t>& rows,
                            std::vector<double>& values) const {
    const compressed_lines& cols = by_columns();
    starts.assign(cols.starts.begin(), cols.starts.end());
    rows.assign(cols.index.begin(), cols.index.end());
    values.assign(cols.value.begin(), cols.value.end());
}

int64_t matrix::bytes() const {
    std::lock_guard<std::mutex> held(lock_);
    // Changes are counted as they wait, without a merge, and by_rows adds its entries only while
    // it is made.
    const state& s = s_;
    return s.cols.bytes() + s.by_rows.bytes() + static_cast<int64_t>(s.pending.size()) * change_bytes +
           static_cast<int64_t>((s.row_cleared.capacity() + s.col_cleared.capacity()) * sizeof(int64_t));
}

}  // namespace zarqo
